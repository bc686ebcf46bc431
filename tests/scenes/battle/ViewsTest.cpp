// The tile view, the overlays and the camera controls.
#include "base/Log.h"
#include "scenes/battle/BattleScene.h"
#include "scenes/battle/CameraCtrl.h"
#include "scenes/battle/SceneFixture.h"

namespace hex::test {
namespace {

// Drives the tile views, overlay widgets, camera controls and launch flags directly and checks
// what they show or return. Scene tests open a small map from text rows, change the battle core or
// call a view method, then let Frames run the animations before looking at the nodes. The overlay
// tests need only a bare node tree, while the camera and flag tests use plain objects without a
// fixture. Expected values mostly sit in tables of cases, looped over with the failing row named
// in the message.
class TileViewTest : public SceneTest {};

// Two battles in one test: the scene built while the second is the game's current battle shows
// and follows that one, and the first is left exactly as it was.
TEST_F(TileViewTest, ASceneOnASecondBattleFollowsThatBattleOnly) {
    Open({"S1:5 P P S2:5"}, Seats(2));
    ASSERT_NE(battle->TileView(3), nullptr);
    // Taken before the second battle exists, and compared at the end to prove that nothing done
    // there reached the first one.
    const std::uint64_t first = core.StateDigest();

    Battle second(store, GameData::Instance());
    std::string error;
    ASSERT_TRUE(second.Core().InitNew(BattleMode::Tournament, MakeMap({"S1:5 P P", "P P S2:5"}), Seats(2), 1, &error))
        << error;
    // Build works on whichever battle is current, so the switch has to come before it. The old
    // scene is then destroyed and flushed first, so that the check on the first battle's
    // subscribers sees the bus after it has left.
    Battle::MakeCurrent(&second);
    world.reset();  // the first battle's scene goes, and leaves the bus it joined
    Node::FlushDestroyed();
    EXPECT_TRUE(FixtureBattle().Bus().SubscribersOf(NotificationName::NotifyExpand).empty());
    Build();
    // The hook holds a reference to a local variable, so this scene must be torn down before the
    // function ends.
    battle->TickAutomators = [&second] { second.Core().AI_Tick(); };
    EXPECT_NE(battle->TileView(5), nullptr) << "the second map has six tiles";

    // Drops the sounds made while building, so that the count of one below belongs to the Expand
    // call alone.
    sounds.clear();
    BattleCore& other = second.Core();
    other.Expand(other.GetPlayer(1), other.TheMap().GetTile(0), other.TheMap().GetTile(1));
    EXPECT_EQ(Count(AssetName::UI_Placed), 1) << "the scene hears the second battle";
    EXPECT_EQ(battle->TileView(1)->ShownPower(), other.TheMap().GetTile(1)->Power);
    EXPECT_EQ(core.StateDigest(), first);
    // The scene goes while the second battle is still alive. Then the fixture's battle becomes
    // current again, as the pointer would otherwise outlive the local object.
    world.reset();
    Node::FlushDestroyed();
    Battle::MakeCurrent(&FixtureBattle());
}

TEST_F(TileViewTest, NumbersShowWhatTheTileCanDo) {
    Open({"S1:5 P P S2:5"}, Seats(2));
    // The white flag stands for two things that must agree: the view reports Expandable and the
    // number is drawn white instead of NON_ACTION_COLOR.
    struct Case {
        const char* name;
        int power, voltage, attack;
        bool showNumber1;
        bool shown, white;
    };
    // The option hides only a number the tile would show idle: power 1 with voltage 5 disappears
    // when it is off. Power 1 with voltage 0 and attack 1 is white, and power 3 with attack 0 is
    // shown but not white.
    const Case cases[] = {
        {"supplied 1, option on", 1, 5, 1, true, true, false},
        {"supplied 1, option off", 1, 5, 1, false, false, false},
        {"unsupplied 1 with attack left", 1, 0, 1, true, true, true},
        {"spent", 3, 5, 0, true, true, false},
    };
    MonoTile* view = battle->TileView(1);
    core.SetTileSeat(At(1), 1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The option is global, so every row sets it instead of inheriting the value of the row
        // before.
        GameData::Instance().TheOptions.ShowNumber1 = c.showNumber1;
        At(1)->Power = c.power;
        At(1)->Voltage = c.voltage;
        At(1)->Attack = c.attack;
        // The rows write the tile's fields directly, past the core's own moves, so the view is
        // told to redraw by hand.
        view->RePower();
        EXPECT_EQ(view->Power->ActiveSelf(), c.shown);
        EXPECT_EQ(view->Expandable(), c.white);
        EXPECT_EQ(view->Power->GetColor(), c.white ? Color::White() : MonoTile::NON_ACTION_COLOR);
    }
}

TEST_F(TileViewTest, SupplyAnimationsRunOnRealTimeAndCutEachOtherShort) {
    Open({"S1:5 P P S2:5"}, Seats(2));
    MonoTile* view = battle->TileView(0);
    Time::SetTimeScale(0);  // a paused replay
    view->PowerOff();
    EXPECT_TRUE(view->VoltageAnimation());
    // Scaled time stands still here, so the animation can end within these 0.4 s only if it counts
    // unscaled time. The style then stays at its small scale until power returns.
    Frames(0.4f);
    EXPECT_FALSE(view->VoltageAnimation());
    EXPECT_EQ(view->Style->LocalScale(), MonoTile::POWER_OFF_SCALE);
    view->PowerUps();
    view->PowerUps();  // the second cuts the first: full scale, no spin
    EXPECT_FALSE(view->VoltageAnimation());
    EXPECT_EQ(view->Style->LocalScale(), (Vec2{1, 1}));
    EXPECT_EQ(view->Style->LocalRotation(), 0);
}

TEST_F(TileViewTest, ATileFreedDuringPowerOffKeepsItsStyleUntilTheEnd) {
    Open({"S1:5 P1:2 P S2:5"}, Seats(2));
    MonoTile* view = battle->TileView(1);
    ASSERT_TRUE(view->Style->ActiveSelf());
    // The order matters: the animation must already be running when the tile loses its owner.
    // ReForce then leaves the style visible, and the end of the animation hides it.
    view->PowerOff();
    core.FreeTile(At(1));
    view->ReForce();
    EXPECT_TRUE(view->Style->ActiveSelf());
    Frames(0.4f);
    EXPECT_FALSE(view->Style->ActiveSelf());
}

TEST_F(TileViewTest, AnUnknownStyleIsWarnedAndHidden) {
    std::vector<Player> seats = Seats(2);
    seats[0].Style = 777;
    Open({"S1:5 P P S2:5"}, seats);
    // Capturing starts after Open, so the warning found below comes from the explicit ReForce and
    // not from building the scene.
    LogCapture log;
    battle->TileView(0)->ReForce();
    EXPECT_FALSE(battle->TileView(0)->Style->ActiveSelf());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "MonoTile.ReForce no style found!"));
    battle->TileView(0)->SetAlpha(0);
    EXPECT_EQ(battle->TileView(0)->Terrain->GetColor().a, 0);
    EXPECT_TRUE(battle->TileView(0)->Power->ActiveSelf()) << "the number is not faded";
}

