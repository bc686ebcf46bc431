#include "battle/automators/AutomatorHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "battle/automators/Grid.h"
#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "base/Storage.h"
#include "records/Session.h"
#include "battle/Factory.h"
#include "battle/automators/BinaryHeaps.h"

namespace hex {
namespace {

using testing::Grid;

class PathTest : public ::testing::Test {
protected:
    void Load(const std::vector<std::string>& rows) {
        grid = Grid::Parse(rows);
        grid.Apply(core->TheMap());
    }
    Tile* At(int col, int row) { return core->TheMap().GetTile(grid.Index(col, row)); }
    std::vector<int> Indices(const TilePath& path) {
        std::vector<int> out;
        for (const Tile* t : path) out.push_back(t->Index);
        return out;
    }

    MemoryKeyValueStore store;
    Session session;
    std::unique_ptr<Battle> battle = std::make_unique<Battle>(store, session);
    BattleCore* core = &battle->Core();
    Grid grid;
};

TEST_F(PathTest, EntryCostsByTerrainAndTilesNeverEntered) {
    struct Case {
        const char* row;
        std::optional<int> cost;  // G_Cost gained on the way to the last cell; none: no path
        int steps;
    };
    const std::vector<Case> cases = {
        {"p1 s2", 1, 1},
        {"p1 p s2", 2, 2},
        {"p1 w s2", 4, 2},
        {"p1 w w p2", 7, 3},
        {"p1 m s2", std::nullopt, 0},
        {"p1 x s2", std::nullopt, 0},
        {"p1 p1 s2", std::nullopt, 0},  // own tiles cannot be crossed
        {"p1 p s1", std::nullopt, 0},   // nor can a friendly goal be reached
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Load({c.row});
        Tile* start = At(0, 0);
        Tile* end = At(grid.cols - 1, 0);
        start->G_Cost = 40;  // costs are offsets from whatever the start holds
        const auto path = AutomatorHelper::Pathfinding(*core, start, end);
        ASSERT_EQ(path.has_value(), c.cost.has_value());
        if (!path) continue;
        EXPECT_EQ(static_cast<int>(path->size()), c.steps);
        EXPECT_EQ(path->back(), end);
        EXPECT_EQ(end->G_Cost - start->G_Cost, *c.cost);
    }
    EXPECT_EQ(AutomatorHelper::StepCost(TileType::Mountain), -1);
    EXPECT_EQ(AutomatorHelper::StepCost(TileType::Hollow), -1);
}

TEST_F(PathTest, GoesAroundTheSeaWhenLandIsCheaper) {
    Load({
        "p1 w w s2",
        "p  p p p ",
    });
    const auto path = AutomatorHelper::Pathfinding(*core, At(0, 0), At(3, 0));
    ASSERT_TRUE(path);
    EXPECT_EQ(Indices(*path), (std::vector<int>{grid.Index(0, 1), grid.Index(1, 1), grid.Index(2, 1), grid.Index(3, 0)}));
    EXPECT_EQ(At(3, 0)->G_Cost - At(0, 0)->G_Cost, 4);
}

TEST_F(PathTest, StartEqualToEnd) {
    Load({"p1 p s2"});
    const auto path = AutomatorHelper::Pathfinding(*core, At(0, 0), At(0, 0));
    ASSERT_TRUE(path);
    EXPECT_TRUE(path->empty());
    EXPECT_TRUE(AutomatorHelper::PathfindingPlain(*core, At(2, 0), At(2, 0)));
}

TEST_F(PathTest, PlainSearchIgnoresOwnersAndEntersOnlyPlain) {
    struct Case {
        const char* row;
        bool reachable;
    };
    const std::vector<Case> cases = {
        {"p1 p1 p2 p", true},
        {"p1 w p", false},
        {"p1 s p", false},
        {"p1 p s", false},  // a non-plain goal is never entered
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Load({c.row});
        EXPECT_EQ(AutomatorHelper::PathfindingPlain(*core, At(0, 0), At(grid.cols - 1, 0)), c.reachable);
    }
}

TEST_F(PathTest, FirstStepTowardTheNearestHostileStrongholdOnly) {
    // The stronghold of seat 2 is nearest but walled in; seat 3's is farther and open.
    Load({
        "p  m  m  p  p  p  p ",
        "m  s2 m  p1 p  p  s3",
        "p  m  m  p  p  p  p ",
    });
    EXPECT_EQ(AutomatorHelper::ToHostileStronghold(*core, At(3, 1)), nullptr);

    At(1, 1)->Type = TileType::Plain;  // seat 3's stronghold is now the only hostile one
    Tile* step = AutomatorHelper::ToHostileStronghold(*core, At(3, 1));
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step, At(4, 1));

