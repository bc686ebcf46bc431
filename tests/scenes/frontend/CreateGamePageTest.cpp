/*
 * Checks the page where a player sets up a game and the map gallery opened from it. Selectors for
 * map, size and grade offer what the profile has unlocked, and a choice is written back to the
 * profile. When a test changes the profile behind an open page, it posts a notification so the
 * page rebuilds its lists or badges. The gallery tests open the gallery from a live setup page, so
 * a purchase can be followed from coins and saved profile to the map selector.
 */
#include <gtest/gtest.h>

#include "scenes/frontend/UiNotificationName.h"
#include "content/LocalText.h"
#include "engine/Assets.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/ConfigItemCtrl.h"
#include "scenes/frontend/CreateGamePage.h"
#include "scenes/frontend/PagesFixture.h"
#include "scenes/frontend/PlaygroundPage.h"
#include "scenes/frontend/TextFormat.h"

namespace hex::test {
namespace {

class CreateGamePageTest : public PagesTest {
protected:
    CreateGamePage* OpenSetup() { return setup = Open<CreateGamePage>(BuildCreateGamePage()); }
    // Grants the entries from 1001 upward, so n = 6 owns 1001 to 1006.
    void OwnStyles(int n) {
        for (int s = 1001; s < 1001 + n; ++s) profile().SetTileStyle(s, 1);
    }
    std::vector<int> Sizes() const { return setup->SizeConfig->Values(); }
    std::vector<int> Grades() const { return setup->GradeConfig->Values(); }
    // A hidden tip reads as an empty string, whatever text it last held, so a test can compare
    // with "" to show that no tip appeared.
    std::string Tip() const { return setup->Tips->ActiveSelf() ? setup->Tips->Text : std::string(); }
    CreateGamePage* setup = nullptr;
};

TEST_F(CreateGamePageTest, ANewProfileOffersOneMapTheSmallestSizeAndTheFirstGrade) {
    OpenSetup();
    EXPECT_EQ(setup->MapConfig->Values(), std::vector<int>{1001});
    EXPECT_FALSE(setup->MapConfig->Loop()) << "one map does not wrap";
    EXPECT_EQ(Sizes(), std::vector<int>{1}) << "three styles: only the two-participant size";
    EXPECT_EQ(Grades(), std::vector<int>{1});
    EXPECT_EQ(setup->SizeLabel->Text, Format(LocalText::PLAYER_NUMBER(), 2));
    EXPECT_FALSE(setup->RedDotShown()) << "no coins: nothing to buy";
    // Gives the bonus counters time to reach their final numbers.
    Seconds(0.6f);
    EXPECT_EQ(setup->ScoreBonus->CurrentNumber(), 100);
    EXPECT_EQ(setup->CoinBonus->CurrentNumber(), 20);

    // With a single map and no wrap the arrow runs into the end: the choice stays, an error sounds
    // and a tip explains why.
    setup->MapConfig->NextGo->Press();
    EXPECT_EQ(Tip(), LocalText::CLICK_VIEW()) << "the gallery is where more maps come from";
    EXPECT_EQ(Count(AssetName::UI_Error), 1);
    EXPECT_EQ(setup->MapConfig->Current(), 1001);
}

TEST_F(CreateGamePageTest, SizesFollowTheOwnedStylesAndTheTipOnlyPromisesWhatExists) {
    OwnStyles(6);
    OpenSetup();
    EXPECT_EQ(Sizes(), (std::vector<int>{1, 2, 3})) << "sizes for 8, 10 or 12 participants need more styles";
    setup->SizeConfig->Next();
    // The selector is locked while its icon slides, and a locked selector ignores the arrows.
    // Without this wait the next step could be lost.
    Seconds(0.4f);
    setup->SizeConfig->Next();
    Seconds(0.4f);
    EXPECT_EQ(profile().UseMapSize, 3) << "every choice goes into the profile at once";
    setup->SizeConfig->Next();
    EXPECT_EQ(Tip(), LocalText::TIPS_NEED_MORE_STYLE());
    EXPECT_EQ(Count(AssetName::UI_Error), 1);
    // Hidden by hand, so that the empty tip checked further down proves that no new one was shown.
    setup->Tips->SetActive(false);

    OwnStyles(24);
    // Styles written straight into the profile reach the open page through this notification,
    // which makes it rebuild the sizes.
    NotificationCenter::Instance().Post(NotificationName::NotifyStyleUnlocked, 0);
    EXPECT_EQ(Sizes().size(), 6u);
    // Takes the value 6, not an index. It is the last of the six sizes, so the following Next()
    // runs into the end.
    setup->SizeConfig->SetCurrentDirect(6);
    setup->SizeConfig->Next();
    EXPECT_EQ(Tip(), "") << "twelve participants is the largest there is: only a click";
    // Still the one error from the earlier refusal, since the count runs on through the test.
    EXPECT_EQ(Count(AssetName::UI_Error), 1);
    EXPECT_GE(Count(AssetName::UI_Click), 1);
}

TEST_F(CreateGamePageTest, GradesOpenOneAboveTheHighestWon) {
    // The record belongs to map 1001, the one selected. Winning grade 1 there opens grade 2 and
    // nothing beyond it.
    profile().Subtotals[1001].HighestGrade = 1;
    OpenSetup();
    EXPECT_EQ(Grades(), (std::vector<int>{1, 2}));
    setup->GradeConfig->Next();
    Seconds(0.4f);
    setup->GradeConfig->Next();
    // The tip names grade 2, the one still to be won, and not the closed grade that the arrow was
    // reaching for.
    const auto* grade2 = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, 2);
    EXPECT_EQ(Tip(), Format(LocalText::TIPS_NEED_PASS_DIFF(), 4, grade2->Name()));
    EXPECT_EQ(profile().UseGameGrade, 2);
    EXPECT_FALSE(setup->FogNotice->ActiveSelf());

