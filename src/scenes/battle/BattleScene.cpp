/*
 * Opens a battle from the command line and writes its results at quit. Parse turns the flags into
 * a BattleLaunch, OpenBattle loads the game data, fixes the seed and calls StartBattle, and
 * StartBattle sets up the battle state before it asks the engine for a scene by name.
 * RegisterBattleScene has to run before that, since it ties the name "Battle" to BuildBattleScene,
 * which creates the nodes and wires camera, page and controller together. Failures travel through
 * one error string that must be empty on entry, because several steps test it to find out whether
 * something went wrong.
 */
#include "store/BoundedFile.h"
#include "scenes/battle/BattleScene.h"

#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "battle/Battle.h"
#include "battle/BattleContinue.h"
#include "battle/BattleCore.h"
#include "battle/BattleSetup.h"
#include "base/Log.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "records/Recorder.h"
#include "scenes/battle/BattlePage.h"
#include "scenes/frontend/GameLoading.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/battle/BattleTemplates.h"
#include "scenes/battle/CameraCtrl.h"
#include "scenes/battle/EdgeVisors.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/battle/MonoBattle.h"
#include "scenes/battle/Tutorial.h"
#include "scenes/frontend/GatePages.h"

namespace hex {
namespace {

constexpr Color BACKGROUND = Color::Hex(0x1B2838);
// One argument serves two sources: after a leading '@' comes a file path, as in "@game.txt", and
// anything else is a key looked up in the current battle's store. The test for emptiness comes
// first so that what[0] is read only when there is a character.
std::optional<Record> RecordToReplay(const std::string& what, std::string* error) {
    if (!what.empty() && what[0] == '@') {
        std::optional<std::string> read = BoundedFile::Read(what.substr(1), BoundedFile::MAX_TEXT_BYTES, error);
        if (!read) return std::nullopt;
        // FinishBattleRun ends an exported record with a newline, so trailing line ends and spaces
        // come off before decoding: "abc\r\n" becomes "abc". Whitespace inside the text stays.
        std::string text = std::move(*read);
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
        std::string why;
        // The decoder's reason goes to a string of its own so that the file name can be put in
        // front of it.
        std::optional<Record> record = Recorder::DecodeRecord(text, &why);
        if (!record) *error = what.substr(1) + ": " + why;
        return record;
    }
    std::optional<Record> record = Recorder::LoadArchived(Battle::Current().Store(), what);
    if (!record) *error = "no readable record under '" + what + "'";
    return record;
}

// std::stoi stops at the first character that does not belong to the number, so the count it used
// must equal the length: "12x" uses 2 of 3 characters and is refused. Text without a number and
// values outside int throw, and both end at the same message. Negative numbers pass. The 0
// returned on failure is also a valid result, so callers have to look at error.
int ParseNumber(const std::string& flag, const std::string& value, std::string* error) {
    try {
        std::size_t used = 0;
        const int v = std::stoi(value, &used);
        if (used == value.size()) return v;
    } catch (const std::exception&) {
    }
    *error = flag + " needs a number, not '" + value + "'";
    return 0;
}

}  // namespace

// The components hold raw pointers to one another, so each must exist before it is handed on; the
// Frame pointers of the camera controls therefore wait until MonoBattle has been created.
void BuildBattleScene(Scene& scene) {
    Node& world = scene.World();
    Camera& camera = scene.MainCamera();
    camera.Background = BACKGROUND;

    Node* rig = world.Create<Node>("CameraRig");
    auto* zoom = rig->Add<CameraZoomCtrl>(&camera);
    auto* move = rig->Add<CameraMoveCtrl>(&camera);
    // Camera and zoom control start from the same value, so they agree before the control's first
    // update.
    camera.OrthographicSize = zoom->Zoom;

    Node* battleNode = world.Create<Node>("Battle");
    Node* tileRoot = battleNode->Create<Node>("TileRoot");
    Node* targetRoot = battleNode->Create<Node>("TargetRoot");
    Node* fogRoot = battleNode->Create<Node>("FogRoot");
    const EdgeVisors visors = MakeEdgeVisors(*battleNode, camera, BACKGROUND);
    Node* hudRoot = battleNode->Create<Node>("HudRoot");

    auto* screen = scene.Ui().Create<UiNode>("Screen");
    screen->Stretch();
    auto* orthographic = screen->Add<OrthographicCtrl>();
    orthographic->Zoom = zoom;
    // Tiles big enough for a fingertip on a phone held upright: about seven across.
    orthographic->portraitOrthographic = 12;

    BattlePage* page = BuildBattlePage(scene.Ui());

    // The references are set before the controller's first frame, where it builds the views.
    MonoBattle* battle = battleNode->Create<Node>("MonoBattle")->Add<MonoBattle>();
    battle->TileRoot = tileRoot;
    battle->TargetRoot = targetRoot;
    battle->FogRoot = fogRoot;
    battle->VisorRoot = visors.Root;
    battle->Visor_L = visors.Left;
    battle->Visor_R = visors.Right;
    battle->HudRoot = hudRoot;
    battle->MainCamera = &camera;
    // All three controls point at the one limits object the battle controller gives out, not at
    // copies, so limits written there later reach them without another call.
    move->Frame = zoom->Frame = orthographic->Frame = &battle->CameraLimits();
    // A missing counter gives no position instead of a read through a null pointer; callers have
    // to handle the empty result.
    auto counterAt = [](NumberAnimator* counter) -> std::optional<Vec2> {
        if (counter == nullptr || counter->Number == nullptr) return std::nullopt;
        return counter->Number->ScreenRect().Center();
    };
    // The lambda keeps the page pointer and reads page->Score at each call, so a counter assigned
    // after this line is still found. The page has to live as long as these callbacks are used.
    battle->ScoreCounterAt = [page, counterAt] { return counterAt(page->Score); };
    battle->PointsCounterAt = [page, counterAt] { return counterAt(page->Points); };
    // The lessons of the first gates; silent in every other battle.
    battleNode->Create<Node>("Tutorial")->Add<TutorialBehaviour>();
}

// Has to run before StartBattle, which asks for the scene only by its name. The templates are
// registered here too, because the visuals load their nodes by asset name once the battle runs.
void RegisterBattleScene() {
    RegisterBattleTemplates();
    RegisterHudTemplates();
    RegisterCampaignTemplates();
    MonoBattle::PopupIsEmpty = [] { return PopupRootCtrl::NoPopup(); };
    App::RegisterScene("Battle", BuildBattleScene);
}

// The text is written by hand and Parse tests the flags on its own, so a flag changed in one place
// has to be changed in the other.
const char* BattleLaunch::Help() {
    return "  --ladder MAP --size S --grade G [--style T]\n"
           "                     set up a ladder battle (map, size and grade rows of the content tables)\n"
           "  --continue         continue the stored ladder battle\n"
           "  --gate E           play campaign gate E\n"
           "  --challenge        open the campaign's chapter list\n"
           "  --replay KEY|@FILE replay a recent game (\"ar0\" ... \"ar19\") or an exported record file\n"
           "  --export-record FILE  at quit, write the stored record of the battle (Base64) to FILE\n"
           "  --digest FILE      at quit, write the battle's state digest (16 hex digits) to FILE\n"
           "  --seed N           every clock seed of the run (battles, gifts) is N: repeatable runs; also\n"
           "                     without a battle flag, from the cover (--digest and --export-record too)\n"
           "  --opponents N      computer players of a ladder battle play as number N (255: idle)\n"
           "  (--size with a plain number is the ladder map size; WxH is the window size)\n";
}

// Flags that describe a battle reach the end of the loop body and set any. --seed, --digest and
// --export-record leave the body early and set only seeded, so on their own they give Kind::None.
// args is replaced after the loop: an error inside the loop leaves it untouched, while the
// combination checks further down fail with args already shortened.
std::optional<BattleLaunch> BattleLaunch::Parse(std::vector<std::string>& args, std::string* error) {
    BattleLaunch launch;
    bool any = false, seeded = false, ladder = false, cont = false, replay = false, gate = false, challenge = false;
    bool map = false, size = false, grade = false;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i past it, so the loop does not read it as a flag. It
        // is taken whatever it looks like: "--replay --seed" makes "--seed" the key. For a numeric
        // flag at the end of the line, ParseNumber then replaces this message with its own. The
        // reference a stays on the flag, although i moves.
        auto value = [&]() -> std::string {
            if (i + 1 >= args.size()) {
                *error = a + " needs a value";
                return {};
            }
            return args[++i];
        };
        if (a == "--ladder") {
            launch.Map = ParseNumber(a, value(), error);
            ladder = map = true;
        } else if (a == "--size" && i + 1 < args.size() && args[i + 1].find('x') != std::string::npos) {
            // Only the flag is kept here. Its value, such as "1280x720", comes round as the next
            // argument and lands in the last branch, so the pair stays together in rest.
            rest.push_back(a);  // the window size
            continue;
        } else if (a == "--seed") {
            launch.Seed = ParseNumber(a, value(), error);
            // Seeds below 1 give no map (0) or dice whose draws index before a list.
            if (error->empty() && *launch.Seed < 1) *error = "--seed takes a number from 1 to 2147483647";
            seeded = true;
            if (!error->empty()) return std::nullopt;
            continue;
        } else if (a == "--opponents") {
            launch.Opponents = ParseNumber(a, value(), error);
        } else if (a == "--size") {
            launch.Size = ParseNumber(a, value(), error);
            size = true;
        } else if (a == "--grade") {
            launch.Grade = ParseNumber(a, value(), error);
            grade = true;
        } else if (a == "--style") {
            launch.Style = ParseNumber(a, value(), error);
        } else if (a == "--continue") {
            cont = true;
        } else if (a == "--gate") {
            launch.Gate = ParseNumber(a, value(), error);
            gate = true;
        } else if (a == "--challenge") {
            challenge = true;
        } else if (a == "--replay") {
            launch.Record = value();
            replay = true;
        } else if (a == "--export-record" || a == "--digest") {
            // These also serve a run that starts at the cover and reaches a battle there.
            (a == "--digest" ? launch.DigestTo : launch.ExportTo) = value();
            // Here seeded only notes that a flag was given which also works without a battle;
            // launch.Seed stays unset.
            seeded = true;
            if (!error->empty()) return std::nullopt;
            continue;
        } else {
            rest.push_back(a);
            continue;
        }
        // --style and --opponents get here as well, so either of them alone counts as asking for a
        // battle and then fails the test for exactly one way to start.
        any = true;
        if (!error->empty()) return std::nullopt;
    }
    args = rest;
    if (!any) {
        if (!seeded) return std::nullopt;
        launch.What = Kind::None;
        return launch;
    }
    // Each bool adds 0 or 1, so the sum is 1 just when one way to start was chosen: --ladder with
    // --gate gives 2, --grade alone gives 0.
    if (static_cast<int>(ladder) + static_cast<int>(cont) + static_cast<int>(replay) + static_cast<int>(gate) +
            static_cast<int>(challenge) != 1) {
        *error = "give one of --ladder, --continue, --replay, --gate and --challenge";
        return std::nullopt;
    }
    // ladder and map are set together, so only the size or the grade can be absent, and the
    // message names just these.
    if (ladder && !(map && size && grade)) {
        *error = "--ladder needs --size and --grade";
        return std::nullopt;
    }
    if (!ladder && (size || grade || launch.Style >= 0)) {
        *error = "--size, --grade and --style go with --ladder";
        return std::nullopt;
    }
    if (replay && launch.Record.empty()) {
        *error = "--replay needs a key or @FILE";
        return std::nullopt;
    }
    // Exactly one of the five is true by now, so the order of the chain does not matter and
    // Challenge can be what remains.
    launch.What = ladder      ? Kind::Ladder
                  : cont      ? Kind::Continue
                  : replay    ? Kind::Replay
                  : gate      ? Kind::Gate
                              : Kind::Challenge;
    return launch;
}

