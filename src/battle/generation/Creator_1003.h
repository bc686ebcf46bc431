#pragma once
#include <vector>

#include "battle/Map.h"
#include "battle/Modules.h"

namespace hex {

class BattleCore;

// Two halves of land, left and right, grown as overlapping continents whose overlaps become
// mountain borders, with island strongholds in the middle strait and at the seam.
class Creator_1003 final : public ICreator {
public:
    explicit Creator_1003(BattleCore& core);

    void Generate(const MapInfo& info) override;
    // Row offsets from the middle row, one per pair of starts; empty for unsupported counts.
    static std::vector<int> GetSpawnRows(int maxPlayers);
    // The index of the tile at (column, row); a column of TotalCol names the next row's first tile.
    static int IndexAt(int cols, int column, int row) { return column + row * cols; }

private:
    BattleCore& _core;
    Map& _map;
};

}  // namespace hex
