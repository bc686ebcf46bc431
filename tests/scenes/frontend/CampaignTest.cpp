/*
 * Runs the campaign's chapter list, gate list and its result and pause popups on a live canvas
 * against the shared battle core. Stars in the profile decide what opens; a tap on an open gate
 * starts its battle, and a finished battle leaves stars, coins, saves and an analytics event for
 * the checks to read. Tests set stars straight in the profile to reach a state. Thumbnails are
 * read one a frame and the result plays out over time, so frames have to run in between. Popups go
 * to the layer made in SetUp, which must exist before a panel is pushed.
 */
#include <gtest/gtest.h>

#include "base/Analytics.h"
#include "battle/Battle.h"
#include "battle/BattleSetup.h"
#include "content/LocalText.h"
#include "records/Archive.h"
#include "records/Recorder.h"
#include "scenes/HudFixture.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/editor/MapThumb.h"
#include "scenes/editor/MapThumbCtrl.h"
#include "scenes/frontend/GatePages.h"
#include "scenes/frontend/GateResultCtrl.h"
#include "scenes/frontend/RewardedVideoHelper.h"
#include "scenes/frontend/TextFormat.h"

namespace hex::test {
namespace {

struct Events final : IAnalyticsSink {
    std::vector<std::pair<std::string, Fields>> got;
    void Send(const std::string& event, const Fields& fields) override { got.emplace_back(event, fields); }
    // A field of the last event of that name; -1 when there is none.
    int Field(const std::string& event, const std::string& name) const {
        // Searches from the newest event back; one of the right name without the field is passed
        // over for an older one. The values checked here are 0 or more, so -1 stands apart.
        for (auto it = got.rbegin(); it != got.rend(); ++it) {
            if (it->first != event) continue;
            for (const auto& [k, v] : it->second)
                if (k == name) return v;
        }
        return -1;
    }
};

// The campaign's pages on a canvas with the popup layer, on the game's own tables.
class CampaignTest : public HudTest {
protected:
    // The base comes first because it makes the canvas, and the templates are registered before
    // one is loaded. If an assertion fails here, GoogleTest skips the test body, so tests can use
    // the popup layer without asking.
    void SetUp() override {
        HudTest::SetUp();
        RegisterCampaignTemplates();
        Analytics::Install(&events);
        auto root = LoadHudTemplate(AssetName::PopupRoot);
        ASSERT_TRUE(root);
        Node* layer = canvas->AddChild(std::move(root));
        layer->SetActive(false);
        Frames(1);
        ASSERT_NE(PopupRootCtrl::Instance(), nullptr);
    }
    void TearDown() override {
        Analytics::Install(nullptr);
        HudTest::TearDown();
    }

    static Profile& Me() { return GameData::Instance().TheProfile; }
    static const GateMapTableData& Gate(int entry) {
        return *TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, entry);
    }
    // Stars spread over chapter 1's gates, then chapter 2's.
    static void GiveStars(int total) {
        // Three a gate from 1001 on, the rest on the next: 23 gives seven gates 3 stars and gate
        // 1008 2; 144 fills gates 1001 to 1048.
        for (int entry = 1001; total > 0; ++entry) {
            const int s = std::min(3, total);
            Me().GateStars[entry] = s;
            total -= s;
        }
    }
    GateCatalogPage* OpenCatalog() {
        Node* page = canvas->AddChild(BuildGateCatalogPage());
        // Goes behind the popup layer added in SetUp, so that popups lie over the page.
        page->SetAsFirstSibling();
        Frames(6);  // one thumbnail a frame
        return page->Get<GateCatalogPage>();
    }
    template <typename T>
    static T* Top() {
        UiNode* panel = PopupRootCtrl::Instance()->PeekSubPanel();
        return panel != nullptr ? panel->Get<T>() : nullptr;
    }
    GateChapterPage* OpenChapter(int chapter) {
        auto panel = LoadHudTemplate(AssetName::GateChapterPage);
        // The page pointer is taken before the panel is moved away; from then on the popup layer
        // owns it.
        auto* page = panel->Get<GateChapterPage>();
        PopupRootCtrl::Instance()->PushSubPanel(std::move(panel), true, false);
        page->Init(chapter);
        return page;
    }
    // A gate battle ended as the judge ends it, and its popup opened as the battle page does.
    GateResultCtrl* EndGate(int entry, bool win, std::vector<Section> rounds = {}) {
        EXPECT_TRUE(GameHelper::EnterGateBattle(Battle::Current(), Gate(entry)));
        core.End(win);
        // Goes in after the battle has ended and before Result, so the popup's graph shows these
        // rounds.
        if (!rounds.empty()) Recorder::Instance().TheRecord().Sections = std::move(rounds);
        // Leaves just what is sent from the popup's opening on for Field to find.
        events.got.clear();
        auto panel = LoadHudTemplate(AssetName::GateResult);
        auto* ctrl = panel->Get<GateResultCtrl>();
        PopupRootCtrl::Instance()->PushSubPanel(std::move(panel), true, false);
        ctrl->Result(win);
        return ctrl;
    }

