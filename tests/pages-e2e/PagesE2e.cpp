// Helper of the front-end pages' headless run: prepares the store the run starts from and
// checks what the run left in it.
//   hexpanse-pages-e2e seed DATA TABLES     an editor map, and the older recent game made a record
//                                           of the previous version (forms the store tool cannot write)
//   hexpanse-pages-e2e check KEY=VALUE... DATA   facts about the stored profile and options
//   hexpanse-pages-e2e deleted DATA         after deleting the profile: what is gone, what stays
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "base/Storage.h"
#include "battle/MapInfo.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "records/Recorder.h"
#include "store/KeyValueStore.h"

namespace {

// Returns 1 so that callers can write "return Fail(...)"; main passes the value on as the exit
// status.
int Fail(const std::string& why) {
    std::cerr << "hexpanse-pages-e2e: " << why << "\n";
    return 1;
}

bool LoadTables(const std::string& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    const std::string bytes = s.str();
    // A file that could not be opened leaves the stream failed, so Parse is not called with an
    // empty buffer.
    return in && hex::TableDataManager::Parse(hex::Bytes(bytes.begin(), bytes.end()));
}

int Seed(hex::IKeyValueStore& store, const std::string& tables) {
    if (!LoadTables(tables)) return Fail("cannot read the tables " + tables);
    // LoadArchive reports only success; the loaded profile is then read from the GameData
    // singleton.
    if (!hex::GameHelper::LoadArchive(hex::ArchiveKey::Profile)) return Fail("the stored profile is damaged");
    const hex::Profile& p = hex::GameData::Instance().TheProfile;
    // One game is rewritten below and the other has to stay in the present format, so a single one
    // is not enough.
    if (p.RecordKeys.size() < 2) return Fail("two recent games are needed, the store has " + std::to_string(p.RecordKeys.size()));

    // The older of the two recent games becomes a record of the previous version.
    std::optional<hex::Record> old = hex::Recorder::LoadArchived(store, p.RecordKeys.front());
    if (!old) return Fail("cannot read " + p.RecordKeys.front());
    old->Version = 16;
    // The record goes back under the key it came from, so the profile's list of keys needs no
    // change.
    if (!store.Set(p.RecordKeys.front(), hex::Recorder::EncodeRecord(*old))) return Fail("cannot store the old record");

    hex::MapInfo map;
    map.Name = "Pages map";
    map.MapCol = 12;
    map.MapRow = 10;
    // One value per cell, 12 * 10 = 120 of them, each 1 + 128 * 256 = 32769. The size follows from
    // the columns and rows set above, so change them together.
    map.MapData.assign(static_cast<std::size_t>(map.MapCol * map.MapRow), 1u | (128u << 8));
    if (!hex::MapInfo::Save(store, 0, map)) return Fail("cannot store the editor map");
    std::cout << "seeded: cm0, " << p.RecordKeys.front() << " at version 16\n";
    return 0;
}

// Looks at raw keys only and loads no archive, since the profile itself should be gone.
int Deleted(hex::IKeyValueStore& store) {
    std::vector<std::string> gone = {"Archive_Profile", "Archive_Options", "rh0", "rb0", "rh1", "rb1", "rh3", "rb3"};
    // Asks for every possible archive place, not just those the run filled, so a leftover record
    // is found wherever it sits.
    for (int i = 0; i < hex::Recorder::MAX_ARCHIVED; ++i) gone.push_back(hex::Recorder::ArchiveKeyAt(i));
    for (const std::string& key : gone)
        if (store.Has(key)) return Fail(key + " is still stored");
    // The map that Seed stored belongs to the editor, not to the profile, and has to survive the
    // deletion.
    if (!store.Has("cm0")) return Fail("the editor map cm0 is gone");
    std::cout << "deleted: profile, options, current and recent records; cm0 kept\n";
    return 0;
}

// Loads both archives anew from the store, then compares each fact as an integer and stops at the
// first that differs. With no facts at all it still proves that both archives load.
int Check(const std::vector<std::string>& facts) {
    if (!hex::GameHelper::LoadArchive(hex::ArchiveKey::Profile)) return Fail("the stored profile is damaged");
    if (!hex::GameHelper::LoadArchive(hex::ArchiveKey::Options)) return Fail("the stored options are damaged");
    const hex::Profile& p = hex::GameData::Instance().TheProfile;
    for (const std::string& fact : facts) {
        const auto eq = fact.find('=');
        if (eq == std::string::npos) return Fail("a fact is KEY=VALUE: " + fact);
        const std::string key = fact.substr(0, eq);
        // VALUE has to start with a number for every key, the language included; std::stoi throws
        // on anything else.
        const int value = std::stoi(fact.substr(eq + 1));
        int have = 0;
        if (key == "coin") have = p.Coin;
        else if (key == "language") have = static_cast<int>(hex::GameData::Instance().TheOptions.Language);
        else if (key == "map") {
            // For map, style and received, VALUE is an id rather than an amount: map=3 yields 3
            // when map 3 is owned and 0 when it is not. Use nonzero ids, as 0 is also the answer
            // for "not owned".
            const bool* owned = p.Maps.Find(value);
            have = owned != nullptr && *owned ? value : 0;
        } else if (key == "style") {
            have = p.GetTileStyle(value) == 1 ? value : 0;
        } else if (key == "received") {
            const hex::Achieve* a = p.Achievements.Find(value);
            have = a != nullptr && a->Received ? value : 0;
        }
        else if (key == "styles") {
            // Here VALUE is a total: the number of styles whose entry is exactly 1.
            for (const auto& [s, owned] : p.TileStyles) have += owned == 1 ? 1 : 0;
        } else return Fail("unknown fact " + key);
        if (have != value) return Fail(key + " is " + std::to_string(have) + ", expected " + std::to_string(value));
    }
    std::cout << "checked " << facts.size() << " facts\n";
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    // At least two arguments are needed, so args.back() below can never be the command itself.
    if (args.size() < 2) return Fail("usage: seed DATA TABLES | check FACT... DATA | deleted DATA");
    // Only seed has something after the directory; the other commands take it last, because the
    // number of facts varies.
    const std::string dir = args[0] == "seed" ? args[1] : args.back();
    if (args[0] == "seed" && args.size() != 3) return Fail("seed DATA TABLES");
    std::string error;
    auto store = hex::KeyValueStore::Open(dir, &error);
    if (!store) return Fail("cannot open the store: " + error);
    // Storage receives a bare pointer while this function keeps ownership. It must be installed
    // before a command runs, since LoadArchive is given no store.
    hex::Storage::Install(store.get());
    int rc = 1;
    if (args[0] == "seed") rc = Seed(*store, args[2]);
    else if (args[0] == "deleted") rc = Deleted(*store);
    else if (args[0] == "check") rc = Check(std::vector<std::string>(args.begin() + 1, args.end() - 1));
    else rc = Fail("unknown command " + args[0]);
    // Taken out before the store is destroyed at return, so Storage is not left with a dangling
    // pointer. The returns above all come before Install and need no such step.
    hex::Storage::Install(nullptr);
    return rc;
}
