#include "StoredRun.h"

#include <fstream>
#include <iostream>

#include "records/Recorder.h"

namespace hex::e2e {

int Fail(const std::string& why) {
    std::cerr << "check: " << why << "\n";
    return 1;
}

std::optional<StoredRun> ReadStoredRun(const std::vector<std::string>& args, std::string* why) {
    if (args.size() < 4) {
        *why = "check DATA_DIR PLAN.json";
        return std::nullopt;
    }
    StoredRun run;
    std::string error;
    run.store = KeyValueStore::Open(args[2], &error);
    if (!run.store) {
        *why = "cannot open the store: " + error;
        return std::nullopt;
    }
    std::ifstream in(args[3]);
    try {
        in >> run.expect;
    } catch (const std::exception& e) {
        *why = std::string("cannot read the plan: ") + e.what();
        return std::nullopt;
    }
    const auto recordText = run.store->Get("ar0");
    if (!recordText) {
        *why = "no record under ar0";
        return std::nullopt;
    }
    std::optional<Record> record = Recorder::DecodeRecord(*recordText, &error);
    if (!record) {
        *why = "ar0 does not decode: " + error;
        return std::nullopt;
    }
    run.record = std::move(*record);
    return run;
}

std::optional<Profile> ReadStoredProfile(const KeyValueStore& store, std::string* why) {
    const auto profileText = store.Get("Archive_Profile");
    if (!profileText) {
        *why = "no stored profile";
        return std::nullopt;
    }
    std::string error;
    std::optional<Profile> profile = Profile::FromJson(*profileText, &error);
    if (!profile) *why = "the profile does not read: " + error;
    return profile;
}

}  // namespace hex::e2e
