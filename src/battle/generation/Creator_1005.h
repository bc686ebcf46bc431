#pragma once
#include <vector>

#include "battle/Map.h"
#include "battle/Modules.h"

namespace hex {

class BattleCore;

// An oval land like 1001 with neutral strongholds held by the creeps between the starts and
// the middle, the strongest in the middle.
class Creator_1005 final : public ICreator {
public:
    explicit Creator_1005(BattleCore& core);

    void Generate(const MapInfo& info) override;
    // Draws the angles and fills the starts, the creep strongholds and the mountain seeds.
    void DistributeOrigins(int maxPlayers, std::vector<Tile*>& spawns, std::vector<Tile*>& others,
                           std::vector<Tile*>& bulges);

    // The layout for the angle draw `e` (in [30, 60)) and, for 8, 10 and 12 players, the
    // inner ring's turn `r` (in [0, 360)).
    static void Layout(Map& map, int maxPlayers, int e, int r, std::vector<Tile*>& spawns, std::vector<Tile*>& others,
                       std::vector<Tile*>& bulges);
    // The player counts with a layout: 2, 4, 6, 8, 10 and 12.
    static bool Supports(int maxPlayers);
    // Power of a creep stronghold `distance` steps from the middle of a map whose larger side is `side`.
    static int CreepPower(int side, int distance);

private:
    BattleCore& _core;
    Map& _map;
};

}  // namespace hex
