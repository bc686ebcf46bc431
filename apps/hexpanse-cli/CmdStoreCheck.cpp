#include <iostream>

#include "BattleSetup.h"
#include "Cli.h"
#include "CliTables.h"
#include "base/Storage.h"
#include "battle/BattleCore.h"
#include "battle/BattleDrive.h"
#include "records/Archive.h"
#include "records/Profile.h"
#include "records/Recorder.h"
#include "store/KeyValueStore.h"

namespace hex::cli {
namespace {

// Reads everything a later start would read from a data folder, without writing to it: the
// store must open whole, the profile parse, every current record continue and every recent
// game replay. The kill test (scripts/kill-saves) runs it after each kill.
int RunStoreCheck(Args& args) {
    const std::optional<std::string> folder = args.Option("--data-dir");
    LoadTables(args);
    args.Finish();
    if (!folder || folder->empty()) throw UsageError("--data-dir DIR is required");
    nlohmann::ordered_json faults = nlohmann::ordered_json::array();
    std::string error;
    std::unique_ptr<KeyValueStore> store;
    {
        BattleSession quiet;
        store = KeyValueStore::Open(*folder, &error);
    }
    if (!store) throw UsageError("the store does not open: " + error);
    if (store->SetAside()) faults.push_back("the store was damaged and set aside as " + store->SetAside()->string());
    Storage::Install(store.get());

    Profile profile;
    bool profileStored = false;
    if (const std::optional<std::string> text = store->Get(ArchiveKey::Profile)) {
        profileStored = true;
        if (std::optional<Profile> read = Profile::FromJson(*text, &error)) profile = std::move(*read);
        else faults.push_back("the profile does not parse: " + error);
    }
    int current = 0;
    for (int m = 0; m <= 3; ++m) {
        const auto mode = static_cast<BattleMode>(m);
        const bool head = store->Has(Recorder::GetHeadKey(mode));
        const bool body = store->Has(Recorder::GetBodyKey(mode));
        if (!head && !body) continue;
        BattleSession session;
        std::optional<Record> record = Recorder::LoadCurrent(*store, mode);
        if (!record) {
            faults.push_back("the current record of mode " + std::to_string(m) + " does not load");
            continue;
        }
        InstallBuiltInGrades();
        if (!session.Core().InitContinue(*record, &error))
            faults.push_back("the current record of mode " + std::to_string(m) + " does not continue: " + error);
        else
            ++current;
    }
    int archived = 0;
    for (const std::string& key : profile.RecordKeys) {
        BattleSession session;
        std::optional<Record> record = Recorder::LoadArchived(*store, key);
        if (!record) {
            faults.push_back("the recent game " + key + " does not load");
            continue;
        }
        InstallBuiltInGrades();
        if (!session.Core().InitReplay(*record, &error)) {
            faults.push_back("the recent game " + key + " does not replay: " + error);
            continue;
        }
        BattleDrive::PlayRecord(session.TheBattle(), 1000);
        ++archived;
    }
    Storage::Install(nullptr);
    nlohmann::ordered_json out;
    out["profile"] = profileStored;
    out["current"] = current;
    out["archived"] = archived;
    out["faults"] = faults;
    std::cout << out.dump() << "\n";
    return faults.empty() ? 0 : 1;
}

const RegisterCommand kStoreCheck(
    "store-check",
    "  store-check --data-dir DIR [--tables FILE]\n"
    "      Reads a data folder as the next start would, writing nothing: the store opens whole (a\n"
    "      damaged one would be set aside), the profile parses, every current record continues and\n"
    "      every recent game the profile lists replays. Prints {\"profile\", \"current\", \"archived\",\n"
    "      \"faults\"}; exit code 1 when there is a fault.",
    RunStoreCheck);

}  // namespace
}  // namespace hex::cli
