// The computer players' pacing, fog, floating hints, placement on wrap-around maps and the
// camera jump between own expandable tiles.
#include "scenes/battle/SceneFixture.h"

namespace hex::test {
namespace {

namespace N = NotificationName;

// Measures how often the computer players are given a tick, which is how their pacing shows from
// outside. The rate is about 50 ticks a second with nothing to watch, and one tick per 0.8 s while
// visible attacks are played.
class PacingTest : public SceneTest {
protected:
    // Ticks of the computer-player routine over `seconds` of game time.
    int TicksOver(float seconds) {
        // The counter is never reset, so the difference is taken. Frames takes seconds in these
        // tests, while Frame runs a single frame.
        const int before = ticks;
        Frames(seconds);
        return ticks - before;
    }
    // Puts the battle into the slow pace that the tests then try to end. A failed assertion in
    // here leaves just this helper, and the calling test goes on.
    void VisibleExpand() {
        battle->HintTileExpand(TileExpand{At(0), At(1), 1, 0, 1});
        ASSERT_TRUE(battle->StepByStep());
    }
};

TEST_F(PacingTest, VisibleAttacksWaitAndTheSkipLastsUntilThePersonsTurn) {
    Open({"S1:5 P P S2:5"}, Seats(2));
    // Nothing shown: one tick per fixed step (50 Hz).
    EXPECT_NEAR(TicksOver(1), 50, 2);
    VisibleExpand();
    // 2.4 s at one tick per 0.8 s gives 3 ticks. The tolerance of 1 allows for where the first
    // pause begins.
    EXPECT_NEAR(TicksOver(2.4f), 3, 1) << "visible attacks are 0.8 s apart";
    NotificationCenter::Instance().Post(N::NotifySkipAIShow);
    EXPECT_TRUE(battle->SkipAIShow());
    // Without this wait the rest of the running pause would fall into the measured second and
    // lower the count.
    Frames(0.8f);  // the pause under way ends first
    EXPECT_NEAR(TicksOver(1), 50, 2);
    // The skip holds through other seats' turns and ends when the person's turn begins.
    core.SetOperator(2);
    NotificationCenter::Instance().Post(N::NotifyOperatorSet);
    EXPECT_TRUE(battle->SkipAIShow());
    core.SetOperator(1);
    NotificationCenter::Instance().Post(N::NotifyOperatorSet);
    EXPECT_FALSE(battle->SkipAIShow());
}

TEST_F(PacingTest, GrowthAndStepEndsClearThePause) {
    Open({"S1:5 P P S2:5"}, Seats(2));
    // The slow pace is set up again for each notification, so each has to clear it on its own.
    for (const char* name : {N::NotifyExpandEnd, N::NotifyGrowupEnd}) {
        VisibleExpand();
        NotificationCenter::Instance().Post(name);
        EXPECT_FALSE(battle->StepByStep()) << name;
    }
    VisibleExpand();
    battle->HintTileGrowup(TileGrowup{At(0), 1});
    EXPECT_FALSE(battle->StepByStep());
}

TEST_F(PacingTest, AnOpenPopupStopsTheComputerPlayers) {
    Open({"S1:5 P P S2:5"}, Seats(2));
    // This hook is static and would outlive the test, so it is put back to null below. The ticks
    // must then start again without any other prompt.
    MonoBattle::PopupIsEmpty = [] { return false; };
    EXPECT_EQ(TicksOver(1), 0);
    MonoBattle::PopupIsEmpty = nullptr;
    EXPECT_GT(TicksOver(1), 0);
}

// Seat 1 sees its own tiles and their neighbours; tiles 2..5 are under fog.
const std::vector<std::string> STRIP = {"S1:5 P P P P S2:5"};

// Whether an attack can be seen decides three things together: the pause after it, the numbers
// that float up, and the sound.
TEST_F(PacingTest, FogHidesNumbersAndSoundsAndDoesNotSlowTheComputers) {
    Open(STRIP, Seats(2), true);
    Frames(0.4f);  // the cells in sight clear
    ASSERT_FALSE(battle->HasFog(At(1)));
    ASSERT_TRUE(battle->HasFog(At(3)));
    struct Case {
        const char* name;
        int source, target;
        bool paced;
        std::vector<std::string> floating;
    };
    // Tiles 0 and 1 are in sight. An attack from 2 to 1 comes out of the fog, so only the target's
    // loss of 1 floats, but it is paced and heard like one in full view. From 0 to 1 both losses
    // show, the attacker's 2 first.
    const Case cases[] = {
        {"both hidden", 4, 3, false, {}},
        {"into sight", 2, 1, true, {"-1"}},
        {"in sight", 0, 1, true, {"-2", "-1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        // Texts and sounds of the case before would otherwise be counted in this one.
        Frames(1);  // earlier texts are gone
        battle->HintTileExpand(TileExpand{At(c.source), At(c.target), 0, 1, 2});
        EXPECT_EQ(battle->StepByStep(), c.paced);
        EXPECT_EQ(Floating(), c.floating);
        EXPECT_EQ(Count(AssetName::UI_Fight), c.paced ? 1 : 0);
    }
    // The fog switch off shows everything at the visible pace.
    NotificationCenter::Instance().Post(N::NotifySwitchFog, false);
    // This is the attack between hidden tiles from the first case. Now it is paced, so it is the
    // switch that makes the difference.
    battle->HintTileExpand(TileExpand{At(4), At(3), 0, 1, 2});
    EXPECT_TRUE(battle->StepByStep());
}

TEST_F(PacingTest, LossesFloatInRedWhoeverLosesAndGrowthInGreen) {
    Open({"S1:5 P P S2:5"}, Seats(2));
    Frames(1);
    battle->HintTileExpand(TileExpand{At(0), At(1), 0, 1, 2});  // the attacker loses 2, the target 1
    NotificationCenter::Instance().Post(N::NotifySubPower, ShowValue{At(1), -1});  // lost on the way
    battle->HintTileGrowup(TileGrowup{At(0), 1});
    // The list follows the order of the children under HudRoot: the attacker's loss, the target's
    // loss, the loss on the way, then the growth. Red depends on the sign, not on whose tile it
    // is.
    std::vector<std::pair<std::string, bool>> shown;  // text, red (else green)
    for (auto& child : battle->HudRoot->Children())
        if (auto* f = child->Get<HudFloatingCtrl>()) {
            const Color c = f->Label->GetColor();
            ASSERT_TRUE(c == MonoBattle::RED || c == MonoBattle::GREEN) << f->Label->Text;
            shown.emplace_back(f->Label->Text, c == MonoBattle::RED);
        }
    const std::vector<std::pair<std::string, bool>> expected = {{"-2", true}, {"-1", true}, {"-1", true}, {"+1", false}};
    EXPECT_EQ(shown, expected);
}

TEST_F(PacingTest, ATakenTileBurstsOneWaveAndWaterSoundsLikeWater) {
    Open({"S1:5 P W S2:5"}, Seats(2));
    battle->HintTileExpand(TileExpand{At(0), At(1), 2, 0, 2});
    // The same tile is taken twice in a row. The sound plays both times, but the tile keeps one
    // wave.
    battle->HintTileExpand(TileExpand{At(0), At(1), 2, 0, 2});
    ASSERT_NE(battle->WaveOn(1), nullptr);
    // Tile 2 is the water tile, so this capture is heard as UI_Ocean and adds nothing to the two
    // UI_Placed.
    battle->HintTileExpand(TileExpand{At(1), At(2), 1, 0, 1});
    EXPECT_EQ(Count(AssetName::UI_Placed), 2);
    EXPECT_EQ(Count(AssetName::UI_Ocean), 1);
    EXPECT_EQ(Count(AssetName::UI_Fight), 0);
    Frames(1);
    EXPECT_EQ(battle->WaveOn(1), nullptr) << "a wave returns to its pool when it has faded";
    // A full pool proves that no wave was lost when the second capture met the first one's wave.
    EXPECT_EQ(battle->FreeWaves(), static_cast<std::size_t>(MonoBattle::POOL_SIZE));
}

TEST_F(PacingTest, CuttingSupplyMarksEveryVisibleTileAndSoundsOnce) {
    // Seat 2 takes tile 1 and cuts tiles 2 and 3 off from seat 1's stronghold.
    Open({"S1:5 P1:2 P1:3 P1:3", "S2:9 P2:20 M M"}, Seats(2));
    // The tiles must have supply beforehand, or losing it would prove nothing.
    ASSERT_GT(At(2)->Voltage, 0);
    Frames(1);
    sounds.clear();
    // The board is four tiles wide, so tile 5 lies in the second row below tile 1 and attacks it
    // with 20 against 2.
    core.Expand(P(2), At(5), At(1));
    ASSERT_EQ(At(1)->Seat(), 2);
    EXPECT_EQ(At(2)->Voltage, 0);
    EXPECT_TRUE(battle->TileView(2)->VoltageAnimation());
    EXPECT_TRUE(battle->TileView(3)->VoltageAnimation());
    int redMinusOne = 0;
    for (auto& child : battle->HudRoot->Children())
        if (auto* f = child->Get<HudFloatingCtrl>())
            redMinusOne += f->Label->Text == "-1" && f->Label->GetColor() == MonoBattle::RED ? 1 : 0;
    // One loss floats for each of the tiles 2 and 3, yet the error sound below plays once for the
    // whole cut.
    EXPECT_EQ(redMinusOne, 2);
    EXPECT_EQ(Count(AssetName::UI_Error), 1);
    EXPECT_EQ(Count(AssetName::UI_Placed), 1) << "the target taken";
    EXPECT_TRUE(battle->StepByStep());
}

TEST_F(PacingTest, FogClearingAgainWhileItFadesEndsFogged) {
    Open(STRIP, Seats(2), true);
    Node* fog = battle->FogView(2);
    ASSERT_TRUE(fog->ActiveSelf());
    // Owning tile 1 brings its neighbour, tile 2, into sight. Freeing it again below takes that
    // sight away.
    core.SetTileSeat(At(1), 1);
    battle->SetFog();  // tile 2 comes into sight and starts to clear
    Frames(0.1f);
    core.FreeTile(At(1));
    battle->SetFog();  // and is hidden again before the fade ends
    // This is long enough for the first fade to have run out. If it were still active after the
    // second SetFog, it would end by hiding a fog that has to stay.
    Frames(0.5f);
    EXPECT_TRUE(fog->ActiveSelf());
    EXPECT_FLOAT_EQ(fog->GetColor().a, 1);
}

class PlacementTest : public SceneTest {};

TEST_F(PlacementTest, EachCellIsDrawnAtTheCopyNearestTheCamera) {
    struct Case {
        float x, camera, expected;
    };
    // The map is 10 wide. For x = 6 and the camera at 0, the copy at -4 is nearer than the one at
    // 6. For x = 1 and the camera at 9, 11 is 2 away while 1 is 8 away. At x = 5 both copies are
    // equally far and the position stays as it is.
    const Case cases[] = {{1, 0, 1}, {9, 0, -1}, {1, 9, 11}, {5, 0, 5}, {6, 0, -4}, {3, 8, 3}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MonoBattle::WrapAround({c.x, 2}, c.camera, 10).x, c.expected) << c.x << " from " << c.camera;
}

TEST_F(PlacementTest, PanningPastTheRightEdgeBringsTheLeftColumnsInWithTheirRipples) {
    Open({"S1:5 P P P P P P S2:5"}, Seats(2), false, true);
    ASSERT_NE(battle->RippleOn(0), nullptr);
    // The map repeats after this distance: the camera's right limit plus one tile width.
    const float w = battle->CameraLimits().Bound.x + Map::TILE_W;
    const Vec2 left = core.TheMap().GetTileCenter(0);
    // Half a unit before the full width the camera is nearer to the repeated left column than to
    // the real one. Tile, ripple and fog must all move by the same w, or they would come apart at
    // the edge.
    camera.Position.x = w - 0.5f;
    Frame();
    EXPECT_FLOAT_EQ(battle->TileView(0)->GetNode()->LocalPosition().x, left.x + w);
    EXPECT_FLOAT_EQ(battle->RippleOn(0)->LocalPosition().x, left.x + w);
    EXPECT_FLOAT_EQ(battle->FogView(0)->LocalPosition().x, left.x + w);
    EXPECT_FLOAT_EQ(battle->VisorRoot->LocalPosition().x, camera.Position.x);
}

TEST_F(PlacementTest, TheNextExpandableJumpCyclesAndWraps) {
    Open({"S1:5 P P P", "P P P P", "S1:5 P P S2:5"}, Seats(2));
    std::vector<int> pins;
    for (int i = 0; i < 3; ++i) {
        NotificationCenter::Instance().Post(N::NotifyNextExpandable);
        pins.push_back(battle->Pin());
    }
    // Tiles 0 and 8 are the candidates. The first jump goes to 8 because the search starts after
    // tile 0, and from 8 it wraps round to 0.
    EXPECT_EQ(pins, (std::vector<int>{8, 0, 8})) << "index order, starting after the last pin";
    const Vec2 c = core.TheMap().GetTileCenter(8);
    EXPECT_EQ(camera.Position, (Vec3{c.x, c.y, MonoBattle::CAMERA_Z}));
    // With nothing left to attack the jump does nothing and the next one starts from the first.
    battle->HideRipple();
    NotificationCenter::Instance().Post(N::NotifyNextExpandable);
    // A pin of -1 puts the next search's starting point before tile 0.
    EXPECT_EQ(battle->Pin(), -1);
}

TEST_F(PlacementTest, RipplesStepTogetherOnOneBeatAndHoldStillBetweenSteps) {
    Open({"S1:5 P P P", "P P P P", "S1:5 P P S2:5"}, Seats(2));
    Node* first = battle->RippleOn(0);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(battle->RippleOn(8), nullptr);
    Frames(0.3f);
    // These values are taken in the middle of a beat and serve as the reference for both the
    // returning ripple and the frame in which nothing may move.
    const float scale = first->LocalScale().x, alpha = first->GetColor().a;
    EXPECT_GT(scale, 0);
    EXPECT_LT(alpha, 1);
    // One that comes back mid-beat joins it where it stands.
    battle->HideRipple(At(8));
    battle->ShowRipple();
    ASSERT_NE(battle->RippleOn(8), nullptr);
    EXPECT_FLOAT_EQ(battle->RippleOn(8)->LocalScale().x, scale);
    EXPECT_FLOAT_EQ(battle->RippleOn(8)->GetColor().a, alpha);
    // Between steps nothing moves, and the engine knows when the next step is due.
    const Tween* beat = battle->RippleBeat();
    ASSERT_NE(beat, nullptr);
    const float step = MonoBattle::RIPPLE_SECONDS / MonoBattle::RIPPLE_STEPS;
    // More than one frame must remain until the next step, otherwise the single Frame below could
    // cross it and the check for standing still would fail by chance.
    EXPECT_GT(beat->SecondsToNextChange(), 1.0f / 60);
    EXPECT_LE(beat->SecondsToNextChange(), step);
    Frame();
    EXPECT_FLOAT_EQ(first->LocalScale().x, scale);
    // Running for a whole step length is sure to reach the next change.
    Frames(step);
    EXPECT_GT(first->LocalScale().x, scale) << "the next step";
    // With no ripple left the beat stops.
    battle->HideRipple();
    EXPECT_EQ(battle->RippleBeat(), nullptr);
}

TEST_F(PlacementTest, ADestroyedTileLosesItsRippleForTheNextOne) {
    Open({"S1:5 P P S2:5"}, Seats(2));
    ASSERT_NE(battle->RippleOn(0), nullptr);
    const std::size_t free = battle->FreeRipples();
    core.DestroyTiles({At(0)});
    EXPECT_EQ(battle->RippleOn(0), nullptr);
    // The ripple goes back to the pool, which is why the number of free ones rises by one.
    EXPECT_EQ(battle->FreeRipples(), free + 1);
    EXPECT_EQ(Count(AssetName::UI_Collapse), 1);
}

TEST_F(PlacementTest, TheRipplePoolGrowsInsteadOfRunningDry) {
    Open({"S1:9 S1:9 S1:9 S1:9 S1:9 S1:9 S1:9 S1:9", "P P P P P P P S2:5"}, Seats(2));
    int rippled = 0;
    for (int i = 0; i < 8; ++i) rippled += battle->RippleOn(i) != nullptr ? 1 : 0;
    // The test proves something only if more tiles ripple than the pool first held, so this is
    // asserted before the pool is checked.
    ASSERT_GT(rippled, MonoBattle::POOL_SIZE);
    EXPECT_GE(battle->FreeRipples(), 1u);
}

}  // namespace
}  // namespace hex::test
