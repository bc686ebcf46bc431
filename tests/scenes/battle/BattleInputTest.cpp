// Touches on the battle map: guards, taps and drags, the focus cycle, held growth.
#include <string>

#include "content/LocalText.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/battle/SceneFixture.h"

namespace hex::test {
namespace {

namespace N = NotificationName;

// Seat 1's stronghold in the corner with free land around it; seat 2 far away.
const std::vector<std::string> FIELD = {
    "S1:5 P    P    M",
    "P    P    P    P",
    "M    P    P    S2:5",
};

class BattleInputTest : public SceneTest {};

// Each case its own battle and scene.
enum class Guard { None, Popup, Opening, OverGui, SecondFinger };
class GuardTest : public SceneTest, public ::testing::WithParamInterface<Guard> {};

// Presses on seat 1's own stronghold, which selects it when nothing is in the way; the other cases
// put one obstacle in place first and expect no selection.
TEST_P(GuardTest, GuardsKeepTheFingerFromSelecting) {
    Open(FIELD, Seats(2));
    switch (GetParam()) {
        case Guard::None: break;
        case Guard::Popup: MonoBattle::PopupIsEmpty = [] { return false; }; break;
        case Guard::Opening: GameData::Instance().SceneOpening = true; break;
        case Guard::OverGui: Touch::OverGui = [](Vec2) { return true; }; break;
        case Guard::SecondFinger:
            // Finger 1 goes down in a frame of its own, so it is already on the screen when finger
            // 0 touches the tile.
            Touch::Press(1, ScreenOf(11));
            Frame();
            break;
    }
    Touch::Press(0, ScreenOf(0));
    Frame();
    // Compares two truth values, so the one line demands a selection for None and forbids it for
    // the others.
    EXPECT_EQ(battle->Selected() == At(0), GetParam() == Guard::None);
}

std::string GuardName(const ::testing::TestParamInfo<Guard>& info) {
    // Indexed by the enum's value, so the names must stay in the order of Guard. GoogleTest needs
    // them unique and without spaces.
    static const char* const names[] = {"NothingInTheWay", "APopupIsOpen", "TheOpeningRuns", "OverTheInterface",
                                        "ASecondFingerTouches"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Touches, GuardTest,
                         ::testing::Values(Guard::None, Guard::Popup, Guard::Opening, Guard::OverGui, Guard::SecondFinger),
                         GuardName);

TEST_F(BattleInputTest, ASecondFingerUndoesThePressOfTheFirst) {
    Open(FIELD, Seats(2));
    Touch::Press(0, ScreenOf(0));
    Frame();
    ASSERT_EQ(battle->Selected(), At(0));
    Touch::Press(1, ScreenOf(11));  // a pinch begins
    Frame();
    EXPECT_EQ(battle->Selected(), nullptr);
    // Undoing the press also has to put the tile's size back, not just clear the selection.
    EXPECT_EQ(battle->TileView(0)->Style->LocalScale(), battle->TileView(0)->NormalScale());
    // Both fingers lift in the same frame, and neither release may count as a tap that focuses a
    // tile.
    Touch::Release(0, ScreenOf(0));
    Touch::Release(1, ScreenOf(11));
    Frame();
    EXPECT_EQ(battle->Focused(), nullptr);
}

class DragTest : public SceneTest, public ::testing::WithParamInterface<float> {};

TEST_P(DragTest, AFingerThatMovesMoreThanSixteenPixelsIsADrag) {
    const float moved = GetParam();
    Open(FIELD, Seats(2));
    const Vec2 at = ScreenOf(0);
    Touch::Press(0, at);
    Frame();
    Touch::Move(0, at + Vec2{moved, 0});
    Frame();
    Touch::Release(0, at + Vec2{moved, 0});
    Frame();
    // The limit itself still counts as a tap: 16 pixels focus the tile and leave it at 0.9 of its
    // normal size, while 17 leave it unfocused at full size.
    const bool tap = moved <= 16;
    EXPECT_EQ(battle->Focused() == At(0), tap);
    EXPECT_EQ(battle->TileView(0)->Style->LocalScale(), battle->TileView(0)->NormalScale() * (tap ? 0.9f : 1.0f));
}

INSTANTIATE_TEST_SUITE_P(Touches, DragTest, ::testing::Values(16.0f, 17.0f));

TEST_F(BattleInputTest, TheFocusCycleMarksTargetsAndTakesThem) {
    Open(FIELD, Seats(2));
    // Created before the first tap so that it hears the focus notification.
    BusLog bus({N::NotifyTileFocused, N::NotifyNoneFocused});

    Tap(0);
    ASSERT_EQ(battle->Focused(), At(0));
    const std::vector<Tile*> targets = core.GetTargets(At(0));
    EXPECT_EQ(battle->Targets(), targets);
    for (const Tile* t : targets) {
        ASSERT_NE(battle->TargetMarker(t->Index), nullptr);
        EXPECT_EQ(battle->TargetMarker(t->Index)->GetColor(), MonoBattle::WHITE) << "free land does not strike back";
    }
    EXPECT_EQ(bus.Names(), std::vector<std::string>{N::NotifyTileFocused});

    // A second tap on the focused tile removes the focus and its markers.
    Tap(0);
    EXPECT_EQ(battle->Focused(), nullptr);
    EXPECT_TRUE(battle->Targets().empty());
    // All markers must be back in the pool; one that was not returned would leave the count below
    // POOL_SIZE.
    EXPECT_EQ(battle->FreeTargets(), static_cast<std::size_t>(MonoBattle::POOL_SIZE));
    // One sound for gaining the focus and one for losing it.
    EXPECT_EQ(Count(AssetName::UI_Switch), 2);

    // Focus again and attack a free neighbour: it changes owner at once.
    Tap(0);
    Tap(1);
    // Focusing again made the third switch sound, so the count of 3 below leaves none for the
    // attack.
    EXPECT_EQ(At(1)->Seat(), 1);
    // The tile just taken is focused when it can attack again.
    const bool again = At(1)->Active() && !core.GetTargets(At(1)).empty();
    EXPECT_EQ(battle->Focused(), again ? At(1) : nullptr);
    EXPECT_EQ(Count(AssetName::UI_Switch), 3) << "no switch sound on the attack path";
}

class HeldGrowthTest : public SceneTest {
protected:
    // Opens the battle and ends the expand step, which leads to growth. The points are set last,
    // so the test's number replaces whatever the change of step left there.
    void GrowStep(int points) {
        Open(FIELD, Seats(2));
        Hub::Instance().ExpandEnd();
        ASSERT_EQ(core.Step(), BattleStep::Growup);
        P(1)->Point = points;
    }
};

// The first point as the hold begins (the tap threshold), then five a second, ten a second once
// the pour has run a second; never more than the points left. One rising "+N" counts along.
TEST_F(HeldGrowthTest, HoldingPoursAtAPaceAPersonCanStopAndReleasingSendsThePoints) {
    struct Case {
        float PastThreshold;  // seconds held beyond the tap threshold
        int Points;
        int Expected;
    };
    // The times lie between two points, so a frame more or less does not matter. For 1.45 s: one
    // point at once, five more by 1.0 s (every 0.2 s), then four at 1.1, 1.2, 1.3 and 1.4 s, which
    // makes 10. The last case would pour more but stops at its 3 points.
    const Case cases[] = {{0.1f, 20, 1}, {0.3f, 20, 2}, {0.7f, 20, 4}, {1.45f, 20, 10}, {2.0f, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.PastThreshold);
        // One test runs all the cases, so the fixture is renewed by hand; GoogleTest's own closing
        // TearDown then pairs with the last SetUp here.
        TearDown();
        SetUp();
        GrowStep(c.Points);
        // Made after GrowStep so that it counts only what the hold sends, and local to the loop so
        // that it is gone before the next TearDown.
        BusLog bus({N::NotifyVirtualGrowup, N::NotifyGrowup});
        const int before = At(0)->Power;
        Touch::Press(0, ScreenOf(0));
        Frames(Touch::TapThreshold + c.PastThreshold);
        EXPECT_EQ(battle->VirtualGrowupCount(), c.Expected);
        // The tile shows the poured points ahead of time, while its real Power stays as it was
        // until the release.
        EXPECT_EQ(battle->TileView(0)->ShownPower(), before + c.Expected);
        EXPECT_EQ(At(0)->Power, before) << "nothing applied while held";
        std::vector<std::string> floating;
        for (auto& child : battle->HudRoot->Children())
            if (auto* f = child->Get<HudFloatingCtrl>(); f != nullptr && !child->IsDestroyed()) floating.push_back(f->Label->Text);
        // (Held on past the last point, the number has risen and gone.)
        if (c.Expected < c.Points)
            EXPECT_EQ(floating, std::vector<std::string>{"+" + std::to_string(c.Expected)}) << "one number counts along";
        Touch::Release(0, ScreenOf(0));
        Frame();
        // One virtual notification for each point while held, then a single real one with the sum:
        // for the 1.45 s case ten and one, the latter adding 10.
        EXPECT_EQ(bus.Count(N::NotifyVirtualGrowup), c.Expected);
        ASSERT_EQ(bus.Count(N::NotifyGrowup), 1);
        EXPECT_EQ(bus.got.back().Data<TileGrowup>()->SourceAdd, c.Expected);
        EXPECT_EQ(At(0)->Power, before + c.Expected);
        EXPECT_EQ(battle->VirtualGrowupCount(), 0);
    }
}

TEST_F(HeldGrowthTest, ADragSendsThePointsHeldSoFar) {
    GrowStep(5);
    BusLog bus({N::NotifyGrowup});
    const Vec2 at = ScreenOf(0);
    Touch::Press(0, at);
    Frames(0.25f);
    // Read before the move, since the drag ends the hold; the amount sent is compared with it.
    const int held = battle->VirtualGrowupCount();
    ASSERT_GT(held, 0);
    // 40 pixels is well past the 16 that still count as a tap. The points go out while the finger
    // is still down, with no release needed.
    Touch::Move(0, at + Vec2{0, 40});
    Frame();
    ASSERT_EQ(bus.Count(N::NotifyGrowup), 1);
    EXPECT_EQ(bus.got.back().Data<TileGrowup>()->SourceAdd, held);
    EXPECT_EQ(battle->Selected(), nullptr);
}

class TapGrowthTest : public HeldGrowthTest, public ::testing::WithParamInterface<int> {};

// The parameter is both the points available and the number of grows expected, so only 0 and 1
// fit: with 2 points a tap would still grow by one.
TEST_P(TapGrowthTest, TapsGrowByOneAndNothingWithoutPoints) {
    const int points = GetParam();
    GrowStep(points);
    BusLog bus({N::NotifyGrowup});
    Tap(0);
    EXPECT_EQ(bus.Count(N::NotifyGrowup), points);
    // With no points nothing was sent, and taking the last entry of an empty list is undefined.
    if (points == 1) {
        EXPECT_EQ(bus.got.back().Data<TileGrowup>()->SourceAdd, 1);
    }
    EXPECT_EQ(Floating().size(), static_cast<std::size_t>(points)) << "a grow floats its +1, no points shows nothing";
}

INSTANTIATE_TEST_SUITE_P(Points, TapGrowthTest, ::testing::Values(1, 0));

TEST_F(HeldGrowthTest, AnUnsuppliedTileSaysItNeedsAStronghold) {
    GrowStep(2);
    core.SetTileSeat(At(5), 1);
    At(5)->Power = 1;
    // Zero voltage is what makes the tile unsupplied. It is set after SetTileSeat so that it holds
    // whatever that call did.
    At(5)->Voltage = 0;
    Tap(5);
    EXPECT_EQ(Floating(), std::vector<std::string>{LocalText::NEEDS_STRONGHOLD_LINK()});
    // The refused growth costs no points.
    EXPECT_EQ(P(1)->Point, 2);
}

TEST_F(BattleInputTest, TapsDoNothingInAReplay) {
    Open(FIELD, Seats(2), false, false, BattleMode::Playback);
    Tap(0);
    EXPECT_EQ(battle->Selected(), nullptr);
    EXPECT_EQ(battle->Focused(), nullptr);
}

// A replay's camera glides to a move outside the middle of the view, and leaves the person's own
// looking around alone.
TEST_F(BattleInputTest, TheReplayCameraFollowsMovesUnlessThePersonLooksAround) {
    Open({"S1:5 P P P P P P P P P P P P P P S2:5"}, Seats(2), false, false, BattleMode::Playback);
    const Vec2 home = core.TheMap().GetTileCenter(0);
    // Keeps z, so only the camera's place over the map changes.
    camera.Position = {home.x, home.y, camera.Position.z};
    const Tile* far = At(14);
    const Vec2 there = core.TheMap().GetTileCenter(14);
    battle->FollowInReplay(At(1));  // close by: the camera stays
    Frames(0.5f);
    EXPECT_FLOAT_EQ(camera.Position.x, home.x);
    battle->FollowInReplay(far);
    Frames(0.5f);
    EXPECT_NEAR(camera.Position.x, there.x, 0.01f);
    // A finger on the screen: the next move far away is not followed.
    camera.Position = {home.x, home.y, camera.Position.z};
    // The finger has already lifted when the next move comes, so it is the recent touch, not a
    // held one, that keeps the camera where it is.
    Touch::Press(0, {10, 10});
    Frame();
    Touch::Release(0, {10, 10});
    Frame();
    battle->FollowInReplay(far);
    Frames(0.5f);
    EXPECT_FLOAT_EQ(camera.Position.x, home.x);
}

TEST_F(BattleInputTest, AReplayFeedsThePersonsInstructionsAtItsOwnPace) {
    // Seat 2 is idle, so the recorded moves are the person's: the attack from tile 0 on tile 1 and
    // the end of the expand step.
    Start({"S1:5 P P S2:5"}, Seats(2, {}, {0, Player::AUTOMATOR_IDLE}));
    Hub::Instance().Expand(0, 1);
    Hub::Instance().ExpandEnd();
    // Taken by value, because the replay runs through the same Recorder instance that made the
    // record.
    const Record record = Recorder::Instance().TheRecord();
    ASSERT_EQ(core.InitReplay(record), true);
    Build();
    Recorder& recorder = Recorder::Instance();
    ASSERT_GE(recorder.InstrsCount(), 2);
    // Running total: at 0.95 s nothing has been played, at 1.05 s one instruction (due at 1.0), at
    // 1.75 s still one, and at 1.85 s two (due at 1.8).
    Frames(0.95f);
    EXPECT_EQ(recorder.Step(), 0) << "the first instruction comes after a second";
    Frames(0.1f);
    EXPECT_EQ(recorder.Step(), 1);
    Frames(0.7f);
    EXPECT_EQ(recorder.Step(), 1) << "then one every 0.8 s";
    Frames(0.1f);
    EXPECT_EQ(recorder.Step(), 2);
    // Two seconds would be enough for two more instructions, so an unchanged step shows that the
    // popup holds the replay.
    MonoBattle::PopupIsEmpty = [] { return false; };
    Frames(2);
    EXPECT_EQ(recorder.Step(), 2) << "an open popup holds the replay";
    MonoBattle::PopupIsEmpty = nullptr;
    // Allows 0.8 s for every instruction, although two are already played, so the replay has time
    // to reach its end.
    Frames(0.8f * static_cast<float>(recorder.InstrsCount()));
    EXPECT_TRUE(recorder.IsEnd());
    EXPECT_EQ(At(1)->Seat(), 1) << "the recorded attack was played";
}

}  // namespace
}  // namespace hex::test
