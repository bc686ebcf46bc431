/*
 * Reads back what a run left in its store, checks it against a JSON plan, and picks the command
 * that a command line names. ReadStoredRun gathers plan, record and profile into one StoredRun and
 * stops at the first fault; RunCommand hands the arguments to the matching command and returns its
 * result as the exit code.
 */
#include "StoredRun.h"

#include <fstream>
#include <iostream>

#include "records/Recorder.h"

namespace hex::e2e {

// Returns 1 so a command can end with "return Fail(...)"; RunCommand keeps 2 for wrong usage.
int Fail(const std::string& why) {
    std::cerr << "check: " << why << "\n";
    return 1;
}

// On a fault the result is empty and *why, which must not be null, holds the reason.
std::optional<StoredRun> ReadStoredRun(const std::vector<std::string>& args, BattleMode mode, const std::string& battle,
                                       const RecordCheck& recordCheck, std::string* why) {
    const auto fault = [why](std::string what) -> std::optional<StoredRun> {
        *why = std::move(what);
        return std::nullopt;
    };
    // Counted with the program name and the command, so the store is args[2] and the plan args[3].
    if (args.size() < 4) return fault("check DATA_DIR PLAN.json");
    StoredRun run;
    std::string error;
    run.store = KeyValueStore::Open(args[2], &error);
    if (!run.store) return fault("cannot open the store: " + error);
    std::ifstream in(args[3]);
    try {
        in >> run.expect;
    } catch (const std::exception& e) {
        return fault(std::string("cannot read the plan: ") + e.what());
    }
    const auto recordText = run.store->Get("ar0");
    if (!recordText) return fault("no record under ar0");
    std::optional<Record> record = Recorder::DecodeRecord(*recordText, &error);
    if (!record) return fault("ar0 does not decode: " + error);
    run.record = std::move(*record);
    if (run.record.Mode != mode) return fault("ar0 is not a " + battle);
    // An empty string from recordCheck means the record fits the plan.
    if (std::string wrong = recordCheck(run.record, run.expect); !wrong.empty()) return fault(std::move(wrong));
    if (run.record.Turns != run.expect["rounds"].get<int>())
        return fault("ar0's rounds " + std::to_string(run.record.Turns));
    const auto profileText = run.store->Get("Archive_Profile");
    if (!profileText) return fault("no stored profile");
    std::optional<Profile> profile = Profile::FromJson(*profileText, &error);
    if (!profile) return fault("the profile does not read: " + error);
    run.profile = std::move(*profile);
    return run;
}

int RunCommand(int argc, char** argv, const std::vector<Command>& commands, const std::string& usage) {
    const std::vector<std::string> args(argv, argv + argc);
    // The argc test comes first, so args[1] is not read when no command was given.
    for (const Command& c : commands)
        if (argc >= 2 && args[1] == c.name) return c.run(args);
    std::cerr << usage << "\n";
    return 2;
}

}  // namespace hex::e2e
