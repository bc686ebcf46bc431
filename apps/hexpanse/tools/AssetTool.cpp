// Build-time tool: packs the art into the sprite sheet, renders the sound recipes and writes
// package manifests.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SoundGen.h"
#include "engine/AssetKey.h"
#include "engine/SheetBuilder.h"

namespace fs = std::filesystem;

namespace {

// Returns 2 so that a command can write "return Usage()"; work that fails gives 1, which lets a
// build script tell the two apart.
int Usage() {
    std::cerr << "usage: hexpanse-assets sheet OUT.png OUT.json SCALE [--start LIST.txt] FILE.svg...\n"
                 "       hexpanse-assets sounds OUTDIR RECIPE.txt...\n"
                 "       hexpanse-assets manifest DIR NAME VERSION PREFIX [--copy FILE]... [--virtual NAME]...\n"
                 "       hexpanse-assets check-png FILE MIN_COLOURS MAX_SHARE\n"
                 "       hexpanse-assets icon FILE.svg SIZE OUT.png\n";
    return 2;
}

// The names in a list file: one a line, '#' starts a comment.
std::set<std::string> ReadNames(const fs::path& file) {
    std::set<std::string> names;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        // "  gem  # note" ends up as "gem". On a blank line the first search finds nothing and
        // everything is erased; the second then gives npos, and npos + 1 wraps to 0, which is
        // harmless on an empty string.
        line.erase(0, line.find_first_not_of(" \t\r"));
        line.erase(line.find_last_not_of(" \t\r") + 1);
        if (!line.empty()) names.insert(line);
    }
    return names;
}

// Pictures start at argv[5], and --start with its list may stand anywhere among them, because
// names are matched only after all the arguments are read.
int Sheet(int argc, char** argv) {
    if (argc < 6) return Usage();
    std::vector<hex::SheetSource> src;
    std::set<std::string> start;
    bool haveStart = false;
    for (int i = 5; i < argc; ++i) {
        if (std::string(argv[i]) == "--start" && i + 1 < argc) {
            // ReadNames returns an empty set for a file it cannot open, which would look like a
            // list without names, so a missing file is caught here.
            if (!fs::exists(argv[i + 1])) {
                std::cerr << "hexpanse-assets: no list " << argv[i + 1] << "\n";
                return 1;
            }
            start = ReadNames(argv[++i]);
            haveStart = true;
            continue;
        }
        hex::SheetSource s;
        s.File = argv[i];
        s.Name = s.File.stem().string();
        // Panels and buttons stretch: their SVG names the border.
        std::ifstream in(s.File);
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string text = ss.str();
        // 13 is the length of the searched text, so the number begins right after the quote, and
        // stof stops at the closing one: data-border="12" gives 12. Without the attribute Border
        // keeps its default.
        if (auto at = text.find("data-border=\""); at != std::string::npos) s.Border = std::stof(text.substr(at + 13));
        src.push_back(s);
    }
    // Sorting by name keeps the sheet's input independent of the order in which the build lists
    // the files.
    std::sort(src.begin(), src.end(), [](auto& a, auto& b) { return a.Name < b.Name; });
    // Erasing does two jobs: it marks a listed picture and leaves behind the names that matched
    // none. With the list gem, sky and the pictures gem, tree, gem is marked and sky remains,
    // which is the error below.
    for (auto& s : src) s.Start = start.erase(s.Name) != 0;
    if (haveStart && !start.empty()) {
        std::cerr << "hexpanse-assets: the start list names pictures that do not exist: " << *start.begin() << "\n";
        return 1;
    }
    std::string error;
    const bool ok = hex::BuildSpriteSheet(src, std::stof(argv[4]), argv[2], argv[3], &error);
    if (!ok) {
        std::cerr << "hexpanse-assets: " << error << "\n";
        return 1;
    }
    return 0;
}

