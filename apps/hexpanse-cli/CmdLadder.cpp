/*
 * Plays a whole ladder battle from content table rows and prints the end state as JSON. RunLadder
 * looks up the three rows with Row, prepares the options and profile, optionally fixes the seeds,
 * enters the battle and lets PlayOut run it. The order matters: tables before rows, stored profile
 * before the default style, seed source before the set-up that draws from it. With a data
 * directory, a finished battle is also archived and the profile saved.
 */
#include <iostream>

#include "BattleDrive.h"
#include "BattleSetup.h"
#include "Cli.h"
#include "CliInput.h"
#include "CliTables.h"
#include "battle/BattleCore.h"
#include "battle/BattleSetup.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "records/Archive.h"
#include "records/Recorder.h"
#include "store/DeviceLanguage.h"

namespace hex::cli {
namespace {

// Finds a table row by sheet and entry, and turns a null result into a usage error that names the
// kind of row and the number asked for. It returns a reference to the manager's row, so the tables
// must be loaded before the call and stay loaded while the reference is used.
template <typename T>
const T& Row(const char* sheet, int entry, const char* what) {
    const T* row = TableDataManager::Get<T>(sheet, entry);
    if (row == nullptr) throw UsageError(std::string(what) + " " + std::to_string(entry) + " is not in the content tables");
    return *row;
}

int RunLadder(Args& args) {
    const auto mapEntry = args.Option("--map");
    const auto sizeEntry = args.Option("--size");
    const auto gradeEntry = args.Option("--grade");
    const std::optional<std::string> style = args.Option("--style");
    const int humanSeed = args.IntOption("--human-seed", 1);
    const std::optional<std::string> seed = args.Option("--seed");
    const int maxRounds = args.IntOption("--max-rounds", 200);
    const bool record = args.Flag("--record");
    const bool trace = args.Flag("--trace");
    const bool stored = OpenDataDir(args);
    LoadTables(args);
    args.Finish();
    if (!mapEntry || !sizeEntry || !gradeEntry) throw UsageError("--map M, --size S and --grade G are required");
    const auto& map = Row<LadderMapTableData>(TableDataSheet::LadderMap, ParseInt(*mapEntry, "--map"), "ladder map");
    const auto& size = Row<MapSizeTableData>(TableDataSheet::MapSize, ParseInt(*sizeEntry, "--size"), "map size");
    const auto& grade = Row<GameGradeTableData>(TableDataSheet::GameGrade, ParseInt(*gradeEntry, "--grade"), "grade");

    // Must precede the Options{} below, because new options take their language from this setting.
    Options::SetDeviceLanguage(LocaleLanguage());
    BattleSession session;
    Battle& battle = session.TheBattle();
    Session& data = session.Person();
    data.TheOptions = Options{};  // new options follow the device's language
    if (stored) {
        // Loading comes after the reset above, so stored options replace the fresh defaults and
        // not the other way round. The log text is collected and dropped.
        CollectLog([&] {
            GameHelper::LoadArchive(data, battle.Store(), ArchiveKey::Profile);
            GameHelper::LoadArchive(data, battle.Store(), ArchiveKey::Options);
        });
    }
    // Read after the profile was loaded, so that without --style a stored style is used.
    const int useStyle = style ? ParseInt(*style, "--style") : data.TheProfile.UseTileStyle;
    if (seed) {
        // Repeatable seeds: the set-up's draws come from this sequence instead of the clock.
        auto dice = std::make_shared<RandomX>(ParseInt(*seed, "--seed"));
        // The lambda holds the shared pointer by value: the generator outlives this block, and
        // copies of the function go on drawing from one sequence instead of each restarting it.
        battle.SetSeedSource([dice] {
            const std::int32_t v = dice->Next();
            return v != 0 ? v : 1;  // map seed 0 would mean "no generator"
        });
    }
    bool ok = false;
    // The set-up reports failure only as false; the collected log supplies the reason for the
    // error message.
    const std::string log = CollectLog([&] { ok = GameHelper::EnterLadderBattle(battle, map, size, grade, useStyle); });
    if (!ok) throw UsageError("the ladder battle cannot be set up: " + log);

    nlohmann::ordered_json moments = nlohmann::ordered_json::array();
    // Without --trace a null pointer is passed and no moments are returned.
    const bool ended = PlayOut(battle, humanSeed, maxRounds, trace ? &moments : nullptr);
    nlohmann::ordered_json state = StateJson(session.Core(), session.Result());
    state["mapSeed"] = session.Core().TheMapInfo().MapSeed;
    state["battleSeed"] = session.Core().TheMapInfo().BattleSeed;
    if (record) state["record"] = CurrentRecordText(battle);
    if (trace) state["trace"] = std::move(moments);
    if (stored && session.Core().Step() == BattleStep::Finish) {
        // As the result panel does: the game joins the recent games and the profile is stored.
        if (battle.TheRecorder().ArchiveCurrent()) state["archived"] = data.TheProfile.RecordKeys.back();
        // Saved even when ArchiveCurrent returned false; only the "archived" key depends on its
        // result. A battle stopped by the round limit does not get here at all.
        GameHelper::SaveArchive(data, battle.Store(), ArchiveKey::Profile);
    }
    std::cout << state.dump() << "\n";
    // Exit code 3 tells a script that the battle was cut off before its end, although the state
    // was printed.
    return ended ? 0 : 3;
}

const RegisterCommand kLadder(
    "ladder",
    "  ladder --map M --size S --grade G [--style T] [--human-seed D] [--seed X] [--max-rounds N]\n"
    "         [--record] [--trace] [--tables FILE] [--data-dir DIR]\n"
    "      A ladder battle set up from the content tables as the ladder page does (EnterLadderBattle:\n"
    "      ladder map M, map size S, grade G, the person's tile style T, default the profile's), played\n"
    "      as sim plays it with the person on seat 1 (human seed D, default 1) until it is finished or\n"
    "      round N (default 200) is passed. Seeds come from the clock unless --seed X gives a sequence.\n"
    "      The state is sim's plus \"mapSeed\" and \"battleSeed\"; --record and --trace as for sim.\n"
    "      With --data-dir the stored profile is used, the start is reported to DIR/analytics.jsonl, and\n"
    "      a finished battle is archived into the recent games (\"archived\": its key) and the profile stored.",
    RunLadder);

}  // namespace
}  // namespace hex::cli
