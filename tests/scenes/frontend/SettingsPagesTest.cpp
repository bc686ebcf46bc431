/*
 * Drives the settings and achievements pages through the shared page fixture and checks what they
 * show against what they store. Each test opens a built page, calls its handlers directly in place
 * of clicks, and then reads the widgets, the live profile and the archive in the store. Popups are
 * looked up or checked after a frame has run, while saves are checked right after the call that
 * should make them. The tests fill the profile or the store themselves, so their expectations rest
 * on those values.
 */
#include <gtest/gtest.h>

#include "scenes/frontend/UiNotificationName.h"
#include "content/LocalText.h"
#include "engine/Assets.h"
#include "records/GameService.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/AchievementsPage.h"
#include "scenes/frontend/PagesFixture.h"
#include "scenes/frontend/SettingsPage.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/TextFormat.h"
#include "records/Achievements.h"

namespace hex::test {
namespace {

class SettingsPagesTest : public PagesTest {};

TEST_F(SettingsPagesTest, SwitchesShowTheirStateAndAreStoredAtOnce) {
    auto* settings = Open<SettingsPage>(BuildSettingsPage());
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(settings->SoundValue->Text, LocalText::ON());
    EXPECT_EQ(settings->SoundSwitch->GetColor(), SettingsPage::OPTION_GREEN);
    EXPECT_EQ(settings->LanguageValue->Text, LocalText::LANGUAGE_LABEL());
    settings->SwitchSoundEnabled();
    EXPECT_EQ(settings->SoundValue->Text, LocalText::OFF());
    EXPECT_EQ(settings->SoundSwitch->GetColor(), SettingsPage::OPTION_RED);
    EXPECT_FALSE(AudioManager::Instance().SoundEnabled);
    // The archive is read only after this second switch, so it has to hold both changes: saving
    // the number setting must not bring the sound setting back.
    settings->SwitchShowNumber1();
    const auto stored = Options::FromJson(store.Get(ArchiveKey::Options).value_or(""));
    ASSERT_TRUE(stored.has_value());
    EXPECT_FALSE(stored->SoundEnabled);
    EXPECT_FALSE(stored->ShowNumber1);

    EXPECT_EQ(settings->SignValue->Text, LocalText::DISCONNECTED()) << "no game service installed";
    settings->Sign();
    EXPECT_EQ(settings->SignValue->Text, LocalText::DISCONNECTED()) << "the offline service says no";
    EXPECT_EQ(settings->SignSwitch->GetColor(), SettingsPage::OPTION_RED);
}

TEST_F(SettingsPagesTest, TheLanguagePickerOnlyClosesWithoutAChangeAndReloadsHomeWithOne) {
    auto* settings = Open<SettingsPage>(BuildSettingsPage());
    // The log starts once the page is open and must still be empty after the first Confirm, so the
    // single entry checked later can only come from the second one.
    BusLog log({NotificationName::NotifySceneJump});
    settings->OpenLanguageSelector();
    Frames(1);
    auto* picker = Top<LanguageSelectorCtrl>();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->Buttons[3]->GetLabel()->Text, TableDataManager::GetText("sk_language_label", kLanguage::Japanese));
    EXPECT_EQ(picker->Buttons[0]->GetColor(), LanguageSelectorCtrl::SELECTED);
    // Choosing 3 and going back to 0 ends on the language the picker opened with. Confirm has to
    // judge the final choice, not whether a button was pressed, so neither a scene jump nor an
    // Options archive may appear.
    picker->OnSetLanguage(3);
    picker->OnSetLanguage(0);
    picker->Confirm();
    Frames(1);
    EXPECT_TRUE(popup->IsEmpty());
    EXPECT_TRUE(log.got.empty()) << "no change: the picker only closes";
    EXPECT_FALSE(store.Has(ArchiveKey::Options));

