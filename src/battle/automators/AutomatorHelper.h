#pragma once
#include <optional>
#include <vector>

#include "battle/BattleTypes.h"
#include "battle/Tile.h"

namespace hex {

class BattleCore;

// A path as the search hands it out: the first step first, the goal last; the start is left out.
using TilePath = std::vector<Tile*>;

// Best-first (A*) search over the hex map and the queries built on it. The search keeps its
// costs in the tiles' G_Cost, H_Cost and Parent fields, so searches are not reentrant.
class AutomatorHelper {
public:
    // Cost of entering a tile: plain and stronghold 1, water 3; -1 for types never entered.
    static int StepCost(TileType type);

    // A cheapest path from start to end that never crosses start's own or allied tiles;
    // none when end cannot be reached. start == end gives an empty path.
    static std::optional<TilePath> Pathfinding(BattleCore& core, Tile* start, Tile* end);
    // The path of the last search, read back from end along the Parent fields.
    static TilePath GeneratePath(BattleCore& core, Tile* start, Tile* end);
    // Whether end can be reached from start over plain tiles only (owners do not matter).
    static bool PathfindingPlain(BattleCore& core, Tile* start, Tile* end);
    // The first step toward the nearest stronghold hostile to start, or null when there is
    // none or the nearest one cannot be reached (farther ones are not tried).
    static Tile* ToHostileStronghold(BattleCore& core, Tile* start);
    // The power above which a supplied tile with only empty land and sea around may set out.
    static int CalSeaThreshold(const BattleCore& core);

private:
    template <bool PlainOnly>
    static bool Search(BattleCore& core, Tile* start, Tile* end);
};

}  // namespace hex
