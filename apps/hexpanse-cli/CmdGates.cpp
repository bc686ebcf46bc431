// The campaign gates: compiling their sources into the gate sheet, showing a built gate, and
// playing gates with a computer player in the person's seat to weigh and calibrate them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "Cli.h"
#include "CliInput.h"
#include "BattleSetup.h"
#include "CliTables.h"
#include "battle/BattleCore.h"
#include "battle/BattleSetup.h"
#include "battle/Factory.h"
#include "battle/NotificationCenter.h"
#include "battle/GateSheetFile.h"
#include "battle/GateSource.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace hex::cli {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that line endings reach the caller unchanged.
std::string ReadFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw UsageError("cannot read " + path.string());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every *.gate file of the folder, parsed, in name order.
std::vector<GateSource> ReadSources(const fs::path& dir) {
    std::vector<GateSource> out;
    std::string error;
    if (!GateSources::ReadFolder(dir, out, &error)) throw UsageError(error);
    return out;
}

// Writes a neighbouring .partial file and renames it over the target, so a failed write leaves the
// old content in place. Being in the same folder, the rename stays within one file system.
void WriteAtomically(const std::string& out, const std::string& text) {
    const std::string partial = out + ".partial";
    {
        // The inner block closes the stream before the rename; otherwise buffered text might still
        // be unwritten.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        file << text;
        if (!file) throw UsageError("cannot write " + partial);
    }
    if (std::rename(partial.c_str(), out.c_str()) != 0) throw UsageError("cannot write " + out);
}

struct Trial {
    bool won = false;
    int round = 0;
};

// One gate battle as the campaign sets it up, seat 1 played by computer `strength`.
Trial PlayGate(const MapInfo& gateMap, int entry, int gateAutomator, int strength, int seed, int maxRounds) {
    BattleSession session;
    // The win is read from the map below and not from session.Result(), so the bus is not needed.
    session.TheBattle().Bus().SetEnabled(false);
    MapInfo info = gateMap;
    // The seed and entry are set on a copy before the participants are built from it; the caller's
    // map serves the next seed unchanged.
    info.BattleSeed = seed;
    info.GameEntry = entry;
    std::vector<Player> players = GameHelper::GateParticipants(gateAutomator, info, "PERSON");
    // The first participant is the person's seat, which Init below takes as seat 1. Giving it a
    // computer strength lets AI_Tick play the whole battle.
    players.front().Automator = strength;
    BattleCore& core = session.Core();
    std::string error;
    if (!core.Init(BattleMode::Debugging, info, players, 1, &error))
        throw UsageError("gate " + std::to_string(entry) + " cannot be set up: " + error);
    long long ticks = 0;
    while (core.Step() != BattleStep::Finish && core.Round() <= maxRounds) {
        core.AI_Tick();
        // The round limit only helps while rounds advance; this cap ends a battle that keeps
        // ticking within one round.
        if (++ticks > 50'000'000) throw UsageError("gate " + std::to_string(entry) + ": the battle does not end");
    }
    Trial t;
    // The loop leaves an unfinished battle at maxRounds + 1, so the count is cut back: with a
    // limit of 200, round 201 is reported as 200.
    t.round = std::min(core.Round(), maxRounds);
    // Running out of rounds counts as a loss, whoever was ahead.
    if (core.Step() != BattleStep::Finish) return t;
    const std::uint32_t mine = core.My()->Ally;
    // A finished battle is won if a stronghold is held by seat 1 or an ally, tested by a shared
    // bit in the ally masks. Creeps, blocks and unowned tiles are left out first, so their masks
    // cannot produce a win.
    for (const Tile& tile : core.TheMap().Tiles()) {
        const std::uint8_t s = tile.Seat();
        if (tile.Type == TileType::Stronghold && s != Player::CREEPS && s != Player::NONE && s != Player::BLOCKS &&
            (tile.Ally() & mine) != 0)
            t.won = true;
    }
    return t;
}

// Both limits are inclusive. With perfect 12 and good 18, a win in round 12 earns 3 stars, rounds
// 13 to 18 earn 2 and round 19 earns 1; a loss earns 0.
int Stars(const Trial& t, int perfect, int good) {
    if (!t.won) return 0;
    return t.round <= perfect ? 3 : t.round <= good ? 2 : 1;
}

// Both ends are included: "1-64" is 64 seeds and "5" is just seed 5. The split is at the first
// dash, so "-3" leaves nothing before it and is refused as not an integer.
std::pair<int, int> ParseSeeds(const std::string& text) {
    const std::size_t dash = text.find('-');
    const int a = ParseInt(dash == std::string::npos ? text : text.substr(0, dash), "--seeds");
    const int b = dash == std::string::npos ? a : ParseInt(text.substr(dash + 1), "--seeds");
    if (b < a) throw UsageError("--seeds A-B needs A <= B");
    return {a, b};
}

int ParseStrength(const std::string& text) {
    const int k = ParseInt(text, "--strength");
    // Strength 0 is refused on its own, whether or not the factory knows it.
    if (k == 0 || !Factory::IsKnownAutomator(k)) throw UsageError("--strength: " + text + " is not a computer player");
    return k;
}