bool LoadGameData(std::string* error) { return GameLoading::RunNow(error); }

void ApplySeed(const BattleLaunch& launch) {
    if (!launch.Seed) return;
    // Map, battle and style dealing each draw a seed; a fixed one makes the run repeatable.
    const std::int32_t seed = *launch.Seed;
    // The source holds a copy of the number and returns it at every draw; it does not step through
    // a sequence.
    Battle::Current().SetSeedSource([seed] { return seed; });
    // The floating texts draw from a generator of their own, which the seed source does not reach.
    HudFloatingCtrl::Rand().SetSeed(seed);
}

// The seed has to be in place between loading and setup: set after StartBattle, it would come too
// late for the seeds drawn while the battle is set up.
bool OpenBattle(const BattleLaunch& launch, std::string* error) {
    if (!LoadGameData(error)) return false;
    ApplySeed(launch);
    return StartBattle(launch, error);
}

// A case that fails returns false before any scene is requested. Cases that set up a battle break
// out of the switch and share the scene request at the end.
bool StartBattle(const BattleLaunch& launch, std::string* error) {
    BattleCore& core = BattleCore::Instance();
    switch (launch.What) {
    case BattleLaunch::Kind::Ladder: {
        const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, launch.Map);
        const auto* size = TableDataManager::Get<MapSizeTableData>(TableDataSheet::MapSize, launch.Size);
        const auto* grade = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, launch.Grade);
        // Only the first missing row is reported. The test that follows looks at error and not at
        // the pointers, so a message left over from earlier would stop the launch here too.
        if (map == nullptr) *error = "no ladder map " + std::to_string(launch.Map);
        else if (size == nullptr) *error = "no map size " + std::to_string(launch.Size);
        else if (grade == nullptr) *error = "no game grade " + std::to_string(launch.Grade);
        if (!error->empty()) return false;
        // A style given on the command line wins, 0 included; a negative value means the
        // profile's.
        const int style = launch.Style >= 0 ? launch.Style : GameData::Instance().TheProfile.UseTileStyle;
        if (TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, style) == nullptr) {
            // Without a style the person's tiles could not be told from free land.
            *error = "no tile style " + std::to_string(style);
            return false;
        }
        // Declared outside the if because map may end up pointing into it, and map is still needed
        // by EnterLadderBattle below.
        std::optional<LadderMapTableData> chosen;
        if (launch.Opponents) {
            // The map's row with other computer players (the map's own number wins over the grade's).
            LadderMapTableData::Fields f{map->Entry(), map->Cylinder(), *launch.Opponents, map->Balance(), map->Creator(),
                                         map->Director(), map->Icon(), map->Color(), map->NameKey(),
                                         map->DescriptionKey(), map->Author(), map->RequireMap(), map->RequireCoin(),
                                         map->Test()};
            chosen = LadderMapTableData::Make(f);
            map = &*chosen;
        }
        if (!GameHelper::EnterLadderBattle(Battle::Current(), *map, *size, *grade, style)) {
            *error = "the ladder battle cannot be set up (see the log)";
            return false;
        }
        break;
    }
    case BattleLaunch::Kind::Continue: {
        std::string why;
        if (!GameHelper::SetUpContinue(core, BattleMode::Tournament, &why)) {
            *error = "the stored ladder battle cannot be continued: " + why;
            return false;
        }
        break;
    }
    case BattleLaunch::Kind::Gate: {
        const auto* row = TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, launch.Gate);
        // Gate 0 is refused even when the table has a row for it.
        if (row == nullptr || launch.Gate == 0) {
            *error = "no gate " + std::to_string(launch.Gate);
            return false;
        }
        if (!GameHelper::EnterGateBattle(Battle::Current(), *row)) {
            *error = "the gate cannot be set up (see the log)";
            return false;
        }
        break;
    }
    case BattleLaunch::Kind::Challenge:
        // No battle is set up yet at this point, so this case returns at once and never reaches
        // the request for "Battle".
        App::Instance().LoadScene("Challenge");
        return true;
    case BattleLaunch::Kind::None: *error = "no battle was asked for"; return false;
    case BattleLaunch::Kind::Replay: {
        std::optional<Record> record = RecordToReplay(launch.Record, error);
        if (!record) return false;
        if (!core.InitReplay(*record, error)) return false;
        break;
    }
    }
    App::Instance().LoadScene("Battle");
    return true;
}

