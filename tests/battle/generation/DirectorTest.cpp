// The shrinking zone: opacity bands by round, destruction from the rim inward.
#include "battle/Factory.h"
#include "battle/generation/Director_1005.h"
#include "battle/generation/GenFixture.h"

namespace hex::test {
namespace {

class DirectorTest : public GenerationTest {
protected:
    void SetUp() override {
        GenerationTest::SetUp();
        core.TheMap().Init(25, 25, false);
        director.Ready();
    }

    // The tiles listed by each "NotifyDestroyTiles" of one round.
    std::vector<int> DestroyedIn(int round) {
        BusLog bus(battle.Bus(), {NotificationName::NotifyTileDestroy, NotificationName::NotifyTileAlpha});
        director.Action(round);
        EXPECT_EQ(bus.Count(NotificationName::NotifyTileAlpha), 1);
        std::vector<int> out;
        for (const Notification& n : bus.got) {
            if (n.name != NotificationName::NotifyTileDestroy) continue;
            const auto* tiles = n.Data<std::vector<Tile*>>();
            EXPECT_NE(tiles, nullptr);
            EXPECT_FALSE(tiles->empty());
            for (const Tile* t : *tiles) out.push_back(t->Index);
        }
        return out;
    }

    Director_1005 director{core};
};

// Tile 1 lies slightly nearer the middle than the corner tile 0, within one shrink step.
TEST_F(DirectorTest, ATileJustInsideTheCornerFadesFromRoundFiveAndGoesInRoundEight) {
    const float expected[] = {1, 1, 1, 1, 0.75f, 0.5f, 0.25f, 0};
    for (int round = 1; round <= 8; ++round) {
        SCOPED_TRACE(round);
        director.Action(round);
        EXPECT_EQ(director.Alpha().at(1), expected[round - 1]);
    }
    EXPECT_EQ(core.TheMap().GetTile(1)->Type, TileType::Hollow);
}

TEST_F(DirectorTest, RoundOneLeavesEverythingOpaqueAndDestroysNothing) {
    EXPECT_TRUE(DestroyedIn(1).empty());
    for (const auto& [index, alpha] : director.Alpha()) EXPECT_EQ(alpha, 1.0f) << index;
    EXPECT_EQ(director.Alpha().size(), 625u);
}

TEST_F(DirectorTest, DestroyedAndHollowTilesAreNotDestroyedAgain) {
    core.TheMap().GetTile(24)->Type = TileType::Hollow;  // the far corner of the first row, as far out as tile 0
    const std::vector<int> first = DestroyedIn(8);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(std::count(first.begin(), first.end(), 0), 1);
    EXPECT_EQ(std::count(first.begin(), first.end(), 24), 0);
    EXPECT_EQ(director.Alpha().at(24), 0.0f);
    for (int index : first) EXPECT_EQ(core.TheMap().GetTile(index)->Type, TileType::Hollow);
    // The next round lists only tiles the zone newly passed.
    for (int index : DestroyedIn(9)) EXPECT_EQ(std::count(first.begin(), first.end(), index), 0) << index;
    // A round that passes nothing new posts the opacities all the same.
    EXPECT_TRUE(DestroyedIn(9).empty());
}

// Every round's opacities come from the round number alone.
TEST_F(DirectorTest, OpacityDependsOnTheRoundOnly) {
    director.Action(6);
    const std::map<int, float> six = director.Alpha();
    director.Action(3);
    director.Action(6);
    EXPECT_EQ(director.Alpha(), six);
}

TEST_F(DirectorTest, FactoryMakesTheShrinkingZoneOnlyFor1005) {
    EXPECT_NE(dynamic_cast<Director_1005*>(Factory::CreateDirector(core, 1005).get()), nullptr);
    for (int entry : {0, 1, 1004}) EXPECT_NE(dynamic_cast<Director*>(Factory::CreateDirector(core, entry).get()), nullptr);
}

}  // namespace
}  // namespace hex::test