class OverlayTest : public SceneTest {
protected:
    HudFloatingCtrl* Floater() {
        auto node = GameHelper::LoadTemplate(AssetBundleKey::Templates, AssetName::HudFloating);
        // The controller is fetched before the node moves into the HUD. The HUD owns it from then
        // on, and the returned pointer is good only until the text removes itself.
        HudFloatingCtrl* ctrl = node->Get<HudFloatingCtrl>();
        hud->AddChild(std::move(node));
        return ctrl;
    }
    void SetUp() override {
        SceneTest::SetUp();
        // No battle scene is built here. The world node owns the HUD node, which is where the
        // floating texts are counted.
        world = std::make_unique<Node>("World");
        hud = world->Create<Node>("Hud");
    }
    Node* hud = nullptr;
};

TEST_F(OverlayTest, FloatingTextsFollowTheirTimelinesAndRemoveThemselves) {
    HudFloatingCtrl* rising = Floater();
    rising->Play(Vec3{1, 1, -1}, "", Color::White(), 64);
    HudFloatingCtrl* travelling = Floater();
    travelling->Play(Vec3{0, 0, 0}, Vec3{5, 9, 0}, "+3", MonoBattle::ORANGE);
    // The nodes are read only while they live: the travelling one at 0.5 s, the rising one at 0.65
    // s. After that the HUD's child count tells what is left: two at 0.85 s, one at 0.95 s, none
    // at 1.05 s.
    Node* risingNode = rising->GetNode();
    Node* travellingNode = travelling->GetNode();
    Frames(0.5f);
    EXPECT_NEAR(travellingNode->WorldPosition().y, 3, 0.05f) << "rises 1.5 x the offset first";
    Frames(0.15f);
    EXPECT_NEAR(risingNode->WorldPosition().y, 3, 0.01f);
    Frames(0.2f);
    EXPECT_EQ(hud->ChildCount(), 2);
    Frames(0.1f);
    EXPECT_EQ(hud->ChildCount(), 1) << "the rising text is gone after 0.9 s, empty or not";
    Frames(0.1f);
    EXPECT_EQ(hud->ChildCount(), 0);
}