// An output with no path is skipped, and a failed export returns before the digest is tried. Both
// files are overwritten, and opened in binary so that the line end is one byte on every platform.
bool FinishBattleRun(const BattleLaunch& launch, std::string* error) {
    const BattleCore& core = BattleCore::Instance();
    if (!launch.ExportTo.empty()) {
        // What the store holds, not the copy in memory: the check is of the stored record.
        std::optional<Record> stored = Recorder::LoadCurrent(Battle::Current().Store(), core.Mode());
        // When the store has no record, the one in memory is exported instead.
        const Record& record = stored ? *stored : Recorder::Instance().TheRecord();
        std::ofstream out(launch.ExportTo, std::ios::binary | std::ios::trunc);
        out << Recorder::EncodeRecord(record) << "\n";
        if (!out) {
            *error = "cannot write " + launch.ExportTo;
            return false;
        }
    }
    if (!launch.DigestTo.empty()) {
        // Sixteen digits and the terminating zero. Padding keeps the width constant: a digest of
        // 0xff is written as 00000000000000ff.
        char digest[17];
        std::snprintf(digest, sizeof digest, "%016" PRIx64, core.StateDigest());
        std::ofstream out(launch.DigestTo, std::ios::binary | std::ios::trunc);
        out << digest << "\n";
        if (!out) {
            *error = "cannot write " + launch.DigestTo;
            return false;
        }
    }
    return true;
}

}  // namespace hex
