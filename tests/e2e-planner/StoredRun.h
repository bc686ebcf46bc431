#pragma once
// What a headless run left in its data folder, read by the end-to-end programs' checks, and
// those programs' commands.
#include <functional>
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
    Profile profile;        // the profile the run stored
};

// What a run's own checks of its record say: empty when it is right, else what is wrong.
using RecordCheck = std::function<std::string(const Record& record, nlohmann::json& expect)>;

// "check DATA_DIR PLAN.json": the store in DATA_DIR, the plan, the record ar0 and the stored
// profile, checked in that order: ar0 is a battle of `mode` (else "ar0 is not a `battle`"),
// passes `recordCheck`, and has the plan's rounds. None with the first fault in `why`.
std::optional<StoredRun> ReadStoredRun(const std::vector<std::string>& args, BattleMode mode, const std::string& battle,
                                       const RecordCheck& recordCheck, std::string* why);

// A program's commands, "NAME ARGS...": runs the one named, else prints the usage (exit code 2).
struct Command {
    std::string name;
    std::function<int(const std::vector<std::string>& args)> run;
};
int RunCommand(int argc, char** argv, const std::vector<Command>& commands, const std::string& usage);

}  // namespace hex::e2e
