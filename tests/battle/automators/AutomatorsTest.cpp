/*
 * Checks what computer players of different strengths decide, on small maps built so that the
 * right move is known. Begin loads a map with a strength and, where given, a seed; the automator
 * is built by the factory and called for one Expand or Growup, and the fixture's log then shows
 * the move that was made. Where the number of random draws matters, a copy of the battle dice is
 * taken before the call and advanced by the expected draws; equal seeds afterwards show that the
 * automator drew neither more nor less.
 */
#include "battle/automators/Automators.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>

#include "battle/Factory.h"
#include "battle/automators/AutomatorHelper.h"
#include "battle/automators/BattleFixture.h"

namespace hex {
namespace {

using Move = std::pair<int, int>;

class AutomatorTest : public testing::BattleFixture {
protected:
    std::unique_ptr<AutomatorBase> Strength(int n) {
        auto made = Factory::CreateAutomator(Core(), n);
        auto* base = dynamic_cast<AutomatorBase*>(made.get());
        if (base == nullptr) return nullptr;
        // Ownership moves over once the cast has succeeded: on a failed cast made still owns the
        // object and frees it, and on success release keeps it from being deleted twice.
        made.release();
        return std::unique_ptr<AutomatorBase>(base);
    }
};

// Single-row maps (neighbours are just left and right) where exactly one expand is right.
TEST_F(AutomatorTest, ExpandPassesPickTheirTargetInOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<int> strengths;
        Move expected;  // (col, col) in row 0
        std::function<void(Map&)> tweak;
    };
    // In the first row the stronghold holds 3 and the plain on the other side 1, yet the
    // stronghold is hit. In the second, Defend 0 draws the attack to a 5 although a 1 stands on
    // the left. In the last, empty land lies on both sides of column 2, and column 1 is right
    // because the stronghold of seat 2 is at column 0.
    const std::vector<Case> cases = {
        {"a stronghold it can take comes before a weaker tile", {"p2:1 p1:3 s2:3"}, {1, 2, 3, 5}, {1, 2}, nullptr},
        {"a tile that no longer defends is hit whatever its power",
         {"p2:1 p1:3 p2:5 s2:1"}, {1, 2, 3, 5}, {1, 2}, [](Map& m) { m.GetTile(2)->Defend = 0; }},
        {"a supplied source takes empty land", {"s1:1 p1:3 p m"}, {1, 2, 3, 5}, {1, 2}, nullptr},
        {"an unsupplied source marches toward the nearest hostile stronghold", {"s2:1 p p1:3 p p"}, {1, 2, 3, 5}, {2, 1},
         nullptr},
    };
    for (const Case& c : cases) {
        for (int strength : c.strengths) {
            SCOPED_TRACE(std::string(c.what) + ", strength " + std::to_string(strength));
            log.expands.clear();
            Begin(c.rows, strength);
            if (c.tweak) c.tweak(Core().TheMap());
            EXPECT_TRUE(Strength(strength)->Expand());
            ASSERT_EQ(log.expands.size(), 1u);
            EXPECT_EQ(log.expands[0], Move(Idx(c.expected.first, 0), Idx(c.expected.second, 0)));
            battle.Bus().Reset();
        }
    }
}

// Row 1 is the stage; rows 0 and 2 are mountains.
TEST_F(AutomatorTest, CombinedAttacksByStrength) {
    const std::string walls = "m m m m";
    // Two sources of 2 and 3 besiege a 4: the weaker one goes first.
    for (int strength : {2, 3, 5}) {
        SCOPED_TRACE(strength);
        log.expands.clear();
        Begin({walls, "p1:2 p2:4 p1:3 m", walls}, strength);
        EXPECT_TRUE(Strength(strength)->Expand());
        ASSERT_EQ(log.expands.size(), 1u);
        EXPECT_EQ(log.expands[0], Move(Idx(0, 1), Idx(1, 1)));
        battle.Bus().Reset();
    }
    // A 2 alone against a 4, with a 3 behind it that could follow: only 3 and 5 count on the help.
    for (int strength : {2, 3, 5}) {
        SCOPED_TRACE(strength);
        log.expands.clear();
        Begin({walls, "p1:3 p1:2 p2:4 m", walls}, strength);
        const bool moved = Strength(strength)->Expand();
        // By the formula of the gamble test below, 2 against 4 gives -200 / 6 + 20 = -33 + 20 =
        // -13, which is under the lowest draw of 0.
        EXPECT_EQ(moved, strength != 2);  // strength 2's gamble has no chance at 2 against 4
        const std::vector<Move> expected = moved ? std::vector<Move>{{Idx(1, 1), Idx(2, 1)}} : std::vector<Move>{};
        EXPECT_EQ(log.expands, expected);
        battle.Bus().Reset();
    }
    // Strongholds never join a siege.
    log.expands.clear();
    // The stronghold's 5 is more than the 3 it faces, so power isn't what holds it back.
    // CombinedAttack is called directly to keep the other expand passes out.
    Begin({walls, "s1:5 p2:3 m m", walls}, 3);
    std::vector<Tile*> sources = Sources();
    EXPECT_FALSE(Strength(3)->CombinedAttack(sources));
}

TEST_F(AutomatorTest, GambleChanceFromAttackAgainstTheWeakestTarget) {
    struct Case {
        int attack;
        int defence;
        int chance;  // (a - w) * 100 / (a + w) + 20
    };
    for (const Case& c : std::vector<Case>{{5, 5, 20}, {9, 3, 70}, {2, 6, -30}}) {
        SCOPED_TRACE(std::to_string(c.attack) + " against " + std::to_string(c.defence));
        bool hit = false;
        bool miss = false;
        for (int seed = 1; seed <= 60; ++seed) {
            log.expands.clear();
            Begin({"p2:" + std::to_string(c.defence) + " p1:" + std::to_string(c.attack) + " p2:9"}, 3, seed);
            // The dice are copied, so drawing here tells what Gamble will draw without moving the
            // battle's own generator.
            RandomX dice = Core().BattleDice();
            const int draw = dice.Range(0, 100);
            std::vector<Tile*> sources = Sources();
            const bool expanded = Strength(3)->Gamble(sources);
            // Draws run from 0 to 99 and the comparison is strict, so a chance of 20 succeeds on 0
            // to 19.
            EXPECT_EQ(expanded, c.chance > draw) << "draw " << draw;
            EXPECT_EQ(Core().BattleDice().Seed(), dice.Seed());  // one draw, hit or miss
            if (expanded) {
                EXPECT_EQ(log.expands.at(0), Move(Idx(1, 0), Idx(0, 0)));
            }
            (expanded ? hit : miss) = true;
            battle.Bus().Reset();
        }
        // Sixty fixed seeds are enough to see both outcomes at chances of 20 and 70, while a
        // negative chance must never hit.
        EXPECT_EQ(hit, c.chance > 0);
        EXPECT_TRUE(miss);
    }
}

TEST_F(AutomatorTest, GrowChoicesInOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int points;
        Move expected;  // (tile, amount); tile as col in row 1
    };
    const std::string walls = "m m m m m";
    // In the last row both fields hold 3; one faces a 5, the other a 3. The second gets 2 of the 4
    // points, because out-powering a 3 is cheaper.
    const std::vector<Case> cases = {
        // The stronghold needs 5 and gets the 3 left; the plain would need only 1.
        {"a threatened stronghold first, with all points left",
         {walls, "p2:4 s1:2 p1:3 p2:3 m", walls}, 3, {1, 3}},
        // Saving it needs 1, out-powering its attacker 2: the one field keeps the value written last.
        {"a threatened plain, by the need written last",
         {walls, "s1:9 p1:3 p2:3 m m", walls}, 3, {1, 2}},
        // Neither is threatened (attack 2 < power 3): out-power the target with the smaller need.
        {"then the smallest need to out-power a target",
         {walls, "p2:5+ p1:3 s1:9 p1:3 p2:3+", walls}, 4, {3, 2}},
    };
    for (const Case& c : cases) {
        for (int strength : {2, 3, 5}) {
            SCOPED_TRACE(std::string(c.what) + ", strength " + std::to_string(strength));
            log.growths.clear();
            Begin(c.rows, strength);
            Core().Operator()->Point = c.points;
            EXPECT_TRUE(Strength(strength)->Growup());
            ASSERT_EQ(log.growths.size(), 1u);
            EXPECT_EQ(log.growths[0], Move(Idx(c.expected.first, 1), c.expected.second));
            battle.Bus().Reset();
        }
    }
}

