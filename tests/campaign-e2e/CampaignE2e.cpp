// The campaign end-to-end run, from outside the game:
//   plan   sets gate 1001 up exactly as `hexpanse --seed N` will when its thumbnail is tapped,
//          plays it on the rules alone along its lessons, and writes the taps of the whole run:
//          home, the chapter list, chapter 1, the locked gate 1002, gate 1001 to its end, the
//          result popup and the next gate (plus what the store must hold afterwards);
//   seed   writes a fresh profile with some stars into a data folder;
//   check  reads the game's store afterwards and compares it with the plan.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "StoredRun.h"
#include "TapPlanner.h"
#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/Map.h"
#include "content/TableData.h"
#include "engine/Assets.h"
#include "records/Profile.h"
#include "records/Recorder.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/CameraFrame.h"
#include "scenes/frontend/GameData.h"
#include "store/KeyValueStore.h"

namespace hex {
namespace {

using namespace e2e;

int Plan(const std::vector<std::string>& args) {
    std::string out, assets;
    int seed = 0;
    for (std::size_t i = 2; i + 1 < args.size(); ++i) {
        if (args[i] == "--out") out = args[++i];
        else if (args[i] == "--assets") assets = args[++i];
        else if (args[i] == "--seed") seed = std::stoi(args[++i]);
    }
    if (out.empty() || assets.empty()) {
        std::cerr << "plan: --out PREFIX --assets DIR --seed N, please\n";
        return 2;
    }
    GameSetting::AssetsRoot = assets;
    std::vector<std::string> flags = {"--gate", "1001", "--seed", std::to_string(seed)};
    std::string error;
    const std::optional<BattleLaunch> launch = BattleLaunch::Parse(flags, &error);
    if (!launch || !OpenBattle(*launch, &error)) {
        std::cerr << "plan: " << error << "\n";
        return 1;
    }
    const int startCoins = GameData::Instance().TheProfile.Coin;
    const std::optional<CameraZoom> zoom = StartPlannedBattle();
    if (!zoom) return 1;
    BattleCore& core = BattleCore::Instance();
    const Map& map = core.TheMap();
    const std::uint8_t me = core.MySeat();
    const GateMapTableData* gate = core.GateData();

    Planner p(zoom->opening);  // the zoom a battle opens with: the lessons read well there
    // Home, its challenge card, chapter 1, a tap on the locked gate 1002, then gate 1001.
    p.Shot("home.png", 1.5);
    p.Tap({270, 260}, 0.3);
    p.Shot("challenge.png", 0.8);
    p.Tap(Canvas(-235, 150), 0.3);  // the chapter list sits in the home's frame, under its title bar
    p.Shot("chapter1.png", 1.2);
    p.Tap(Canvas(0, 460), 0.3);
    p.Shot("gate1002-locked.png", 0.3);
    p.Tap(Canvas(-320, 460), 0.8);
    const double start = p.t;

    // The map's middle under the screen's, at the opening zoom.
    const CameraFrame frame = FrameCamera(core.TheMap(), core.TheMapInfo().Cylinder, me);
    p.camera = frame.Start;
    p.CentreMap(frame, start + 3.2);

    // The first lesson, bubble by bubble: A the stronghold, B and C free plain in a line.
    const Tile* a = map.GetTile(17);
    const Tile* b = map.GetTile(24);
    p.Shot("bubble-1_4.png", 0.5);
    p.TapTile(a);
    p.Shot("bubble-1_1.png", 0.4);
    p.TapTile(b);
    Hub::Instance().Expand(17, 24);
    p.Shot("bubble-1_2.png", 0.6);  // B can go on: the screen keeps it focused
    p.TapTile(b);
    p.Shot("bubble-1_3.png", 0.4);
    p.NextStep(0.3);
    Hub::Instance().ExpandEnd();
    p.Shot("bubble-1_5.png", 1.2);
    while (core.My()->Point > 0) {
        p.TapTile(b);
        Hub::Instance().Growup(24, 1);
    }
    p.NextStep(0.4);
    Hub::Instance().GrowupEnd();

    int turns = 1;
    bool paused = false;
    TurnPlan plan;
    plan.onTurn = [&paused](Planner& planner, int) {
        if (!paused) {
            // The campaign's pause popup, closed by a tap beside it.
            planner.Tap({35, 35});
            planner.Shot("pause.png", 0.8);
            planner.Tap({270, 930}, 0.3);
            planner.t += 0.5;
            paused = true;
        }
        planner.focused = nullptr;
    };
    // The nearest enemy stronghold; only attacks that leave the source something, or take one.
    plan.attackCost = [&map](const Tile* source, const Tile* target,
                             const std::vector<const Tile*>& goals) -> std::optional<int> {
        if (target->DefendPower() >= source->AttackPower() && target->Type != TileType::Stronghold) return {};
        int d = 1 << 30;
        for (const Tile* g : goals) d = std::min(d, Distance(map, target, g));
        return d;
    };
    plan.growPause = 1.0;
    plan.refusalFails = true;
    if (!PlayTurns(p, core, turns, plan)) return 1;
    if (core.Step() != BattleStep::Finish || core.My()->Defeated) {
        std::cerr << "plan: gate 1001 was not won in " << turns << " turns\n";
        return 1;
    }
    // The popup comes a second after the end: stars grow for 1.5 s, then the reward counts up.
    p.Shot("result-stars.png", 2.0);
    p.Shot("result.png", 3.0);
    const int sections = static_cast<int>(Recorder::Instance().TheRecord().Sections.size());
    // The graph board: 900 x 600 canvas units, its middle 20 above the popup's.
    const Vec2 bar = Canvas(-450 + 900.0f / std::max(sections, 1) * 0.5f, -250);
    p.Line(0.3, "down " + std::to_string(std::lround(bar.x)) + " " + std::to_string(std::lround(bar.y)));
    p.Shot("result-bar.png", 0.3);
    p.Line(0.2, "up " + std::to_string(std::lround(bar.x)) + " " + std::to_string(std::lround(bar.y)));
    p.Tap(Canvas(300, -600), 0.5);  // next: gate 1002
    p.Shot("gate1002.png", 2.5);
    p.Line(0.5, "quit");

    const int round = core.Round();
    const int stars = round <= gate->Perfect() ? 3 : round <= gate->Good() ? 2 : 1;
    std::ofstream(out + ".script") << p.script.str();
    nlohmann::json expect;
    expect["stars"] = stars;
    expect["coins"] = startCoins + gate->Reward();
    expect["rounds"] = round;
    expect["score"] = core.CalScore(me);
    std::ofstream(out + ".json") << expect.dump(2) << "\n";
    std::cout << "plan: gate 1001 won in round " << round << " for " << stars << " stars\n";
    return 0;
}

int Seed(const std::vector<std::string>& args) {
    if (args.size() < 4) return Fail("seed DATA_DIR STARS");
    std::string error;
    auto store = KeyValueStore::Open(args[2], &error);
    if (!store) return Fail("cannot open the store: " + error);
    Profile profile;
    int stars = std::stoi(args[3]);
    for (int entry = 1001; stars > 0; ++entry) {
        profile.GateStars[entry] = std::min(3, stars);
        stars -= 3;
    }
    if (!store->Set("Archive_Profile", profile.ToJson())) return Fail("cannot write the profile");
    return 0;
}

int Check(const std::vector<std::string>& args) {
    std::string error;
    std::optional<StoredRun> run = ReadStoredRun(
        args, BattleMode::Challenge, "campaign battle",
        [](const Record& record, nlohmann::json&) {
            return record.TheMapInfo.GameEntry != 1001 ? std::string("ar0 is not gate 1001") : std::string();
        },
        &error);
    if (!run) return Fail(error);
    nlohmann::json& expect = run->expect;
    const Record& record = run->record;
    const Profile& profile = run->profile;
    if (profile.GateStars.Size() != 1 || profile.GetGateStars(1001) != expect["stars"].get<int>())
        return Fail("the stored stars are not {1001: " + std::to_string(expect["stars"].get<int>()) + "}");
    if (profile.Coin != expect["coins"].get<int>()) return Fail("coins " + std::to_string(profile.Coin));
    if (profile.RecordKeys.empty() || profile.RecordKeys.front() != "ar0") return Fail("the profile does not list ar0");
    std::cout << "check: GateStars {1001: " << profile.GetGateStars(1001) << "}, coins " << profile.Coin
              << ", ar0 a campaign record of " << record.Turns << " rounds\n";
    return 0;
}

}  // namespace
}  // namespace hex

int main(int argc, char** argv) {
    return hex::e2e::RunCommand(
        argc, argv, {{"plan", hex::Plan}, {"seed", hex::Seed}, {"check", hex::Check}},
        "usage: hexpanse-campaign-e2e plan --out PREFIX --assets DIR --seed N | seed DATA_DIR STARS |"
        " check DATA_DIR PLAN.json");
}