    Events events;
};

TEST_F(CampaignTest, ChaptersOpenEveryTwentyFourStars) {
    GiveStars(23);
    GateCatalogPage* catalog = OpenCatalog();
    ASSERT_EQ(catalog->Items().size(), 4u);
    EXPECT_EQ(catalog->Title->Text, LocalText::CHALLENGE());
    // Four chapters of 12 gates with 3 stars each make 144, and 36 a chapter.
    EXPECT_EQ(catalog->Status->Text, "23/144");
    EXPECT_EQ(catalog->Items()[0]->Status->Text, "23/36");
    EXPECT_FALSE(catalog->Items()[0]->Lock->ActiveSelf());
    // Chapter n asks for (n - 1) * 24 stars: 24 for the second, 72 for the fourth. With 23 the
    // second is one short.
    EXPECT_EQ(catalog->Items()[1]->Status->Text, Format(LocalText::CHAPTER_UNLOCK(), 24));
    EXPECT_TRUE(catalog->Items()[1]->Lock->ActiveSelf());
    EXPECT_EQ(catalog->Items()[3]->Status->Text, Format(LocalText::CHAPTER_UNLOCK(), 72));
    EXPECT_EQ(catalog->Items()[2]->Name->Text, Format(LocalText::CHAPTER_N(), 3));
    EXPECT_NE(catalog->Items()[3]->Thumb->Picture, nullptr) << "every chapter shows its boss map";

    catalog->ShowGateChapterPage(2);
    EXPECT_TRUE(PopupRootCtrl::NoPopup());
    EXPECT_TRUE(catalog->Tips->ActiveSelf());
    EXPECT_EQ(catalog->Tips->Text, Format(LocalText::NEED_STARS_TO_UNLOCK(), 24));
    catalog->ShowGateChapterPage(1);
    ASSERT_NE(Top<GateChapterPage>(), nullptr) << "chapter 1 is always open";
}

TEST_F(CampaignTest, TwentyFourStarsOpenChapterTwo) {
    GiveStars(24);
    GateCatalogPage* catalog = OpenCatalog();
    // The 24 stars lie in chapter 1, and a chapter's count covers its own gates, hence 0 of 36.
    EXPECT_EQ(catalog->Items()[1]->Status->Text, "0/36");
    EXPECT_FALSE(catalog->Items()[1]->Lock->ActiveSelf());
    catalog->ShowGateChapterPage(2);
    GateChapterPage* chapter = Top<GateChapterPage>();
    ASSERT_NE(chapter, nullptr);
    EXPECT_EQ(chapter->Gates().front()->Entry(), 1013);
    EXPECT_EQ(chapter->Items().size(), 12u);
}

TEST_F(CampaignTest, AChapterBeyondFourIsComingSoonAndADamagedMapCannotBePlayed) {
    // A fifth chapter in a test table, its boss with a map that does not decode.
    GateMapTableData::Fields f;
    // The number after the table's 48 gates; its three stars raise the total from 144 to 147.
    f.entry = 1049;
    f.chapter = 5;
    f.name = "5-1";
    f.data = "not a map!";
    f.perfect = 5;
    f.good = 9;
    f.automator = 1;
    f.boss = true;
    TableDataManager::AddRow(TableDataSheet::GateMap, std::make_shared<GateMapTableData>(GateMapTableData::Make(f)));
    // Well over the 96 stars that four steps of 24 would ask for, so the lock on chapter 5 is not
    // for want of stars.
    GiveStars(144);
    GateCatalogPage* catalog = OpenCatalog();
    ASSERT_EQ(catalog->Items().size(), 5u);
    EXPECT_EQ(catalog->Status->Text, "144/147");
    EXPECT_EQ(catalog->Items()[4]->Name->Text, LocalText::IN_DEVELOPMENT());
    EXPECT_TRUE(catalog->Items()[4]->Lock->ActiveSelf());
    catalog->ShowGateChapterPage(5);
    EXPECT_TRUE(PopupRootCtrl::NoPopup());
    EXPECT_FALSE(catalog->Tips->ActiveSelf());

    // Opened past the locked catalog. A map counts as parsed once it has been tried, even if it is
    // damaged, so the tap is not turned away as unread, and a picture is shown all the same.
    GateChapterPage* chapter = OpenChapter(5);
    Frames(2);
    ASSERT_TRUE(chapter->Parsed(0));
    const auto picture = chapter->Items()[0]->Thumb->Picture;
    ASSERT_NE(picture, nullptr);
    // Clears any gate left in the shared core, so a null GateData shows that the tap started
    // nothing.
    core.Reset();
    chapter->GateTest(0);
    EXPECT_EQ(core.GateData(), nullptr) << "no battle from a damaged map";
}

TEST_F(CampaignTest, AGateNeedsTheOneBeforeItAndItsMapRead) {
    GateChapterPage* chapter = OpenChapter(1);
    ASSERT_EQ(chapter->Gates().size(), 12u);
    EXPECT_EQ(chapter->Items()[0]->Name->Text, "1-1");
    EXPECT_TRUE(chapter->Parsed(0));
    EXPECT_FALSE(chapter->Parsed(1)) << "one thumbnail a frame";
    // With this star gate 2 is open, so the refusal is due to the unread map alone. The star is
    // then taken away to test the other rule with the maps read.
    Me().GateStars[1001] = 1;
    chapter->GateTest(1);
    EXPECT_EQ(core.GateData(), nullptr) << "a tap before the map is read does nothing";
    Me().GateStars[1001] = 0;
    Frames(12);
    chapter->GateTest(1);
    EXPECT_EQ(core.GateData(), nullptr);
    EXPECT_EQ(chapter->Tips->Text, LocalText::NEED_PASS_PREV_GATE());
    chapter->GateTest(0);
    ASSERT_NE(core.GateData(), nullptr) << "gate 1001 is always open";
    EXPECT_EQ(core.GateData()->Entry(), 1001);
    EXPECT_EQ(core.Mode(), BattleMode::Challenge);
    Me().GateStars[1001] = 1;
    chapter->GateTest(1);
    EXPECT_EQ(core.GateData()->Entry(), 1002);
}

TEST_F(CampaignTest, AFirstWinShowsItsStarsThenCountsTheRewardAndHoldsTheNotices) {
    const int coins = Me().Coin;
    // The reward goes to the profile at once, while the number on the popup starts later and
    // counts up to it.
    GateResultCtrl* result = EndGate(1001, true);
    EXPECT_EQ(Me().GetGateStars(1001), 3) << "won in round 1";
    EXPECT_EQ(Me().Coin, coins + Gate(1001).Reward());
    EXPECT_EQ(result->ShownStars(), 3);
    EXPECT_EQ(result->Title->Text, LocalText::VICTORY());
    EXPECT_TRUE(result->NextButton->ActiveSelf());
    EXPECT_FALSE(result->VideoButton->ActiveSelf()) << "three stars: nothing to add";
    EXPECT_TRUE(store.Has("ar0"));
    EXPECT_TRUE(store.Has(ArchiveKey::Profile));
    EXPECT_EQ(events.Field(Analytics::GAME_OVER, "result"), 3);
    EXPECT_EQ(events.Field(Analytics::GAME_OVER, "map"), 1001);

    EXPECT_TRUE(GameData::Instance().AchievementCompleteShow);
    EXPECT_FALSE(result->Coin->GetNode()->ActiveSelf());
    // Stars come one after another; by the time all three are up the coins show too, and the flag
    // that holds the notices drops when their count-up ends.
    Frames(3);
    EXPECT_TRUE(result->Stars[0]->ActiveSelf());
    EXPECT_FALSE(result->Stars[2]->ActiveSelf()) << "one star at a time";
    Seconds(1.6f);
    EXPECT_TRUE(result->Stars[2]->ActiveSelf());
    EXPECT_TRUE(result->Coin->GetNode()->ActiveSelf());
    EXPECT_TRUE(GameData::Instance().AchievementCompleteShow) << "held until the count-up ends";
    Seconds(1.7f);
    EXPECT_EQ(result->Coin->CurrentNumber(), Gate(1001).Reward());
    EXPECT_FALSE(GameData::Instance().AchievementCompleteShow);

    // A second win keeps the stars and pays nothing.
    const int after = Me().Coin;
    EndGate(1001, true);
    EXPECT_EQ(Me().Coin, after);
}

TEST_F(CampaignTest, ALossIsSavedAndOffersNoNextGate) {
    // Gate 1005 has no star from before, so the loss leaves the next gate closed and the button
    // off.
    GateResultCtrl* result = EndGate(1005, false);
    EXPECT_EQ(result->Title->Text, LocalText::FAILURE());
    EXPECT_EQ(result->ShownStars(), 0);
    EXPECT_FALSE(result->NextButton->ActiveSelf());
    EXPECT_FALSE(GameData::Instance().AchievementCompleteShow) << "nothing to show: notices at once";
    EXPECT_TRUE(store.Has("ar0"));
    EXPECT_TRUE(store.Has(ArchiveKey::Profile)) << "the recent games' keys live in the profile";
    EXPECT_EQ(events.Field(Analytics::GAME_OVER, "result"), 0);

    // A loss on a gate won before reports this battle's 0, while the popup shows the best.
    Me().GateStars[1004] = 2;
    result = EndGate(1004, false);
    EXPECT_EQ(result->ShownStars(), 2);
    EXPECT_EQ(events.Field(Analytics::GAME_OVER, "result"), 0);
    // The button goes by the stored stars: 1004 was won before, so this loss does not close the
    // way on.
    EXPECT_TRUE(result->NextButton->ActiveSelf());
}

TEST_F(CampaignTest, TheLastGateOfAChapterHasNoNext) {
    Me().GateStars[1011] = 1;
    GateResultCtrl* result = EndGate(1012, true);
    EXPECT_EQ(result->ShownStars(), 3);
    // The win would open the next gate, and 1013 does exist, but it belongs to chapter 2.
    EXPECT_FALSE(result->NextButton->ActiveSelf());
}

TEST_F(CampaignTest, PressingABarOfTheResultExplainsItsRoundUntilTheFingerLifts) {
    GateResultCtrl* result = EndGate(1001, true, {{100, 5, 2}, {300, 9, 4}, {250, 8, 4}});
    Seconds(3);  // the bars have grown
    ASSERT_EQ(result->Bars().size(), 3u);
    const Rect bar = result->Bars()[1]->ScreenRect();
    // Two units inside the graph's edge, so the hit goes by the bar's column and not by its
    // height.
    result->FingerDown({bar.Center().x, result->GraphBoard->ScreenRect().y + 2});  // under a short bar: its slot
    EXPECT_EQ(result->Bars()[1]->GetColor(), result->SELECTED);
    EXPECT_EQ(result->Bars()[0]->GetColor(), result->UNSELECTED);
    EXPECT_TRUE(result->ItemInfo->ActiveSelf());
    EXPECT_EQ(result->ItemInfoText->Text, Format(LocalText::SECTION_DETAIL(), 2, 300, 9, 4));
    result->FingerUp();
    EXPECT_EQ(result->Bars()[1]->GetColor(), result->UNSELECTED);
    EXPECT_FALSE(result->ItemInfo->ActiveSelf());
    // The end bars' boxes stay over the graph.
    const Rect board = result->GraphBoard->ScreenRect();
    // Centred over an end bar the box could stick out of the graph, so its place has to be held
    // inside; half a unit allows for rounding.
    for (Image* end : {result->Bars().front(), result->Bars().back()}) {
        const Rect r = end->ScreenRect();
        result->FingerDown({r.x + 1, board.y + 2});
        canvas->Layout();
        const Rect box = result->ItemInfo->ScreenRect();
        EXPECT_GE(box.x, board.x - 0.5f);
        EXPECT_LE(box.x + box.w, board.x + board.w + 0.5f);
        result->FingerUp();
    }
}

TEST_F(CampaignTest, PauseShowsWhatWinsTheStarsAndTheRewardStillToBeHad) {
    ASSERT_TRUE(GameHelper::EnterGateBattle(Battle::Current(), Gate(1003)));
    auto panel = LoadHudTemplate(AssetName::GateResult);
    auto* pause = panel->Get<GateResultCtrl>();
    PopupRootCtrl::Instance()->PushSubPanel(std::move(panel), false, false);
    pause->Pause();
    EXPECT_EQ(pause->Title->Text, LocalText::PAUSE());
    EXPECT_FALSE(pause->StarRow->ActiveSelf());
    EXPECT_EQ(pause->ConditionLines[0]->Text, Format(LocalText::WIN_IN_N_ROUND(), Gate(1003).Perfect()));
    EXPECT_EQ(pause->ConditionLines[1]->Text, Format(LocalText::WIN_IN_N_ROUND(), Gate(1003).Good()));
    EXPECT_EQ(pause->ConditionLines[2]->Text, LocalText::VICTORY());
    EXPECT_TRUE(pause->Coin->GetNode()->ActiveSelf());
    // No frame has run since Pause, so the number stands at once and is not counted up.
    EXPECT_EQ(pause->Coin->CurrentNumber(), Gate(1003).Reward());
    EXPECT_EQ(pause->Round->Text, Format(LocalText::ROUND_S(), 1));
    EXPECT_FALSE(pause->OfferOn());
    EXPECT_FALSE(pause->NextButton->ActiveSelf());
    pause->Resume();
    EXPECT_TRUE(PopupRootCtrl::NoPopup());

    // The same battle, but the gate now has a star: the first win's reward no longer shows, and
    // the next gate is open.
    Me().GateStars[1003] = 1;
    panel = LoadHudTemplate(AssetName::GateResult);
    pause = panel->Get<GateResultCtrl>();
    PopupRootCtrl::Instance()->PushSubPanel(std::move(panel), false, false);
    pause->Pause();
    EXPECT_FALSE(pause->Coin->GetNode()->ActiveSelf()) << "the first-win reward is gone";
    EXPECT_TRUE(pause->NextButton->ActiveSelf());
}

TEST_F(CampaignTest, TheVideoStarIsOfferedFromOneToTwoStarsAndOnlyAFinishedBreakAddsIt) {
    // Without a ready video the button could be off for that reason, and the cases would prove
    // nothing.
    ASSERT_TRUE(RewardedVideoHelper::Instance().IsReady());
    struct Case {
        int stored;
        bool win;
        bool offered;
    };
    // A loss on a gate never won has no star to add to; three stars have nothing to add.
    for (const Case& c : {Case{0, false, false}, Case{1, false, true}, Case{2, false, true}, Case{0, true, false}}) {
        Me().GateStars.Clear();
        if (c.stored > 0) Me().GateStars[1008] = c.stored;
        GateResultCtrl* result = EndGate(1008, c.win);
        Frames(1);
        EXPECT_EQ(result->VideoButton->ActiveSelf(), c.offered) << c.stored << (c.win ? " won" : " lost");
        PopupRootCtrl::Instance()->PopSubPanel();
    }

    Me().GateStars.Clear();
    Me().GateStars[1008] = 1;
    GateResultCtrl* result = EndGate(1008, false);
    ASSERT_EQ(result->ShownStars(), 1);
    result->OnVideoResult(ShowResult::Failed);
    result->OnVideoResult(ShowResult::Skipped);
    EXPECT_EQ(Me().GetGateStars(1008), 1) << "a failed or skipped break gives nothing";
    // Removes the saved copy, so finding one below proves that the added star was saved too.
    store.Delete(ArchiveKey::Profile);
    result->OnVideoResult(ShowResult::Finished);
    EXPECT_EQ(Me().GetGateStars(1008), 2);
    EXPECT_EQ(result->ShownStars(), 2);
    EXPECT_TRUE(result->Stars[1]->ActiveSelf());
    EXPECT_TRUE(store.Has(ArchiveKey::Profile));

    // Watching turns the offer off for this popup.
    result->WatchVideo();
    EXPECT_FALSE(result->OfferOn());
    Frames(1);
    EXPECT_FALSE(result->VideoButton->ActiveSelf());
}

}  // namespace
}  // namespace hex::test
