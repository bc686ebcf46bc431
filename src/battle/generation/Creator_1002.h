#pragma once
#include <vector>

#include "battle/Map.h"
#include "battle/Modules.h"

namespace hex {

class BattleCore;

// A sea with one land wedge per start, a mountain rim, mountain spurs between the wedges
// and a small island with an unowned stronghold in the middle.
class Creator_1002 final : public ICreator {
public:
    explicit Creator_1002(BattleCore& core);

    void Generate(const MapInfo& info) override;

    // Starts and wedge seeds for one value of the angle draw, in [30, 60).
    static void Layout(Map& map, int maxPlayers, int draw, std::vector<Tile*>& spawns, std::vector<Tile*>& seeds);

private:
    BattleCore& _core;
    Map& _map;
};

}  // namespace hex
