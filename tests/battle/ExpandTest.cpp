#include <climits>

#include "BattleFixture.h"

namespace hex::test {
namespace {

struct ExpandCase {
    const char* name;
    std::string line;  // a one-row map: each tile's neighbours are left and right only
    int source;
    int target;
    int targetDefend;  // -1 keeps what the turn start gave
    // expected
    int sourcePower, sourceSeat, targetPower, targetSeat, targetAttack;
    int add, targetSub, sourceSub;
    bool lostOnTheWay;
};

const ExpandCase kCases[] = {
    // Supplied 5 against a defending 2: loses 2, kills 2, 2 move in and 1 stays.
    {"SuppliedBeatsDefender", "S1:1 P1:5 P2:2 P2:1 S2:1", 1, 2, -1, 1, 1, 2, 1, 1, 2, 2, 2, false},
    // The tile already struck back this turn: the attacker loses nothing.
    {"DefenderSpent", "S1:1 P1:5 P2:2 P2:1 S2:1", 1, 2, 0, 1, 1, 4, 1, 3, 4, 2, 0, false},
    // Not enough to clear the target: nothing moves, the source is spent for the turn.
    {"TargetHolds", "S1:1 P1:3 P2:5 P2:1 S2:1", 1, 2, 0, 3, 1, 3, 2, 1, 0, 2, 0, false},
    // Both sides wiped out: the source is freed, the target too.
    {"BothWipedOut", "S1:1 M P1:3 P2:3 P2:1 S2:1", 2, 3, -1, 0, 128, 0, 128, 0, 0, 3, 3, false},
    // Unsupplied 4 into a free tile: one unit lost on the way, 3 arrive and may go on.
    {"UnsuppliedWalks", "S1:1 M P1:4 P P S2:1", 2, 3, -1, 0, 128, 3, 1, 1, 3, 0, 0, true},
    // Unsupplied 1: arrives whole and stops.
    {"UnsuppliedSingle", "S1:1 M P1:1 P P S2:1", 2, 3, -1, 0, 128, 1, 1, 0, 1, 0, 0, false},
    // Unsupplied after a fight: nothing is lost on the way, but the force stops.
    {"UnsuppliedAfterFight", "S1:1 M P1:4 P2:1 P P2:1 S2:1", 2, 3, -1, 0, 128, 3, 1, 0, 3, 1, 1, false},
    // A landing from water ends the move.
    {"WaterLanding", "S1:1 M W1:4 P P S2:1", 2, 3, -1, 0, 128, 3, 1, 0, 3, 0, 0, true},
    // Next to a powered hostile stronghold the taken tile cannot go on ...
    {"NextToHostileStronghold", "S1:1 M P1:4 P S2:1", 2, 3, -1, 0, 128, 3, 1, 0, 3, 0, 0, true},
    // ... a free one counts too ...
    {"NextToFreeStronghold", "S1:1 M P1:4 P S:2 P2:1 S2:1", 2, 3, -1, 0, 128, 3, 1, 0, 3, 0, 0, true},
    // ... but not one without power.
    {"NextToEmptyStronghold", "S1:1 M P1:4 P S P2:1 S2:1", 2, 3, -1, 0, 128, 3, 1, 1, 3, 0, 0, true},
    // A free tile carrying power fights without an owner to charge.
    {"FreeTileWithPower", "S1:1 P1:5 P:2 P S2:1", 1, 2, -1, 1, 1, 4, 1, 3, 4, 2, 0, false},
    // Capturing a stronghold: it always strikes back, and the captor's line reaches it.
    {"CaptureStronghold", "S1:1 P1:9 S2:3 P2:1 P2:1", 1, 2, -1, 1, 1, 5, 1, 4, 5, 3, 3, false},
};

void PrintTo(const ExpandCase& c, std::ostream* os) { *os << c.name; }

class ExpandRule : public BattleTest, public ::testing::WithParamInterface<ExpandCase> {};

TEST_P(ExpandRule, MovesFightsAndKeepsTheBooks) {
    const ExpandCase& c = GetParam();
    Start({c.line}, Seats(2));
    if (c.targetDefend >= 0) At(c.target)->Defend = c.targetDefend;
    BusLog log(battle.Bus(), {NotificationName::NotifyExpandStart, NotificationName::NotifyExpand, NotificationName::NotifySubPower});
    const int power1 = P(1)->Power;

    ASSERT_TRUE(core.Expand(1, static_cast<std::uint16_t>(c.source), static_cast<std::uint16_t>(c.target)));

    EXPECT_EQ(At(c.source)->Power, c.sourcePower);
    EXPECT_EQ(At(c.source)->Seat(), c.sourceSeat);
    EXPECT_EQ(At(c.target)->Power, c.targetPower);
    EXPECT_EQ(At(c.target)->Seat(), c.targetSeat);
    EXPECT_EQ(At(c.target)->Attack, c.targetAttack);
    if (c.targetSeat == 1) {
        EXPECT_EQ(At(c.target)->Ally(), P(1)->Ally);
    }
    if (c.targetSeat == 2) {
        EXPECT_EQ(At(c.source)->Attack, 0) << "a source that did not clear its target is spent";
    }

    ASSERT_EQ(log.Names().front(), NotificationName::NotifyExpandStart);
    ASSERT_EQ(log.Names().back(), NotificationName::NotifyExpand);
    const TileExpand* start = log.got.front().Data<TileExpand>();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(start->Source, At(c.source));
    EXPECT_EQ(start->Target, At(c.target));
    EXPECT_EQ(start->TargetAdd + start->TargetSub + start->SourceSub, 0);
    const TileExpand* done = log.got.back().Data<TileExpand>();
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->TargetAdd, c.add);
    EXPECT_EQ(done->TargetSub, c.targetSub);
    EXPECT_EQ(done->SourceSub, c.sourceSub);
    EXPECT_EQ(log.Count(NotificationName::NotifySubPower), c.lostOnTheWay ? 1 : 0);
    if (c.lostOnTheWay) {
        const ShowValue* v = log.got[1].Data<ShowValue>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Source, At(c.target));
        EXPECT_EQ(v->Value, -1);
    }
    EXPECT_EQ(P(1)->Kill, c.targetSub);
    EXPECT_LE(P(1)->Power, power1);
    ExpectBooksBalanced();
    ExpectTileScoreMatchesSupply();
}

