/*
 * Steps the tween engine through frames of 0.1 s and compares what the tweens write with values
 * worked out by hand or from separately written curve formulas. Apart from the endpoint check,
 * which calls Evaluate directly, the tests create tweens through Tweens, advance the clock with
 * Run and then read the node or the captured variable. Tweens::Count() shows whether tweens are
 * still alive afterwards. The callbacks capture locals by reference, so those locals must outlive
 * the frames in which the tweens run.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {
namespace {

constexpr double PI = 3.14159265358979323846;

// The curves written out from their textbook formulas, independent of the library.
struct Curve {
    Ease E;
    // Maps elapsed time in 0..1 to progress. The Back curves leave that range on the way: OutBack
    // gives about 1.1 at t = 0.6.
    std::function<double(double)> F;
};
// The table is built on the first call and shared by reference afterwards. An ease left out of it
// is still checked at both ends by the test that walks the whole enum.
const std::vector<Curve>& Curves() {
    static const std::vector<Curve> c = {
        {Ease::Linear, [](double t) { return t; }},
        {Ease::InQuad, [](double t) { return t * t; }},
        {Ease::OutQuad, [](double t) { return 1 - (1 - t) * (1 - t); }},
        {Ease::InCubic, [](double t) { return t * t * t; }},
        {Ease::OutCubic, [](double t) { return 1 - std::pow(1 - t, 3); }},
        {Ease::InOutCubic, [](double t) { return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2; }},
        {Ease::OutQuart, [](double t) { return 1 - std::pow(1 - t, 4); }},
        {Ease::OutQuint, [](double t) { return 1 - std::pow(1 - t, 5); }},
        {Ease::InSine, [](double t) { return 1 - std::cos(t * PI / 2); }},
        {Ease::OutSine, [](double t) { return std::sin(t * PI / 2); }},
        {Ease::InExpo, [](double t) { return std::pow(2, 10 * t - 10); }},
        {Ease::OutExpo, [](double t) { return 1 - std::pow(2, -10 * t); }},
        {Ease::InCirc, [](double t) { return 1 - std::sqrt(1 - t * t); }},
        {Ease::OutCirc, [](double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }},
        {Ease::InBack, [](double t) { return 2.70158 * t * t * t - 1.70158 * t * t; }},
        {Ease::OutBack, [](double t) { return 1 + 2.70158 * std::pow(t - 1, 3) + 1.70158 * std::pow(t - 1, 2); }},
    };
    return c;
}

class TweenTest : public EngineTest {};

TEST_F(TweenTest, NumberTweenFollowsEachCurveOverTime) {
    for (const Curve& c : Curves()) {
        // Starts outside 10..20, so a setter that does not run on the first frame fails the
        // comparison.
        float value = -1;
        Tweens::Number(10, 20, 1.0f, [&](float v) { value = v; })->SetEase(c.E);
        for (int frame = 1; frame <= 10; ++frame) {
            Run(1, 0.1f);
            const double t = frame / 10.0;
            // The last frame expects exactly 1 because OutExpo's formula stops short of it: 1 -
            // 2^-10 = 0.99902 would give 19.990 instead of 20, well outside the tolerance.
            const double expected = 10 + 10 * (frame == 10 ? 1.0 : c.F(t));
            EXPECT_NEAR(value, expected, 2e-3) << EaseName(c.E) << " at t=" << t;
        }
        EXPECT_EQ(Tweens::Count(), 0) << EaseName(c.E) << " must finish after its duration";
    }
}

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOne) {
    // Relies on the enumerators running without gaps from 0 up to Count, so an ease added before
    // Count is tested without a change here.
    for (int e = 0; e < static_cast<int>(Ease::Count); ++e) {
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 0), 0) << EaseName(static_cast<Ease>(e));
        EXPECT_FLOAT_EQ(Evaluate(static_cast<Ease>(e), 1), 1) << EaseName(static_cast<Ease>(e));
    }
}

TEST_F(TweenTest, NodeTweensCaptureTheirStartWhenTheyBegin) {
    Node n;
    n.SetLocalPosition({1, 1, 0});
    Tweens::LocalMove(&n, {3, 1, 0}, 1)->SetEase(Ease::Linear).SetDelay(0.5f);
    n.SetLocalPosition({2, 1, 0});  // moved before the delay ends: the tween starts from here
    Run(5, 0.1f);
    EXPECT_FLOAT_EQ(n.LocalPosition().x, 2);
    Run(5, 0.1f);
    // Half way from 2 to 3. A start captured at creation would give 2.0 here, half way from 1 to
    // 3.
    EXPECT_NEAR(n.LocalPosition().x, 2.5f, 1e-4);
    // Only 0.5 s of the move is left, so the extra frames also show that the node stays at its
    // target.
    Run(10, 0.1f);
    EXPECT_NEAR(n.LocalPosition().x, 3, 1e-5);
}

TEST_F(TweenTest, SequenceRunsItsPartsInOrderWithDelaysJoinsAndCallbacks) {
    Node a, b;
    std::vector<std::string> events;
    auto seq = Tweens::NewSequence();
    // Join starts its tween together with the part appended before it. The timeline is: move a and
    // scale b from 0 s, b done at 0.5, a at 1.0, pause until 1.5, callback, second move until 2.5.
    seq->Append(Tweens::LocalMove(&a, {1, 0, 0}, 1.0f)->SetEase(Ease::Linear).OnComplete([&] { events.push_back("a"); }))
        .Join(Tweens::Scale(&b, 2, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { events.push_back("b"); }))
        .AppendInterval(0.5f)
        .AppendCallback([&] { events.push_back("callback"); })
        .Append(Tweens::LocalMove(&a, {1, 2, 0}, 1.0f)->SetEase(Ease::Linear));
    seq->OnComplete([&] { events.push_back("done"); });
    // The joined 0.5 s scale adds nothing because it runs inside the 1 s move: 1 + 0.5 + 1 = 2.5.
    EXPECT_FLOAT_EQ(seq->FullDuration(), 2.5f);
    Run(5, 0.1f);  // 0.5 s: the joined scale is done, the move half way
    EXPECT_NEAR(a.LocalPosition().x, 0.5f, 1e-4);
    EXPECT_NEAR(b.LocalScale().x, 2, 1e-5);
    EXPECT_EQ(events, (std::vector<std::string>{"b"}));
    Run(10, 0.1f);  // 1.5 s: the interval has passed, the callback fired once
    EXPECT_EQ(events, (std::vector<std::string>{"b", "a", "callback"}));
    EXPECT_NEAR(a.LocalPosition().y, 0, 1e-4);
    Run(5, 0.1f);  // 2.0 s: the second move starts from where the first ended
    EXPECT_NEAR(a.LocalPosition().y, 1, 1e-3);
    // One frame more than the 0.5 s left, so rounding in the summed 0.1f steps cannot leave the
    // sequence just short of its end.
    Run(6, 0.1f);
    EXPECT_NEAR(a.LocalPosition().y, 2, 1e-4);
    EXPECT_EQ(events.back(), "done");
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, KillStopsTweensOfATargetAndCompleteJumpsToTheEnd) {
    Node a, b;
    bool completed = false;
    Tweens::Scale(&a, 3, 1)->SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    Tweens::Scale(&b, 3, 1)->SetEase(Ease::Linear);
    Run(2, 0.1f);
    // Kill returns how many tweens it stopped. Without the second argument it leaves the node
    // where it is and does not call OnComplete.
    EXPECT_EQ(Tweens::Kill(&a), 1);
    const float frozen = a.LocalScale().x;
    Run(10, 0.1f);
    EXPECT_FLOAT_EQ(a.LocalScale().x, frozen);
    EXPECT_FALSE(completed);
    EXPECT_NEAR(b.LocalScale().x, 3, 1e-5);  // the other target went on

    // The flag is still false from the first half, so it can be used again. The ease does not
    // matter, since completing jumps straight to the end value.
    Tweens::Scale(&a, 5, 1)->OnComplete([&] { completed = true; });
    Run(1, 0.1f);
    Tweens::Kill(&a, true);
    EXPECT_FLOAT_EQ(a.LocalScale().x, 5);
    EXPECT_TRUE(completed);
}

TEST_F(TweenTest, DestroyedNodeIsNeverTouchedAgainEvenInsideASequence) {
    auto parent = std::make_unique<Node>();
    Node* child = parent->Create<Node>("child");
    auto seq = Tweens::NewSequence();
    seq->Append(Tweens::Scale(child, 2, 1)).Append(Tweens::Rotate(child, 90, 1));
    // At 0.3 s the scale is running and the rotation has not begun, so the node dies with both an
    // active and a waiting step pointing at it.
    Run(3, 0.1f);
    parent.reset();  // frees the child; a later step must not write to it (ASan would say)
    Run(30, 0.1f);
    EXPECT_EQ(Tweens::Count(), 0);
}

TEST_F(TweenTest, RealTimeTweensIgnoreTheGameClock) {
    float game = 0, real = 0;
    Tweens::Number(0, 1, 1, [&](float v) { game = v; })->SetEase(Ease::Linear);
    Tweens::Number(0, 1, 1, [&](float v) { real = v; })->SetEase(Ease::Linear).SetRealTime();
    // With the game clock stopped, the same five frames must leave one tween at 0 and bring the
    // other half way.
    Time::SetTimeScale(0);
    Run(5, 0.1f);
    EXPECT_FLOAT_EQ(game, 0);
    EXPECT_NEAR(real, 0.5f, 1e-5);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
    float restart = 0, yoyo = 0;
    Tweens::Number(0, 1, 1, [&](float v) { restart = v; })->SetEase(Ease::Linear).SetLoops(3);
    Tweens::Number(0, 1, 1, [&](float v) { yoyo = v; })->SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo);
    Run(14, 0.1f);  // 1.4 s: second loop
    // At 1.4 s both are 0.4 into their second loop: Restart counts up again to 0.4, while Yoyo
    // runs backwards to 1 - 0.4 = 0.6.
    EXPECT_NEAR(restart, 0.4f, 1e-4);
    EXPECT_NEAR(yoyo, 0.6f, 1e-4);
    Run(20, 0.1f);  // 3.4 s
    // Three loops ended at 3 s, and the value rests at the end of the last one instead of going
    // back to 0.
    EXPECT_FLOAT_EQ(restart, 1);
    EXPECT_EQ(Tweens::Count(), 1);  // the endless one stays
}

TEST_F(TweenTest, ShakeFadesOutAndReturnsHome) {
    Node n;
    n.SetLocalPosition({5, 5, 0});
    float early = 0, late = 0;
    auto t = Tweens::ShakePosition(&n, 1, {1, 1}, 20, 90, true);
    // Keeps the largest distance from home in each window, because a shake can pass close to home
    // on any single frame. Frames between 0.3 s and 0.8 s count for neither.
    t->OnUpdate([&] {
        const float d = (n.LocalPosition().XY() - Vec2{5, 5}).Length();
        if (Time::GameTime() < 0.3) early = std::max(early, d);
        else if (Time::GameTime() > 0.8) late = std::max(late, d);
    });
    Run(12, 0.1f);
    EXPECT_GT(early, 0.3f);
    EXPECT_LT(late, early);
    // Compared exactly: once the 1 s shake is over, the node must be back on its starting position
    // with no remainder.
    EXPECT_EQ(n.LocalPosition(), (Vec3{5, 5, 0}));
}

TEST_F(TweenTest, UiSizeAndAnchorTweens) {
    UiNode n;
    n.SizeDelta = {100, 100};
    Tweens::Size(&n, {300, 50}, 1)->SetEase(Ease::Linear);
    Tweens::AnchorMove(&n, {10, 20}, 1)->SetEase(Ease::Linear);
    Run(5, 0.1f);
    // Both tweens drive the same node at once without disturbing each other. Half way, the width
    // is (100 + 300) / 2 = 200 and the height (100 + 50) / 2 = 75.
    EXPECT_NEAR(n.SizeDelta.x, 200, 1e-3);
    EXPECT_NEAR(n.SizeDelta.y, 75, 1e-3);
    EXPECT_NEAR(n.AnchoredPosition.y, 10, 1e-3);
}

}  // namespace
}  // namespace hex