TEST_F(OverlayTest, AJumpingTextStaysHiddenUntilItsRise) {
    // The generator is shared by all floating texts, so a fixed seed makes this jump the same on
    // every run.
    HudFloatingCtrl::Rand().SetSeed(12345);
    HudFloatingCtrl* jumping = Floater();
    jumping->PlayJump(Vec3{0, 0, 0}, Vec3{5, 9, 0}, "+1", MonoBattle::MAGENTA);
    Frame();
    EXPECT_FALSE(jumping->Label->ActiveSelf());
    Frames(1.05f);
    EXPECT_TRUE(jumping->GetNode() != nullptr);
    Frames(1.1f);
    EXPECT_EQ(hud->ChildCount(), 0);
}

TEST_F(OverlayTest, NumbersCountAndNoticesDoNotStack) {
    auto* number = hud->Create<Node>("Counter")->Add<NumberAnimator>();
    Canvas canvas;
    number->Number = canvas.Create<Label>("abc");
    // A label that holds no number counts as 0 instead of failing.
    EXPECT_EQ(number->CurrentNumber(), 0);
    bool done = false;
    number->SetTween(7, 7, 0.5f, [&done] { done = true; });
    Frames(0.4f);
    EXPECT_FALSE(done) << "equal ends still run the whole time";
    Frames(0.2f);
    EXPECT_TRUE(done);
    number->SetTween(0, 10, 0.5f);
    Frames(0.25f);
    EXPECT_GT(number->CurrentNumber(), 0);
    EXPECT_LT(number->CurrentNumber(), 10);

    Label* tips = canvas.Create<Label>("");
    tips->SetActive(false);
    GameHelper::ShakerTips(tips, "first", 0, 100);
    // This arrives in the same frame, while the first tip is still running, and is dropped: the
    // text stays and the tip hides within the second.
    GameHelper::ShakerTips(tips, "second", 0, 100);
    EXPECT_EQ(tips->Text, "first");
    Frames(1);
    EXPECT_FALSE(tips->ActiveSelf());
}

TEST_F(OverlayTest, BracketedSpansAreRemovedAndRemembered) {
    InfoText text;
    text.SetMarkedText("Read [the rules] or [ask]");
    EXPECT_EQ(text.Text, "Read the rules or ask");
    // Spans are half-open positions in the text without brackets: "the rules" starts at 5 and has
    // 9 characters, giving 5 to 14, and "ask" takes 18 to 21.
    EXPECT_EQ(text.Spans(), (std::vector<std::pair<int, int>>{{5, 14}, {18, 21}}));
    EXPECT_EQ(text.bounds.size(), 2u);
}

TEST(CameraCtrlTest, LimitsKeepTheViewOverTheMap) {
    const Vec2 bound{20, 10};
    // The bound is the centre of the last column, so one more tile width makes the full way round
    // a cylinder.
    const float w = bound.x + Map::TILE_W;
    struct Case {
        Vec2 in;
        bool cylinder;
        Vec2 out;
    };
    // A flat map clamps both axes. On a cylinder x jumps to the opposite end, not by the
    // overshoot: -0.1 becomes w, not w - 0.1, and w itself stays. The y axis is clamped in both.
    const Case cases[] = {
        {{-1, 5}, false, {0, 5}},    {{25, 12}, false, {20, 10}}, {{10, -3}, false, {10, 0}},
        {{-0.1f, 5}, true, {w, 5}},  {{w + 0.1f, 5}, true, {0, 5}}, {{w, 11}, true, {w, 10}},
    };
    for (const Case& c : cases) EXPECT_EQ(CameraMoveCtrl::Limit(c.in, bound, c.cylinder), c.out) << c.in.x << "," << c.in.y;
}

