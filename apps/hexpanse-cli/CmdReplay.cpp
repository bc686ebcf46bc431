/*
 * Takes a recorded battle from the command line or the store and either replays it or continues
 * it, then prints the state. In both commands the data directory is opened and the tables are
 * loaded before the record is turned into a battle. Replay plays the record through the battle
 * drive up to a round limit. Continue may shorten the record first, and prints the state in which
 * InitContinue leaves the battle.
 */
#include <iostream>

#include "BattleDrive.h"
#include "BattleSetup.h"
#include "Cli.h"
#include "CliTables.h"
#include "battle/BattleCore.h"
#include "battle/BattleDrive.h"
#include "base/Storage.h"
#include "records/Recorder.h"

namespace hex::cli {
namespace {

std::optional<std::string> TablesOption(Args& args) { return args.Option("--tables"); }

// The record from --record, or from the store: --archived KEY (recent games).
Record RecordFrom(Args& args) {
    const std::optional<std::string> given = args.Option("--record");
    const std::optional<std::string> archived = args.Option("--archived");
    if (given && archived) throw UsageError("give --record or --archived, not both");
    // Text given on the command line needs no store; only --archived reads Storage, so the caller
    // must have opened the data directory by then.
    if (given) return ReadRecordArg(*given);
    if (!archived) throw UsageError("--record B64|@FILE (or --archived KEY) is required");
    std::optional<Record> record = Recorder::LoadArchived(Storage::Instance(), *archived);
    if (!record) throw UsageError("--archived: no readable record under '" + *archived + "'");
    return std::move(*record);
}

void LoadTablesIfGiven(Args& args) {
    if (std::optional<std::string> tables = TablesOption(args)) {
        // TablesOption has already taken the option from args, so its value is passed on in a
        // fresh Args that holds nothing else. Without --tables, LoadTables is not called.
        Args only({"--tables", *tables});
        LoadTables(only);
    }
}

int RunReplay(Args& args) {
    const int maxRounds = args.IntOption("--max-rounds", 200);
    OpenDataDir(args);
    LoadTablesIfGiven(args);
    const Record record = RecordFrom(args);
    args.Finish();
    CheckPlayLimits(maxRounds, 0);
    BattleSession session;
    InstallBuiltInGrades();
    std::string error;
    if (!session.Core().InitReplay(record, &error)) throw UsageError("the record cannot be replayed: " + error);
    const bool ended = BattleDrive::PlayRecord(session.TheBattle(), maxRounds);
    std::cout << StateJson(session.Core(), session.Result()).dump() << "\n";
    // 0 means the battle was played to its end. 3 means it stopped earlier, at the round limit or
    // because the record ran out, and the printed state is the one reached.
    return ended ? 0 : 3;
}

const RegisterCommand kReplay(
    "replay",
    "  replay (--record B64|@FILE | --archived KEY) [--max-rounds N] [--tables FILE] [--data-dir DIR]\n"
    "      Replays a record (InitReplay): recorded instructions are fed to the hub while a person is in\n"
    "      turn, computer players act otherwise; stops when the battle is finished, when the record\n"
    "      ends in a person's turn, or after round N (default 200, as sim). Prints the state as sim does.\n"
    "      --archived KEY reads a recent game (\"ar0\" ... \"ar19\") from the store of --data-dir.",
    RunReplay);

// Gets the record from exactly one source, cuts it if asked, and lets InitContinue catch up. No
// further move is played here, so there is no round limit and success returns 0.
int RunContinue(Args& args) {
    const std::optional<std::string> cut = args.Option("--instrs");
    // -1 stands for "no cut". A negative number from the user is refused on the next line, so the
    // two cannot be confused.
    const int instrs = cut ? ParseInt(*cut, "--instrs") : -1;
    if (cut && instrs < 0) throw UsageError("--instrs must not be negative");
    const std::optional<std::string> mode = args.Option("--stored");
    OpenDataDir(args);
    LoadTablesIfGiven(args);
    const std::optional<std::string> given = args.Option("--record");
    args.Finish();
    Record record;
    if (given && mode) throw UsageError("give --record or --stored, not both");
    if (given) {
        record = ReadRecordArg(*given);
    } else if (mode) {
        const int m = ParseInt(*mode, "--stored");
        // Checked before the cast below, so that only the modes 0 to 3 are turned into a
        // BattleMode.
        if (m < 0 || m > 3) throw UsageError("--stored: a mode from 0 to 3");
        std::optional<Record> stored = Recorder::LoadCurrent(Storage::Instance(), static_cast<BattleMode>(m));
        if (!stored) throw UsageError("--stored: no readable current record of mode " + *mode);
        record = std::move(*stored);
    } else {
        throw UsageError("--record B64|@FILE (or --stored MODE) is required");
    }
    if (instrs >= 0) {
        // The length is checked because resize would otherwise append default instructions. For a
        // record of 12, the value 5 keeps the first five, 0 keeps none and 13 is refused.
        if (instrs > static_cast<int>(record.Instrs.size()))
            throw UsageError("--instrs: the record holds only " + std::to_string(record.Instrs.size()) + " instructions");
        record.Instrs.resize(static_cast<std::size_t>(instrs));
    }
    BattleSession session;
    InstallBuiltInGrades();
    std::string error;
    if (!session.Core().InitContinue(record, &error)) throw UsageError("the record cannot be continued: " + error);
    nlohmann::ordered_json state = StateJson(session.Core(), session.Result());
    // Counted by the session's recorder after the catch-up, not taken from the record that was
    // passed in.
    state["instrs"] = session.TheBattle().TheRecorder().InstrsCount();
    std::cout << state.dump() << "\n";
    return 0;
}

const RegisterCommand kContinue(
    "continue",
    "  continue (--record B64|@FILE | --stored MODE) [--instrs K] [--tables FILE] [--data-dir DIR]\n"
    "      Continues a record (InitContinue), cut to its first K instructions when K is given, and\n"
    "      prints the state where the catch-up stops (a person's turn with the record used up, or the\n"
    "      end of the battle), plus \"instrs\", the record's length. --stored MODE reads the current\n"
    "      record of a mode (0 campaign, 1 ladder, 2 online, 3 editor test) from the store.",
    RunContinue);

}  // namespace
}  // namespace hex::cli
