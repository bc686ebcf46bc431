// The campaign end-to-end run, from outside the game:
//   plan   sets gate 1001 up exactly as `hexpanse --seed N` will when its thumbnail is tapped,
//          plays it on the rules alone along its lessons, and writes the taps of the whole run:
//          home, the chapter list, chapter 1, the locked gate 1002, gate 1001 to its end, the
//          result popup and the next gate (plus what the store must hold afterwards);
//   seed   writes a fresh profile with some stars into a data folder;
//   check  reads the game's store afterwards and compares it with the plan.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/Map.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/App.h"
#include "engine/Assets.h"
#include "scenes/battle/CameraFrame.h"
#include "scenes/frontend/GameData.h"
#include "records/Profile.h"
#include "records/Recorder.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/CameraCtrl.h"
#include "store/KeyValueStore.h"

namespace hex {
namespace {

constexpr float W = 540, H = 960;   // the window
constexpr float CANVAS = 0.5f;      // canvas scale of that window
float ZOOM = 0;                     // the battle's opening zoom
constexpr double TAP_GAP = 0.25;

struct Planner {
    std::ostringstream script;
    double t = 0;
    Vec2 camera;
    const Tile* focused = nullptr;

    Vec2 Screen(Vec2 world) const {
        const float ppu = H / (2 * ZOOM);
        return {(world.x - camera.x) * ppu + W / 2, H - ((world.y - camera.y) * ppu + H / 2)};
    }
    void Line(double gap, const std::string& what) {
        t += gap;
        script << t << " " << what << "\n";
    }
    void Tap(Vec2 px, double gap = TAP_GAP) {
        Line(gap, "tap " + std::to_string(std::lround(px.x)) + " " + std::to_string(std::lround(px.y)));
    }
    void TapTile(const Tile* tile, double gap = TAP_GAP) {
        Tap(Screen(BattleCore::Instance().TheMap().GetTileCenter(tile->Index)), gap);
    }
    // The bottom bar's button: 365 canvas units right of the middle, 150 above the bottom.
    void NextStep(double gap) { Tap({W / 2 + 365 * CANVAS, H - 150 * CANVAS}, gap); }
    void Shot(const std::string& name, double gap) { Line(gap, "shot " + name); }
};

int Distance(const Map& map, const Tile* a, const Tile* b) {
    const Vec2 p = map.GetTileCenter(a->Index), q = map.GetTileCenter(b->Index);
    return static_cast<int>(std::lround(std::hypot(p.x - q.x, p.y - q.y) * 100));
}

// A canvas point of the 1080 x 1920 reference, as window pixels.
Vec2 Canvas(float x, float y) { return {W / 2 + x * CANVAS, H / 2 - y * CANVAS}; }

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
    {
        Scene probe("Battle");
        BuildBattleScene(probe);
        Node* screen = probe.Ui().Find("Screen");
        auto* ortho = screen != nullptr ? screen->Get<OrthographicCtrl>() : nullptr;
        if (ortho == nullptr || ortho->Zoom == nullptr) {
            std::cerr << "plan: the battle scene has no camera zoom\n";
            return 1;
        }
        ortho->Apply(W, H);
        ZOOM = ortho->Zoom->Zoom;  // the zoom a battle opens with: the lessons read well there
    }
    Node::FlushDestroyed();
    BattleCore& core = BattleCore::Instance();
    core.Start();
    const Map& map = core.TheMap();
    const std::uint8_t me = core.MySeat();
    const GateMapTableData* gate = core.GateData();

    Planner p;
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
    const Vec2 bound = frame.Bound;
    const Vec2 middle = CameraMoveCtrl::Limit({bound.x / 2, bound.y / 2}, bound, false);
    {
        const float ppu = H / (2 * ZOOM);
        const Vec2 from{270, 560};
        const Vec2 to{from.x + (p.camera.x - middle.x) * ppu, from.y - (p.camera.y - middle.y) * ppu};
        p.t = start + 3.2;
        p.script << p.t << " drag " << from.x << " " << from.y << " " << std::lround(to.x) << " " << std::lround(to.y)
                 << " 0.5\n";
        p.t += 0.7;
        p.camera = middle;
    }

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

