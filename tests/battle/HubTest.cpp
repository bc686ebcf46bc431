/*
 * Drives the hub from both sides, through local calls such as Expand and through Input for
 * instructions from other seats, and checks what runs, waits, is dropped, recorded or sent. A
 * remote instruction runs at once if its seat is in turn and has nothing queued; otherwise it
 * waits until Update serves it, and without queues it has nowhere to wait. Results are read from
 * the core's step and digest, the recorder and a captured sender.
 */
#include "BattleFixture.h"
#include "base/Log.h"

namespace hex::test {
namespace {

Instr Code(std::uint8_t code, std::uint8_t seat, std::uint16_t p0 = 0, std::uint16_t p1 = 0) {
    return Instr(code, seat, p0, p1);
}

// Instructions in the record, round markers left out.
std::vector<Instr> Recorded(Battle& battle) {
    std::vector<Instr> out;
    for (const Instr& i : battle.TheRecorder().TheRecord().Instrs)
        if (i.Code() != Instr::CODE_EMPTY) out.push_back(i);
    return out;
}

class HubTest : public BattleTest {
protected:
    Hub& hub = battle.TheHub();
    // Filled by the sender callback; calling Online again does not empty it.
    std::vector<Instr> sent;

    // Gives each seat four tiles, so two seats use indices 0 to 7. The hub's buffer is cleared
    // before new queues are created, which lets one test call this twice. The sender goes in last,
    // so `sent` holds only what the test itself issues.
    void Online(int seats, std::uint8_t mySeat) {
        std::string line;
        for (int s = 1; s <= seats; ++s) line += "S" + std::to_string(s) + ":2 P" + std::to_string(s) + ":3 P M ";
        Start({line}, Seats(seats), mySeat, BattleMode::Multiplayer);
        hub.ClearBuffer();
        hub.CreateBuffer(seats);
        hub.SetSender([this](const Instr& i) { sent.push_back(i); });
    }
};

TEST_F(HubTest, ExecutesTheOperatorsInstructionAndRecordsIt) {
    Start({"S1:2 P1:3 P M S2:2"}, Seats(2));
    hub.Expand(1, 2);
    EXPECT_EQ(At(2)->Seat(), 1);
    ASSERT_EQ(core.Step(), BattleStep::Growup) << "nothing left to expand";
    hub.Expand(0, 1);  // rejected: not recorded
    hub.Growup(1, 1);
    EXPECT_EQ(Recorded(battle), (std::vector<Instr>{Code(Instr::CODE_EXPAND, 1, 1, 2), Code(Instr::CODE_GROWUP, 1, 1, 1)}));
}

TEST_F(HubTest, LocalInstructionOutsideTheTurnIsDropped) {
    Start({"S1:2 P1:3 P M S2:2 P2:3 P"}, Seats(2, {}, {Player::AUTOMATOR_IDLE, 0}), 2);
    // The first pass must leave the battle unchanged, since the second goes on from the same state
    // with queues added.
    for (const bool queues : {false, true}) {
        SCOPED_TRACE(queues ? "with queues" : "without queues");
        if (queues) hub.CreateBuffer(2);
        const std::uint64_t before = core.StateDigest();
        hub.Expand(5, 6);
        hub.Surrender();
        EXPECT_FALSE(P(2)->Defeated);
        // In the second pass the surrender is already queued here, so the digest does not cover
        // the queues.
        EXPECT_EQ(core.StateDigest(), before);
        EXPECT_EQ(hub.QueueLength(2), queues ? 1u : 0u) << "only the surrender waits";
        EXPECT_TRUE(Recorded(battle).empty());
    }
}

TEST_F(HubTest, RemoteInstructionWaitsForItsSeatsTurn) {
    Online(3, 1);
    hub.Input(Code(Instr::CODE_EXPAND_END, 3), true);
    EXPECT_EQ(hub.QueueLength(3), 1u);
    hub.Update();
    EXPECT_EQ(hub.QueueLength(3), 1u) << "seat 1 is in turn";
    hub.ExpandEnd();
    hub.GrowupEnd();
    // Seat 2 is in turn with an empty queue, so both instructions run inside Input, without an
    // Update.
    hub.Input(Code(Instr::CODE_EXPAND_END, 2), true);
    hub.Input(Code(Instr::CODE_GROWUP_END, 2), true);
    ASSERT_EQ(core.Operator()->Seat, 3);
    // Seat 3's own next instruction arrives before the queued one was served: it must wait
    // behind it, or the two would run in the wrong order here and right elsewhere.
    hub.Input(Code(Instr::CODE_GROWUP_END, 3), true);
    EXPECT_EQ(hub.QueueLength(3), 2u);
    EXPECT_EQ(core.Step(), BattleStep::Expand);
    // Each Update here serves one instruction: the first ends seat 3's expansion, the second its
    // growth.
    hub.Update();
    EXPECT_EQ(core.Step(), BattleStep::Growup);
    hub.Update();
    EXPECT_EQ(core.Operator()->Seat, 1);
    EXPECT_EQ(core.Round(), 2);
    // Everything executed is recorded; only the local seat's instructions are sent.
    EXPECT_EQ(Recorded(battle).size(), 6u);
    EXPECT_EQ(sent, (std::vector<Instr>{Code(Instr::CODE_EXPAND_END, 1), Code(Instr::CODE_GROWUP_END, 1)}));
}

TEST_F(HubTest, ARejectedRemoteInstructionIsAnErrorWithRoundAndDigest) {
    Online(2, 2);
    LogCapture log;
    hub.Input(Code(Instr::CODE_EXPAND, 1, 9, 9), true);  // seat 1 is in turn but owns no tile 9
    EXPECT_TRUE(log.Contains(LogLevel::Error, "rejected a remote instruction (code 11, seat 1, 9, 9) in round 1, digest "));
    EXPECT_TRUE(Recorded(battle).empty());
    // Without this the line logged above would fail the check on the local case below.
    log.Clear();
    Online(2, 1);
    hub.Expand(9, 9);  // the own seat's mistake is not a split between copies
    EXPECT_FALSE(log.Contains(LogLevel::Error, "rejected"));
}

TEST_F(HubTest, RemoteInstructionForASeatWithoutQueueIsDropped) {
    Start({"S1:2 M S2:2"}, Seats(2));
    // Seat 1 is in turn and CreateBuffer was not called, so neither call can run or wait, and the
    // length of a missing queue reads as 0.
    hub.Input(Code(Instr::CODE_EXPAND_END, 2), true);
    hub.Surrender(2);
    EXPECT_EQ(hub.QueueLength(2), 0u);
    EXPECT_FALSE(P(2)->Defeated);
}

TEST_F(HubTest, WhatIsRecordedAndSent) {
    struct Case {
        const char* name;
        BattleMode mode;
        bool synchronizing;
        std::size_t recorded;
        std::size_t sent;
    };
    // Synchronizing stops the recording but not the sending. Of these modes only Multiplayer
    // sends, and Playback records nothing.
    const Case cases[] = {
        {"Ladder", BattleMode::Tournament, false, 1, 0},
        {"LadderCatchingUp", BattleMode::Tournament, true, 0, 0},
        {"Replay", BattleMode::Playback, false, 0, 0},
        {"Online", BattleMode::Multiplayer, false, 1, 1},
        {"OnlineCatchingUp", BattleMode::Multiplayer, true, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture lives across the cases, so the core, the recorder and the sent list are
        // emptied to let each count start from zero.
        core.Reset();
        battle.TheRecorder().Reset();
        sent.clear();
        Start({"S1:2 P1:3 P M S2:2"}, Seats(2), 1, c.mode);
        hub.SetSender([this](const Instr& i) { sent.push_back(i); });
        core.SetSynchronizing(c.synchronizing);
        hub.Expand(1, 2);
        EXPECT_EQ(Recorded(battle).size(), c.recorded);
        EXPECT_EQ(sent.size(), c.sent);
    }
}

TEST_F(HubTest, NothingRunsAfterTheEnd) {
    Online(2, 1);
    hub.Input(Code(Instr::CODE_SURRENDER, 2), true);
    ASSERT_EQ(hub.QueueLength(2), 1u);
    BusLog log(battle.Bus(), {NotificationName::NotifyBattleEnd});
    // Seat 2's queued surrender runs when its turn comes and ends the battle.
    hub.ExpandEnd();
    hub.GrowupEnd();
    hub.Update();
    ASSERT_EQ(core.Step(), BattleStep::Finish);
    // Read after the battle has ended, so a second ending that paid out again would change the
    // figure.
    const int coins = session.TheProfile.Coin;
    // A late surrender of the winner must not end the battle a second time.
    hub.Input(Code(Instr::CODE_SURRENDER, 1), true);
    hub.Update();
    // This goes to the core directly, past the hub, so the core itself has to refuse once the
    // battle is over.
    EXPECT_FALSE(core.Execute(Code(Instr::CODE_SURRENDER, 1)));
    EXPECT_FALSE(P(1)->Defeated);
    EXPECT_EQ(log.got.size(), 1u);
    EXPECT_EQ(session.TheProfile.Coin, coins);
}

}  // namespace
}  // namespace hex::test
