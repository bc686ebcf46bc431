// Region growth, the filters, the opening around a start and the start placement.
#include <cmath>

#include "battle/Factory.h"
#include "battle/automators/AutomatorHelper.h"
#include "battle/automators/Grid.h"
#include "battle/generation/CreatorHelper.h"
#include "battle/generation/GenFixture.h"

namespace hex::test {
namespace {

using testing::Grid;

class CreatorHelperTest : public GenerationTest {
protected:
    Map& map = core.TheMap();

    // A plain map whose tiles carry their column and row in Attack and Defend, as the
    // continent filter expects.
    void ColumnsAndRows(int cols, int rows) {
        map.Init(cols, rows, false);
        for (Tile& t : map.Tiles()) {
            t.Attack = t.Index % cols;
            t.Defend = t.Index / cols;
        }
    }
    Tile* At(int col, int row) { return map.GetTile(row * map.TotalCol() + col); }
};

TEST_F(CreatorHelperTest, RegionGrowthStopsAtAreaOrWhenNothingPassesAndDrawsOncePerPickedTile) {
    struct Case {
        const char* what;
        RectInt rect;
        int area;
        std::size_t size;
    };
    const Case cases[] = {
        {"area reached", {0, 0, 7, 5}, 4, 4},
        {"runs out of candidates", {1, 1, 3, 1}, 10, 3},
        {"a single candidate still draws", {1, 1, 2, 1}, 5, 2},
        {"area 0 still returns the origin", {0, 0, 7, 5}, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ColumnsAndRows(7, 5);
        RandomX dice(4242);
        ContinentTileFilter continentFilter;
        continentFilter.Init(dice, c.rect);
        const std::vector<Tile*> region = CreatorHelper::TileExtend(map, At(1, 1), c.area, continentFilter);
        ASSERT_EQ(region.size(), c.size);
        EXPECT_EQ(region.front(), At(1, 1));
        EXPECT_TRUE(DrewTimes(dice, 4242, static_cast<int>(c.size) - 1));
        for (std::size_t i = 1; i < region.size(); ++i) {
            EXPECT_EQ(region[i]->Voltage, 1) << "picked tiles are marked taken";
            EXPECT_EQ(std::count(region.begin(), region.end(), region[i]), 1);
            const int col = region[i]->Attack;
            const int row = region[i]->Defend;
            EXPECT_TRUE(col >= c.rect.X && col < c.rect.X + c.rect.Width && row >= c.rect.Y && row < c.rect.Y + c.rect.Height);
        }
    }
}

TEST_F(CreatorHelperTest, IslandOriginNextToLandGivesNoRegionAndNoDraw) {
    Grid::Parse({"w w w w w", "w w w p w", "w w w w w", "w w w w w", "w w w w w"}).Apply(map);
    RandomX dice(77);
    IslandTileFilter islandFilter;
    islandFilter.Init(dice, map);
    EXPECT_TRUE(CreatorHelper::TileExtend(map, At(2, 1), 5, islandFilter).empty());
    EXPECT_TRUE(DrewTimes(dice, 77, 0));
    // An origin in open water grows, and only over water with water all around.
    const std::vector<Tile*> island = CreatorHelper::TileExtend(map, At(1, 3), 4, islandFilter);
    ASSERT_FALSE(island.empty());
    for (Tile* t : island) {
        for (Tile* n : map.GetTilesAround(t, 1)) EXPECT_EQ(n->Type, TileType::Water);
    }
}

// Once a range holds six tiles it may not grow next to a free tile nearer its origin; a
// taken tile next to the target always refuses it.
TEST_F(CreatorHelperTest, MountainRangeGrowsAwayFromItsOriginOnceSixTilesLong) {
    struct Case {
        int picked;  // tiles accepted besides the origin
        bool takenNeighbour;
        bool pass;
    };
    const Case cases[] = {{4, false, true}, {5, false, false}, {0, true, false}, {4, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.picked << " picked, taken neighbour " << c.takenNeighbour);
        map.Init(15, 15, false);
        RandomX dice(5);
        Tile* origin = At(7, 7);
        MountainTileFilter mountainFilter;
        mountainFilter.Init(dice, map, origin);
        ASSERT_TRUE(mountainFilter.Pass(nullptr, origin));
        for (int i = 0; i < c.picked; ++i) mountainFilter.Pick({At(1, 13 - i)});
        // Target two steps east of the origin, reached from three steps east; its neighbour
        // (8, 7) is one step from the origin and not part of the range.
        Tile* target = At(9, 7);
        Tile* parent = At(10, 7);
        if (c.takenNeighbour) At(9, 8)->Voltage = 1;
        EXPECT_EQ(mountainFilter.Pass(parent, target), c.pass);
    }
}

TEST_F(CreatorHelperTest, IncludedAngleCosine) {
    struct Case {
        Vec2 a;
        Vec2 b;
        float cos;  // NaN expected when written as NAN
    };
    const Case cases[] = {
        {{0, 0}, {0, 0}, 0.0f}, {{1, 0}, {3, 0}, 1.0f}, {{1, 0}, {0, 2}, 0.0f},
        {{2, 2}, {-1, -1}, -1.0f}, {{0, 0}, {1, 1}, NAN}, {{3, 4}, {4, 3}, 0.96f},
    };
    for (const Case& c : cases) {
        const float got = PizzaTileFilter::CalIncludedAngleCos(c.a, c.b);
        if (std::isnan(c.cos)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_NEAR(got, c.cos, 1e-6f);
        }
    }
}

TEST_F(CreatorHelperTest, WedgeFromTheMiddleTileRefusesOnlyTargetsTouchingTheMiddleFromElsewhere) {
    map.Init(9, 9, false);
    RandomX dice(9);
    Tile* middle = CreatorHelper::MiddleTile(map);
    PizzaTileFilter pizzaFilter;
    pizzaFilter.Init(dice, map, middle, 0.978f);
    ASSERT_TRUE(pizzaFilter.Pass(nullptr, middle));
    // Reached from the middle itself: the middle is the parent and skipped; every other
    // neighbour has a zero origin vector, a NaN cosine, and passes.
    for (Tile* n : map.GetTilesAround(middle, 1)) EXPECT_TRUE(pizzaFilter.Pass(middle, n));
    // Reached from a neighbour, the middle is tested: both vectors zero, cosine 0, refused.
    const std::vector<Tile*> ring = map.GetTilesAround(middle, 1);
    EXPECT_FALSE(pizzaFilter.Pass(ring[0], ring[2]));
}

TEST_F(CreatorHelperTest, WedgeStaysInsideItsSector) {
    map.Init(21, 21, false);
    RandomX dice(31);
    Tile* origin = At(16, 10);  // due east of the middle
    PizzaTileFilter pizzaFilter;
    pizzaFilter.Init(dice, map, origin, 0.866f);
    const std::vector<Tile*> wedge = CreatorHelper::TileExtend(map, origin, 40, pizzaFilter);
    ASSERT_GT(wedge.size(), 6u);
    const Vec2 m = map.GetTileCenter(CreatorHelper::MiddleTile(map)->Index);
    for (Tile* t : wedge) {
        const Vec2 p = map.GetTileCenter(t->Index);
        EXPECT_GE(PizzaTileFilter::CalIncludedAngleCos({1, 0}, {p.x - m.x, p.y - m.y}), 0.866f) << t->Index;
    }
}

TEST_F(CreatorHelperTest, OpeningAroundAStartKeepsTheTwoHighestBlockedNeighbours) {
    // Neighbours of (2, 2), an even row, in order: (3,2) (1,2) (2,3) (2,1) (1,3) (1,1).
    struct Case {
        const char* what;
        std::vector<std::string> grid;  // row 0 first
        std::vector<std::pair<int, int>> opened;
        std::vector<std::pair<int, int>> kept;
    };
    const Case cases[] = {
        {"three equal: the last in neighbour order opens",
         {"p p p p p", "p m p p p", "p p p m p", "p p m p p", "p p p p p"},
         {{1, 1}},
         {{3, 2}, {2, 3}}},
        {"two blocked: nothing changes", {"p p p p p", "p p p p p", "p w p m p", "p p p p p", "p p p p p"}, {}, {{3, 2}, {1, 2}}},
        {"four mixed: lowest types open, equal types keep their order",
         {"p p p p p", "p p m p p", "p m p w p", "p p x p p", "p p p p p"},
         {{2, 3}, {1, 2}},
         {{2, 1}, {3, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Grid::Parse(c.grid).Apply(map);
        std::vector<TileType> before;
        for (const Tile& t : map.Tiles()) before.push_back(t.Type);
        CreatorHelper::ModifyOriginAround(map, At(2, 2));
        for (auto [col, row] : c.opened) EXPECT_EQ(At(col, row)->Type, TileType::Plain) << col << "," << row;
        for (auto [col, row] : c.kept) EXPECT_EQ(At(col, row)->Type, before[static_cast<std::size_t>(row * 5 + col)]) << col << "," << row;
        int changed = 0;
        for (const Tile& t : map.Tiles()) changed += t.Type != before[t.Index] ? 1 : 0;
        EXPECT_EQ(changed, static_cast<int>(c.opened.size()));
    }
}

TEST_F(CreatorHelperTest, StartsGoToParticipantsInOrderWithTheirStartPower) {
    SeatPlayers(2);
    map.Init(9, 9, false);
    for (Tile* t : {At(1, 1), At(7, 7), At(7, 1)}) t->Type = TileType::Stronghold;
    const MapInfo info = Info(1001, 2, 9, 9, 1);
    CreatorHelper::SetSpawns(core, map, info, {At(1, 1), At(7, 7), At(7, 1)});
    EXPECT_EQ(At(1, 1)->Seat(), 1);
    EXPECT_EQ(At(1, 1)->Power, info.MyStart);
    EXPECT_EQ(At(7, 7)->Seat(), 2);
    EXPECT_EQ(At(7, 7)->Ally(), 2u);
    EXPECT_EQ(At(7, 7)->Power, info.AIStart);
    // The third start has no participant: the generator's stronghold stays, unowned.
    EXPECT_EQ(At(7, 1)->Type, TileType::Stronghold);
    EXPECT_TRUE(At(7, 1)->IsFree());
    EXPECT_EQ(At(7, 1)->Power, 0);
}

TEST_F(CreatorHelperTest, WalledStartGetsALineCarvedToTheMiddle) {
    SeatPlayers(2);
    // Start (2, 5) is walled in two steps out; the opening of the ring right next to it
    // cannot reach the wall.
    map.Init(11, 11, false);
    Tile* walled = At(2, 5);
    for (Tile* t : map.GetTilesAround(walled, 2)) t->Type = TileType::Mountain;
    for (Tile* t : map.GetTilesAround(walled, 1)) t->Type = TileType::Plain;
    Tile* other = At(8, 5);
    const std::vector<Tile*> line = map.HexLinedraw(walled, CreatorHelper::MiddleTile(map));

    CreatorHelper::SetSpawns(core, map, Info(1001, 2, 11, 11, 1), {walled, other});

    const std::optional<TilePath> path = AutomatorHelper::Pathfinding(core, walled, other);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->back(), other);
    for (Tile* t : line) EXPECT_NE(t->Type, TileType::Mountain);
    // Only the wall on the line was opened.
    EXPECT_EQ(TilesOfType(TileType::Mountain).size(), map.GetTilesAround(walled, 2).size() - 6 - 1);
}

TEST_F(CreatorHelperTest, TwoStartsOnOneTileCountAsUnreachable) {
    SeatPlayers(2);
    map.Init(11, 11, false);
    Tile* start = At(2, 5);
    Tile* onLine = map.HexLinedraw(start, CreatorHelper::MiddleTile(map))[2];
    onLine->Type = TileType::Mountain;
    Tile* aside = At(9, 9);
    aside->Type = TileType::Mountain;
    CreatorHelper::SetSpawns(core, map, Info(1001, 2, 11, 11, 1), {start, start});
    EXPECT_EQ(start->Seat(), 2);  // the second hand-out wins the tile
    EXPECT_EQ(onLine->Type, TileType::Plain);
    EXPECT_EQ(aside->Type, TileType::Mountain);
}

TEST_F(CreatorHelperTest, ReportLogsTheLandTiles) {
    Grid::Parse({"p p m w x", "s p p w w"}).Apply(map);
    CreatorHelper::Report(map, 2);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "Territory:5(50.00% 2/player)"));
}

}  // namespace
}  // namespace hex::test