    settings->OpenLanguageSelector();
    Frames(1);
    picker = Top<LanguageSelectorCtrl>();
    picker->OnSetLanguage(3);
    EXPECT_EQ(picker->Buttons[3]->GetColor(), LanguageSelectorCtrl::SELECTED);
    picker->Confirm();
    // No frame runs between Confirm and this check: the jump has to be sent within the call.
    ASSERT_EQ(log.got.size(), 1u);
    const std::string* scene = log.got[0].Data<std::string>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(*scene, "Home");
    EXPECT_EQ(Options::FromJson(*store.Get(ArchiveKey::Options))->Language, kLanguage::Japanese);
}

TEST_F(SettingsPagesTest, DeletingTheProfileRemovesItsKeysAndKeepsTheEditorMaps) {
    for (const char* key : {"Archive_Profile", "Archive_Options", "Archive_Profile.bad", "rh1", "rb1", "rh3", "ar0",
                            "ar7", "cm0", "cm3"})
        store.Set(key, "x");
    // Only the ar keys are listed in the profile. The rh and rb keys have to go without being
    // listed there.
    profile().RecordKeys = {"ar0", "ar7"};
    bool quit = false;
    // The hook holds a reference to a local flag, so it is cleared again below before that flag
    // goes out of scope.
    SettingsPage::QuitApplication = [&quit] { quit = true; };
    auto* settings = Open<SettingsPage>(BuildSettingsPage());
    StandardHintCtrl* hint = settings->DeleteProfile();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Title->Text, LocalText::DELETE_PROFILE_TITLE());
    hint->Cancel();
    Frames(1);
    EXPECT_TRUE(store.Has("Archive_Profile")) << "cancel keeps everything";
    EXPECT_FALSE(quit);

    hint = settings->DeleteProfile();
    hint->Confirm();
    SettingsPage::QuitApplication = nullptr;
    EXPECT_TRUE(quit);
    for (const char* key : {"Archive_Profile", "Archive_Options", "Archive_Profile.bad", "rh1", "rb1", "rh3", "ar0", "ar7"})
        EXPECT_FALSE(store.Has(key)) << key;
    EXPECT_TRUE(store.Has("cm0"));
    EXPECT_TRUE(store.Has("cm3"));
}

TEST_F(SettingsPagesTest, CollectingAnAchievementPaysOnceAndMovesItToTheEnd) {
    GameHelper::SyncAchievements(GameData::Instance());
    // By entry alone the order would be 1001, 1002, 1101. These states have to turn it into 1101,
    // 1002, 1001 at the two ends and in second place.
    profile().Achievements[1101].Progress = 1;  // completed, not collected
    profile().Achievements[1002].Progress = 2;
    profile().Achievements[1001].Progress = 1;
    profile().Achievements[1001].Received = true;
    profile().Coin = 10;
    auto* achievements = Open<AchievementsPage>(BuildAchievementsPage());
    ASSERT_NE(achievements, nullptr);
    const auto& rows = achievements->Rows();
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(rows.front()->TableData()->Entry(), 1101) << "collectable first";
    EXPECT_EQ(rows.back()->TableData()->Entry(), 1001) << "collected last";
    EXPECT_EQ(rows[1]->TableData()->Entry(), 1002) << "then the others by entry";
    EXPECT_EQ(rows.front()->Background->GetColor(), AchievementItem::COLLECTABLE);
    EXPECT_EQ(rows.back()->RewardText->Text, LocalText::RECEIVED());
    AchievementItem* second = rows[1];
    EXPECT_EQ(second->ProgressText->Text, "2" + LocalText::DIV() + "5");
    EXPECT_FLOAT_EQ(second->ProgressFill->FillAmount, 0.4f);
    const auto* table = TableDataManager::Get<AchievementTableData>(TableDataSheet::Achievement, 1101);
    EXPECT_EQ(rows.front()->Name->Text, Format(table->Name(), table->Param0()));
    EXPECT_EQ(achievements->Coin->CurrentNumber(), 10);

    // Keep the pointer, because Receive moves this row from the front to the back. The later
    // comparison also shows that the same item object is moved, not replaced.
    AchievementItem* first = rows.front();
    achievements->Receive(first);
    EXPECT_EQ(profile().Coin, 10 + table->Reward());
    const Profile stored = Stored();
    const Achieve* saved = stored.Achievements.Find(1101);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(saved->Received) << "saved at once";
    EXPECT_EQ(achievements->Rows().back(), first) << "collected rows go last, by entry";
    EXPECT_EQ(achievements->Rows()[achievements->Rows().size() - 2]->TableData()->Entry(), 1001);
    EXPECT_EQ(first->RewardText->Text, LocalText::RECEIVED());
    EXPECT_EQ(first->Background->GetColor(), AchievementItem::COLLECTED);
    achievements->Receive(first);
    EXPECT_EQ(profile().Coin, 10 + table->Reward()) << "collected once";
    // The profile is paid inside Receive, but the number on the page follows by animation, so it
    // is compared only after time has passed.
    Seconds(2.8f);
    EXPECT_EQ(achievements->Coin->CurrentNumber(), 10 + table->Reward()) << "the coin flight counts up";
}

}  // namespace
}  // namespace hex::test
