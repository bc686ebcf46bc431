/*
 * Checks the style collection page, its purchase prompt and the compact style picker. A test first
 * prepares the profile and the video hooks, then opens the page, clicks a style, runs frames so
 * the popup stack settles, and confirms in the prompt that is now on top. Results are read from
 * the profile in memory, its saved copy, the layout and the sounds played. The video hooks stand
 * in for the real service, so a test decides when and how a video ends.
 */
#include <gtest/gtest.h>

#include "scenes/frontend/UiNotificationName.h"
#include "content/LocalText.h"
#include "engine/Assets.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/CollectionPage.h"
#include "scenes/frontend/PagesFixture.h"
#include "scenes/frontend/RewardedVideoHelper.h"

namespace hex::test {
namespace {

class CollectionPageTest : public PagesTest {
protected:
    // Frames run before the top panel is read, and the result is also kept in the member that At()
    // uses. It can be null, so a test that depends on it asserts first.
    CollectionPage* OpenCollection() {
        popup->PushSubPanel(GameHelper::LoadTemplate(AssetBundleKey::Templates, AssetName::CollectionPage), true, false);
        Frames(2);
        return collection = Top<CollectionPage>();
    }
    // Reads the position through the open page, so OpenCollection() must have succeeded before.
    Vec2 At(int entry) const {
        return static_cast<UiNode*>(collection->Item(entry)->GetNode())->AnchoredPosition;
    }
    // A video service that is ready and answers with `result` when asked.
    void VideoAnswers(ShowResult result) {
        // The answer comes at once, inside the call that shows the video, so a test can check the
        // outcome right after Confirm(). The hook captures this fixture and may only be called
        // while it lives.
        VideoOffer::ReadyOverride = [] { return true; };
        VideoOffer::ShowOverride = [this, result](int id, std::function<void(ShowResult)> done) {
            offers.push_back(id);
            done(result);
        };
    }
    CollectionPage* collection = nullptr;
    std::vector<int> offers;
};

TEST_F(CollectionPageTest, OwnedStylesComeFirstThenTheDividerAndTheLockedOnes) {
    profile().SetTileStyle(1010, 1);  // four owned: 1001-1003 and 1010
    OpenCollection();
    ASSERT_NE(collection, nullptr);
    ASSERT_EQ(collection->Items().size(), 24u);
    EXPECT_EQ(collection->Title->Text, LocalText::COLLECTION() + " <color=#3496B2FF>4/24</color>");
    // Three styles share a row, from x -300 to 300, and each further row lies 390 lower: -385,
    // then -775.
    EXPECT_EQ(At(1001), (Vec2{-300, -385}));
    EXPECT_EQ(At(1003), (Vec2{300, -385}));
    EXPECT_EQ(At(1010), (Vec2{-300, -775})) << "the fourth owned style starts the second row";
    // Four owned styles fill two rows, 2 * 390 = 780. The first locked row lies that much lower
    // than -385, plus 200 for the divider, at -1365.
    EXPECT_EQ(At(1004), (Vec2{-300, -(385 + 780 + 200)})) << "the first locked style";
    EXPECT_EQ(static_cast<UiNode*>(collection->Divider)->AnchoredPosition, (Vec2{0, 90 - 1165}));
    // The 20 locked styles need seven rows of three, the last one holding two. The sum is 1165 +
    // 200 + 2730 + 200 = 4295.
    EXPECT_FLOAT_EQ(collection->ContentHeight(), 1165 + 200 + 390 * 7 + 200);

    TileStyleItemCtrl* chosen = collection->Item(1001);
    EXPECT_EQ(chosen->Bottom->GetColor(), TileStyleItemCtrl::Orange) << "the chosen style";
    EXPECT_EQ(collection->Item(1002)->Bottom->GetColor(), TileStyleItemCtrl::Cyan);
    TileStyleItemCtrl* locked = collection->Item(1004);
    EXPECT_EQ(locked->Bottom->GetColor(), TileStyleItemCtrl::Green);
    EXPECT_EQ(locked->Price->Text, "100");
    EXPECT_FALSE(locked->ShineOn()) << "no coins: nothing to shine for";
}

TEST_F(CollectionPageTest, BuyingWithCoinsMovesTheStyleToTheOwnedOnesWithItsNewMark) {
    // 250 coins cover style 1004 at 100 and style 1005 at 150, but not style 1008 at 300, so one
    // profile serves both the refused and the accepted purchase.
    profile().Coin = 250;
    OpenCollection();
    EXPECT_TRUE(collection->Item(1004)->ShineOn());
    EXPECT_FALSE(collection->Item(1008)->ShineOn()) << "300 coins are out of reach";
    collection->TileStyleItemClicked(1008);
    Frames(1);
    auto* prompt = Top<PurchasePromptCtrl>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_TRUE(prompt->Tip->ActiveSelf()) << "the prompt says the coins are short";
    prompt->Confirm();
    EXPECT_EQ(Count(AssetName::UI_Error), 1);
    EXPECT_EQ(profile().GetTileStyle(1008), 0);
    EXPECT_EQ(Top<PurchasePromptCtrl>(), prompt) << "nothing bought, the prompt stays";
    // A refused purchase leaves its prompt on top. It has to go first, or the next Top() could
    // find this prompt instead of the new one.
    prompt->Close();
    Frames(1);

    collection->TileStyleItemClicked(1005);
    Frames(1);
    prompt = Top<PurchasePromptCtrl>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->Tip->ActiveSelf());
    prompt->Confirm();
    Frames(1);
    EXPECT_EQ(profile().Coin, 100);
    EXPECT_EQ(Stored().GetTileStyle(1005), 1) << "bought and saved";
    EXPECT_EQ(Top<CollectionPage>(), collection) << "the prompt is gone";
    // The owned styles are now 1001, 1002, 1003 and 1005. The fourth starts the second row, just
    // as 1010 does in the layout test.
    EXPECT_EQ(At(1005), (Vec2{-300, -775})) << "now the fourth owned style";
    EXPECT_EQ(collection->Item(1005)->Price->Text, LocalText::NEW_STYLE());
    // The profile already holds 100, but one frame after the purchase the shown number has hardly
    // left 250, hence the tolerance of 5.
    EXPECT_NEAR(collection->Coin->CurrentNumber(), 250, 5) << "the counter counts down";

