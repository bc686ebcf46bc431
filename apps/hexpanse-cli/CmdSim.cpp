#include <iostream>

#include "BattleDrive.h"
#include "BattleSetup.h"
#include "Cli.h"
#include "CliTables.h"

namespace hex::cli {
namespace {

int RunSim(Args& args) {
    const auto path = args.Option("--setup");
    const int maxRounds = args.IntOption("--max-rounds", 200);
    const int humanSeed = args.IntOption("--human-seed", 1);
    const bool record = args.Flag("--record");
    const bool trace = args.Flag("--trace");
    OpenDataDir(args);
    LoadTablesIfPresent(args);
    args.Finish();
    if (!path) throw UsageError("--setup FILE is required");
    const BattleSetup setup = ReadSetup(*path);
    BattleSession session;
    InitBattle(session.TheBattle(), setup, record);
    nlohmann::ordered_json moments = nlohmann::ordered_json::array();
    const bool ended = PlayOut(session.TheBattle(), humanSeed, maxRounds, trace ? &moments : nullptr);
    nlohmann::ordered_json state = StateJson(session.Core(), session.Result());
    if (record) state["record"] = CurrentRecordText(session.TheBattle());
    if (trace) state["trace"] = std::move(moments);
    std::cout << state.dump() << "\n";
    return ended ? 0 : 3;
}

const RegisterCommand kSim(
    "sim",
    "  sim --setup FILE [--max-rounds N] [--human-seed S] [--record] [--trace] [--data-dir DIR]\n"
    "      [--tables FILE]\n"
    "      Sets up a battle as gen does and plays it until it is finished or round N (default 200) is\n"
    "      passed, then prints the state. Computer players act by themselves; a person's seat plays\n"
    "      one random instruction per step through the hub, drawn from a generator seeded with S\n"
    "      (default 1). More than 1,000,000 steps end the run with exit code 3.\n"
    "      --record: the battle is set up with a new record (InitNew) and the state gains \"record\",\n"
    "      the Base64 of the whole-record bytes. --trace: the state gains \"trace\", one [instructions,\n"
    "      hash] per moment a person was about to act (continue --instrs K stops at that hash).\n"
    "      --data-dir DIR: the key-value store (SQLite) in DIR keeps the current record (else memory).",
    RunSim);

}  // namespace
}  // namespace hex::cli
