/*
 * Checks how turns, steps and rounds follow one another: a turn goes from the expand step to the
 * grow step, then to the next undefeated seat, and passing the last seat opens a new round. Tests
 * load a one-row map with Start, drive the core by instructions or direct calls, and check its
 * state and the notifications caught by a BusLog. The log is created after Start, so what set-up
 * posts is left out of the expected lists. Surrender, computer ticks, the turn clock and tile
 * destruction are covered as well.
 */
#include "BattleFixture.h"

namespace hex::test {
namespace {

Instr Code(std::uint8_t code, std::uint8_t seat, std::uint16_t p0 = 0, std::uint16_t p1 = 0) {
    return Instr(code, seat, p0, p1);
}

TEST_F(BattleTest, SetUpGivesSeatOneTheFirstTurn) {
    // Seat 2 comes first on the map, yet seat 1 must open. The powers are 4 + 1 for seat 2 and 3 +
    // 2 for seat 1, so both come to 5.
    Start({"S2:4 P2:1 M S1:3 P1:2 P"}, Seats(2));
    EXPECT_EQ(core.Round(), 1);
    EXPECT_EQ(core.Step(), BattleStep::Expand);
    ASSERT_NE(core.Operator(), nullptr);
    EXPECT_EQ(core.Operator()->Seat, 1);
    EXPECT_EQ(P(1)->Point, 2) << "one point per taxable tile";
    // Seat 2 has no points yet because a seat is paid when its own turn starts.
    EXPECT_EQ(P(2)->Point, 0);
    EXPECT_EQ(P(1)->RoundRemainTime, 60.0f);
    EXPECT_EQ(P(1)->Power, 5);
    EXPECT_EQ(P(2)->Power, 5);
    EXPECT_EQ(core.PlayerCount(), 4) << "two participants, the creeps and the blocks";
    EXPECT_EQ(core.GetPlayer(Player::CREEPS)->Name, "CREEP");
    EXPECT_EQ(core.GetPlayer(Player::BLOCKS)->Name, "NEUTRAL");
    // Every owned tile was reset at the turn start, whoever owns it.
    EXPECT_EQ(At(1)->Attack, 1);
    EXPECT_EQ(At(5)->Attack, 0);
    // The record starts with the local seat's standing.
    const Record& record = battle.TheRecorder().TheRecord();
    ASSERT_EQ(record.Sections.size(), 1u);
    EXPECT_EQ(record.Sections[0].Power, 5);
    EXPECT_EQ(record.Sections[0].Tiles, 2);
    EXPECT_EQ(record.Sections[0].Score, core.CalScore(1));
    EXPECT_EQ(record.Version, 17);
    EXPECT_EQ(record.Instrs.size(), 1u) << "the round marker";
}

TEST_F(BattleTest, NextPlayerSkipsTheDefeatedAndCountsRounds) {
    Start({"S1:1 M S2:1 M S3:1"}, Seats(3));
    // Just the flag is set and the tile stays, so skipping has to depend on Defeated. The turn
    // goes from 1 to 3 within round 1, then from 3 to 1, which opens round 2.
    P(2)->Defeated = true;
    BusLog log(battle.Bus(), {NotificationName::NotifyOperatorSet});
    core.NextPlayer();
    EXPECT_EQ(core.Operator()->Seat, 3);
    EXPECT_EQ(core.Round(), 1);
    core.NextPlayer();
    EXPECT_EQ(core.Operator()->Seat, 1);
    EXPECT_EQ(core.Round(), 2);
    EXPECT_EQ(log.got.size(), 2u);
    EXPECT_EQ(P(1)->Point, 2) << "points carry over and grow each turn";
    // A new round adds a section and a round marker to the record.
    const Record& record = battle.TheRecorder().TheRecord();
    EXPECT_EQ(record.Sections.size(), 2u);
    EXPECT_EQ(record.Instrs.back(), Instr());
}

TEST_F(BattleTest, NextPlayerWithEverybodyDefeatedStays) {
    Start({"S1:1 M S2:1"}, Seats(2));
    P(2)->Defeated = true;
    P(1)->Defeated = true;
    // With nobody left to take over, the search must still end, and the operator stays as it was.
    core.NextPlayer();
    EXPECT_EQ(core.Operator()->Seat, 1);
}

TEST_F(BattleTest, ExamineEndsStepsByItself) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<Instr> script;  // executed in order, all accepted
        BattleStep step;
        std::uint8_t operatorSeat;
        std::vector<std::string> posted;
    };
    using N = std::string;
    // Seat 1 owns two taxable tiles in the growth cases and so starts with 2 points: growing tile
    // 1 by 2 leaves none and the turn passes, growing it by 1 leaves one and the step stays. In
    // the last case seat 2 has nothing to expand either, yet its expand step waits for the
    // explicit end instruction; the automatic end is seen at the start of the new round.
    const Case cases[] = {
        // The expansion leaves nothing to expand: the grow step begins.
        {"ExpandLeavesNothing", "S1:1 P1:3 P M S2:1", {Code(Instr::CODE_EXPAND, 1, 1, 2)}, BattleStep::Growup, 1,
         {N(NotificationName::NotifyExpandEnd)}},
        // Something is left: the step goes on.
        {"ExpandLeavesMore", "S1:1 P1:4 P P M S2:1", {Code(Instr::CODE_EXPAND, 1, 1, 2)}, BattleStep::Expand, 1, {}},
        // The last point spent ends the turn.
        {"LastPointEndsTurn", "S1:1 P1:3 P M S2:1",
         {Code(Instr::CODE_EXPAND_END, 1), Code(Instr::CODE_GROWUP, 1, 1, 2)}, BattleStep::Expand, 2,
         {N(NotificationName::NotifyExpandEnd), N(NotificationName::NotifyGrowupEnd),
          N(NotificationName::NotifyOperatorSet)}},
        // Points left: the grow step goes on.
        {"PointsLeft", "S1:1 P1:3 P M S2:1", {Code(Instr::CODE_EXPAND_END, 1), Code(Instr::CODE_GROWUP, 1, 1, 1)},
         BattleStep::Growup, 1, {N(NotificationName::NotifyExpandEnd)}},
        // Ending the grow step passes the turn.
        {"GrowupEnd", "S1:1 P1:3 P M S2:1", {Code(Instr::CODE_EXPAND_END, 1), Code(Instr::CODE_GROWUP_END, 1)},
         BattleStep::Expand, 2,
         {N(NotificationName::NotifyExpandEnd), N(NotificationName::NotifyGrowupEnd),
          N(NotificationName::NotifyOperatorSet)}},
        // The last seat's turn ends the round; the first seat of the new one has nothing to
        // expand, so its expand step ends at once.
        {"NewRoundNothingToExpand", "S1:1 M S2:1",
         {Code(Instr::CODE_EXPAND_END, 1), Code(Instr::CODE_GROWUP_END, 1), Code(Instr::CODE_EXPAND_END, 2),
          Code(Instr::CODE_GROWUP_END, 2)},
         BattleStep::Growup, 1,
         {N(NotificationName::NotifyExpandEnd), N(NotificationName::NotifyGrowupEnd),
          N(NotificationName::NotifyOperatorSet), N(NotificationName::NotifyExpandEnd),
          N(NotificationName::NotifyGrowupEnd), N(NotificationName::NotifyOperatorSet),
          N(NotificationName::NotifyExpandEnd)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.Reset();
        Start({c.line}, Seats(2));
        BusLog log(battle.Bus(), {NotificationName::NotifyExpandEnd, NotificationName::NotifyGrowupEnd,
                    NotificationName::NotifyOperatorSet});
        for (const Instr& instr : c.script) ASSERT_TRUE(core.Execute(instr));
        EXPECT_EQ(core.Step(), c.step);
        EXPECT_EQ(core.Operator()->Seat, c.operatorSeat);
        EXPECT_EQ(log.Names(), c.posted);
    }
}

TEST_F(BattleTest, ExpandEndWithoutPointsEndsTheWholeTurn) {
    Start({"S1:1 M S2:1"}, Seats(2));
    // The one point paid at set-up is removed, which leaves nothing to spend in a grow step; with
    // a point left, seat 1 would stay on turn there.
    P(1)->Point = 0;
    ASSERT_TRUE(core.Execute(Code(Instr::CODE_EXPAND_END, 1)));
    EXPECT_EQ(core.Operator()->Seat, 2);
    EXPECT_EQ(core.Step(), BattleStep::Expand);
}

TEST_F(BattleTest, GrowupEndLeavesTheStepForNextPlayer) {
    Start({"S1:1 M S2:1"}, Seats(2));
    ASSERT_TRUE(core.ExpandEnd(1));
    // Called directly, GrowupEnd does not pass the turn. Executing CODE_GROWUP_END does, as the
    // GrowupEnd case above shows, so a direct caller has to follow with NextPlayer.
    ASSERT_TRUE(core.GrowupEnd(1));
    EXPECT_EQ(core.Step(), BattleStep::Growup);
    EXPECT_EQ(core.Operator()->Seat, 1);
}

TEST_F(BattleTest, SurrenderOfTheOperatorPassesTheTurn) {
    Start({"S1:3 P1:2 M S2:1 M S3:1"}, Seats(3), 2);
    BusLog log(battle.Bus(), {NotificationName::NotifyPlayerSurrender, NotificationName::NotifyTileClear,
                NotificationName::NotifyOperatorSet});
    ASSERT_TRUE(core.Execute(Code(Instr::CODE_SURRENDER, 1)));
    EXPECT_TRUE(P(1)->Defeated);
    EXPECT_TRUE(core.GetTiles(1).empty());
    EXPECT_EQ(P(1)->Power, 0);
    EXPECT_EQ(core.Operator()->Seat, 2);
    EXPECT_EQ(core.Step(), BattleStep::Expand);
    // Listeners depend on this order: the tiles are cleared before the surrender is announced, and
    // the turn passes last.
    ASSERT_EQ(log.Names(), (std::vector<std::string>{NotificationName::NotifyTileClear,
                                                     NotificationName::NotifyPlayerSurrender,
                                                     NotificationName::NotifyOperatorSet}));
    const auto* cleared = log.got[0].Data<std::vector<int>>();
    ASSERT_NE(cleared, nullptr);
    EXPECT_EQ(*cleared, (std::vector<int>{0, 1}));
    const auto* who = log.got[1].Data<Player*>();
    ASSERT_NE(who, nullptr);
    EXPECT_EQ(*who, P(1));
    EXPECT_FALSE(core.Execute(Code(Instr::CODE_SURRENDER, 1))) << "already defeated";
}

TEST_F(BattleTest, IdleComputerEndsItsSteps) {
    // The last list holds the automators by seat: 0 is a person, so seat 1 needs instructions,
    // while seat 2 is moved by ticks, one tick for one step.
    Start({"S1:1 M S2:1"}, Seats(2, {}, {0, Player::AUTOMATOR_IDLE}));
    core.AI_Tick();
    EXPECT_EQ(core.Operator()->Seat, 1) << "a person's turn is not ticked";
    ASSERT_TRUE(core.Execute(Code(Instr::CODE_EXPAND_END, 1)));
    ASSERT_TRUE(core.Execute(Code(Instr::CODE_GROWUP_END, 1)));
    ASSERT_EQ(core.Operator()->Seat, 2);
    core.AI_Tick();
    EXPECT_EQ(core.Step(), BattleStep::Growup);
    core.AI_Tick();
    EXPECT_EQ(core.Operator()->Seat, 1);
    EXPECT_EQ(core.Round(), 2);
}

TEST_F(BattleTest, UpdateRunsDownTheTurnClock) {
    Start({"S1:1 M S2:1"}, Seats(2));
    core.Update(0.5f);
    core.Update(60.0f);
    // 60 - 0.5 - 60 gives -0.5, so the clock is not stopped at zero. These values are exact in
    // binary, which is why a plain float comparison works.
    EXPECT_EQ(P(1)->RoundRemainTime, -0.5f);
}

TEST_F(BattleTest, DestroyedTilesAreFreedFirst) {
    Start({"S1:1 P1:4 P1:2 M S2:1"}, Seats(2));
    // The worth is read before the tile is destroyed, since afterwards it has no owner and another
    // type.
    const int worth = core.CalTileScore(At(2), false);
    const int tileScore = P(1)->TileScore;
    BusLog log(battle.Bus(), {NotificationName::NotifyTileDestroy});
    core.DestroyTiles({At(2)});
    EXPECT_EQ(At(2)->Type, TileType::Hollow);
    EXPECT_TRUE(At(2)->IsFree());
    EXPECT_EQ(P(1)->TileScore, tileScore - worth);
    ExpectBooksBalanced();
    ASSERT_EQ(log.got.size(), 1u);
    // The payload holds tile pointers, unlike NotifyTileClear, which carries indexes. They remain
    // valid because a destroyed tile stays in the map as Hollow.
    const auto* tiles = log.got[0].Data<std::vector<Tile*>>();
    ASSERT_NE(tiles, nullptr);
    EXPECT_EQ(*tiles, std::vector<Tile*>{At(2)});
}

}  // namespace
}  // namespace hex::test