// Returns a reference to the row held by the table manager, so the tables must be loaded first and
// stay loaded while it is used. Entry 0 is never accepted as a gate.
const GateMapTableData& GateRow(int entry) {
    const auto* gate = TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, entry);
    if (gate == nullptr || entry == 0) throw UsageError("no gate " + std::to_string(entry) + " in the tables");
    return *gate;
}

MapInfo GateMap(const GateMapTableData& gate) {
    std::optional<MapInfo> info;
    // The collected log is dropped on purpose: a map that does not decode is reported once, by the
    // error below.
    CollectLog([&] { info = GameHelper::ParseMapData(gate.Data()); });
    if (!info) throw UsageError("gate " + std::to_string(gate.Entry()) + ": its map does not decode");
    return *info;
}

int RunBuild(Args& args) {
    const std::string out = args.Option("-o").value_or("");
    // Here --tables is passed to the sheet builder as a folder; the other actions give it to
    // LoadTables as a file. Both options are taken out before Next, which would otherwise read
    // them as DIR.
    const std::optional<std::string> tables = args.Option("--tables");
    const std::string dir = args.Next("DIR");
    args.Finish();
    if (out.empty()) throw UsageError("-o FILE is required");
    std::string error;
    if (!GateSources::BuildSheetFile(dir, tables.value_or(""), out, &error)) throw UsageError(error);
    return 0;
}

int RunShow(Args& args) {
    const bool indices = !args.Flag("--no-indices");
    // Takes --tables and its value out of the arguments, so it has to come before ENTRY is read.
    LoadTables(args);
    const int entry = args.NextInt("ENTRY");
    args.Finish();
    const GateMapTableData& gate = GateRow(entry);
    const MapInfo info = GateMap(gate);
    std::cout << "gate " << gate.Entry() << " \"" << gate.Name() << "\": chapter " << gate.Chapter()
              << (gate.Boss() ? " (boss)" : "") << ", perfect " << gate.Perfect() << ", good " << gate.Good()
              << ", reward " << gate.Reward() << ", computer " << gate.Automator() << "\n";
    std::cout << info.MapCol << " x " << info.MapRow << (info.Cylinder ? ", cylinder" : "") << (info.HasFog ? ", fog" : "")
              << ", director " << info.Director << ", grade " << info.GameGrade << ", " << info.MaxPlayers
              << " participants\n";
    for (const Player& p : info.Players)
        std::cout << "player " << int(p.Seat) << " ally " << p.Ally << " computer " << p.Automator << " style "
                  << p.Style << "\n";
    std::cout << GateSources::DrawGrid(info, indices);
    return 0;
}

int RunPlay(Args& args) {
    const std::optional<std::string> gateArg = args.Option("--gate");
    const int strength = ParseStrength(args.Option("--strength").value_or("3"));
    const auto [from, to] = ParseSeeds(args.Option("--seeds").value_or("1-1"));
    const int maxRounds = args.IntOption("--max-rounds", 200);
    LoadTables(args);
    args.Finish();
    if (!gateArg) throw UsageError("--gate E is required");
    const GateMapTableData& gate = GateRow(ParseInt(*gateArg, "--gate"));
    const MapInfo info = GateMap(gate);
    // A lost seed is an ordinary result here, with won false and 0 stars, and does not change the
    // exit code.
    for (int seed = from; seed <= to; ++seed) {
        const Trial t = PlayGate(info, gate.Entry(), gate.Automator(), strength, seed, maxRounds);
        nlohmann::ordered_json line;
        line["gate"] = gate.Entry();
        line["seed"] = seed;
        line["won"] = t.won;
        line["round"] = t.round;
        line["stars"] = Stars(t, gate.Perfect(), gate.Good());
        std::cout << line.dump() << "\n";
    }
    return 0;
}

// Sorts its own copy and takes the lower middle for an even count: 7, 9, 12, 15 gives index (4 -
// 1) / 2 = 1, so 9. The result is thus a round that was really played, or 0 for an empty list.
int Median(std::vector<int> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[(v.size() - 1) / 2];
}

// Rewrites the "key = N" line of a source, keeping every other line as it stands.
std::string SetKey(const std::string& text, const std::string& key, int value) {
    std::istringstream in(text);
    std::string out, line;
    bool done = false;
    while (std::getline(in, line)) {
        const std::size_t eq = line.find('=');
        // Only the first match is changed. The name before the equals sign is trimmed and compared
        // whole, so a longer key that merely contains this one is left alone. If the key is
        // absent, no line is added.
        if (!done && eq != std::string::npos) {
            std::string name = line.substr(0, eq);
            name.erase(0, name.find_first_not_of(" \t"));
            name.erase(name.find_last_not_of(" \t") + 1);
            if (name == key) {
                // Keeps the indentation and the spacing before the equals sign and replaces
                // everything after it: "perfect = 9" becomes "perfect = 12".
                line = line.substr(0, eq + 1) + " " + std::to_string(value);
                done = true;
            }
        }
        out += line + "\n";
    }
    return out;
}