    // Winning grade 3 opens grade 4. The notification then has the page rebuild its list, so that
    // 4 can be selected directly.
    profile().Subtotals[1001].HighestGrade = 3;
    NotificationCenter::Instance().Post(NotificationName::NotifyMapUnlocked, 1001);
    setup->GradeConfig->SetCurrentDirect(4);
    EXPECT_TRUE(setup->FogNotice->ActiveSelf()) << "the hardest grade has fog";
    setup->Tips->SetActive(false);
    setup->GradeConfig->Next();
    EXPECT_EQ(Tip(), "") << "no harder grade to promise";
}

TEST_F(CreateGamePageTest, ChoicesNamingNoRowFallBackToTheFirstAndKeepTheStyleImage) {
    // None of these three choices names a row of its table: two are too large and one is negative.
    profile().UseLadderMap = 4242;
    profile().UseMapSize = 99;
    profile().UseGameGrade = -3;
    OpenSetup();
    const SpritePtr before = setup->TileStyle->Picture;
    // Without a picture to begin with, the last comparison would match null with null and prove
    // nothing.
    ASSERT_TRUE(before);
    EXPECT_EQ(setup->MapConfig->Current(), 1001);
    EXPECT_EQ(setup->SizeConfig->Current(), 1);
    EXPECT_EQ(setup->GradeConfig->Current(), 1);
    EXPECT_EQ(profile().UseLadderMap, 1001) << "the profile takes the row that is shown";
    EXPECT_EQ(profile().UseMapSize, 1);
    EXPECT_EQ(profile().UseGameGrade, 1);
    profile().UseTileStyle = 31337;
    NotificationCenter::Instance().Post(NotificationName::NotifyStyleSelected, 31337);
    EXPECT_EQ(setup->TileStyle->Picture, before) << "a missing style row keeps the picture";
}

TEST_F(CreateGamePageTest, TheRedDotCountsOnlyMapsTheGalleryCouldSellNow) {
    // One coin short of map 1002. The same 299 would pay for a style at 100, yet the dot stays
    // off, because it stands for maps alone.
    profile().Coin = 299;
    OpenSetup();
    EXPECT_FALSE(setup->RedDotShown());
    profile().Coin = 300;
    NotificationCenter::Instance().Post(NotificationName::NotifyMapUnlocked);
    EXPECT_TRUE(setup->RedDotShown()) << "map 1002 costs 300 and needs 1001";
    EXPECT_GT(setup->BadgeCount(), 0) << "300 coins also buy styles";
}

TEST_F(CreateGamePageTest, AWrapIsAMoveAndSlidesTheIconInFromItsSide) {
    // With two maps a step either way lands on the same map, so only the side the icon enters from
    // shows the direction.
    profile().Maps[1002] = true;
    OpenSetup();
    ASSERT_TRUE(setup->MapConfig->Loop());
    setup->MapConfig->Next();  // 1001 -> 1002
    Seconds(0.5f);
    // Drops the sound of the first move, so the count below covers the wrap alone.
    sounds.clear();
    setup->MapConfig->Next();  // past the tail: wraps to 1001, forward
    EXPECT_EQ(setup->MapConfig->Current(), 1001);
    // Read before any frame runs, while the icon still stands at its starting point outside the
    // centre.
    EXPECT_EQ(setup->MapIcon->AnchoredPosition.x, CreateGamePage::CONFIG_X_R) << "forward: the new icon comes from the right";
    EXPECT_FALSE(setup->MapConfig->Turnable()) << "locked while it slides";
    EXPECT_EQ(Count(AssetName::UI_Switch), 1);
    Seconds(0.5f);
    EXPECT_TRUE(setup->MapConfig->Turnable());
    EXPECT_FLOAT_EQ(setup->MapIcon->AnchoredPosition.x, 0);
    setup->MapConfig->Prev();  // past the head: wraps to 1002, backward
    EXPECT_EQ(setup->MapConfig->Current(), 1002);
    EXPECT_EQ(setup->MapIcon->AnchoredPosition.x, CreateGamePage::CONFIG_X_L);
    EXPECT_EQ(profile().UseLadderMap, 1002);
}

TEST_F(CreateGamePageTest, ALandscapeScreenGetsTwoColumnsAndTheTipFollowsItsControl) {
    // Resized before the page opens, so the first layout is already the landscape one. The later
    // resize covers turning the screen while the page is open.
    canvas->Resize(1920, 1080);
    OpenSetup();
    Frames(2);
    auto* mapRow = static_cast<UiNode*>(setup->MapConfig->GetNode());
    auto* startButton = static_cast<UiNode*>(page->Find("Body/Start"));
    ASSERT_NE(startButton, nullptr);
    EXPECT_EQ(mapRow->AnchoredPosition, (Vec2{-480, 200}));
    EXPECT_EQ(startButton->AnchoredPosition, (Vec2{480, -430}));
    // One map and no wrap make this arrow raise the tip, which must share x -480 with the map row.
    setup->MapConfig->NextGo->Press();
    EXPECT_EQ(setup->TipsAnchor->AnchoredPosition, (Vec2{-480, -420})) << "the tip rises over the map, on the left";

    canvas->Resize(1080, 1920);
    Frames(2);
    // The same node pointers are used after the turn: the layout moves the existing controls and
    // does not build new ones.
    EXPECT_EQ(mapRow->AnchoredPosition, (Vec2{0, 620})) << "portrait again";
    EXPECT_EQ(startButton->AnchoredPosition, (Vec2{0, -790}));
}

TEST_F(CreateGamePageTest, StartSavesTheChoicesAndAsksForTheBattle) {
    // Listens before the game starts, so the request for the scene change is not missed.
    BusLog log({NotificationName::NotifySceneJump});
    OpenSetup();
    setup->StartGame();
    EXPECT_TRUE(store.Has(ArchiveKey::Profile));
    EXPECT_EQ(Stored().UseLadderMap, 1001);
    ASSERT_EQ(log.Count(NotificationName::NotifySceneJump), 1);
    // A new profile has only the smallest size, which stands for two participants.
    EXPECT_EQ(core.ParticipantCount(), 2);
}

// ------------------------------------------------------------------------ gallery

class PlaygroundPageTest : public CreateGamePageTest {
protected:
    // Goes through the setup page, which stays alive under the gallery, so a test can also see how
    // a purchase changes the map selector.
    PlaygroundPage* OpenGallery() {
        OpenSetup();
        setup->ShowPlaygroundPage();
        Frames(2);
        gallery = Top<PlaygroundPage>();
        return gallery;
    }
    // Gives null when the gallery did not open or has no row for the map, so callers assert before
    // using it.
    MapItemCtrl* Row(int map) {
        if (gallery == nullptr) return nullptr;
        for (MapItemCtrl* item : gallery->Items())
            if (item->Entry() == map) return item;
        return nullptr;
    }
    PlaygroundPage* gallery = nullptr;
};

TEST_F(PlaygroundPageTest, BuyingAMapCountsTheCoinsDownAndTheSetupOffersIt) {
    profile().Coin = 5000;
    OpenGallery();
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->Items().size(), 5u);
    // Both rows are fetched once and read again after the purchase, so a refresh has to update the
    // rows in place.
    MapItemCtrl* row = Row(1002);
    MapItemCtrl* next = Row(1003);
    ASSERT_TRUE(row != nullptr && next != nullptr);
    EXPECT_TRUE(row->UnlockMask->ActiveSelf());
    EXPECT_EQ(row->UnlockRequire->Text, Format(LocalText::MAP_UNLOCK_COIN(), 300));
    EXPECT_EQ(next->UnlockRequire->Text,
              Format(LocalText::MAP_UNLOCK_PRECONDITION(), TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, 1002)->Name()));
    next->Unlock();
    EXPECT_FALSE(next->ConfirmOpen()) << "its required map is not owned";

    // A click on a locked map opens its offer and buys nothing yet; the coins go only at
    // Confirm().
    gallery->OnItemClicked(1, 1002);
    EXPECT_TRUE(row->ConfirmOpen());
    row->Confirm();
    EXPECT_EQ(profile().Coin, 4700);
    EXPECT_TRUE(Stored().Maps.Contains(1002)) << "bought and saved at once";
    EXPECT_FALSE(row->UnlockMask->ActiveSelf());
    EXPECT_EQ(Count(AssetName::UI_Pay), 1);
    Frames(1);
    EXPECT_NEAR(gallery->Coin->CurrentNumber(), 5000, 10) << "the counter counts down from the old coins";
    // By now the counter has run down to 5000 - 300 = 4700, the amount the profile has held since
    // the purchase.
    Seconds(1.6f);
    EXPECT_EQ(gallery->Coin->CurrentNumber(), 4700);
    // Owning 1002 meets the condition of 1003, so its row names a price instead of the required
    // map.
    EXPECT_EQ(next->UnlockRequire->Text, Format(LocalText::MAP_UNLOCK_COIN(), 600)) << "rows refreshed";
    EXPECT_EQ(setup->MapConfig->Values(), (std::vector<int>{1001, 1002}));

    // The very same call as before the purchase now selects the map, because it is owned.
    gallery->OnItemClicked(1, 1002);
    Frames(1);
    EXPECT_EQ(setup->MapConfig->Current(), 1002) << "picking an owned map makes it current";
    EXPECT_TRUE(popup->IsEmpty()) << "and closes the gallery";
}