int Sounds(int argc, char** argv) {
    if (argc < 4) return Usage();
    fs::create_directories(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const fs::path recipe = argv[i];
        std::ifstream in(recipe);
        std::stringstream ss;
        ss << in.rdbuf();
        // A fresh result for each recipe: Render keeps the rate it finds when a recipe has no rate
        // line, so a shared one would carry the last recipe's rate over.
        hex::soundgen::Result r;
        std::string error;
        if (!hex::soundgen::Render(ss.str(), r, &error)) {
            std::cerr << recipe.string() << ": " << error << "\n";
            // The first bad recipe stops the run; the WAV files written before it stay in the
            // folder.
            return 1;
        }
        const fs::path out = fs::path(argv[2]) / (recipe.stem().string() + ".wav");
        if (!hex::soundgen::WriteWav(out.string(), r)) {
            std::cerr << "cannot write " << out.string() << "\n";
            return 1;
        }
    }
    return 0;
}

// A picture passes when it has at least MIN_COLOURS colours and no colour covers more than
// MAX_SHARE of it (a blank or one-colour screen fails).
int CheckPng(int argc, char** argv) {
    if (argc < 5) return Usage();
    auto st = hex::ReadImageStats(argv[2]);
    if (!st) {
        std::cerr << "check-png: cannot read " << argv[2] << "\n";
        return 1;
    }
    // Printed whether the picture passes or not, so the limits can be tuned from the build output.
    std::cout << argv[2] << ": " << st->Width << "x" << st->Height << ", " << st->DistinctColours
              << " colours, largest share " << st->LargestShare << "\n";
    // Both limits are inclusive, and the result is the exit code: 0 passes, 1 fails. With a
    // minimum of 50, a picture of 49 colours fails whatever its largest share.
    return st->DistinctColours >= std::stoi(argv[3]) && st->LargestShare <= std::stof(argv[4]) ? 0 : 1;
}

int Icon(int argc, char** argv) {
    if (argc != 5) return Usage();
    const int size = std::atoi(argv[3]);
    // atoi gives 0 for text that is not a number, so the lower bound refuses that as well.
    if (size < 16 || size > 1024) return Usage();
    fs::create_directories(fs::path(argv[4]).parent_path());
    std::string error;
    if (!hex::RenderSvgIcon(argv[2], size, argv[4], &error)) {
        std::cerr << "hexpanse-assets: " << error << "\n";
        return 1;
    }
    return 0;
}

int Manifest(int argc, char** argv) {
    if (argc < 6) return Usage();
    const fs::path dir = argv[2];
    const std::string name = argv[3], prefix = argv[5];
    const int version = std::stoi(argv[4]);
    fs::create_directories(dir);
    nlohmann::json assets = nlohmann::json::object();
    // Arguments are read in pairs of flag and value. When two pairs give the same key, the later
    // one replaces the earlier.
    for (int i = 6; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--copy") {
            const fs::path from = value;
            if (!fs::exists(from)) {
                std::cerr << "hexpanse-assets: " << from.string() << " is not there yet; package " << name
                          << " is built without it\n";
                // A missing source is only a message: the package is still written, without that
                // key, and the exit code does not change.
                continue;
            }
            fs::copy_file(from, dir / from.filename(), fs::copy_options::overwrite_existing);
            // The key is lowered but the value keeps the file's spelling: prefix "Art/" and
            // Gem.png give "art/gem.png" mapped to "Gem.png".
            assets[hex::ToLower(prefix + from.filename().string())] = from.filename().string();
        } else if (flag == "--file") {  // already in the folder
            // The file is neither copied nor checked, only listed.
            assets[hex::ToLower(prefix + value)] = value;
        } else if (flag == "--virtual") {
            assets[hex::ToLower(prefix + value)] = "";
        } else {
            return Usage();
        }
    }
    std::ofstream out(dir / "manifest.json", std::ios::binary);
    // The JSON object keeps its keys sorted, so the order of the flags does not change the
    // manifest.
    out << nlohmann::json{{"name", name}, {"version", version}, {"assets", assets}}.dump(1) << "\n";
    return out ? 0 : 1;
}

}  // namespace

// argv[1] picks the command, so the arguments of each one start at argv[2] and its argc checks
// count the program and command names.
int main(int argc, char** argv) {
    if (argc < 2) return Usage();
    const std::string cmd = argv[1];
    if (cmd == "sheet") return Sheet(argc, argv);
    if (cmd == "sounds") return Sounds(argc, argv);
    if (cmd == "manifest") return Manifest(argc, argv);
    if (cmd == "check-png") return CheckPng(argc, argv);
    if (cmd == "icon") return Icon(argc, argv);
    return Usage();
}