INSTANTIATE_TEST_SUITE_P(Cases, ExpandRule, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ExpandCase>& p) { return std::string(p.param.name); });

TEST_F(BattleTest, KillsScoreForBothSides) {
    Start({"S1:1 P1:5 P2:2 P2:1 S2:1"}, Seats(2));
    const int score1 = P(1)->Score;
    const int score2 = P(2)->Score;
    const int worth2 = core.CalTileScore(At(2), false);  // seat 2's tile is supplied
    ASSERT_TRUE(core.Expand(1, 1, 2));
    // Seat 1 killed 2 and gained the newly supplied tile; seat 2 killed 2 and lost the tile.
    EXPECT_EQ(P(1)->Score, score1 + core.CalKillScore(2) + core.CalTileScore(At(2), false));
    EXPECT_EQ(P(2)->Score, score2 + core.CalKillScore(2) - worth2);
    EXPECT_EQ(P(2)->Kill, 2);
}

TEST_F(BattleTest, StrongholdStrikesBackEveryTimeAPlainOnce) {
    for (const char* defender : {"S2:10", "P2:10"}) {
        SCOPED_TRACE(defender);
        core.Reset();
        Start({std::string("S1:1 M P1:3 ") + defender + " P1:3 M S2:1"}, Seats(2));
        ASSERT_TRUE(core.Expand(1, 2, 3));
        EXPECT_EQ(P(1)->Kill, 3);
        ASSERT_TRUE(core.Expand(1, 4, 3));
        const bool stronghold = defender[0] == 'S';
        EXPECT_EQ(At(4)->Seat(), stronghold ? Player::NONE : 1) << "second attacker";
        EXPECT_EQ(At(3)->Power, 4);
        EXPECT_EQ(At(3)->Defend, stronghold ? INT_MAX - 2 : 0);
        ExpectBooksBalanced();
    }
}

