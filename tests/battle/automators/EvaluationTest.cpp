/*
 * Checks three figures worked out from a tile's neighbours: the threat from hostile alliances, the
 * siege by one alliance mask, and the assist a friendly neighbour can give. Load() parses a drawn
 * map, puts it straight on the core's map without starting a battle and returns the centre tile.
 * Some tests then alter single tiles to reach states the drawing can't express.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "base/Storage.h"
#include "records/Session.h"
#include "battle/automators/Grid.h"

namespace hex {
namespace {

using testing::Grid;

// The centre is (1,1); its neighbours in map order are (2,1) (0,1) (1,2) (1,0) (2,2) (2,0).
// Cells that play no part are mountains, so nothing else is anybody's target.
class EvaluationTest : public ::testing::Test {
protected:
    Tile* Load(const std::vector<std::string>& rows) {
        grid = Grid::Parse(rows);
        grid.Apply(core->TheMap());
        return At(1, 1);
    }
    // The index comes from the stored grid's column count, so the grid must be replaced before
    // tiles are looked up.
    Tile* At(int col, int row) { return core->TheMap().GetTile(grid.Index(col, row)); }

    MemoryKeyValueStore store;
    Session session;
    // Members are initialised in declaration order: store and session must come before the battle,
    // and core after it.
    std::unique_ptr<Battle> battle = std::make_unique<Battle>(store, session);
    BattleCore* core = &battle->Core();
    Grid grid;
};

TEST_F(EvaluationTest, ThreatIsTheStrongestHostileAllianceTiesKeepTheFirstMet) {
    constexpr std::uint32_t UNTOUCHED = 0xABCD;
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int threat;
        std::uint32_t ally;
    };
    // The expected values fit a supplied tile attacking with one less than its power: in the
    // fourth case seat 2's 3 and 2 give 2 + 1 = 3, below seat 3's 4, though its powers add up to
    // 5. The mask stays untouched when no hostile neighbour holds power, but becomes 0 when they
    // hold power and can't attack.
    const std::vector<Case> cases = {
        {"no powered hostile neighbour", {"m p2 p3", "p1:9 p1:1 p2", "m p m"}, 0, UNTOUCHED},
        {"3 against 5: the second alliance", {"m p2:2 m", "p2:1 p1:1 p3:5", "m p m"}, 5, Grid::AllyOf(3)},
        {"4 against 4: the first met", {"m p m", "p2:4 p1:1 p3:4", "m p m"}, 4, Grid::AllyOf(3)},
        {"sums add attack power, not power", {"m p2:3+ m", "p3:4 p1:1 p2:2+", "m p m"}, 4, Grid::AllyOf(3)},
        {"nothing above 0", {"m p m", "p2:1+ p1:1 p3:1+", "m p m"}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tile* center = Load(c.rows);
        std::uint32_t ally = UNTOUCHED;
        EXPECT_EQ(core->CalThreat(center, ally), c.threat);
        EXPECT_EQ(ally, c.ally);
    }
}

TEST_F(EvaluationTest, ANarrowCylinderCountsEachNeighbourOnce) {
    // Two columns joined at the seam: (1,1) is both the left and the right neighbour of (0,1).
    grid = Grid::Parse({"m m", "p1:3 p2:3", "m m"});
    grid.Apply(core->TheMap(), true);
    std::uint32_t ally = 0;
    // Counting the neighbour from both sides would give 6.
    EXPECT_EQ(core->CalThreat(At(0, 1), ally), 3);
    EXPECT_EQ(core->CalSiege(At(1, 1), Grid::AllyOf(1)), 3);
}

TEST_F(EvaluationTest, SiegeCountsActiveTilesOfExactlyThatMask) {
    Tile* center = Load({
        "m    p1:4 m   ",
        "p1:3 p2:9 p1:1+",
        "m    p1:5 p1:6",
    });
    At(1, 2)->Attack = 0;                                           // spent this turn
    // The mask becomes 1 | 8 = 9, which still shares seat 1's bit, so only an equality test leaves
    // this tile out.
    At(2, 2)->SetOwner(1, Grid::AllyOf(1) | Grid::AllyOf(4));       // a wider alliance mask
    // (0,1) 3 and (1,0) 4 count; the supplied 1 is not active, the spent one and the wider mask don't.
    EXPECT_EQ(core->CalSiege(center, Grid::AllyOf(1)), 7);
    EXPECT_EQ(core->CalSiege(center, Grid::AllyOf(3)), 0);
}

TEST_F(EvaluationTest, AssistIsWhatTheStrongestInnerNeighbourCanSpare) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int assist;
    };
    // An inner neighbour touches no enemy; its attack less 1 matches the results. A supplied 4
    // attacks with 3 and spares 2, a supplied 2 spares 0. In the third case the 9 borders seat 2,
    // so the 3 decides and spares 2.
    const std::vector<Case> cases = {
        {"inner 4 and 2, supplied", {"m m m", "p1:4+ p1:1 p1:2+", "m m m"}, 2},
        {"only an inner 2, supplied", {"m m m", "m p1:1 p1:2+", "m m m"}, 0},
        {"the strong one touches an enemy", {"m m m m", "p1:3 p1:1 p1:9 p2", "m m m m"}, 2},
        {"equal powers: the first in order decides", {"m m m", "p1:4 p1:1 p1:4+", "m m m"}, 2},
        {"a spent neighbour does not help", {"m m m", "m p1:1 p1:7", "m m m"}, 0},
        {"no friendly neighbour", {"m m m", "p2:5 p1:1 m", "m m m"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tile* center = Load(c.rows);
        // A grid cell can't describe a spent tile, so this case is picked out by its label; the
        // two strings must stay identical.
        if (std::string(c.what) == "a spent neighbour does not help") At(2, 1)->Attack = 0;
        EXPECT_EQ(core->CalAssist(center), c.assist);
    }
}

}  // namespace
}  // namespace hex