    // The same click that opened a prompt before now selects the style, because it is owned.
    collection->TileStyleItemClicked(1005);
    EXPECT_EQ(profile().UseTileStyle, 1005);
    EXPECT_EQ(collection->Item(1005)->Bottom->GetColor(), TileStyleItemCtrl::Orange);
    EXPECT_EQ(collection->Item(1001)->Bottom->GetColor(), TileStyleItemCtrl::Cyan);
    EXPECT_TRUE(GameData::Instance().NewStyles.empty()) << "choosing it drops the mark";
    EXPECT_EQ(Stored().ToJson().find("NewStyles"), std::string::npos) << "the mark is never stored";
}

TEST_F(CollectionPageTest, AStyleBothAdsAndPricedGoesByVideoOnlyWhileOneIsReady) {
    profile().Coin = 1000;
    VideoOffer::ReadyOverride = [] { return false; };
    OpenCollection();  // no video ready: style 1006 is sold for coins
    EXPECT_FALSE(collection->Item(1006)->Ad());
    collection->TileStyleItemClicked(1006);
    Frames(1);
    auto* prompt = Top<PurchasePromptCtrl>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_FALSE(prompt->Ad());
    prompt->Close();
    Frames(1);

    // The page was opened while no video was ready. The prompt still turns to video here, so
    // readiness is asked again at the click and not only when the page opens.
    VideoAnswers(ShowResult::Skipped);
    collection->TileStyleItemClicked(1006);
    Frames(1);
    prompt = Top<PurchasePromptCtrl>();
    ASSERT_TRUE(prompt != nullptr && prompt->Ad());
    EXPECT_FALSE(prompt->Price->ActiveSelf());
    prompt->Confirm();
    EXPECT_EQ(offers, std::vector<int>{VideoOffer::STYLE_UNLOCK});
    EXPECT_EQ(profile().GetTileStyle(1006), 0) << "a skipped video unlocks nothing";
    EXPECT_EQ(Top<PurchasePromptCtrl>(), prompt);

    // The same prompt is confirmed again with a new answer, which shows that a skipped video
    // leaves the offer usable.
    VideoAnswers(ShowResult::Finished);
    prompt->Confirm();
    EXPECT_EQ(profile().GetTileStyle(1006), 1);
    EXPECT_EQ(profile().Coin, 1000) << "the video pays for it";
    EXPECT_EQ(Count(AssetName::UI_Pay), 1);
}

TEST_F(CollectionPageTest, AVideoThatEndsAfterThePromptClosedUnlocksNothing) {
    std::function<void(ShowResult)> pending;
    VideoOffer::ReadyOverride = [] { return true; };
    // Keeps the callback instead of answering, so the test can close the prompt while the video is
    // still running.
    VideoOffer::ShowOverride = [&pending](int, std::function<void(ShowResult)> done) { pending = std::move(done); };
    OpenCollection();
    collection->TileStyleItemClicked(1006);
    Frames(1);
    auto* prompt = Top<PurchasePromptCtrl>();
    ASSERT_TRUE(prompt != nullptr && prompt->Ad());
    prompt->Confirm();
    prompt->Close();
    Frames(2);
    // Calling an empty std::function throws, so the test first makes sure that the video was
    // really requested.
    ASSERT_TRUE(pending);
    pending(ShowResult::Finished);
    EXPECT_EQ(profile().GetTileStyle(1006), 0);
}

TEST_F(CollectionPageTest, TheCompactPickerOffersTheGivenStylesAndAnnouncesTheChoice) {
    BusLog log({NotificationName::NotifyEditorPlayerStyle});
    UiNode* panel = popup->PushSubPanel(GameHelper::LoadTemplate(AssetBundleKey::Templates, AssetName::CollectionLite),
                                        false, true);
    auto* lite = panel->Get<CollectionLiteCtrl>();
    // Of the four entries 9999 has no row, which leaves 1001, 1004 and 1007 at indices 0, 1 and 2.
    // The profile owns neither 1004 nor 1007, so the picker does not filter by ownership.
    lite->Init({1001, 1004, 9999, 1007});
    ASSERT_EQ(lite->Buttons().size(), 3u) << "a style the table lacks gets no button";
    EXPECT_EQ(lite->Buttons()[1]->Tag, 1004);
    lite->Buttons()[2]->Press();
    ASSERT_EQ(log.got.size(), 1u);
    // The chosen style travels as the payload of the notification. The pointer is checked before
    // use because a post may carry no int.
    const int* entry = log.got[0].Data<int>();
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(*entry, 1007);
    EXPECT_TRUE(popup->IsEmpty());
}

}  // namespace
}  // namespace hex::test
