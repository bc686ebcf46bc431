/*
 * Checks battles run from start to finish between computer players: one with a last side standing,
 * one refused because a person holds a seat, and one stopped by the round cap. The Seats helper
 * turns a list of strengths into players, PlayOut takes them with a map, and its result is read
 * for winners, rounds and digest.
 */
#include "battle/automators/Arena.h"

#include <gtest/gtest.h>

#include "battle/BattleCore.h"
#include "battle/automators/BattleFixture.h"

namespace hex {
namespace {

class ArenaTest : public testing::BattleFixture {
protected:
    // Seats are numbered from 1 in list order, so {3, 0} gives seat 1 strength 3 and leaves seat 2
    // to a person.
    std::vector<Player> Seats(const std::vector<int>& strengths) {
        std::vector<Player> players;
        for (std::size_t i = 0; i < strengths.size(); ++i) {
            Player p;
            p.Seat = static_cast<std::uint8_t>(i + 1);
            p.Ally = testing::Grid::AllyOf(p.Seat);
            p.Automator = strengths[i];
            players.push_back(p);
        }
        return players;
    }
};

// Seat 1 is the local seat and falls first; the battle still runs on to the last one standing.
TEST_F(ArenaTest, PlaysOnPastTheLocalSeatToTheLastSideStanding) {
    const testing::Grid drawn = testing::Grid::Parse({
        "p    p    p    p    p    p    p",
        "s1:1 p    p    s2:9 p    p    s3:9",
        "p    p    p    p    p    p    p",
    });
    MapInfo info = drawn.Info();
    info.BattleSeed = 5;
    std::string error;
    const auto first = Arena::PlayOut(info, Seats({1, 3, 3}), 200, &error);
    ASSERT_TRUE(first) << error;
    ASSERT_NE(first->WinnerAlly, 0u);
    ASSERT_EQ(first->Winners.size(), 1u);
    EXPECT_NE(first->Winners[0], 1);
    EXPECT_LE(first->Rounds, 200);
    EXPECT_LT(first->SurvivedRounds[0], first->Rounds + 1);

    // The map, seed 5 and the strengths are the same as before, so the outcome must repeat.
    const auto again = Arena::PlayOut(info, Seats({1, 3, 3}), 200, &error);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->Digest, first->Digest);
    EXPECT_EQ(again->Winners, first->Winners);
    EXPECT_EQ(again->SurvivedRounds, first->SurvivedRounds);
}

TEST_F(ArenaTest, RefusesSeatsPlayedByPeopleAndReportsTheRoundCap) {
    const testing::Grid drawn = testing::Grid::Parse({"s1:5 p p p s2:5"});
    std::string error;
    EXPECT_FALSE(Arena::PlayOut(drawn.Info(), Seats({3, 0}), 50, &error));
    EXPECT_NE(error.find("person"), std::string::npos);

    // Two idle players never finish.
    const auto idle = Arena::PlayOut(drawn.Info(), Seats({255, 255}), 7, &error);
    // Reaching the cap is not an error: a result comes back with WinnerAlly 0, whereas the refused
    // battle above gave none.
    ASSERT_TRUE(idle) << error;
    EXPECT_EQ(idle->WinnerAlly, 0u);
    EXPECT_EQ(idle->Rounds, 7);
}

}  // namespace
}  // namespace hex
