/*
 * Checks the popup layer as a stack of panels: pushing shows the layer and sets its mask, popping
 * goes back to the panel below, and an empty stack hides the layer again. The fixture puts the
 * layer on a canvas before each test, and the tests then work through its controller. The later
 * tests use the layer for a question panel with callbacks and for coins flying to a counter. The
 * last one needs no canvas and checks how numbered places in a text are filled.
 */
#include <gtest/gtest.h>

#include "scenes/frontend/UiNotificationName.h"
#include "scenes/HudFixture.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex::test {
namespace {

class PopupRootTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        layer = canvas->AddChild(BuildPopupRoot());
        root = PopupRootCtrl::Instance();
        // Without a controller the tests would go through a null pointer; a fatal failure here
        // keeps the test body from running.
        ASSERT_NE(root, nullptr);
    }
    // The layer takes ownership of the panel. The returned pointer is good until the panel is
    // popped and flushed.
    UiNode* Push(const std::string& name, bool modal, float alpha) {
        auto panel = std::make_unique<UiNode>(name);
        return root->PushSubPanel(std::move(panel), modal, false, alpha);
    }
    Node* layer = nullptr;
    PopupRootCtrl* root = nullptr;
};

TEST_F(PopupRootTest, MaskTakesTheTopPanelsAlpha) {
    EXPECT_FALSE(layer->ActiveSelf()) << "hidden until the first push";
    UiNode* a = Push("A", false, 0.25f);
    UiNode* b = Push("B", false, 0.75f);
    EXPECT_TRUE(layer->ActiveSelf());
    // The mask takes the value of the top panel alone: 0.75 and not the sum of both. Popping B
    // brings back A's 0.25.
    EXPECT_FLOAT_EQ(root->MaskAlpha(), 0.75f);
    EXPECT_TRUE(root->IsOnTop(b));
    root->PopSubPanel(b);
    EXPECT_FLOAT_EQ(root->MaskAlpha(), 0.25f);
    EXPECT_TRUE(root->IsOnTop(a));
    // Without an argument the top panel is popped.
    root->PopSubPanel();
    EXPECT_TRUE(root->IsEmpty());
    EXPECT_FALSE(layer->ActiveSelf());
}

TEST_F(PopupRootTest, TapOnTheMaskClosesOnlyPanelsThatAreNotModal) {
    Push("Plain", false, 0.25f);
    UiNode* modal = Push("Modal", true, 0.25f);
    PointerEvent e;
    root->PointerOutside(e);
    EXPECT_TRUE(root->IsOnTop(modal)) << "a modal panel closes by its own buttons";
    root->PopSubPanel(modal);
    // The same tap now meets the plain panel that lay beneath, and closes it.
    root->PointerOutside(e);
    EXPECT_TRUE(root->IsEmpty());
}

TEST_F(PopupRootTest, PoppingAPanelOffTheStackOnlyAnnouncesIt) {
    // Created before the push so that it records both messages in order.
    BusLog log({NotificationName::NotifyPopupPush, NotificationName::NotifyPopupPop});
    UiNode* kept = Push("Kept", false, 0.25f);
    // Lives on the test's stack, so the layer must not destroy it. The pop is still announced
    // under its name, and the panel really on the stack stays.
    UiNode stranger("Stranger");
    root->PopSubPanel(&stranger);
    EXPECT_TRUE(root->IsOnTop(kept));
    EXPECT_FALSE(stranger.IsDestroyed());
    ASSERT_EQ(log.Names(), (std::vector<std::string>{NotificationName::NotifyPopupPush, NotificationName::NotifyPopupPop}));
    const std::string* name = log.got[1].Data<std::string>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, "Stranger");
}

TEST_F(PopupRootTest, HintButtonsCallTheirCallbacksAndClosingCallsAfterDestroy) {
    UiNode* panel = root->PushSubPanel(BuildStandardHint(), false, true, 0.25f);
    ASSERT_NE(panel, nullptr);
    auto* hint = panel->Get<StandardHintCtrl>();
    ASSERT_NE(hint, nullptr);
    hint->Init("Title", "Question?");
    EXPECT_EQ(hint->Title->Text, "Title");
    // The callbacks hold references to these counters, so they are declared where they outlive the
    // panel's destruction.
    int confirmed = 0, cancelled = 0, destroyed = 0;
    hint->OnConfirm = [&] { ++confirmed; };
    hint->OnCancel = [&] { ++cancelled; };
    hint->AfterDestroy = [&] { ++destroyed; };
    hint->ConfirmButton->Press();
    hint->CancelButton->Press();
    EXPECT_EQ(confirmed, 1);
    EXPECT_EQ(cancelled, 1);
    hint->Close();
    // Destroyed nodes are removed in the flush, so AfterDestroy is checked only after it.
    Node::FlushDestroyed();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(root->IsEmpty());
}

// The number of coins only decides how many copies fly, up to 60. The counter runs to the
// profile's total, so it ends at 1000 for 500, 7 and even 0 coins.
TEST_F(PopupRootTest, CoinFlightLaunchesAtMostSixtyAndStillCountsEveryCoin) {
    struct Case {
        int number;
        int flying;
    };
    for (const Case c : {Case{500, 60}, Case{7, 7}, Case{0, 0}}) {
        SCOPED_TRACE(c.number);
        auto* counter = canvas->Create<UiNode>("Counter");
        auto* label = counter->Create<Label>("0", 40, "Number");
        auto* anim = counter->Add<NumberAnimator>();
        anim->Number = label;
        anim->Shaker = counter;
        GameData::Instance().TheProfile.Coin = 1000;
        // Taken before the flight, so the loop below looks only at the children the flight added.
        const int before = layer->ChildCount();
        root->AbsorbingCoins({10, 10, 0}, c.number, anim);
        int coins = 0;
        for (int i = before; i < layer->ChildCount(); ++i) coins += layer->Child(i)->Name() == "Coin" ? 1 : 0;
        // For 500 coins that makes 61 nodes, for 7 it makes 8, and for 0 the source coin alone.
        EXPECT_EQ(coins, c.flying + 1) << "the flying copies and the source coin";
        Seconds(0.9f);
        EXPECT_EQ(anim->CurrentNumber(), 0) << "the count waits a second";
        Seconds(2.0f);
        EXPECT_EQ(anim->CurrentNumber(), 1000);
        EXPECT_EQ(layer->ChildCount(), before) << "every coin is gone";
        EXPECT_FALSE(layer->ActiveSelf()) << "an empty layer does not stay over the page";
        // Removed only after the flight has ended, because the animator writes to its label until
        // then.
        counter->Destroy();
        Frames(1);
    }
}

TEST(FormatTextTest, FillsNumberedPlacesAndLeavesTheRest) {
    struct Case {
        const char* pattern;
        std::vector<std::string> args;
        const char* out;
    };
    // Places may repeat and come in any order: with a and b, {1}{0}{1} gives bab. A number without
    // an argument and braces without a number stay as written.
    const Case cases[] = {{"{0} / {1}", {"2", "7"}, "2 / 7"},
                          {"{1}{0}{1}", {"a", "b"}, "bab"},
                          {"{2} stays", {"a"}, "{2} stays"},
                          {"{x} {} {", {"a"}, "{x} {} {"}};
    for (const Case& c : cases) EXPECT_EQ(FormatText(c.pattern, c.args), c.out) << c.pattern;
}

}  // namespace
}  // namespace hex::test