int RunCalibrate(Args& args) {
    const bool write = args.Flag("--write");
    const int strength = ParseStrength(args.Option("--strength").value_or("3"));
    const auto [from, to] = ParseSeeds(args.Option("--seeds").value_or("1-64"));
    const int maxRounds = args.IntOption("--max-rounds", 200);
    const std::optional<std::string> only = args.Option("--gate");
    const bool rates = args.Flag("--rates");
    // The gates come from the source folder, not from the loaded gate sheet; the tables supply the
    // other content a battle looks up. Loading them here also removes --tables before DIR is read.
    LoadTables(args);
    const std::string dir = args.Next("DIR (the gate sources)");
    args.Finish();
    std::vector<GateSource> gates = ReadSources(dir);
    bool lost = false;
    for (GateSource& g : gates) {
        if (only && ParseInt(*only, "--gate") != g.Entry) continue;
        std::vector<int> rounds;
        int losses = 0;
        for (int seed = from; seed <= to; ++seed) {
            const Trial t = PlayGate(g.Info, g.Entry, g.Automator, strength, seed, maxRounds);
            // Only won battles give a round count, so losses do not pull the par towards the round
            // limit.
            if (t.won) rounds.push_back(t.round);
            else ++losses;
        }
        nlohmann::ordered_json line;
        line["gate"] = g.Entry;
        line["chapter"] = g.Chapter;
        line["boss"] = g.Boss;
        line["wins"] = rounds.size();
        line["losses"] = losses;
        if (!rounds.empty()) {
            const int perfect = Median(rounds);
            // Wins in rounds 9, 12 and 15 give perfect 12 and good 17. Since good lies above the
            // slowest win, each of these wins would earn at least 2 stars.
            const int good = *std::max_element(rounds.begin(), rounds.end()) + 2;
            line["min"] = *std::min_element(rounds.begin(), rounds.end());
            line["median"] = perfect;
            line["max"] = *std::max_element(rounds.begin(), rounds.end());
            line["perfect"] = perfect;
            line["good"] = good;
            // One loss is enough to leave the source untouched, though the line still shows the
            // suggested par from the wins.
            if (write && losses == 0) {
                const fs::path file = g.File;
                std::string text = ReadFile(file);
                // Both keys are changed in memory and written together, so the file never holds a
                // new perfect beside an old good.
                text = SetKey(SetKey(text, "perfect", perfect), "good", good);
                WriteAtomically(file.string(), text);
            }
        }
        if (rates) {
            // Replays the same seeds with the weaker strengths. Their losses only lower the rate
            // and do not affect the exit code.
            for (int k : {1, 2}) {
                int wins = 0;
                for (int seed = from; seed <= to; ++seed)
                    if (PlayGate(g.Info, g.Entry, g.Automator, k, seed, maxRounds).won) ++wins;
                // ParseSeeds guarantees from <= to, so the divisor is at least 1; 48 wins over
                // seeds 1-64 give 0.75.
                line["winRate" + std::to_string(k)] = static_cast<double>(wins) / (to - from + 1);
            }
        }
        // Flushed per gate, so progress shows during a long run.
        std::cout << line.dump() << std::endl;
        if (losses > 0) lost = true;
    }
    // Checked after the loop, so one lost gate does not stop the others from being measured and
    // written.
    if (lost) {
        std::cerr << "strength " << strength << " lost a gate: nothing written for it\n";
        return 1;
    }
    return 0;
}

int RunGates(Args& args) {
    // The action is taken from the front before any option is removed, so it has to be the first
    // argument.
    const std::string action = args.Next("action (build, show, play, calibrate)");
    if (action == "build") return RunBuild(args);
    if (action == "show") return RunShow(args);
    if (action == "play") return RunPlay(args);
    if (action == "calibrate") return RunCalibrate(args);
    throw UsageError("unknown gates action '" + action + "' (build, show, play, calibrate)");
}

const RegisterCommand kGates(
    "gates",
    "  gates build DIR -o FILE [--tables DIR]\n"
    "      Compiles the gate sources DIR/*.gate into the gate sheet FILE (JSON, for tables build\n"
    "      --with). Checks the whole campaign; with --tables also the grades and styles it uses.\n"
    "      An error names file:line:column and leaves FILE as it was.\n"
    "  gates show ENTRY [--tables FILE] [--no-indices]\n"
    "      Prints a built gate: its row, and its map drawn as in a source with tile indices.\n"
    "  gates play --gate E [--strength K] [--seeds A-B] [--max-rounds R] [--tables FILE]\n"
    "      Plays gate E as the campaign sets it up, with computer K (default 3) in the person's\n"
    "      seat, once per battle seed; one JSON line per seed: won, round, stars.\n"
    "  gates calibrate DIR [--write] [--strength K] [--seeds 1-64] [--gate E] [--rates] [--tables FILE]\n"
    "      Plays every source of DIR per seed; prints per gate the winning rounds (min, median,\n"
    "      max) and the par they suggest: perfect = the median, good = the slowest + 2. --write\n"
    "      stores them in the sources; --rates adds strengths 1 and 2's win rates. Exits 1 on a loss.",
    RunGates);

}  // namespace
}  // namespace hex::cli
