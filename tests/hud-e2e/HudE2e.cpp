// The ladder battle end-to-end run, from outside the game:
//   plan   sets the battle up exactly as `hexpanse --ladder ... --seed ... --opponents 255` does,
//          plays seat 1 with a plain strategy on the rules alone, and writes the taps that play
//          the same battle on the screen (plus what the result must be);
//   check  reads the game's store afterwards and compares it with the plan.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StoredRun.h"
#include "TapPlanner.h"
#include "battle/BattleCore.h"
#include "battle/Map.h"
#include "engine/Assets.h"
#include "records/Profile.h"
#include "records/Recorder.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/CameraFrame.h"

namespace hex {
namespace {

using namespace e2e;

int Plan(const std::vector<std::string>& argv) {
    std::vector<std::string> args(argv.begin() + 2, argv.end());
    std::string out, assets, error;
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--out" && i + 1 < args.size()) out = args[++i];
        else if (args[i] == "--assets" && i + 1 < args.size()) assets = args[++i];
        else rest.push_back(args[i]);
    }
    std::optional<BattleLaunch> launch = BattleLaunch::Parse(rest, &error);
    if (!launch || out.empty() || assets.empty()) {
        std::cerr << "plan: --out FILE --assets DIR and the battle's flags, please (" << error << ")\n";
        return 2;
    }
    GameSetting::AssetsRoot = assets;
    if (!OpenBattle(*launch, &error)) {
        std::cerr << "plan: " << error << "\n";
        return 1;
    }
    const std::optional<CameraZoom> zoom = StartPlannedBattle();
    if (!zoom) return 1;
    BattleCore& core = BattleCore::Instance();
    const Map& map = core.TheMap();
    const std::uint8_t me = core.MySeat();
    const CameraFrame frame = FrameCamera(map, core.TheMapInfo().Cylinder, me);

    Planner p(zoom->farthest);  // the scene's own camera limit: the wheel zooms out that far
    p.camera = frame.Start;
    // Zoom all the way out, then drag the map's middle under the screen's middle.
    p.Line(0.5, "wheel 270 480 -20");
    p.CentreMap(frame, 3.2);
    p.Shot("hud-portrait.png", 0.3);

    int turns = 0;
    TurnPlan plan;
    plan.onTurn = [](Planner& planner, int turn) {
        if (turn != 2) return;
        // The pause panel and a help page, each closed by a tap beside it.
        planner.Tap({35, 35});
        planner.Shot("pause.png", 0.6);
        planner.Tap({270, 930}, 0.3);
        // The tools column hangs 10 units under the top, 80 from the right edge; help is its
        // fourth button, 120 units apart, below the fold-out handle.
        planner.Tap({W - 80 * CANVAS, 60 * CANVAS}, 0.6);
        planner.Tap({W - 80 * CANVAS, (10 + 110 + 60 + 3 * 120) * CANVAS}, 0.6);
        planner.Shot("help.png", 0.6);
        planner.Tap({270, 930}, 0.3);
        planner.Tap({W - 80 * CANVAS, 60 * CANVAS}, 0.6);  // fold the tools again
        planner.t += 0.5;
    };
    // Any tile not ours, all alike: the first attack found is made.
    plan.attackCost = [me](const Tile*, const Tile* target, const std::vector<const Tile*>&) -> std::optional<int> {
        if (target->Seat() == me) return {};
        return 0;
    };
    plan.growPause = 0.6;
    if (!PlayTurns(p, core, turns, plan)) return 1;
    if (core.Step() != BattleStep::Finish) {
        std::cerr << "plan: the battle did not end in " << turns << " turns\n";
        return 1;
    }
    // The result panel comes a second after the end; its bars grow for 2.5 s.
    p.Shot("result.png", 4.5);
    p.Tap({W / 2 + 300 * CANVAS, H / 2 + 385 * CANVAS}, 0.5);  // leave for the home page
    p.Shot("home.png", 2);
    p.Line(0.5, "quit");

    std::ofstream(out + ".script") << p.script.str();
    nlohmann::json expect;
    expect["won"] = core.My() != nullptr && !core.My()->Defeated;
    expect["score"] = core.CalScore(me);
    expect["coins"] = core.CalCoins(me);
    expect["rounds"] = core.Round();
    expect["participants"] = core.ParticipantCount();
    expect["map"] = core.TheMapInfo().GameEntry;
    expect["instructions"] = Recorder::Instance().InstrsCount();
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx", static_cast<unsigned long long>(core.StateDigest()));
    expect["digest"] = digest;
    std::ofstream(out + ".json") << expect.dump(2) << "\n";
    std::cout << "plan: " << turns << " turns, score " << core.CalScore(me) << ", script " << out << ".script\n";
    return 0;
}

int Check(const std::vector<std::string>& argv) {
    std::string error;
    std::optional<StoredRun> run = ReadStoredRun(
        argv, BattleMode::Tournament, "ladder battle",
        [](const Record& record, nlohmann::json& expect) {
            return record.Score != expect["score"].get<int>() ? "ar0's score " + std::to_string(record.Score)
                                                              : std::string();
        },
        &error);
    if (!run) return Fail(error);
    nlohmann::json& expect = run->expect;
    const Record& record = run->record;
    const Profile& profile = run->profile;
    if (profile.RecordKeys != std::vector<std::string>{"ar0"}) return Fail("the profile does not list ar0 alone");
    const Subtotal* s = profile.Subtotals.Find(expect["map"].get<int>());
    if (s == nullptr) return Fail("no statistics of the map");
    const int score = expect["score"].get<int>();
    if (s->TotalWins != 1 || s->HighestScore != score || s->TotalScore != score ||
        s->TotalTurns != expect["rounds"].get<int>() || s->TotalCoins != expect["coins"].get<int>() ||
        s->HighestNumber != expect["participants"].get<int>())
        return Fail("the map's statistics are wrong: wins " + std::to_string(s->TotalWins) + ", best " +
                    std::to_string(s->HighestScore) + ", coins " + std::to_string(s->TotalCoins));
    if (profile.Coin != expect["coins"].get<int>()) return Fail("coins " + std::to_string(profile.Coin));
    const Achieve* first = profile.Achievements.Find(1001);
    if (first == nullptr || first->Progress < 1) return Fail("the first-win achievement did not progress");
    const Achieve* second = profile.Achievements.Find(1002);
    if (second == nullptr || second->Progress != 1) return Fail("the five-wins achievement is not at 1");
    std::cout << "check: ar0 score " << record.Score << ", coins " << profile.Coin << ", map statistics right\n";
    return 0;
}

}  // namespace
}  // namespace hex

int main(int argc, char** argv) {
    return hex::e2e::RunCommand(
        argc, argv, {{"plan", hex::Plan}, {"check", hex::Check}},
        "usage: hexpanse-hud-e2e plan --out PREFIX --assets DIR BATTLE-FLAGS | check DATA_DIR PLAN.json");
}