    // Own strongholds do not count; unowned ones are everybody's enemy.
    Load({"s1 p1 p p sn"});
    EXPECT_EQ(AutomatorHelper::ToHostileStronghold(*core, At(1, 0)), At(2, 0));
    Load({"s1 p1 p"});
    EXPECT_EQ(AutomatorHelper::ToHostileStronghold(*core, At(1, 0)), nullptr);
}

// The search with the plain linear scans of the open heap and the closed list. The search
// under test must visit in the same order, so it leaves the same costs and parents behind.
bool ScanSearch(Map& map, Tile* start, Tile* end) {
    BinaryHeaps<Tile*, CostAscend> open(Factory::TheCostAscend);
    std::vector<Tile*> closed;
    open.Add(start);
    while (open.Count() > 0) {
        Tile* c = open.Poll();
        closed.push_back(c);
        if (c == end) return true;
        for (Tile* t : map.GetTilesAround(c, 1)) {
            if (!t->Accessible()) continue;
            if (t->IsFriendly(*start) || std::find(closed.begin(), closed.end(), t) != closed.end()) continue;
            const int g = c->G_Cost + AutomatorHelper::StepCost(t->Type);
            if (g < t->G_Cost || !open.Contains(t)) {
                t->G_Cost = g;
                t->H_Cost = map.GetHexDistance(t, end);
                t->Parent = c->Index;
                open.Add(t);
            }
        }
    }
    return false;
}

TEST_F(PathTest, VisitsInTheSameOrderAsLinearMembershipScans) {
    RandomX dice(77);
    Map& map = core->TheMap();
    for (int round = 0; round < 40; ++round) {
        // Narrow cylinders list a neighbour twice, or the tile itself.
        const int cols[] = {14, 2, 14, 1};
        map.Init(cols[round % 4], 11, round % 2 == 1);
        for (Tile& t : map.Tiles()) {
            const int r = dice.Range(0, 20);
            t.Type = r < 3 ? TileType::Water : r < 5 ? TileType::Mountain : r < 6 ? TileType::Hollow : TileType::Plain;
            if (dice.Range(0, 6) == 0) t.SetOwner(1, 1);
            t.G_Cost = dice.Range(0, 9);  // stale costs of an earlier search
        }
        Tile* start = map.GetTile(dice.Range(0, map.TileCount()));
        Tile* end = map.GetTile(dice.Range(0, map.TileCount()));
        start->Type = TileType::Plain;
        start->SetOwner(1, 1);
        end->Type = TileType::Stronghold;
        end->SetOwner(2, 2);

        const std::vector<Tile> before = map.Tiles();
        const bool expected = ScanSearch(map, start, end);
        const std::vector<Tile> scanned = map.Tiles();
        map.Tiles() = before;
        const auto path = AutomatorHelper::Pathfinding(*core, start, end);
        ASSERT_EQ(path.has_value(), expected) << "round " << round;
        for (int i = 0; i < map.TileCount(); ++i) {
            const Tile& a = map.Tiles()[static_cast<std::size_t>(i)];
            const Tile& b = scanned[static_cast<std::size_t>(i)];
            ASSERT_TRUE(a.G_Cost == b.G_Cost && a.H_Cost == b.H_Cost && a.Parent == b.Parent)
                << "round " << round << " tile " << i;
        }
    }
}

}  // namespace
}  // namespace hex
