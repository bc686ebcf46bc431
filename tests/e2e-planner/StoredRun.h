#pragma once
// What a headless run left in its data folder, read by the end-to-end programs' checks.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "records/Profile.h"
#include "records/Record.h"
#include "store/KeyValueStore.h"

namespace hex::e2e {

// Says "check: WHY" on stderr; the exit code of a failed check.
int Fail(const std::string& why);

struct StoredRun {
    std::unique_ptr<KeyValueStore> store;
    nlohmann::json expect;  // what the plan says the run must leave
    Record record;          // the run's battle, stored as ar0
};

// "check DATA_DIR PLAN.json": the store in DATA_DIR, the plan, and the record ar0 decoded.
// None when any of them is missing or damaged (the reason in `why`).
std::optional<StoredRun> ReadStoredRun(const std::vector<std::string>& args, std::string* why);

// The profile the run stored. None when it is missing or does not read (the reason in `why`).
std::optional<Profile> ReadStoredProfile(const KeyValueStore& store, std::string* why);

}  // namespace hex::e2e
