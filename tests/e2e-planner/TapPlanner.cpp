/*
 * Plays a battle on the rules and writes, beside each move, the timed taps that make the same move
 * on the screen. StartPlannedBattle reads the zoom off a throwaway scene and starts the battle;
 * PlayTurns then ticks the computer seats and hands the own turns to PlanExpand and PlanGrowup.
 * Those pick a move from the live BattleCore state, write its taps through Planner and make it
 * through Hub, so the next choice sees its result. Planner's clock, camera and focused tile must
 * keep matching what the screen will show.
 */
#include "TapPlanner.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "battle/BattleCore.h"
#include "battle/Hub.h"
#include "battle/Map.h"
#include "engine/App.h"
#include "records/Recorder.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/CameraCtrl.h"
#include "scenes/battle/CameraFrame.h"

namespace hex::e2e {

// The canvas origin is the window's middle with y pointing up, while window pixels count y
// downwards, hence the minus: (100, 200) becomes (320, 380).
Vec2 Canvas(float x, float y) { return {W / 2 + x * CANVAS, H / 2 - y * CANVAS}; }

std::optional<CameraZoom> StartPlannedBattle() {
    std::optional<CameraZoom> zoom;
    {
        // The probe lives only in this block, so it is gone before the battle starts on the rules.
        Scene probe("Battle");
        BuildBattleScene(probe);
        Node* screen = probe.Ui().Find("Screen");
        auto* ortho = screen != nullptr ? screen->Get<OrthographicCtrl>() : nullptr;
        if (ortho == nullptr || ortho->Zoom == nullptr) {
            std::cerr << "plan: the battle scene has no camera zoom\n";
        } else {
            // Apply gets the planned window's size before the zoom is read, so the values belong
            // to that window and not to another one.
            ortho->Apply(W, H);
            zoom = CameraZoom{ortho->Zoom->Zoom, ortho->Zoom->ZoomMax};
        }
    }
    // Carries out queued node destructions after the probe's scope has closed and before the
    // battle starts.
    Node::FlushDestroyed();
    if (zoom) BattleCore::Instance().Start();
    return zoom;
}

Vec2 Planner::Screen(Vec2 world) const {
    // Pixels per world unit, with zoom as half the visible height: at zoom 5 it is 960 / 10 = 96,
    // so a point one unit right of and above the camera lands on (366, 384).
    const float ppu = H / (2 * zoom);
    return {(world.x - camera.x) * ppu + W / 2, H - ((world.y - camera.y) * ppu + H / 2)};
}

void Planner::Line(double gap, const std::string& what) {
    // The gap is added before writing, so t is the time of the last line written: from 1, a gap of
    // 0.25 gives a line at 1.25.
    t += gap;
    script << t << " " << what << "\n";
}

void Planner::Tap(Vec2 px, double gap) {
    Line(gap, "tap " + std::to_string(std::lround(px.x)) + " " + std::to_string(std::lround(px.y)));
}

void Planner::TapTile(const Tile* tile, double gap) {
    Tap(Screen(BattleCore::Instance().TheMap().GetTileCenter(tile->Index)), gap);
}

// With the window's numbers this is (452.5, 885), which Tap rounds to 453 885.
void Planner::NextStep(double gap) { Tap({W / 2 + 365 * CANVAS, H - 150 * CANVAS}, gap); }

void Planner::Shot(const std::string& name, double gap) { Line(gap, "shot " + name); }

void Planner::CentreMap(const CameraFrame& frame, double at) {
    const Vec2 bound = frame.Bound;
    // The target goes through the camera controller's own limit, so the plan doesn't count on a
    // position the limit would change.
    const Vec2 middle = CameraMoveCtrl::Limit({bound.x / 2, bound.y / 2}, bound, false);
    const float ppu = H / (2 * zoom);
    const Vec2 from{270, 560};
    // The map follows the finger, so the drag runs against the camera's move: with the camera one
    // unit right of the middle and ppu 96, it goes 96 pixels right. The y term is subtracted
    // because window y points down.
    const Vec2 to{from.x + (camera.x - middle.x) * ppu, from.y - (camera.y - middle.y) * ppu};
    // Sets the clock outright instead of adding a gap, so `at` must not lie before the last line
    // written or the script's times would run backwards.
    t = at;
    script << t << " drag " << from.x << " " << from.y << " " << std::lround(to.x) << " " << std::lround(to.y)
           << " 0.5\n";
    t += 0.7;
    // Later taps are computed from this position; without it they would still aim by the view
    // before the drag.
    camera = middle;
}

// Whole numbers make costs easy to compare: centres 1.94 apart give 194.
int Distance(const Map& map, const Tile* a, const Tile* b) {
    const Vec2 p = map.GetTileCenter(a->Index), q = map.GetTileCenter(b->Index);
    return static_cast<int>(std::lround(std::hypot(p.x - q.x, p.y - q.y) * 100));
}

// Only seats 1 to 12 count, so a stronghold with seat 0 is no goal. The list holds pointers to the
// map's tiles, not copies.
std::vector<const Tile*> EnemyStrongholds(const Map& map, std::uint8_t me) {
    std::vector<const Tile*> list;
    for (const Tile& tile : map.Tiles())
        if (tile.Type == TileType::Stronghold && tile.Seat() != me && tile.Seat() >= 1 && tile.Seat() <= 12)
            list.push_back(&tile);
    return list;
}

namespace {

// Attacks while any tile can, then ends the step. Returns false when the plan fails.
bool PlanExpand(Planner& p, BattleCore& core, const TurnPlan& plan) {
    const Map& map = core.TheMap();
    const std::uint8_t me = core.MySeat();
    for (int guard = 0; guard < 200 && core.IsMyTurn() && core.Step() == BattleStep::Expand; ++guard) {
        // Built anew for every attack, since the last one may have taken a stronghold.
        const auto goals = EnemyStrongholds(map, me);
        const Tile* bestSource = nullptr;
        const Tile* bestTarget = nullptr;
        // Starts at 2^30, so a cost must be below that to be chosen at all.
        int best = 1 << 30;
        for (Tile* source : core.GetExpandableTiles(me)) {
            for (Tile* target : core.GetTargets(source)) {
                const std::optional<int> cost = plan.attackCost(source, target, goals);
                if (cost && *cost < best) {
                    best = *cost;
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
        // Expand's outcome is read from the recorder: a count that stays the same means the rules
        // refused the attack.
        const int before = Recorder::Instance().InstrsCount();
        Hub::Instance().Expand(static_cast<std::uint16_t>(bestSource->Index), static_cast<std::uint16_t>(index));
        if (Recorder::Instance().InstrsCount() == before) {
            if (plan.refusalFails) {
                std::cerr << "plan: an attack the rules refused\n";
                return false;
            }
            std::cerr << "plan: an attack the rules refused; the plan stops attacking this turn\n";
            p.focused = nullptr;
            break;
        }
        const Tile* won = map.GetTile(index);
        // The controller focuses a won tile that can attack again at once.
        p.focused = won->Seat() == me && won->Active() && !core.GetTargets(won).empty() ? won : nullptr;
    }
    // An attack can end the battle, and then there is no step left to end and no button to tap.
    if (core.Step() == BattleStep::Finish) return true;
    if (core.IsMyTurn() && core.Step() == BattleStep::Expand) {
        p.NextStep(0.4);
        Hub::Instance().ExpandEnd();
        p.focused = nullptr;
    }
    return true;
}

// Every point on the own tile nearest to an enemy stronghold, then ends the step.
void PlanGrowup(Planner& p, BattleCore& core, const TurnPlan& plan) {
    const Map& map = core.TheMap();
    const std::uint8_t me = core.MySeat();
    // Comes on top of the first tap's own gap: a pause of 1 puts that tap 1.25 after the last
    // line.
    p.t += plan.growPause;
    const auto goals = EnemyStrongholds(map, me);
    while (core.My()->Point > 0) {
        Tile* bestTile = nullptr;
        int best = 1 << 30;
        for (Tile* tile : core.GetGrowableTiles(me)) {
            // With no goals left d stays at 2^30, which is not below best, so no tile is chosen
            // and the loop ends.
            int d = 1 << 30;
            for (const Tile* g : goals) d = std::min(d, Distance(map, tile, g));
            if (d < best) {
                best = d;
                bestTile = tile;
            }
        }
        if (bestTile == nullptr) break;
        p.TapTile(bestTile);
        // One point per tap, and the growable tiles are asked for again each time, so a tile that
        // can't grow further gives way to the next nearest.
        Hub::Instance().Growup(static_cast<std::uint16_t>(bestTile->Index), 1);
    }
    if (core.IsMyTurn() && core.Step() == BattleStep::Growup) {
        p.NextStep(0.4);
        Hub::Instance().GrowupEnd();
    }
}

}  // namespace

// `turns` belongs to the caller and carries over between calls, so 60 limits the running total.
// True is also returned at that limit, so it doesn't prove the battle is over.
bool PlayTurns(Planner& p, BattleCore& core, int& turns, const TurnPlan& plan) {
    while (core.Step() != BattleStep::Finish && turns < 60) {
        if (!core.IsMyTurn()) {
            core.AI_Tick();
            continue;
        }
        ++turns;
        p.t += 0.8;  // the bar comes back, the computer's turn is over
        if (plan.onTurn) plan.onTurn(p, turns);
        if (!PlanExpand(p, core, plan)) return false;
        if (core.Step() == BattleStep::Finish) break;
        if (core.IsMyTurn() && core.Step() == BattleStep::Growup) PlanGrowup(p, core, plan);
    }
    return true;
}

}  // namespace hex::e2e
