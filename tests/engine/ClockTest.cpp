/*
 * Tests the game clock and the routines and delayed calls that wait on it. Run, from the fixture,
 * drives frames of a given real length, and the time scale turns them into game time, so the
 * expected moments follow from frames * length * scale. Routines log their progress into strings
 * or counters owned by the test, which shows the frame in which each wait ended.
 */
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Node.h"

namespace hex {
namespace {

class ClockTest : public EngineTest {};

TEST_F(ClockTest, GameClockScalesAgainstRealTime) {
    struct Case {
        float Scale;
        double Game;
        int FixedSteps;
    };
    // Sixty frames of 1/60 s make one real second at any scale. Fifty fixed steps in a game second
    // mean a step of 0.02 s, so scale 2 gives 100.
    for (const Case c : {Case{1, 1.0, 50}, Case{0, 0.0, 0}, Case{2, 2.0, 100}}) {
        Time::Reset();
        Time::SetTimeScale(c.Scale);
        int steps = 0;
        for (int i = 0; i < 60; ++i) steps += Time::Advance(1.0f / 60);
        EXPECT_NEAR(Time::RealTime(), 1.0, 1e-5) << "scale " << c.Scale;
        EXPECT_NEAR(Time::GameTime(), c.Game, 1e-5) << "scale " << c.Scale;
        // One step of tolerance, because summed float frames can end just short of or past a
        // step's boundary.
        EXPECT_NEAR(steps, c.FixedSteps, 1) << "scale " << c.Scale;
    }
}

// A frame of 5 s counts as MAX_DELTA_TIME at most, so a long stall can't carry the game far ahead
// in one step.
TEST_F(ClockTest, AStalledFrameDoesNotJumpTheGame) {
    Time::Advance(5.0f);
    EXPECT_FLOAT_EQ(Time::DeltaTime(), Time::MAX_DELTA_TIME);
}

Routine Waits(std::vector<std::string>& log) {
    log.push_back("start");
    co_await WaitSeconds(1);
    log.push_back("game 1s");
    co_await WaitRealSeconds(1);
    log.push_back("real 1s");
    co_await WaitFixedStep();
    log.push_back("fixed");
}

TEST_F(ClockTest, RoutinesWaitOnTheirOwnClock) {
    std::vector<std::string> log;
    Time::SetTimeScale(0.5f);
    Routines::Start(Waits(log));
    // Start runs the routine at once up to its first wait, before any frame.
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    Run(15, 0.1f);  // 1.5 s real = 0.75 s game
    EXPECT_EQ(log.size(), 1u);
    // Twenty frames in all: 20 * 0.1 * 0.5 = 1 s of game time.
    Run(5, 0.1f);  // 1 s game
    EXPECT_EQ(log.back(), "game 1s");
    // The real wait ignores the scale: nine frames are 0.9 s, still short of 1.
    Run(9, 0.1f);
    EXPECT_EQ(log.back(), "game 1s");
    // At 1.1 s the real wait is over, and the fixed step wait after it ends within these two
    // frames too.
    Run(2, 0.1f);
    EXPECT_EQ(log.back(), "fixed");
    EXPECT_EQ(Routines::Count(), 0);
}

TEST_F(ClockTest, PausedGameHoldsFixedStepWaits) {
    std::vector<std::string> log;
    Time::SetTimeScale(0);
    Routines::Start([](std::vector<std::string>& l) -> Routine {
        co_await WaitFixedStep();
        l.push_back("stepped");
    }(log));
    // At scale 0 no fixed step falls due, however much real time passes; one 0.1 s frame at scale
    // 1 is then enough.
    Run(20, 0.1f);
    EXPECT_TRUE(log.empty());
    Time::SetTimeScale(1);
    Run(1, 0.1f);
    EXPECT_EQ(log.size(), 1u);
}

Routine Failing() {
    co_await WaitFrame();
    co_await Routine::Fail("package missing");
}

Routine Parent(std::string& error, bool& after) {
    // Awaiting a child yields its error text instead of throwing, so the parent runs on and must
    // look at the text itself.
    error = co_await Failing();
    after = true;
}

TEST_F(ClockTest, AFailedChildRoutineHandsItsErrorToTheParent) {
    std::string error;
    bool after = false;
    auto ticket = Routines::Start(Parent(error, after));
    Run(3, 0.1f);
    EXPECT_EQ(error, "package missing");
    EXPECT_TRUE(after);
    EXPECT_TRUE(ticket->Done);
}

Routine OneFrame(std::vector<std::string>& l, const std::string& name) {
    co_await WaitFrame();
    l.push_back(name);
}

Routine Middle(std::vector<std::string>& l) {
    co_await OneFrame(l, "child");
    l.push_back("middle");
}

// A chain of routines costs no frames of its own: each parent goes on in the frame its child
// ends (the cover's loading waits once per step, not once per level).
TEST_F(ClockTest, AParentGoesOnInTheFrameItsChildEnds) {
    std::vector<std::string> log;
    Routines::Start([](std::vector<std::string>& l) -> Routine {
        co_await Middle(l);
        l.push_back("top");
        co_await WaitFrame();
        l.push_back("next frame");
    }(log));
    // The child waits a frame first, so nothing is logged yet; the next frame then carries all
    // three levels to their ends.
    EXPECT_TRUE(log.empty());
    Run(1, 0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"child", "middle", "top"}));
    Run(1, 0.1f);
    EXPECT_EQ(log.size(), 4u);
}

TEST_F(ClockTest, RoutinesAndDelayedCallsStopWithTheirOwner) {
    int ticks = 0, calls = 0;
    {
        Node owner;
        Routines::Start([](int& t) -> Routine {
            for (;;) {
                ++t;
                co_await WaitFrame();
            }
        }(ticks), &owner);
        Routines::Invoke([&] { ++calls; }, 0.5, &owner, "later");
        EXPECT_TRUE(Routines::IsInvoking(&owner, "later"));
        // Three frames are 0.3 s, so the call due at 0.5 s is still pending when the owner is
        // destroyed.
        Run(3, 0.1f);
    }  // the owner is gone
    const int seen = ticks;
    // Another second passes the call's due time, so calls == 0 shows it was dropped and not merely
    // late.
    Run(10, 0.1f);
    EXPECT_EQ(ticks, seen);
    EXPECT_EQ(calls, 0);
}

TEST_F(ClockTest, DelayedCallsRunOnceOnTheirClockAndCanBeCancelled) {
    int game = 0, real = 0, cancelled = 0;
    Routines::Invoke([&] { ++game; }, 0.5);
    Routines::Invoke([&] { ++real; }, 0.5, nullptr, {}, true);
    Routines::Invoke([&] { ++cancelled; }, 0.2, this, "x");
    Routines::CancelInvoke(this, "x");
    Time::SetTimeScale(0.5f);
    // 0.6 s real but 0.3 s game at half speed: only the real-time call is due. Six more frames
    // bring the game clock to 0.6 s.
    Run(6, 0.1f);
    EXPECT_EQ(real, 1);
    EXPECT_EQ(game, 0);
    Run(6, 0.1f);
    EXPECT_EQ(game, 1);
    // Runs well past both due times to show that neither call repeats.
    Run(20, 0.1f);
    EXPECT_EQ(game + real, 2);
    EXPECT_EQ(cancelled, 0);
}

}  // namespace
}  // namespace hex