TEST_F(BattleTest, ActiveTilesAndTargets) {
    // Seat 1: a supplied stronghold and plain of power 1 (0, 1), unsupplied plains of 1 and 2 (3, 5).
    Start({"S1:1 P1:1 M P1:1 P P1:2 M S2:3 P2:1"}, Seats(2));
    std::vector<int> expandable;
    for (Tile* t : core.GetExpandableTiles(1)) expandable.push_back(t->Index);
    // Supplied tiles of power 1 must leave their unit behind; unsupplied ones may move it.
    EXPECT_EQ(expandable, (std::vector<int>{3, 5}));
    std::vector<int> targets;
    for (Tile* t : core.GetTargets(At(3))) targets.push_back(t->Index);
    EXPECT_EQ(targets, std::vector<int>{4});  // the mountain is not accessible
    std::vector<int> neighbors;
    for (Tile* t : core.GetNeighbors(At(1))) neighbors.push_back(t->Index);
    EXPECT_EQ(neighbors, std::vector<int>{0});
}

TEST_F(BattleTest, CheckedActionsRejectWhatTheyMust) {
    Start({"S1:1 P1:5 P P2:1 S2:1"}, Seats(2));
    const std::uint64_t before = core.StateDigest();
    EXPECT_FALSE(core.Expand(1, 3, 2)) << "source of another seat";
    EXPECT_FALSE(core.Expand(1, 1, 99)) << "target outside the map";
    EXPECT_FALSE(core.Expand(1, 99, 2)) << "source outside the map";
    EXPECT_FALSE(core.Growup(1, 1, 1)) << "not the grow step";
    EXPECT_FALSE(core.GrowupEnd(1)) << "not the grow step";
    EXPECT_EQ(core.StateDigest(), before);

    ASSERT_TRUE(core.ExpandEnd(1));
    EXPECT_EQ(core.Step(), BattleStep::Growup);
    EXPECT_FALSE(core.Expand(1, 1, 2)) << "not the expand step";
    const int points = P(1)->Point;
    ASSERT_EQ(points, 2);
    EXPECT_FALSE(core.Growup(1, 1, 3)) << "more than the points";
    EXPECT_FALSE(core.Growup(1, 999, 1)) << "tile outside the map";
    EXPECT_TRUE(core.Growup(1, 2, 1)) << "a free tile is accepted and changes nothing";
    EXPECT_EQ(P(1)->Point, points);
    EXPECT_EQ(At(2)->Power, 0);
}

TEST_F(BattleTest, GrowupSpendsPointsOnASuppliedTile) {
    Start({"S1:1 P1:5 P P2:1 S2:1"}, Seats(2));
    ASSERT_TRUE(core.ExpandEnd(1));
    At(1)->Attack = 0;
    BusLog log(battle.Bus(), {NotificationName::NotifyGrowup});
    ASSERT_TRUE(core.Growup(1, 1, 2));
    EXPECT_EQ(At(1)->Power, 7);
    EXPECT_EQ(At(1)->Attack, 1);
    EXPECT_EQ(P(1)->Point, 0);
    ExpectBooksBalanced();
    ASSERT_EQ(log.got.size(), 1u);
    const TileGrowup* g = log.got[0].Data<TileGrowup>();
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->Source, At(1));
    EXPECT_EQ(g->SourceAdd, 2);
}

}  // namespace
}  // namespace hex::test
