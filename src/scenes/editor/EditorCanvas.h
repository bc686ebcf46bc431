#pragma once
#include <cstdint>
#include <vector>

#include "base/Vec2.h"
#include "battle/BattleTypes.h"
#include "battle/MapInfo.h"
#include "battle/MapInfoCheck.h"

namespace hex {

class BattleCore;
struct Tile;

enum class EditorMode : int { Terrain = 0, Force = 1 };

// What the map editor does to a map, without any view: loads a MapInfo into a battle's map,
// applies brush strokes, keeps supply current and writes the cells back to the slot. The
// editor page draws it and feeds it touches.
class EditorCanvas {
public:
    static constexpr int MIN_POWER = 1;
    static constexpr int MAX_POWER = MapInfoCheck::EDITOR_MAX_POWER;
    static constexpr float HOLD_THRESHOLD = 0.5f;  // seconds before a held power button repeats
    static constexpr int HOLD_STEPS = 25;          // the same in fixed steps (50 Hz), counted exactly
    static constexpr float DRAG_THRESHOLD = 256.0f;  // squared screen distance that makes a drag
    static constexpr float PICK_RADIUS = 1.12f;      // world distance from a tile's centre

    // Seats offered by the player list: participants in map order, then creeps and blocks.
    std::vector<std::uint8_t> SeatList;
    EditorMode Mode = EditorMode::Terrain;
    TileType CurrentType = TileType::Plain;
    std::uint8_t CurrentSeat = 1;
    int CurrentPower = 2;
    int CurrentBrush = 0;  // radius 0, 1 or 2
    bool ClearForce = false;

    // Sets up `core`'s players and map from `info` (kept by reference: strokes write into it) and
    // the slot it is saved to. Cells for another size are replaced by `defaultType` tiles and
    // saved; a cell whose seat has no player loads unowned (a warning says so).
    void Init(BattleCore& core, MapInfo& info, TileType defaultType, int slot);

    // The tile a touch at world point `at` starts a stroke on: none off the map, farther than
    // PICK_RADIUS from the tile's centre, or (force mode) on a tile that cannot be owned.
    Tile* Pick(Vec2 at) const;

    struct Stroke {
        bool Changed = false;
        std::vector<Tile*> Touched;      // tiles whose terrain or force changed, brush order
        std::vector<Tile*> SupplyMoved;  // tiles that gained or lost supply afterwards
    };
    // Applies the brush at `centre`, recomputes supply, and saves when anything changed.
    Stroke Apply(Tile* centre);

    // Writes every tile into the cells and stores the map in its slot.
    void Save();

    // The + and - buttons: one step each, within MIN_POWER ... MAX_POWER. True when it moved.
    bool IncreasePower();
    bool DecreasePower();
    void Press(bool incr);
    void Release(bool incr);
    // One fixed-rate step: a button held past HOLD_THRESHOLD (HOLD_STEPS steps) moves the power
    // by one. True when the power changed.
    bool FixedStep();
    // Whether the button is held and past HOLD_THRESHOLD (its release click then adds nothing).
    bool Repeating(bool incr) const { return incr ? _holdIncr && _holdIncrSteps > HOLD_STEPS : _holdDecr && _holdDecrSteps > HOLD_STEPS; }
    bool Holding(bool incr) const { return incr ? _holdIncr : _holdDecr; }

    // The ally mask of a seat's player (0 when none).
    std::uint32_t AllyOf(std::uint8_t seat) const;
    // The world width of one turn round a cylinder map (the last tile's x plus a tile).
    float WrapWidth() const;
    Vec2 Bound() const { return _bound; }
    MapInfo* Info() const { return _info; }

private:
    BattleCore* _core = nullptr;
    MapInfo* _info = nullptr;
    int _slot = 0;
    Vec2 _bound{};
    bool _holdIncr = false, _holdDecr = false;
    int _holdIncrSteps = 0, _holdDecrSteps = 0;  // fixed steps held; float seconds would drift
};

// Whether a map is ready for a test battle: all its cells, every owned cell's seat a
// participant's (or creeps / blocks), and participant 1 and one other each own a stronghold.
bool EditorMapTestReady(const MapInfo& info, const std::vector<Player>& players);

}  // namespace hex
