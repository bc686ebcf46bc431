#pragma once
// What the planners of the headless end-to-end runs share: they play a battle on the rules alone
// and write the timed taps that play the same battle on the screen of a 540 x 960 window.
#include <cstdint>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "base/Vec2.h"

namespace hex {

class BattleCore;
class Map;
struct CameraFrame;
struct Tile;

namespace e2e {

constexpr float W = 540, H = 960;   // the window
constexpr float CANVAS = 0.5f;      // canvas scale of that window
constexpr double TAP_GAP = 0.25;    // between taps on the map

// A canvas point of the 1080 x 1920 reference, as window pixels.
Vec2 Canvas(float x, float y);

// The battle scene's camera in that window: the zoom a battle opens with, and the farthest the
// wheel goes.
struct CameraZoom {
    float opening;
    float farthest;
};
// Reads the camera off a battle scene built for the opened battle, then starts that battle on
// the rules. None when the scene has no camera zoom (the reason is on stderr).
std::optional<CameraZoom> StartPlannedBattle();

// The script being written: every line is "TIME WHAT", the time in seconds from the start.
struct Planner {
    explicit Planner(float cameraZoom) : zoom(cameraZoom) {}

    std::ostringstream script;
    double t = 0;
    float zoom;                      // the camera's zoom while the taps are planned
    Vec2 camera;                     // where the camera looks
    const Tile* focused = nullptr;   // the tile the screen keeps focused

    Vec2 Screen(Vec2 world) const;
    void Line(double gap, const std::string& what);
    void Tap(Vec2 px, double gap = TAP_GAP);
    void TapTile(const Tile* tile, double gap = TAP_GAP);
    // The bottom bar's button: 365 canvas units right of the middle, 150 above the bottom.
    void NextStep(double gap);
    void Shot(const std::string& name, double gap);
    // At `at`, drags the map's middle under the screen's middle, and waits for the camera.
    void CentreMap(const CameraFrame& frame, double at);
};

// Hundredths of the distance between two tiles' centres.
int Distance(const Map& map, const Tile* a, const Tile* b);
// The strongholds of every other seat, the targets of the attacks.
std::vector<const Tile*> EnemyStrongholds(const Map& map, std::uint8_t me);

// How a planner plays its own turns.
struct TurnPlan {
    // At the start of each own turn (its number), after the computer players' turns.
    std::function<void(Planner&, int turn)> onTurn;
    // What an attack costs: the cheapest is made, the first found of equal ones; none passes it.
    std::function<std::optional<int>(const Tile* source, const Tile* target, const std::vector<const Tile*>& goals)>
        attackCost;
    double growPause = 0;        // before the grow step's first tap
    bool refusalFails = false;   // an attack the rules refuse fails the plan, else ends the turn's attacks
};

// Plays the battle on from the seat in turn: computer players tick, the own seat attacks by the
// plan's costs and pours its growth points into the tile nearest to an enemy stronghold, until
// the battle ends or `turns` reaches 60. Returns false when the plan fails (stderr says why).
bool PlayTurns(Planner& p, BattleCore& core, int& turns, const TurnPlan& plan);

}  // namespace e2e
}  // namespace hex
