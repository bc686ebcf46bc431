// A whole battle on a five-tile line, played by two people through the hub.
#include "BattleFixture.h"

namespace hex::test {
namespace {

TEST_F(BattleTest, ScriptedBattleEndsWithTheExpectedWinnerScoreAndCoins) {
    // Tile worth 5 x 30 / 5 = 30; the middle is tile 2.
    Start({"S1:3 P1:4 P P2:1 S2:1"}, Seats(2), 1);
    Hub& hub = battle.TheHub();
    const std::vector<std::string> watched = {
        NotificationName::NotifyExpandStart, NotificationName::NotifyExpand,      NotificationName::NotifyAddScore,
        NotificationName::NotifyTileClear,   NotificationName::NotifyPlayerDefeated, NotificationName::NotifyBattleEnd,
        NotificationName::NotifySubPower};
    // Starting tile scores, round 1: stronghold two from the middle 280, plain one away 28.
    EXPECT_EQ(P(1)->Score, 308);

    auto as = [](std::uint8_t seat, std::uint8_t code, std::uint16_t p0 = 0, std::uint16_t p1 = 0) {
        return Instr(code, seat, p0, p1);
    };
    {
        BusLog log(battle.Bus(), watched);
        hub.Input(as(1, Instr::CODE_EXPAND, 1, 2), false);  // into the free middle tile
        ASSERT_EQ(log.Names(), (std::vector<std::string>{NotificationName::NotifyExpandStart,
                                                         NotificationName::NotifyAddScore,
                                                         NotificationName::NotifyExpand}));
        const ShowValue* added = log.got[1].Data<ShowValue>();
        ASSERT_NE(added, nullptr);
        EXPECT_EQ(added->Source, At(2));
        EXPECT_EQ(added->Value, 29);
        const TileExpand* e = log.got[2].Data<TileExpand>();
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Source, At(1));
        EXPECT_EQ(e->Target, At(2));
        EXPECT_EQ(e->TargetAdd, 3);
        EXPECT_EQ(e->TargetSub, 0);
        EXPECT_EQ(e->SourceSub, 0);
    }
    // The attack kills 1 (15 points each way) and takes a plain worth 28.
    hub.Input(as(1, Instr::CODE_EXPAND, 2, 3), false);
    EXPECT_EQ(core.Step(), BattleStep::Growup) << "nothing left to expand";
    hub.Input(as(1, Instr::CODE_GROWUP, 0, 2), false);
    ASSERT_EQ(core.Operator()->Seat, 2) << "the last point ends the turn";
    hub.Input(as(1, Instr::CODE_EXPAND_END), false);  // not in turn: dropped
    hub.Input(as(2, Instr::CODE_EXPAND_END), false);
    hub.Input(as(2, Instr::CODE_GROWUP, 4, 1), false);
    ASSERT_EQ(core.Round(), 2);
    ASSERT_EQ(core.Step(), BattleStep::Growup) << "seat 1 has nothing to expand in round 2";
    hub.Input(as(1, Instr::CODE_GROWUP, 3, 4), false);
    hub.Input(as(2, Instr::CODE_EXPAND_END), false);
    hub.Input(as(2, Instr::CODE_GROWUP, 4, 1), false);
    ASSERT_EQ(core.Round(), 3);
    ASSERT_EQ(core.Step(), BattleStep::Expand);

    BusLog log(battle.Bus(), watched);
    hub.Input(as(1, Instr::CODE_EXPAND, 3, 4), false);  // 5 against the stronghold of 3
    EXPECT_EQ(log.Names(), (std::vector<std::string>{
                               NotificationName::NotifyExpandStart, NotificationName::NotifyAddScore,
                               NotificationName::NotifyExpand, NotificationName::NotifyTileClear,
                               NotificationName::NotifyPlayerDefeated, NotificationName::NotifyBattleEnd}));
    EXPECT_EQ(core.Step(), BattleStep::Finish);
    EXPECT_TRUE(P(2)->Defeated);
    const bool* won = log.got.back().Data<bool>();
    ASSERT_NE(won, nullptr);
    EXPECT_TRUE(*won);
    // Tiles 280 + 28 + 29 + 28 + the stronghold in round 3, 260; kills 15 + 41.
    EXPECT_EQ(P(1)->TileScore, 625);
    EXPECT_EQ(P(1)->Score, 681);
    EXPECT_EQ(P(1)->Kill, 4);
    EXPECT_EQ(core.CalScore(1), 681);
    EXPECT_EQ(session.TheProfile.Coin, 10) << "(2 x 25 / 10) x 2";

    const Record& record = battle.TheRecorder().TheRecord();
    EXPECT_EQ(record.Score, 681);
    EXPECT_EQ(record.Turns, 3);
    EXPECT_EQ(record.Sections.size(), 3u);
    std::vector<std::uint8_t> codes;
    for (const Instr& i : record.Instrs) codes.push_back(i.Code());
    // A round marker goes in while the instruction that ended the round is executed, before it.
    EXPECT_EQ(codes, (std::vector<std::uint8_t>{0, 11, 11, 13, 12, 0, 13, 13, 12, 0, 13, 11}));
    ExpectBooksBalanced();
}

}  // namespace
}  // namespace hex::test