TEST_F(AutomatorTest, QuietGrowthWithOnePointLeftDrawsOnlyTheTile) {
    for (int strength : {1, 2, 3, 5}) {
        SCOPED_TRACE(strength);
        log.growths.clear();
        Begin({"m m m m m", "m s1:1 p1:2 p1:2 m", "m m m m m"}, strength, 7);
        Core().Operator()->Point = 1;
        const std::vector<Tile*> growable = Core().GetGrowableTiles(1);
        RandomX dice = Core().BattleDice();
        // With one point the amount can only be 1, so no draw is spent on it; the single draw is
        // an index into the growable tiles, whose order must match the list the automator uses.
        const int pick = dice.Range(0, static_cast<int>(growable.size()));
        EXPECT_TRUE(Strength(strength)->Growup());
        EXPECT_EQ(Core().BattleDice().Seed(), dice.Seed());
        EXPECT_EQ(log.growths, (std::vector<Move>{{growable[static_cast<std::size_t>(pick)]->Index, 1}}));
        battle.Bus().Reset();
    }
}

TEST_F(AutomatorTest, SeaGrowthBelowTheWaterCount) {
    struct Case {
        int seas;
        int points;
        int draws;  // target shuffle, amount (only when its bound is above 1), pick among sea tiles
    };
    // Shuffling n targets takes n - 1 draws, the amount one if min(seas, points) is above 1, and
    // the pick one. For 3 seas and 5 points that is 2 + 1 + 1 = 4; for 2 seas and 1 point it is 1
    // + 0 + 1 = 2.
    for (const Case& c : std::vector<Case>{{1, 5, 1}, {2, 1, 2}, {2, 5, 3}, {3, 5, 4}}) {
        SCOPED_TRACE(std::to_string(c.seas) + " seas, " + std::to_string(c.points) + " points");
        for (int seed = 1; seed <= 20; ++seed) {
            log.growths.clear();
            const std::string w1 = c.seas >= 2 ? "w" : "m";
            const std::string w2 = c.seas >= 3 ? "w" : "m";
            Begin({"m m m", "m s1:9 w", "m " + w1 + " " + w2}, 3, seed);
            Core().Operator()->Point = c.points;
            RandomX dice = Core().BattleDice();
            EXPECT_TRUE(Strength(3)->Growup());
            for (int k = 0; k < c.draws; ++k) dice.Next();
            EXPECT_EQ(Core().BattleDice().Seed(), dice.Seed());
            ASSERT_EQ(log.growths.size(), 1u);
            EXPECT_GE(log.growths[0].second, 1);
            // The upper bound is exclusive: 3 seas and 5 points allow 1 or 2, the other cases just
            // 1.
            EXPECT_LT(log.growths[0].second, std::max(2, std::min(c.seas, c.points)));
            battle.Bus().Reset();
        }
    }
}

