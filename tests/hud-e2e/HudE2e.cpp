// The ladder battle end-to-end run, from outside the game:
//   plan   sets the battle up exactly as `hexpanse --ladder ... --seed ... --opponents 255` does,
//          plays seat 1 with a plain strategy on the rules alone, and writes the taps that play
//          the same battle on the screen (plus what the result must be);
//   check  reads the game's store afterwards and compares it with the plan.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/Map.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "engine/App.h"
#include "engine/Assets.h"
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
float ZOOM = 0;                     // the farthest zoom, where the wheel leaves the camera
constexpr double TAP_GAP = 0.25;    // between taps on the map

struct Planner {
    std::ostringstream script;
    double t = 0;
    Vec2 camera;
    const Tile* focused = nullptr;

    Vec2 Screen(Vec2 world) const {
        const float ppu = H / (2 * ZOOM);
        return {(world.x - camera.x) * ppu + W / 2, H - ((world.y - camera.y) * ppu + H / 2)};
    }
    void Tap(Vec2 px, double gap = TAP_GAP) {
        t += gap;
        script << t << " tap " << std::lround(px.x) << " " << std::lround(px.y) << "\n";
    }
    void TapTile(const Tile* tile) { Tap(Screen(BattleCore::Instance().TheMap().GetTileCenter(tile->Index))); }
    // The bottom bar's button: 365 canvas units right of the middle, 150 above the bottom.
    void NextStep(double gap) { Tap({W / 2 + 365 * CANVAS, H - 150 * CANVAS}, gap); }
    void Shot(const std::string& name, double gap) {
        t += gap;
        script << t << " shot " << name << "\n";
    }
};