TEST_F(PlaygroundPageTest, TooFewCoinsOrAMapOwnedMeanwhileBuyNothing) {
    profile().Coin = 299;
    OpenGallery();
    MapItemCtrl* row = Row(1002);
    ASSERT_NE(row, nullptr);
    row->Unlock();
    row->Confirm();
    EXPECT_EQ(profile().Coin, 299);
    EXPECT_FALSE(profile().Maps.Contains(1002));
    EXPECT_EQ(Count(AssetName::UI_Error), 1);
    EXPECT_TRUE(row->ConfirmOpen()) << "the offer stays";
    EXPECT_GT(Tweens::Count(), 0) << "the coin counter shakes";
    // A refused purchase must not write the profile, so the store is still empty here.
    EXPECT_FALSE(store.Has(ArchiveKey::Profile));

    // 1000 coins would be enough, which leaves ownership as the only reason not to charge.
    // Confirm() then closes the offer without payment.
    profile().Coin = 1000;
    profile().Maps[1002] = true;  // bought elsewhere meanwhile
    row->Confirm();
    EXPECT_EQ(profile().Coin, 1000);
    EXPECT_FALSE(row->ConfirmOpen());
    EXPECT_EQ(Count(AssetName::UI_Pay), 0);
    // The offer is already closed, so this also covers a late Cancel(), after which the line with
    // the requirement must be visible.
    row->Cancel();
    EXPECT_TRUE(row->UnlockRequire->ActiveSelf());
}

}  // namespace
}  // namespace hex::test
