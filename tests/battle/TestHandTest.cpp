/*
 * Checks the automatic player that moves for the local seat: which expansion it chooses, where its
 * growth points go, and that it stays out of other seats' turns. The first three tests use one-row
 * maps whose right answer can be worked out by hand. The ladder test lets it play a seeded battle
 * to the end while a log collects digest lines, then feeds the recorded battle to a second Battle
 * and expects the same lines. Both logs are attached before Start, so that the first round is
 * written too.
 */
#include "BattleFixture.h"
#include "BuiltTablesFixture.h"
#include "battle/BattleDrive.h"
#include "battle/BattleSetup.h"
#include "battle/DigestLog.h"
#include "battle/TestHand.h"
#include "records/Session.h"

namespace hex::test {
namespace {

class TestHandTest : public BattleTest {};

TEST_F(TestHandTest, ExpandsWhereItWinsByTheWidestMarginElseEndsTheStep) {
    struct Case {
        const char* name;
        const char* row;
        Instr expected;
    };
    // Expected instructions hold code, seat, source tile and target tile, with tiles counted from
    // 0. In the first row tile 1 with power 5 faces a 1, a margin of 4. In the last, tile 2
    // against tile 1 and tile 4 against tile 5 are both 3 to 1, so the lower source wins.
    const Case cases[] = {
        {"widest margin", "S1:2 P1:5 P2:1 P2:3 S2:2", Instr(Instr::CODE_EXPAND, 1, 1, 2)},
        {"no attack wins", "S1:2 P1:2 P2:3 S2:2", Instr(Instr::CODE_EXPAND_END, 1, 0, 0)},
        {"equal margins: lowest source, then target", "S2:2 P2:1 P1:3 S1:2 P1:3 P2:1 S2:2",
         Instr(Instr::CODE_EXPAND, 1, 2, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start({c.row}, Seats(2));
        const std::optional<Instr> move = TestHand::Choose(core);
        ASSERT_TRUE(move.has_value());
        EXPECT_EQ(*move, c.expected);
    }
}

TEST_F(TestHandTest, PoursEveryPointIntoTheWeakestFrontTile) {
    Start({"S1:2 P1:1 P1:4 P2:1 S2:2"}, Seats(2));
    battle.TheHub().ExpandEnd();
    ASSERT_EQ(core.Step(), BattleStep::Growup);
    const int points = P(1)->Point;
    // With no points the power check below would pass even if nothing had been poured.
    ASSERT_GT(points, 0);
    ASSERT_TRUE(TestHand::Play(core, battle.TheHub()));
    EXPECT_EQ(At(2)->Power, 4 + points) << "the tile beside the enemy, not the weaker one behind it";
    EXPECT_EQ(P(1)->Point, 0);
    EXPECT_EQ(core.Operator()->Seat, 2) << "no points left: the turn passed";
}

TEST_F(TestHandTest, PlaysOnlyTheLocalSeatsTurn) {
    // Seat 2 is local but seat 1 moves first. Seat 1 has a winning attack in this row, so a
    // refusal can't come from a lack of moves.
    Start({"S1:2 P1:5 P2:1 P2:3 S2:2"}, Seats(2), 2);
    const std::uint64_t before = core.StateDigest();
    EXPECT_FALSE(TestHand::Play(core, battle.TheHub()));
    EXPECT_EQ(core.StateDigest(), before);
}

// A whole ladder battle played by the hand against computer players, and its record replayed:
// both write the same digest lines, round by round and at the end.
class TestHandLadderTest : public BuiltTablesTest {};

TEST_F(TestHandLadderTest, ABattleAndItsReplayWriteTheSameDigestLines) {
    constexpr int MAX_ROUNDS = 80;
    const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, 1001);
    const auto* size = TableDataManager::Get<MapSizeTableData>(TableDataSheet::MapSize, 1);
    const auto* grade = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, 1);
    ASSERT_TRUE(map && size && grade);

    MemoryKeyValueStore store;
    Session session;
    Battle played(store, session);
    played.SetSeedSource([] { return 4242; });
    ASSERT_TRUE(GameHelper::EnterLadderBattle(played, *map, *size, *grade, session.TheProfile.UseTileStyle));
    std::vector<std::string> live;
    {
        BattleCore& core = played.Core();
        DigestLog log(core, played.Bus(), [&live](const std::string& l) { live.push_back(l); });
        core.Start();
        const bool ended = BattleDrive::PlayOut(played, MAX_ROUNDS, [](Battle& b) {
            const bool moved = TestHand::Play(b.Core(), b.TheHub());
            EXPECT_TRUE(moved) << "the hand had no move in its own turn";
            return moved;
        });
        ASSERT_TRUE(ended) << "the hand never ends its turn";
    }
    ASSERT_GE(live.size(), 2u);
    EXPECT_EQ(live.front().rfind("round 1 ", 0), 0u) << live.front();
    EXPECT_EQ(live.back().rfind("end ", 0), 0u) << "the hand plays a battle to its end: " << live.back();

    // No seed source and no table rows are given here; the second battle is set up from the first
    // one's record.
    Battle replayed(store, session);
    std::string error;
    ASSERT_TRUE(replayed.Core().InitReplay(played.TheRecorder().TheRecord(), &error)) << error;
    std::vector<std::string> again;
    {
        BattleCore& core = replayed.Core();
        DigestLog log(core, replayed.Bus(), [&again](const std::string& l) { again.push_back(l); });
        core.Start();
        ASSERT_TRUE(BattleDrive::PlayRecord(replayed, MAX_ROUNDS));
    }
    EXPECT_EQ(again, live);
}

}  // namespace
}  // namespace hex::test