TEST(CameraFrameTest, BoundIsTheLastTileAndTheStartTheLocalSeatsFirstTileElseTheMiddle) {
    struct Case {
        std::vector<int> mine;  // tiles of seat 1
        bool cylinder;
        int start;
    };
    // The map has 12 tiles, 0 to 11. Tiles 7 and 4 give start 4, the lowest index and not the
    // first one listed. A seat without tiles starts at 6.
    const Case cases[] = {{{7, 4}, false, 4}, {{}, true, 6}, {{11}, false, 11}};
    for (const Case& c : cases) {
        Map map;
        map.Init(4, 3, c.cylinder);
        for (const int i : c.mine) map.GetTile(i)->SetOwner(1, 1);
        // Another seat holds the very first tile, so a start that ignored the owner would show up
        // as 0.
        map.GetTile(0)->SetOwner(2, 2);
        const CameraFrame frame = FrameCamera(map, c.cylinder, 1);
        EXPECT_EQ(frame.Bound, map.GetTileCenter(11));
        EXPECT_EQ(frame.Start, map.GetTileCenter(c.start)) << c.start;
        EXPECT_EQ(frame.Cylinder, c.cylinder);
    }
}

TEST(CameraCtrlTest, TurningTheScreenResetsTheZoomAndItsLimits) {
    Camera camera;
    CameraZoomCtrl zoom(&camera);
    OrthographicCtrl orthographic;
    orthographic.Zoom = &zoom;
    // Moves the zoom away from its start, so that the values below show that Apply resets it.
    zoom.ApplyRatio(0.8f);
    orthographic.Apply(540, 960);
    EXPECT_FLOAT_EQ(zoom.Zoom, 15);
    EXPECT_FLOAT_EQ(zoom.ZoomMin, 7.5f);
    EXPECT_FLOAT_EQ(zoom.ZoomMax, 45);
    orthographic.Apply(960, 540);
    // The size is half the visible height, so the shorter screen side keeps 16.875 units: the
    // width 2 * 15 * 540 / 960 in portrait, the height 2 * 8.4375 in landscape.
    EXPECT_FLOAT_EQ(zoom.Zoom, 15 * 540.0f / 960.0f) << "the same visible width";
    EXPECT_FLOAT_EQ(camera.OrthographicSize, zoom.Zoom);
    // Overshooting in either direction ends exactly on a limit. ZoomOut makes the value smaller
    // here, down to ZoomMin.
    zoom.ApplyRatio(100);
    EXPECT_FLOAT_EQ(zoom.Zoom, zoom.ZoomMax);
    zoom.ZoomOut(0.99f);
    EXPECT_FLOAT_EQ(zoom.Zoom, zoom.ZoomMin);
}

// With the view's size known, the edge cells can come out from under the HUD, but never so far
// that less than a third of the view shows the map.
TEST(CameraCtrlTest, LimitsLeaveAThirdOfTheViewOnTheMap) {
    const Vec2 bound{20, 10};
    // The first view is smaller than the map and the second is larger, which puts both relations
    // between view and map under test.
    for (const Vec2 half : {Vec2{6.75f, 12}, Vec2{30, 53}}) {
        SCOPED_TRACE(half.x);
        const Vec2 far = CameraMoveCtrl::Limit({-100, -100}, bound, false, half);
        EXPECT_LT(far.x, 0) << "the first column can move right of the middle";
        EXPECT_LT(far.y, 0);
        // Bounds are tile centres, so the map reaches half a tile further on each side. The shown
        // width is the overlap of that range with the view's own range.
        const float left = -Map::TILE_W / 2, right = bound.x + Map::TILE_W / 2;
        const float shown = std::min(far.x + half.x, right) - std::max(far.x - half.x, left);
        EXPECT_GE(shown + 1e-3f, std::min(right - left, 2 * half.x / 3));
        const Vec2 other = CameraMoveCtrl::Limit({100, 100}, bound, false, half);
        EXPECT_GT(other.x, bound.x);
        EXPECT_GT(other.y, bound.y);
        // Inside the old limits nothing moves.
        EXPECT_EQ(CameraMoveCtrl::Limit({5, 5}, bound, false, half), (Vec2{5, 5}));
    }
}