    auto enemyStrongholds = [&] {
        std::vector<const Tile*> list;
        for (const Tile& tile : map.Tiles())
            if (tile.Type == TileType::Stronghold && tile.Seat() != me && tile.Seat() >= 1 && tile.Seat() <= 12)
                list.push_back(&tile);
        return list;
    };
    int turns = 1;
    bool paused = false;
    while (core.Step() != BattleStep::Finish && turns < 60) {
        if (!core.IsMyTurn()) {
            core.AI_Tick();
            continue;
        }
        ++turns;
        p.t += 0.8;
        if (!paused) {
            // The campaign's pause popup, closed by a tap beside it.
            p.Tap({35, 35});
            p.Shot("pause.png", 0.8);
            p.Tap({270, 930}, 0.3);
            p.t += 0.5;
            paused = true;
        }
        p.focused = nullptr;
        for (int guard = 0; guard < 200 && core.IsMyTurn() && core.Step() == BattleStep::Expand; ++guard) {
            const auto goals = enemyStrongholds();
            const Tile* bestSource = nullptr;
            const Tile* bestTarget = nullptr;
            int best = 1 << 30;
            for (Tile* source : core.GetExpandableTiles(me)) {
                for (Tile* target : core.GetTargets(source)) {
                    int d = 1 << 30;
                    for (const Tile* g : goals) d = std::min(d, Distance(map, target, g));
                    // Only attacks that leave the source something, or take the stronghold.
                    if (target->DefendPower() >= source->AttackPower() && target->Type != TileType::Stronghold) continue;
                    if (d < best) {
                        best = d;
                        bestSource = source;
                        bestTarget = target;
                    }
                }
            }
            if (bestSource == nullptr) break;
            if (p.focused != bestSource) {
                if (p.focused != nullptr) p.TapTile(p.focused);
                p.TapTile(bestSource);
            }
            p.TapTile(bestTarget);
            const int index = bestTarget->Index;
            const int before = Recorder::Instance().InstrsCount();
            Hub::Instance().Expand(static_cast<std::uint16_t>(bestSource->Index), static_cast<std::uint16_t>(index));
            if (Recorder::Instance().InstrsCount() == before) {
                std::cerr << "plan: an attack the rules refused\n";
                return 1;
            }
            const Tile* won = map.GetTile(index);
            p.focused = won->Seat() == me && won->Active() && !core.GetTargets(won).empty() ? won : nullptr;
        }
        if (core.Step() == BattleStep::Finish) break;
        if (core.IsMyTurn() && core.Step() == BattleStep::Expand) {
            p.NextStep(0.4);
            Hub::Instance().ExpandEnd();
            p.focused = nullptr;
        }
        if (core.IsMyTurn() && core.Step() == BattleStep::Growup) {
            p.t += 1.0;
            const auto goals = enemyStrongholds();
            while (core.My()->Point > 0) {
                Tile* bestTile = nullptr;
                int best = 1 << 30;
                for (Tile* tile : core.GetGrowableTiles(me)) {
                    int d = 1 << 30;
                    for (const Tile* g : goals) d = std::min(d, Distance(map, tile, g));
                    if (d < best) {
                        best = d;
                        bestTile = tile;
                    }
                }
                if (bestTile == nullptr) break;
                p.TapTile(bestTile);
                Hub::Instance().Growup(static_cast<std::uint16_t>(bestTile->Index), 1);
            }
            if (core.IsMyTurn() && core.Step() == BattleStep::Growup) {
                p.NextStep(0.4);
                Hub::Instance().GrowupEnd();
            }
        }
    }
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

int Fail(const std::string& why) {
    std::cerr << "check: " << why << "\n";
    return 1;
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
    if (args.size() < 4) return Fail("check DATA_DIR PLAN.json");
    std::string error;
    auto store = KeyValueStore::Open(args[2], &error);
    if (!store) return Fail("cannot open the store: " + error);
    std::ifstream in(args[3]);
    nlohmann::json expect;
    try {
        in >> expect;
    } catch (const std::exception& e) {
        return Fail(std::string("cannot read the plan: ") + e.what());
    }
    const auto recordText = store->Get("ar0");
    if (!recordText) return Fail("no record under ar0");
    const std::optional<Record> record = Recorder::DecodeRecord(*recordText, &error);
    if (!record) return Fail("ar0 does not decode: " + error);
    if (record->Mode != BattleMode::Challenge) return Fail("ar0 is not a campaign battle");
    if (record->TheMapInfo.GameEntry != 1001) return Fail("ar0 is not gate 1001");
    if (record->Turns != expect["rounds"].get<int>()) return Fail("ar0's rounds " + std::to_string(record->Turns));
    const auto profileText = store->Get("Archive_Profile");
    if (!profileText) return Fail("no stored profile");
    std::optional<Profile> profile = Profile::FromJson(*profileText, &error);
    if (!profile) return Fail("the profile does not read: " + error);
    if (profile->GateStars.Size() != 1 || profile->GetGateStars(1001) != expect["stars"].get<int>())
        return Fail("the stored stars are not {1001: " + std::to_string(expect["stars"].get<int>()) + "}");
    if (profile->Coin != expect["coins"].get<int>()) return Fail("coins " + std::to_string(profile->Coin));
    if (profile->RecordKeys.empty() || profile->RecordKeys.front() != "ar0") return Fail("the profile does not list ar0");
    std::cout << "check: GateStars {1001: " << profile->GetGateStars(1001) << "}, coins " << profile->Coin
              << ", ar0 a campaign record of " << record->Turns << " rounds\n";
    return 0;
}

}  // namespace
}  // namespace hex

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    if (argc >= 2 && args[1] == "plan") return hex::Plan(args);
    if (argc >= 2 && args[1] == "seed") return hex::Seed(args);
    if (argc >= 2 && args[1] == "check") return hex::Check(args);
    std::cerr << "usage: hexpanse-campaign-e2e plan --out PREFIX --assets DIR --seed N | seed DATA_DIR STARS |"
                 " check DATA_DIR PLAN.json\n";
    return 2;
}
