/*
 * Plays short scripted turns on the tutorial gates and checks which bubble the tutorial asks for
 * after each step. The small helpers either post the notifications the battle screen would post or
 * drive the Hub directly; the tutorial reacts to them, and a log of show and hide requests is what
 * the Expect helpers read. A test enters a gate first, since that sets up the battle and empties
 * the log, then opens the curtain before any focus or move. Steps build on each other, so the
 * order of calls within a test is part of what it checks.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "battle/Battle.h"
#include "battle/BattleFixture.h"
#include "battle/BattleSetup.h"
#include "content/LocalText.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/battle/Tutorial.h"
#include "scenes/frontend/UiNotificationName.h"

namespace hex::test {
namespace {

namespace N = NotificationName;

// The built gates with the tutorial listening, driven by the events the battle screen posts.
class TutorialTest : public BattleTest {
protected:
    void SetUp() override {
        BattleTest::SetUp();
        // The tutorial listens on the current battle's bus: make the fixture's battle current.
        Battle::MakeCurrent(&battle);
        // Read in binary mode so no byte is translated. The tables have to be parsed before Enter,
        // which looks its gate up in them.
        std::ifstream in(std::string(HEX_BINARY_DIR) + "/content/AllTables.bytes", std::ios::binary);
        ASSERT_TRUE(in) << "the content tables are built with the game";
        std::ostringstream ss;
        ss << in.rdbuf();
        const std::string bytes = ss.str();
        ASSERT_TRUE(TableDataManager::Parse(Bytes(bytes.begin(), bytes.end())));
        // After the fixture has emptied the bus.
        log = std::make_unique<BusLog>(std::vector<std::string>{N::NotifyShowBubble, N::NotifyHideBubble});
        tutorial = std::make_unique<Tutorial>();
    }
    // The listeners go first, while the battle whose bus they use is still current.
    void TearDown() override {
        tutorial.reset();
        log.reset();
        Battle::MakeCurrent(nullptr);
        BattleTest::TearDown();
    }

    // An ASSERT in a void helper leaves just that helper, so the calling test runs on after a
    // failure here. The log is cleared last, so requests posted while entering don't count.
    void Enter(int entry) {
        const auto* gate = TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, entry);
        ASSERT_NE(gate, nullptr);
        ASSERT_TRUE(GameHelper::EnterGateBattle(battle, *gate));
        log->got.clear();
    }
    void Curtain() { NotificationCenter::Instance().Post(N::NotifyCurtainOpened); }
    void Focus(int index) { NotificationCenter::Instance().Post(N::NotifyTileFocused, At(index)); }
    void Unfocus() { NotificationCenter::Instance().Post(N::NotifyNoneFocused); }
    void Bar() { NotificationCenter::Instance().Post(N::NotifyBottomActived); }
    // Makes the move without posting a focus change itself; tests follow with Focus, Unfocus or
    // EndExpand, as the screen would.
    void Expand(int from, int to) { ASSERT_TRUE(Hub::Instance().Execute(Instr(Instr::CODE_EXPAND, 1, static_cast<std::uint16_t>(from), static_cast<std::uint16_t>(to)))); }
    void EndExpand() {
        Hub::Instance().ExpandEnd();
        Unfocus();  // the screen clears its focus when the step ends
    }
    // Ends the person's turn and lets the computer seats play until it comes back.
    void NextTurn() {
        Hub::Instance().GrowupEnd();
        // The cap turns a computer seat that never finishes into a failed assertion instead of a
        // hang.
        for (int i = 0; i < 100000 && !core.IsMyTurn(); ++i) core.AI_Tick();
        ASSERT_TRUE(core.IsMyTurn());
        Bar();
    }

    // The last bubble request: shown at `index` with `text`, or hidden.
    void ExpectShown(int index, const std::string& text, const std::string& what) {
        // Judges the newest entry alone, so earlier requests from the same step don't matter.
        ASSERT_FALSE(log->got.empty()) << what << ": nothing posted";
        const Notification& last = log->got.back();
        ASSERT_EQ(last.name, N::NotifyShowBubble) << what;
        const Bubble* b = last.Data<Bubble>();
        ASSERT_NE(b, nullptr);
        const Vec2 centre = core.TheMap().GetTileCenter(index);
        EXPECT_FLOAT_EQ(b->Position.x, centre.x) << what;
        // The bubble sits 0.56 above the tile's centre: a centre at y = 2 expects 2.56.
        EXPECT_FLOAT_EQ(b->Position.y, centre.y + 0.56f) << what;
        EXPECT_EQ(b->Content, text) << what;
    }
    void ExpectHidden(const std::string& what) {
        ASSERT_FALSE(log->got.empty()) << what;
        EXPECT_EQ(log->got.back().name, N::NotifyHideBubble) << what;
    }
    // Needs the log emptied just before the step under test, since one older entry makes it fail.
    void ExpectNothing(const std::string& what) { EXPECT_TRUE(log->got.empty()) << what; }

    std::unique_ptr<BusLog> log;
    std::unique_ptr<Tutorial> tutorial;
};

// One scripted line of play per lesson; between them the 21 bubbles show at their tiles.
TEST_F(TutorialTest, Gate1001MoveAndGrow) {
    Enter(1001);
    Curtain();
    ExpectShown(17, LocalText::BUBBLE_1_4(), "the stronghold first");
    Focus(17);
    ExpectShown(24, LocalText::BUBBLE_1_1(), "where to move");
    Expand(17, 24);
    Unfocus();
    ExpectShown(24, LocalText::BUBBLE_1_3(), "the new tile");
    Focus(24);
    ExpectShown(32, LocalText::BUBBLE_1_2(), "keep going");
    // With the move step over, the bubble returns from 32, the suggested next move, to 24, the
    // tile already taken.
    EndExpand();
    ExpectShown(24, LocalText::BUBBLE_1_5(), "grow the new tile");
}

TEST_F(TutorialTest, Gate1002Strength) {
    Enter(1002);
    Curtain();
    ExpectShown(39, LocalText::BUBBLE_2_2(), "take A");
    Expand(32, 39);
    Focus(39);
    ExpectShown(40, LocalText::BUBBLE_2_1(), "B is too strong");
    EndExpand();
    ExpectHidden("A can still attack: nothing to grow for");
    // The move step has ended, so A's second attack waits for the next turn.
    NextTurn();
    Expand(39, 38);  // A keeps one unit and cannot act again
    EndExpand();
    ExpectShown(39, LocalText::BUBBLE_2_3(), "grow A");
}

TEST_F(TutorialTest, Gate1003Landing) {
    Enter(1003);
    Curtain();
    ExpectShown(18, LocalText::BUBBLE_3_2(), "the way is blocked");
    Focus(16);
    ExpectShown(31, LocalText::BUBBLE_3_1(), "land at C");
    // The move goes to 23, not to the suggested 31: holding a second tile is enough to hide the
    // bubble.
    Expand(16, 23);
    Unfocus();
    ExpectHidden("two tiles now");
}

TEST_F(TutorialTest, Gate1004Supply) {
    Enter(1004);
    Curtain();
    // Enter left the log empty, so this demands a hide request actually posted by the curtain;
    // silence would fail.
    ExpectHidden("nothing at the start");
    Focus(17);
    ExpectShown(24, LocalText::BUBBLE_4_1(), "onto the water");
    Expand(17, 24);
    Focus(24);
    ExpectShown(32, LocalText::BUBBLE_4_2(), "across");
    Expand(24, 32);
    EndExpand();
    ExpectShown(32, LocalText::BUBBLE_4_3(), "cut off");
}

TEST_F(TutorialTest, Gate1005StrongholdAndFocusChangesNothing) {
    Enter(1005);
    Curtain();
    ExpectShown(33, LocalText::BUBBLE_5_1(), "the stronghold to take");
    log->got.clear();
    Focus(8);
    ExpectNothing("focusing never changes the bubble here");
    // No move was made, yet ending the step changes the text while the bubble stays on tile 33.
    EndExpand();
    ExpectShown(33, LocalText::BUBBLE_5_2(), "why to take it");
}

TEST_F(TutorialTest, Gate1006Fog) {
    Enter(1006);
    Curtain();
    ExpectShown(8, LocalText::BUBBLE_6_2(), "set out");
    Focus(8);
    ExpectShown(9, LocalText::BUBBLE_6_1(), "the way out");
}

TEST_F(TutorialTest, Gate1007StrikingBack) {
    Enter(1007);
    Curtain();
    ExpectShown(17, LocalText::BUBBLE_7_3(), "creeps strike back");
    Focus(18);
    ExpectShown(17, LocalText::BUBBLE_7_1(), "careful");
    Expand(18, 17);
    // The bubbles that follow are about a creep still standing on 17, so that is checked first.
    ASSERT_GT(At(17)->Power, 0) << "the creep outlasts one attack";
    Unfocus();
    ExpectShown(17, LocalText::BUBBLE_7_4(), "its strike-back is spent");
    // A different tile from 18, which made the first attack; the bubble stays on the target and
    // just its text changes.
    Focus(16);
    ExpectShown(17, LocalText::BUBBLE_7_2(), "attack without losses");
}

TEST_F(TutorialTest, QuietWhereItHasNothingToSay) {
    // A focus in the grow step, or on a tile that cannot attack, leaves the bubble.
    Enter(1001);
    EndExpand();
    // Ending the move step may itself post a request, which must not count against the focus.
    log->got.clear();
    Focus(17);
    ExpectNothing("grow step focus");
    // Outside the person's turn nothing changes.
    Hub::Instance().GrowupEnd();
    // AI_Tick isn't called here, so the turn stays with the computer while the three events are
    // posted.
    ASSERT_FALSE(core.IsMyTurn());
    log->got.clear();
    Curtain();
    Unfocus();
    Bar();
    ExpectNothing("the computer's turn");

    // A gate without a lesson, and any battle outside the campaign, say nothing.
    Enter(1008);
    Curtain();
    Unfocus();
    ExpectNothing("gate 1008");
    MapInfo map = MakeMap({"S1:5 P P S2:3", "P P P P"});
    std::string error;
    ASSERT_TRUE(core.InitNew(BattleMode::Tournament, map, Seats(2, {}, {0, Player::AUTOMATOR_IDLE}), 1, &error)) << error;
    // Gate 1001 does have a lesson, so the silence has to come from the battle's mode and not from
    // missing gate data.
    core.SetGateData(TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, 1001));
    log->got.clear();
    Curtain();
    Focus(0);
    ExpectNothing("a ladder battle");
}

}  // namespace
}  // namespace hex::test
