// The editor's slots page on a canvas: slot states, sponsor-break results, coins, bus messages.
#include <gtest/gtest.h>

#include "base/Storage.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Log.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/LocalText.h"
#include "scenes/frontend/GameData.h"
#include "scenes/HudFixture.h"
#include "scenes/editor/EditorHomePage.h"
#include "scenes/editor/MapThumbCtrl.h"
#include "scenes/frontend/HomePage.h"
#include "scenes/frontend/PopupRootCtrl.h"
#include "scenes/frontend/RewardedVideoHelper.h"

namespace hex::test {
namespace {

// Builds the slots page on a test canvas and checks how each slot is labelled and unlocked. A
// slot's state lives in the profile: no entry means locked, 0 empty and 1 filled, with the map
// itself in the store. Tests prepare both and then call the page's methods or post on the bus,
// reading the result from the labels, the profile and the store. The slot to unlock is not passed
// along but taken from GameData, so it must be set first.
class EditorHomeTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        RegisterFrontendTemplates();
        canvas->AddChild(BuildPopupRoot());
        GameData::Instance().TheProfile = Profile{};
    }
    // Returns the page once all its pictures are drawn. State that should show from the start must
    // be in the profile and the store before this call.
    EditorHomePage* Build() {
        auto* added = static_cast<UiNode*>(canvas->AddChild(BuildEditorHomePage(home)));
        Frames(SLOTS + 2);  // set-up, then one picture a frame
        return added->Get<EditorHomePage>();
    }
    static constexpr int SLOTS = EditorHomePage::SLOTS_COUNT;
    HomePage home;
};

TEST_F(EditorHomeTest, SlotsShowTheirStateAndABrokenSlotShowsEmptyButFilled) {
    Profile& profile = GameData::Instance().TheProfile;
    profile.EditorSlots[1] = 1;
    profile.EditorSlots[2] = 1;
    MapInfo m;
    m.Name = "Delta";
    m.MapCol = m.MapRow = 9;
    m.MaxPlayers = 2;
    m.MapData.assign(81, 0x8001u);
    ASSERT_TRUE(MapInfo::Save(Storage::Instance(), 1, m));
    // The profile says that slot 2 is filled, but its text cannot be read. The page warns and
    // falls back to a default map, without touching the stored text.
    store.Set("cm2", "not Base64!");
    LogCapture log;
    EditorHomePage* page = Build();
    ASSERT_TRUE(page->ThumbsDone());
    EXPECT_EQ(page->Items[0]->Name->Text, LocalText::EMPTY_SLOT());
    EXPECT_EQ(page->Items[1]->Name->Text, "Delta");
    EXPECT_EQ(page->Items[2]->Name->Text, MapInfo{}.Name);  // filled, default name
    // Slot 3 has no entry in the profile, while slot 0 has one even in a new profile and so shows
    // as empty.
    EXPECT_EQ(page->Items[3]->Name->Text, LocalText::LOCKED());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "slot 2"));
    EXPECT_EQ(*store.Get("cm2"), "not Base64!");  // kept until overwritten
}

TEST_F(EditorHomeTest, OnlyAFinishedBreakUnlocks) {
    EditorHomePage* page = Build();
    GameData::Instance().EditorMapSlot = 5;
    {
        LogCapture log;
        page->AdFinished(ShowResult::Failed);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "Video failed to show"));
        page->AdFinished(ShowResult::Skipped);
        EXPECT_TRUE(log.Contains(LogLevel::Warning, "Video was skipped - Do NOT reward the player"));
    }
    // Neither a failed nor a skipped break may leave an entry behind, not even an empty one.
    EXPECT_FALSE(GameData::Instance().TheProfile.EditorSlots.Contains(5));
    page->AdFinished(ShowResult::Finished);
    EXPECT_EQ(*GameData::Instance().TheProfile.EditorSlots.Find(5), 0);
    EXPECT_EQ(page->Items[5]->Name->Text, LocalText::EMPTY_SLOT());
    EXPECT_TRUE(store.Get("Archive_Profile").has_value());
}

TEST_F(EditorHomeTest, CoinsUnlockWithExactly1000AndNotWith999) {
    EditorHomePage* page = Build();
    Profile& profile = GameData::Instance().TheProfile;
    GameData::Instance().EditorMapSlot = 4;
    // One coin short: the call must take nothing, leave the slot locked and say why. With exactly
    // 1000 the whole amount is spent.
    profile.Coin = 999;
    page->UseCoin();
    EXPECT_EQ(profile.Coin, 999);
    EXPECT_EQ(page->Items[4]->Name->Text, LocalText::LOCKED());
    EXPECT_EQ(page->Tip->Text, LocalText::NOT_ENOUGH_COINS());
    profile.Coin = 1000;
    page->UseCoin();
    EXPECT_EQ(profile.Coin, 0);
    EXPECT_EQ(page->Items[4]->Name->Text, LocalText::EMPTY_SLOT());
}

TEST_F(EditorHomeTest, ShareOnlySaysTheHallIsNotOpenYet) {
    EditorHomePage* page = Build();
    // The whole profile is compared as text, so a change to any saved field would show.
    const std::string before = GameData::Instance().TheProfile.ToJson();
    ASSERT_NE(page->ShareButton, nullptr);
    page->ShareButton->Press();
    EXPECT_TRUE(page->Tip->ActiveSelf());
    EXPECT_EQ(page->Tip->Text, LocalText::SHARING_HALL_UNDER_CONSTRUCTION());
    EXPECT_EQ(GameData::Instance().TheProfile.ToJson(), before);
    EXPECT_FALSE(store.Has("Archive_Profile"));
}

TEST_F(EditorHomeTest, BusMessagesRedrawTheSlot) {
    Profile& profile = GameData::Instance().TheProfile;
    EditorHomePage* page = Build();
    MapInfo m;
    m.Name = "Pasted";
    m.MapCol = m.MapRow = 9;
    m.MaxPlayers = 2;
    m.MapData.assign(81, 0x8001u);
    // Saving alone does not tell the page anything. The message that follows makes it read slot 0
    // again and mark it filled.
    ASSERT_TRUE(MapInfo::Save(Storage::Instance(), 0, m));
    // The slot number travels as an int inside the std::any.
    NotificationCenter::Instance().Post(NotificationName::NotifyEditorPaste, std::any(0));
    EXPECT_EQ(page->Items[0]->Name->Text, "Pasted");
    EXPECT_EQ(*profile.EditorSlots.Find(0), 1);
    NotificationCenter::Instance().Post(NotificationName::NotifyEditorDelete, std::any(0));
    EXPECT_EQ(page->Items[0]->Name->Text, LocalText::EMPTY_SLOT());
    // The page's own copy of the map goes back to the default too, not just the label.
    EXPECT_EQ(page->InfoOf(0).Name, MapInfo{}.Name);
}

}  // namespace
}  // namespace hex::test
