/*
 * Checks what tiles, kills and finished battles are worth, and when Balance declares a side
 * beaten. The tests start a battle on a small map through the fixture's core, bring it to a round
 * or state, and compare scores, coins and stars with fixed numbers. Ending a battle writes into
 * the session's profile and posts on the battle's bus, so the tests watch both. Core and session
 * outlive a single loop pass, so cases that must not affect each other reset them first.
 */
#include "BattleFixture.h"
#include "battle/Balance.h"

namespace hex::test {
namespace {

// 10 x 12: rows 0-8 plain land with a stronghold at each end (90 conductive tiles), rows
// 9-11 mountains, so a tile is worth 120 x 30 / 90 = 40. The middle tile is 60 (row 6, col 0).
std::vector<std::string> WorthFortyRows() {
    // Tokens are separated by spaces; S1:1 is a stronghold of seat 1 with power 1. The two
    // strongholds land on tiles 0 and 89.
    std::vector<std::string> rows;
    for (int r = 0; r < 12; ++r) {
        std::string row;
        for (int c = 0; c < 10; ++c) {
            std::string token = r >= 9 ? "M" : "P";
            if (r == 0 && c == 0) token = "S1:1";
            if (r == 8 && c == 9) token = "S2:1";
            row += token + " ";
        }
        rows.push_back(row);
    }
    return rows;
}

class ScoringTest : public BattleTest {
protected:
    void StartWorthForty(bool cylinder, BattleMode mode = BattleMode::Tournament) {
        std::string error;
        MapInfo info = MakeMap(WorthFortyRows(), cylinder);
        ASSERT_TRUE(core.InitNew(mode, info, Seats(2), 1, &error)) << error;
        // 40 is exact in a float, so plain equality will do. A failed ASSERT leaves just this
        // helper, and the calling test runs on.
        ASSERT_EQ(core.TileWorth(), 40.0f);
    }
    // Moves forward only, so a test that stays in one battle must list its rounds in rising order;
    // a round already passed fails the check at the end.
    void AdvanceTo(int round) {
        while (core.Round() < round) core.NextPlayer();
        ASSERT_EQ(core.Round(), round);
    }
};

TEST_F(ScoringTest, TileScoreByPositionTypeAndRound) {
    struct Case {
        const char* name;
        bool cylinder;
        int round;
        int index;
        TileType type;
        int score;
    };
    // Tile 65 drops from 35 in round 1 to 26 in round 10, one point a round. A stronghold counts
    // ten times, 350 for 35, but late in the battle both kinds end at 1, so that minimum is not
    // multiplied.
    const Case cases[] = {
        {"FiveFromTheMiddle", false, 1, 65, TileType::Plain, 35},
        {"StrongholdTenTimes", false, 1, 65, TileType::Stronghold, 350},
        {"Middle", false, 1, 60, TileType::Plain, 39},
        {"Round10", false, 10, 65, TileType::Plain, 26},
        {"LateRoundStillOne", false, 41, 65, TileType::Plain, 1},
        {"LateStrongholdStillOne", false, 45, 65, TileType::Stronghold, 1},
        // On a cylinder only the row counts, plus half the width.
        {"CylinderMiddleRow", true, 1, 63, TileType::Plain, 37},
        {"CylinderTopRow", true, 1, 3, TileType::Plain, 34},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.Reset();
        StartWorthForty(c.cylinder);
        AdvanceTo(c.round);
        Tile* t = At(c.index);
        // Changed after the start, so the worth of 40 still comes from the map as built.
        t->Type = c.type;
        EXPECT_EQ(core.CalTileScore(t, true), c.score);
        EXPECT_EQ(core.CalTileScore(t, false), 0) << "a free tile counts only at the end";
    }
}

TEST_F(ScoringTest, KillScoreShrinksWithTheRounds) {
    StartWorthForty(false);
    // One battle runs through these cases, hence the rising rounds. The scores agree with (30 -
    // round) x kill / 2, rounded up and not below 0: 29 x 3 / 2 = 43.5 gives 44, 1 x 3 / 2 = 1.5
    // gives 2, and round 31 gives 0.
    const struct {
        int round, kill, score;
    } cases[] = {{1, 3, 44}, {1, 0, 0}, {2, 1, 14}, {29, 3, 2}, {30, 5, 0}, {31, 3, 0}};
    for (const auto& c : cases) {
        AdvanceTo(c.round);
        EXPECT_EQ(core.CalKillScore(c.kill), c.score) << "round " << c.round << " kill " << c.kill;
    }
}

TEST_F(BattleTest, GradeBonusesConvertScoresAndPayCoins) {
    AddGrade(2, 150, 25);
    MapInfo info = MakeMap({"S1:1 S2:1 S3:1 S4:1 S5:1 S6:1"});
    info.GameGrade = 2;
    std::string error;
    ASSERT_TRUE(core.Init(BattleMode::Tournament, info, Seats(6), 1, &error)) << error;
    // The coins come to five per participant with 25 as the grade's last number: 30 for six here,
    // 10 for two in the ladder test below.
    EXPECT_EQ(core.CalCoins(1), 30);
    P(1)->Score = 7;
    P(1)->TileScore = 3;
    EXPECT_EQ(core.CalScore(1), 10);
    // The uint8_t picks the overload that takes a seat; the other tests here call the one that
    // takes a tile.
    EXPECT_EQ(core.CalTileScore(std::uint8_t{1}), 4);
    // The grade's 150 acts as a percentage: -7 becomes -10.5 and then -10, just as the tile score
    // of 3 becomes 4.5 and then 4.
    EXPECT_EQ(core.ConvertScore(-7), -10) << "truncates toward zero";
}

TEST_F(BattleTest, MapWithoutStrongholdsIsWorthNothing) {
    Start({"P1:3 P P2:3"}, Seats(2));
    EXPECT_EQ(core.TileWorth(), 0.0f);
}

TEST_F(BattleTest, JudgeWithAlliances) {
    // result is seen from mySeat: 1 is won, 0 undecided, -1 lost. Seats with the same mask in
    // allies form one side.
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::uint32_t> allies;
        std::uint8_t mySeat;
        int result;
        std::vector<std::uint8_t> defeated;
    };
    // In the first three rows seats 1 and 2 share mask 1 and hold the strongholds, while seat 3
    // has just a plain tile. Seat 3 is defeated each time, and mySeat alone decides between 1 and
    // -1.
    const Case cases[] = {
        {"AlliesHoldEverything", "S1:1 M S2:1 M P3:2", {1, 1, 4}, 1, 1, {3}},
        {"EitherAllyWins", "S1:1 M S2:1 M P3:2", {1, 1, 4}, 2, 1, {3}},
        {"LocalSideHasNone", "S1:1 M S2:1 M P3:2", {1, 1, 4}, 3, -1, {3}},
        {"OthersFightOn", "S1:1 M S2:1 M S3:2", {1, 2, 4}, 1, 0, {}},
        // The local side loses as soon as its alliance has no stronghold, whoever else is left.
        {"LostWhileOthersFight", "P1:1 M S2:1 M S3:2", {1, 2, 4}, 1, -1, {1}},
        // Creep strongholds belong to nobody who can win.
        {"CreepsDoNotCount", "S1:1 M S0:5 M P2:2", {1, 2}, 1, 1, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.Reset();
        battle.Bus().Reset();
        Start({c.line}, Seats(static_cast<int>(c.allies.size()), c.allies), c.mySeat);
        // Subscribed after Start, so the log holds the defeats that Judge posts.
        BusLog log(battle.Bus(), {NotificationName::NotifyPlayerDefeated});
        Balance judge(core);
        EXPECT_EQ(judge.Judge(), c.result);
        std::vector<std::uint8_t> defeated;
        for (int i = 0; i < core.ParticipantCount(); ++i)
            if (core.GetParticipant(i)->Defeated) defeated.push_back(core.GetParticipant(i)->Seat);
        EXPECT_EQ(defeated, c.defeated);
        // Has to stop on a mismatch, since the loop below indexes log.got by the expected count.
        ASSERT_EQ(log.got.size(), c.defeated.size());
        for (std::size_t i = 0; i < c.defeated.size(); ++i) {
            const auto* who = log.got[i].Data<Player*>();
            ASSERT_NE(who, nullptr);
            EXPECT_EQ(*who, P(c.defeated[i]));
            EXPECT_TRUE(core.GetTiles(c.defeated[i]).empty()) << "a defeated seat loses its tiles";
        }
    }
}

TEST_F(ScoringTest, WinnerCollectsTheSupplyCapableMap) {
    StartWorthForty(false);
    // Summed before End runs, starting from what seat 1 has already scored for tiles.
    int expected = P(1)->TileScore;
    int tiles = 0;
    for (Tile& t : core.TheMap().Tiles()) {
        if (t.Conductivity && t.Seat() != 1) {
            expected += core.CalTileScore(&t, true);
            ++tiles;
        }
    }
    // The 90 conductive tiles less seat 1's own stronghold; seat 2's stronghold is among the 89.
    ASSERT_EQ(tiles, 89);
    BusLog log(battle.Bus(), {NotificationName::NotifyAddScore, NotificationName::NotifyBattleEnd});
    core.End(true);
    EXPECT_EQ(P(1)->TileScore, expected);
    EXPECT_EQ(log.Count(NotificationName::NotifyAddScore), tiles);
    ASSERT_EQ(log.got.back().name, NotificationName::NotifyBattleEnd);
    const bool* won = log.got.back().Data<bool>();
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(*won);
    EXPECT_EQ(core.Step(), BattleStep::Finish);
    const Record& record = battle.TheRecorder().TheRecord();
    EXPECT_EQ(record.Score, core.CalScore(1));
    EXPECT_EQ(record.Turns, 1);
    EXPECT_GT(record.Ticks, 630000000000000000);  // after the year 1997
}

TEST_F(ScoringTest, LossSettlesNothing) {
    StartWorthForty(false);
    const int score = P(1)->Score;
    BusLog log(battle.Bus(), {NotificationName::NotifyBattleEnd});
    core.End(false);
    EXPECT_EQ(P(1)->Score, score);
    EXPECT_EQ(session.TheProfile.Coin, 0);
    EXPECT_TRUE(session.TheProfile.Subtotals.Empty());
    // The log listens for the end alone, so one entry means it is announced exactly once.
    ASSERT_EQ(log.got.size(), 1u);
    const bool* won = log.got[0].Data<bool>();
    ASSERT_NE(won, nullptr);
    EXPECT_FALSE(*won);
}

TEST_F(BattleTest, LadderWinPaysCoinsAndRaisesTheGrade) {
    AddGrade(3, 100, 25);
    for (const int maxPlayers : {4, 3}) {
        SCOPED_TRACE(maxPlayers);
        // Without a new session the 10 coins of the first pass would still be there in the second.
        // Assigning keeps the object in place, so references to it stay valid.
        session = Session{};
        core.Reset();
        MapInfo info = MakeMap({"S1:1 M S2:1"});
        info.GameGrade = 3;
        info.GameEntry = 1004;
        // Two seats play in both passes; the map's MaxPlayers, not the number of participants,
        // makes the difference.
        info.MaxPlayers = maxPlayers;
        ASSERT_TRUE(core.Init(BattleMode::Tournament, info, Seats(2), 1));
        core.End(true);
        Profile& profile = session.TheProfile;
        EXPECT_EQ(profile.Coin, 10);
        // Fewer than four players raise no grade and leave the map's statistics alone.
        EXPECT_EQ(profile.Subtotals.Contains(1004), maxPlayers >= 4);
        if (maxPlayers >= 4) {
            const Subtotal* subtotal = profile.Subtotals.Find(1004);
            const bool* owned = profile.Maps.Find(1004);
            ASSERT_NE(subtotal, nullptr);
            ASSERT_NE(owned, nullptr);
            EXPECT_EQ(subtotal->HighestGrade, 3);
            EXPECT_TRUE(*owned) << "the map becomes owned";
        }
    }
}

TEST_F(ScoringTest, CampaignStarsAndFirstWinReward) {
    GateMapTableData::Fields f;
    f.entry = 1005;
    f.perfect = 10;
    f.good = 15;
    f.reward = 50;
    const GateMapTableData gate = GateMapTableData::Make(f);
    // The profile carries over from win to win, so the order matters. Round 12 is past perfect
    // (10) but within good (15): two stars and the reward of 50. Round 9 lifts that to three stars
    // without paying again, and round 20 does not lower the best result.
    const struct {
        int round, stars, coins;
        bool first;
    } wins[] = {{12, 2, 50, true}, {9, 3, 50, false}, {20, 3, 50, false}};
    for (const auto& w : wins) {
        SCOPED_TRACE(w.round);
        // Resets the battle but not the session, which keeps the stars and coins of the earlier
        // wins.
        core.Reset();
        StartWorthForty(false, BattleMode::Challenge);
        core.SetGateData(&gate);
        AdvanceTo(w.round);
        core.End(true);
        const Profile& profile = session.TheProfile;
        EXPECT_EQ(profile.GetGateStars(1005), w.stars);
        EXPECT_EQ(profile.Coin, w.coins);
        EXPECT_EQ(session.FirstPassGate, w.first);
    }
}

}  // namespace
}  // namespace hex::test