int Distance(const Map& map, const Tile* a, const Tile* b) {
    const Vec2 p = map.GetTileCenter(a->Index), q = map.GetTileCenter(b->Index);
    return static_cast<int>(std::lround(std::hypot(p.x - q.x, p.y - q.y) * 100));
}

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
    {
        // The scene's own camera limits: the wheel zooms out to the farthest it allows.
        Scene probe("Battle");
        BuildBattleScene(probe);
        Node* screen = probe.Ui().Find("Screen");
        auto* ortho = screen != nullptr ? screen->Get<OrthographicCtrl>() : nullptr;
        if (ortho == nullptr || ortho->Zoom == nullptr) {
            std::cerr << "plan: the battle scene has no camera zoom\n";
            return 1;
        }
        ortho->Apply(W, H);
        ZOOM = ortho->Zoom->ZoomMax;
    }
    Node::FlushDestroyed();
    BattleCore& core = BattleCore::Instance();
    core.Start();
    const Map& map = core.TheMap();
    const std::uint8_t me = core.MySeat();
    const CameraFrame frame = FrameCamera(map, core.TheMapInfo().Cylinder, me);

    Planner p;
    p.camera = frame.Start;
    // Zoom all the way out, then drag the map's middle under the screen's middle.
    p.t = 0.5;
    p.script << p.t << " wheel 270 480 -20\n";
    const Vec2 bound = frame.Bound;
    const Vec2 middle = CameraMoveCtrl::Limit({bound.x / 2, bound.y / 2}, bound, false);
    {
        const float ppu = H / (2 * ZOOM);
        const Vec2 from{270, 560};
        const Vec2 to{from.x + (p.camera.x - middle.x) * ppu, from.y - (p.camera.y - middle.y) * ppu};
        p.t = 3.2;
        p.script << p.t << " drag " << from.x << " " << from.y << " " << std::lround(to.x) << " " << std::lround(to.y)
                 << " 0.5\n";
        p.t += 0.7;
        p.camera = middle;
    }
    p.Shot("hud-portrait.png", 0.3);

    // The opponent's strongholds, the targets of every attack.
    auto enemyStrongholds = [&] {
        std::vector<const Tile*> list;
        for (const Tile& tile : map.Tiles())
            if (tile.Type == TileType::Stronghold && tile.Seat() != me && tile.Seat() >= 1 && tile.Seat() <= 12)
                list.push_back(&tile);
        return list;
    };

    bool helpShown = false, pauseShown = false;
    int turns = 0;
    while (core.Step() != BattleStep::Finish && turns < 60) {
        if (!core.IsMyTurn()) {
            core.AI_Tick();
            continue;
        }
        ++turns;
        p.t += 0.8;  // the bar comes back, the computer's turn is over
        if (!pauseShown && turns == 2) {
            // The pause panel and a help page, each closed by a tap beside it.
            p.Tap({35, 35});
            p.Shot("pause.png", 0.6);
            p.Tap({270, 930}, 0.3);
            // The tools column hangs 10 units under the top, 80 from the right edge; help is its
            // fourth button, 120 units apart, below the fold-out handle.
            p.Tap({W - 80 * CANVAS, 60 * CANVAS}, 0.6);
            p.Tap({W - 80 * CANVAS, (10 + 110 + 60 + 3 * 120) * CANVAS}, 0.6);
            p.Shot("help.png", 0.6);
            p.Tap({270, 930}, 0.3);
            p.Tap({W - 80 * CANVAS, 60 * CANVAS}, 0.6);  // fold the tools again
            p.t += 0.5;
            pauseShown = helpShown = true;
        }
        // Expand: attack toward the nearest enemy stronghold while any tile can.
        for (int guard = 0; guard < 200 && core.IsMyTurn() && core.Step() == BattleStep::Expand; ++guard) {
            const auto goals = enemyStrongholds();
            const Tile* bestSource = nullptr;
            const Tile* bestTarget = nullptr;
            int best = 1 << 30;
            for (Tile* source : core.GetExpandableTiles(me)) {
                for (Tile* target : core.GetTargets(source)) {
                    if (target->Seat() == me) continue;
                    int d = 0;
                    for (const Tile* g : goals) d = std::max(d, -Distance(map, target, g));
                    const int score = goals.empty() ? 0 : -d;
                    if (score < best) {
                        best = score;
                        bestSource = source;
                        bestTarget = target;
                    }
                }
            }
            if (bestSource == nullptr) break;
            if (p.focused != bestSource) {
                if (p.focused != nullptr) p.TapTile(p.focused);  // a second tap lets go of the focus
                p.TapTile(bestSource);
            }
            p.TapTile(bestTarget);
            const int index = bestTarget->Index;
            const int before = Recorder::Instance().InstrsCount();
            Hub::Instance().Expand(static_cast<std::uint16_t>(bestSource->Index), static_cast<std::uint16_t>(index));
            if (Recorder::Instance().InstrsCount() == before) {
                std::cerr << "plan: an attack the rules refused; the plan stops attacking this turn\n";
                p.focused = nullptr;
                break;
            }
            const Tile* won = map.GetTile(index);
            // The controller focuses a won tile that can attack again at once.
            p.focused = won->Seat() == me && won->Active() && !core.GetTargets(won).empty() ? won : nullptr;
        }
        if (core.Step() == BattleStep::Finish) break;
        if (core.IsMyTurn() && core.Step() == BattleStep::Expand) {
            p.NextStep(0.4);
            Hub::Instance().ExpandEnd();
            p.focused = nullptr;
        }
        // Grow: every point on the own tile nearest to the opponent.
        if (core.IsMyTurn() && core.Step() == BattleStep::Growup) {
            p.t += 0.6;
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
    (void)helpShown;
    if (core.Step() != BattleStep::Finish) {
        std::cerr << "plan: the battle did not end in " << turns << " turns\n";
        return 1;
    }
    // The result panel comes a second after the end; its bars grow for 2.5 s.
    p.Shot("result.png", 4.5);
    p.Tap({W / 2 + 300 * CANVAS, H / 2 + 385 * CANVAS}, 0.5);  // leave for the home page
    p.Shot("home.png", 2);
    p.t += 0.5;
    p.script << p.t << " quit\n";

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

int Fail(const std::string& why) {
    std::cerr << "check: " << why << "\n";
    return 1;
}

int Check(const std::vector<std::string>& argv) {
    if (argv.size() < 4) return Fail("check DATA_DIR PLAN.json");
    std::string error;
    auto store = KeyValueStore::Open(argv[2], &error);
    if (!store) return Fail("cannot open the store: " + error);
    std::ifstream in(argv[3]);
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
    if (record->Mode != BattleMode::Tournament) return Fail("ar0 is not a ladder battle");
    if (record->Score != expect["score"].get<int>()) return Fail("ar0's score " + std::to_string(record->Score));
    if (record->Turns != expect["rounds"].get<int>()) return Fail("ar0's rounds " + std::to_string(record->Turns));
    const auto profileText = store->Get("Archive_Profile");
    if (!profileText) return Fail("no stored profile");
    std::optional<Profile> profile = Profile::FromJson(*profileText, &error);
    if (!profile) return Fail("the profile does not read: " + error);
    if (profile->RecordKeys != std::vector<std::string>{"ar0"}) return Fail("the profile does not list ar0 alone");
    const Subtotal* s = profile->Subtotals.Find(expect["map"].get<int>());
    if (s == nullptr) return Fail("no statistics of the map");
    const int score = expect["score"].get<int>();
    if (s->TotalWins != 1 || s->HighestScore != score || s->TotalScore != score ||
        s->TotalTurns != expect["rounds"].get<int>() || s->TotalCoins != expect["coins"].get<int>() ||
        s->HighestNumber != expect["participants"].get<int>())
        return Fail("the map's statistics are wrong: wins " + std::to_string(s->TotalWins) + ", best " +
                    std::to_string(s->HighestScore) + ", coins " + std::to_string(s->TotalCoins));
    if (profile->Coin != expect["coins"].get<int>()) return Fail("coins " + std::to_string(profile->Coin));
    const Achieve* first = profile->Achievements.Find(1001);
    if (first == nullptr || first->Progress < 1) return Fail("the first-win achievement did not progress");
    const Achieve* second = profile->Achievements.Find(1002);
    if (second == nullptr || second->Progress != 1) return Fail("the five-wins achievement is not at 1");
    std::cout << "check: ar0 score " << record->Score << ", coins " << profile->Coin << ", map statistics right\n";
    return 0;
}

}  // namespace
}  // namespace hex

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv, argv + argc);
    if (argc >= 2 && args[1] == "plan") return hex::Plan(args);
    if (argc >= 2 && args[1] == "check") return hex::Check(args);
    std::cerr << "usage: hexpanse-hud-e2e plan --out PREFIX --assets DIR BATTLE-FLAGS | check DATA_DIR PLAN.json\n";
    return 2;
}