TEST_F(AutomatorTest, StrengthFiveFeedsTheFrontNearestTheMiddle) {
    // Seven front tiles in row 1 of a 9 x 3 map; the middle tile is (4,1). Every neighbour
    // outside is empty land, so nothing is threatened or attackable.
    const std::vector<std::string> rows = {
        "p p    p    p    p    p    p    p    p",
        "p p1:3 p1:3 p1:3 s1:3 p1:3 p1:3 p1:3 p",
        "p p    p    p    p    p    p    p    p",
    };
    // A tile's index is row * 9 + column, so these are columns 3, 4 and 5 of row 1, the front
    // tiles at most one step from the middle.
    const std::set<int> nearest = {9 + 3, 9 + 4, 9 + 5};
    std::set<int> grown3;
    for (int seed = 1; seed <= 30; ++seed) {
        for (int strength : {5, 3}) {
            log.growths.clear();
            Begin(rows, strength, seed);
            Core().Operator()->Point = 6;
            EXPECT_TRUE(Strength(strength)->Growup());
            ASSERT_EQ(log.growths.size(), 1u);
            const auto [tile, amount] = log.growths[0];
            if (strength == 5) {
                EXPECT_TRUE(nearest.count(tile)) << "seed " << seed << " tile " << tile;
            } else {
                grown3.insert(tile);
            }
            EXPECT_GE(amount, 1);
            EXPECT_LT(amount, (6 + 1) / 2);
            battle.Bus().Reset();
        }
    }
    EXPECT_GT(grown3.size(), nearest.size());  // strength 3 spreads over the whole front
}

TEST_F(AutomatorTest, IdleStrengthEndsBothStepsAtOnce) {
    Begin({"s1:3 p p s2:3"}, 255);
    EXPECT_EQ(AutomatorHelper::CalSeaThreshold(Core()), 6);
    EXPECT_FALSE(Factory::CreateAutomator(Core(), 255)->Expand());
    EXPECT_FALSE(Factory::CreateAutomator(Core(), 42)->Growup());
    Core().AI_Tick();
    EXPECT_EQ(Core().Step(), BattleStep::Growup);
    EXPECT_EQ(Core().Operator()->Seat, 1);
    Core().AI_Tick();
    EXPECT_EQ(Core().Step(), BattleStep::Expand);
    EXPECT_EQ(Core().Operator()->Seat, 2);
    // Idle seats never end the battle; the sea threshold rises every third round.
    for (const auto& [round, threshold] : std::vector<std::pair<int, int>>{{2, 6}, {3, 7}, {5, 7}, {30, 16}}) {
        while (Core().Round() < round) Core().AI_Tick();
        // The values fit 6 + round / 3 in whole numbers: round 5 gives 7 and round 30 gives 16.
        // Rounds are listed in rising order because one battle runs on through all of them.
        EXPECT_EQ(AutomatorHelper::CalSeaThreshold(Core()), threshold) << "round " << round;
    }
    EXPECT_TRUE(log.expands.empty());
    EXPECT_TRUE(log.growths.empty());
}

}  // namespace
}  // namespace hex