// The wheel zooms about the pointer: the world point under it stays under it.
TEST(CameraCtrlTest, WheelZoomKeepsThePointUnderThePointer) {
    CameraFrame frame;
    frame.Bound = {40, 40};
    Camera camera;
    camera.ScreenSize = {540, 960};
    camera.Position = {20, 20, -100};
    CameraZoomCtrl zoom(&camera);
    zoom.Frame = &frame;
    zoom.Zoom = camera.OrthographicSize = 12;
    zoom.ZoomMin = 6;
    zoom.ZoomMax = 36;
    // Away from the screen's middle at (270, 480), where zooming without moving the camera would
    // also keep the point.
    const Vec2 pointer{100, 800};
    const Vec3 before = camera.ScreenToWorld(pointer);
    for (const float ratio : {0.8f, 1.5f}) {
        // The second ratio works on the result of the first and is still compared with the
        // original point, so any drift would add up. The camera starts mid-map, which leaves it
        // room to shift.
        zoom.ZoomAbout(ratio, pointer);
        const Vec3 after = camera.ScreenToWorld(pointer);
        EXPECT_NEAR(after.x, before.x, 1e-3f);
        EXPECT_NEAR(after.y, before.y, 1e-3f);
    }
}

TEST(CameraCtrlTest, ZoomingOutReachesTheWholeMapInBothOrientations) {
    const Vec2 largest{35 * Map::TILE_W, 29 * 1.68f};  // the biggest ladder map
    for (const Vec2 screen : {Vec2{540, 960}, Vec2{1920, 1080}, Vec2{2560, 1440}, Vec2{360, 640}}) {
        SCOPED_TRACE(screen.x);
        const float fit = OrthographicCtrl::FitZoom(largest, screen.x, screen.y);
        // Twice the zoom is the visible height, and the screen's aspect turns it into the width.
        // The extra tile width covers the half tiles beyond the outer centres.
        EXPECT_GE(2 * fit, largest.y + 2);
        EXPECT_GE(2 * fit * screen.x / screen.y, largest.x + Map::TILE_W);
    }
}

TEST(BattleLaunchTest, FlagsAreCheckedBeforeAnythingStarts) {
    struct Case {
        std::vector<std::string> args;
        bool launches;
        const char* error;  // empty: accepted
        // What Parse leaves in the arguments after taking its own flags out.
        std::vector<std::string> rest;
    };
    // Without a launch flag there is neither a launch nor an error. The first --size after
    // --ladder is taken as the map's, while the second, 540x960, stays in the list for another
    // reader.
    const Case cases[] = {
        {{"--headless"}, false, "", {"--headless"}},
        {{"--ladder", "1001", "--size", "2", "--grade", "1", "--size", "540x960"}, true, "", {"--size", "540x960"}},
        {{"--continue", "--fixed-dt"}, true, "", {"--fixed-dt"}},
        {{"--replay", "@rec.txt"}, true, "", {}},
        {{"--ladder", "1001", "--grade", "1"}, false, "--ladder needs --size and --grade", {}},
        {{"--ladder", "x1", "--size", "2", "--grade", "1"}, false, "--ladder needs a number, not 'x1'", {}},
        {{"--continue", "--replay", "ar0"}, false, "give one of --ladder, --continue, --replay, --gate and --challenge", {}},
        {{"--gate", "1001", "--challenge"}, false, "give one of --ladder, --continue, --replay, --gate and --challenge", {}},
        {{"--gate", "1003", "--seed", "7"}, true, "", {}},
        {{"--challenge", "--headless"}, true, "", {"--headless"}},
        {{"--continue", "--style", "1002"}, false, "--size, --grade and --style go with --ladder", {}},
        {{"--replay"}, false, "--replay needs a value", {}},
    };
    for (const Case& c : cases) {
        // Parse edits the list it is given, so it works on a copy.
        std::vector<std::string> args = c.args;
        std::string error;
        const auto launch = BattleLaunch::Parse(args, &error);
        EXPECT_EQ(launch.has_value(), c.launches) << c.args.front();
        EXPECT_EQ(error, c.error) << c.args.front();
        // The remaining arguments are compared only when nothing was refused.
        if (error.empty()) {
            EXPECT_EQ(args, c.rest) << c.args.front();
        }
    }
}

}  // namespace
}  // namespace hex::test
