#pragma once
#include <vector>

#include "battle/Map.h"
#include "battle/Modules.h"
#include "battle/RandomX.h"

namespace hex {

class BattleCore;

// A sea of islands: one continent per start, small island strongholds between them.
class Creator_1004 final : public ICreator {
public:
    explicit Creator_1004(BattleCore& core);

    void Generate(const MapInfo& info) override;
    // A plain tile at or next to `tile`, chosen with the map dice; null when there is none.
    Tile* RandomInRange(Tile* tile);

    // Tile indices of the start positions and island seeds for `maxPlayers` on a map of
    // `cols` x `rows` (they may lie past the last tile on maps too small for the layout).
    static void Positions(int maxPlayers, int cols, int rows, std::vector<int>& starts, std::vector<int>& islands);
    // Everything up to the hand-out of the starts, on any map and dice: false when a start
    // has no plain tile at or next to its position, or a position lies off the map.
    static bool Shape(Map& map, RandomX& dice, const MapInfo& info, std::vector<Tile*>& spawns);

private:
    BattleCore& _core;
    Map& _map;
};

}  // namespace hex
