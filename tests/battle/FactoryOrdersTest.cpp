/*
 * Runs the shared tile orders through Sort and compares the resulting tile indices, ties included.
 * The simple orders share one table, where setKey writes the key into a tile and sort applies the
 * order; DistanceAscend has its own test because it needs a map and a target tile.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "battle/Factory.h"
#include "battle/Map.h"
#include "base/Sort.h"

namespace hex {
namespace {

std::vector<int> Indices(const std::vector<Tile*>& tiles) {
    std::vector<int> out;
    for (const Tile* t : tiles) out.push_back(t->Index);
    return out;
}

// Each shared order on the same five tiles (index, key) gives the expected order; equal keys
// land where the shared sort leaves them (three entries: one fixed compare-and-swap network).
TEST(FactoryOrders, EachOrderSortsItsKeyInItsDirection) {
    struct Case {
        const char* what;
        std::function<void(Tile&, int)> setKey;
        std::function<void(std::vector<Tile*>&)> sort;
        std::vector<int> keys;      // per tile, tiles indexed 0..n-1
        std::vector<int> expected;  // tile indices after the sort
    };
    // The cost row sets G to k and H to 10 - 2k, so the sums are 10, 9, 8, 7, 6 and the order is
    // reversed; sorting on G alone would leave it as it was. In the last row a stable sort would
    // give 2, 0, 1, so swapping Sort for one breaks it.
    const std::vector<Case> cases = {
        {"Param1 ascending", [](Tile& t, int k) { t.Param1 = k; },
         [](std::vector<Tile*>& v) { Sort(v, Factory::TheParam1Ascend); }, {3, -1, 2, 0, 7}, {1, 3, 2, 0, 4}},
        {"Param2 ascending", [](Tile& t, int k) { t.Param2 = k; },
         [](std::vector<Tile*>& v) { Sort(v, Factory::TheParam2Ascend); }, {5, 4, 3, 2, 1}, {4, 3, 2, 1, 0}},
        {"index descending", [](Tile&, int) {}, [](std::vector<Tile*>& v) { Sort(v, Factory::TheIndexDescend); },
         {0, 0, 0, 0, 0}, {4, 3, 2, 1, 0}},
        {"power descending", [](Tile& t, int k) { t.Power = k; },
         [](std::vector<Tile*>& v) { Sort(v, Factory::ThePowerDescend); }, {1, 9, 4, 4, 0}, {1, 2, 3, 0, 4}},
        {"cost ascending adds G and H", [](Tile& t, int k) { t.G_Cost = k; t.H_Cost = 10 - 2 * k; },
         [](std::vector<Tile*>& v) { Sort(v, Factory::TheCostAscend); }, {0, 1, 2, 3, 4}, {4, 3, 2, 1, 0}},
        {"power descending, three entries, equal keys swapped by the network", [](Tile& t, int k) { t.Power = k; },
         [](std::vector<Tile*>& v) { Sort(v, Factory::ThePowerDescend); }, {1, 1, 2}, {2, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Sized once up front, because list keeps pointers into this vector and growing it would
        // leave them dangling.
        std::vector<Tile> tiles(c.keys.size());
        std::vector<Tile*> list;
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            tiles[i].Index = static_cast<std::uint16_t>(i);
            c.setKey(tiles[i], c.keys[i]);
            list.push_back(&tiles[i]);
        }
        c.sort(list);
        EXPECT_EQ(Indices(list), c.expected);
    }
}

TEST(FactoryOrders, DistanceAscendMeasuresFromItsTarget) {
    Map map;
    map.Init(8, 3, true);  // cylinder: column 7 touches column 0
    std::vector<Tile*> list = {map.GetTile(3), map.GetTile(7), map.GetTile(1), map.GetTile(0)};
    Sort(list, DistanceAscend(map, map.GetTile(0)));
    // Tiles 7 and 1 are both one step from tile 0, 7 across the seam, so their order is a tie left
    // to Sort.
    EXPECT_EQ(Indices(list), (std::vector<int>{0, 7, 1, 3}));

    Sort(list, DistanceAscend(map, map.GetTile(3)));
    // From tile 3 the distances are 0, 2, 3 and 4, without ties, so the order left by the first
    // sort does not matter.
    EXPECT_EQ(Indices(list), (std::vector<int>{3, 1, 0, 7}));
}

}  // namespace
}  // namespace hex
