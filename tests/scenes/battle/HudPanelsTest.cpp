/*
 * Checks the panels laid over a battle (participants, pause, help, result, sponsor break,
 * achievement banners, statistics) and the plain functions behind them, such as the score bars,
 * the merging of growth and the ladder sum. A panel test prepares a battle in the core, opens the
 * page, brings up a panel and takes it from the top of the popup stack to call it directly.
 * Opening the result panel is an action in itself: after a live battle it archives the record and
 * writes the profile, so the battle must be ended and its data arranged beforehand. GameData, the
 * recorder and the video helper are shared objects reached through Instance.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "base/Analytics.h"

#include "battle/Hub.h"
#include "content/LocalText.h"
#include "online/PlayerItemCtrl.h"
#include "online/backend/LadderData.h"
#include "records/Archive.h"
#include "records/Recorder.h"
#include "scenes/HudFixture.h"
#include "scenes/battle/AchievementComplete.h"
#include "scenes/battle/GamePauseCtrl.h"
#include "scenes/battle/GameResultCtrl.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/battle/MultiplayerListCtrl.h"
#include "scenes/frontend/RecordSummary.h"
#include "scenes/frontend/RewardedVideoHelper.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex::test {
namespace {

class HudPanelsTest : public HudTest {
protected:
    // Looks at the top panel without taking it off the stack. The result is null when there is no
    // popup root, no panel, or no T on the panel, so callers assert on it before use.
    template <typename T>
    static T* TopPanel() {
        PopupRootCtrl* root = PopupRootCtrl::Instance();
        UiNode* panel = root != nullptr ? root->PeekSubPanel() : nullptr;
        return panel != nullptr ? panel->Get<T>() : nullptr;
    }
    // A payload of another type becomes an empty string, so a wrong notification fails the
    // comparison instead of crashing the test.
    static std::string Text(const Notification& n) {
        const std::string* s = n.Data<std::string>();
        return s != nullptr ? *s : std::string();
    }
    // The result panel of the current battle, opened the way the page opens it.
    GameResultCtrl* OpenResult(bool win) {
        PopupRootCtrl* root = PopupRootCtrl::Instance();
        auto panel = LoadHudTemplate(AssetName::GameResult);
        if (root == nullptr || panel == nullptr) return nullptr;
        // The controller is fetched before the panel is moved away. The popup root holds the panel
        // afterwards, so the plain pointer stays usable while the panel is open.
        auto* ctrl = panel->Get<GameResultCtrl>();
        root->PushSubPanel(std::move(panel), true, false, 0.25f);
        if (ctrl != nullptr) ctrl->Init(win);
        return ctrl;
    }
};

TEST(ScoreGraphTest, BarsShareTheWidthAndScaleToTheBestRound) {
    const std::vector<Section> sections = {{100, 0, 0}, {300, 0, 0}, {150, 0, 0}};
    // Three rounds share 900, which gives slots of 300; a bar takes 250 of its slot and leaves a
    // gap of 50. Heights are relative to the best round: 100 / 300 * 600 = 200 and 150 / 300 * 600
    // = 300.
    const auto bars = LayoutScoreGraph(sections, 900, 600);
    ASSERT_EQ(bars.size(), 3u);
    EXPECT_FLOAT_EQ(bars[0].X, 0);
    EXPECT_FLOAT_EQ(bars[1].X, 300);
    EXPECT_FLOAT_EQ(bars[2].Width, 250);
    EXPECT_FLOAT_EQ(bars[0].Height, 200);
    EXPECT_FLOAT_EQ(bars[1].Height, 600);
    EXPECT_FLOAT_EQ(bars[2].Height, 300);
}

TEST(ScoreGraphTest, RoundsWithoutScoreDrawFlatBars) {
    // The best score is 0 here, so scaling by it would divide by zero. The bars must come out flat
    // instead, and an empty list must give no bars.
    const auto bars = LayoutScoreGraph({{0, 0, 0}, {0, 0, 0}}, 540, 300);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_FLOAT_EQ(bars[0].Height, 0);
    EXPECT_FLOAT_EQ(bars[1].Height, 0);
    EXPECT_TRUE(LayoutScoreGraph({}, 900, 600).empty());
}

TEST(MergeGrowupTest, GrowthOfOneTileInOneRoundFoldsIntoTheFirst) {
    using I = Instr;
    std::vector<Instr> list = {I(I::CODE_EMPTY, 0, 0, 0),  I(I::CODE_GROWUP, 1, 5, 1), I(I::CODE_EXPAND, 1, 5, 6),
                               I(I::CODE_GROWUP, 1, 5, 2), I(I::CODE_GROWUP, 1, 7, 1), I(I::CODE_EMPTY, 0, 0, 0),
                               I(I::CODE_GROWUP, 1, 5, 3)};
    // CODE_EMPTY separates the rounds. In the first round tile 5 grows by 1 and later by 2, which
    // becomes one entry of 3 at the earlier place, even with an expansion in between. Tile 7 keeps
    // its own entry, and the growth of tile 5 after the second CODE_EMPTY is not folded back.
    MergeGrowupInstrs(list);
    const std::vector<Instr> want = {I(I::CODE_EMPTY, 0, 0, 0), I(I::CODE_GROWUP, 1, 5, 3), I(I::CODE_EXPAND, 1, 5, 6),
                                     I(I::CODE_GROWUP, 1, 7, 1), I(I::CODE_EMPTY, 0, 0, 0), I(I::CODE_GROWUP, 1, 5, 3)};
    EXPECT_EQ(list, want);
}

TEST(LadderDataTest, OverallSumsTheOtherBoardsWithTheNewScore) {
    LadderData::Reset();
    LadderData::SetLeaderboardMy("LADDER1001", {"me", "id", -1, 100});
    LadderData::SetLeaderboardMy("LADDER1003", {"me", "id", -1, 900});
    // The stored 900 of the board being updated is replaced by the new 500, so the sum is 100 +
    // 500 = 600.
    EXPECT_EQ(LadderData::CalOverall("LADDER1003", 500), 600);
    // The boards are static data and are cleared again so that later tests do not see these
    // scores.
    LadderData::Reset();
}

TEST(RecordDateTest, TicksReadAsTheCivilDate) {
    // A day has 86,400 seconds of 10,000,000 ticks each. Day 0 is the first of January of year 1,
    // and ticks within a day, such as the 5 added below, do not change the date.
    constexpr std::int64_t DAY = 864'000'000'000LL;
    EXPECT_EQ(TicksToDate(0), "0001.01.01");
    // 2024-02-29 is day 738944 after 0001-01-01.
    EXPECT_EQ(TicksToDate(738944 * DAY + 5), "2024.02.29");
}

TEST_F(HudPanelsTest, ParticipantsAreListedByPowerThenSeat) {
    // Seat 3 has power 5 and seats 1 and 2 have 3 each, so the order starts as 3, 1, 2.
    MapInfo info = MakeMap({"S1:3 P S2:3 P S3:5"});
    ASSERT_TRUE(core.InitNew(BattleMode::Tournament, info, Seats(3), 1));
    OpenPage();
    MultiplayerListCtrl* list = page->Left;
    ASSERT_EQ(list->Rows().size(), 3u);
    EXPECT_EQ(page->LeftGroup->ChildCount(), 3);
    EXPECT_EQ(list->Rows()[0]->PlayerSeat(), 3);
    EXPECT_EQ(list->Rows()[1]->PlayerSeat(), 1) << "equal power: the lower seat first";
    EXPECT_EQ(list->Rows()[2]->PlayerSeat(), 2);
    EXPECT_EQ(list->Rows()[0]->NameColor(), MultiplayerClockCtrl::OTHER);
    EXPECT_EQ(list->Rows()[1]->NameColor(), MultiplayerClockCtrl::MINE);

    // The power is changed behind the list's back, so Refresh has to be called to sort again. The
    // order becomes 3, 2, 1, and the row's Index must follow its new place.
    core.GetPlayer(1)->Power = 0;
    list->Refresh();
    EXPECT_EQ(list->Rows()[2]->PlayerSeat(), 1) << "power 0 sinks to the bottom";
    EXPECT_EQ(list->Rows()[2]->Power->GetColor(), MultiplayerClockCtrl::GREYED);
    EXPECT_EQ(list->Rows()[2]->Index, 2);
}

class ClockModeTest : public HudPanelsTest, public ::testing::WithParamInterface<BattleMode> {};

TEST_P(ClockModeTest, ClocksStayEmptyOutsideOnlineBattles) {
    const BattleMode mode = GetParam();
    StartDuel(mode);
    OpenPage();
    // The remaining time is set in both modes. An empty clock in the tournament is therefore due
    // to the mode and not to a lack of time; online, 30 fills half of the clock.
    core.My()->RoundRemainTime = 30;
    Frames(3);
    const float fill = page->Left->Rows().front()->Clock->FillAmount;
    if (mode == BattleMode::Multiplayer) EXPECT_FLOAT_EQ(fill, 0.5f);
    else EXPECT_FLOAT_EQ(fill, 0);
}

INSTANTIATE_TEST_SUITE_P(Modes, ClockModeTest, ::testing::Values(BattleMode::Tournament, BattleMode::Multiplayer));

TEST_F(HudPanelsTest, PausePanelRanksByScoreAndMarksThePerson) {
    MapInfo info = MakeMap({"S1:3 P S2:3 P S3:5"});
    ASSERT_TRUE(core.InitNew(BattleMode::Tournament, info, Seats(3), 1));
    OpenPage();
    // By power seat 3 would come first. These scores put it last, which shows that the pause panel
    // sorts by score, unlike the list on the page.
    core.GetPlayer(1)->Score = 50;
    core.GetPlayer(2)->Score = 80;
    core.GetPlayer(3)->Score = 10;
    page->Pause();
    auto* pause = TopPanel<GamePauseCtrl>();
    ASSERT_NE(pause, nullptr);
    ASSERT_EQ(pause->Items().size(), 3u);
    EXPECT_EQ(pause->Items()[0]->Name->Text, "P2");
    EXPECT_EQ(pause->Items()[1]->Name->Text, "P1");
    EXPECT_EQ(pause->Items()[2]->Name->Text, "P3");
    EXPECT_EQ(pause->Items()[1]->GetNode()->GetColor(), GamePauseCtrl::MINE);
    EXPECT_EQ(pause->Items()[0]->GetNode()->GetColor(), GamePauseCtrl::OTHERS);
    EXPECT_FALSE(pause->SurrenderButton->ActiveSelf()) << "no surrender outside online battles";
}

TEST_F(HudPanelsTest, LeavingASinglePlayerBattleGoesHomeWithoutAsking) {
    StartDuel();
    OpenPage();
    // The log starts before Pause, so the pause panel accounts for the one push that is expected.
    // A question before leaving would make it two.
    BusLog log({NotificationName::NotifySceneJump, NotificationName::NotifyPopupPush});
    page->Pause();
    GamePauseCtrl* pause = TopPanel<GamePauseCtrl>();
    ASSERT_NE(pause, nullptr);
    pause->Exit();
    ASSERT_EQ(log.Count(NotificationName::NotifySceneJump), 1);
    EXPECT_EQ(Text(log.got.back()), "Home");
    EXPECT_EQ(log.Count(NotificationName::NotifyPopupPush), 1) << "only the pause panel, no question";
}

TEST_F(HudPanelsTest, OnlineSurrenderAsksFirstThenGoesThroughTheHub) {
    StartDuel(BattleMode::Multiplayer);
    Hub::Instance().CreateBuffer(2);
    OpenPage();
    SkipOpening();
    page->Pause();
    auto* pause = TopPanel<GamePauseCtrl>();
    ASSERT_NE(pause, nullptr);
    EXPECT_TRUE(pause->SurrenderButton->ActiveSelf());
    // Surrender just opens the question, which now lies above the pause panel and is what TopPanel
    // finds. The player stays undefeated until Confirm.
    pause->Surrender();
    auto* hint = TopPanel<StandardHintCtrl>();
    ASSERT_NE(hint, nullptr);
    EXPECT_EQ(hint->Title->Text, LocalText::SURRENDER_TITLE());
    EXPECT_FALSE(core.My()->Defeated);
    hint->Confirm();
    EXPECT_TRUE(core.My()->Defeated);
}

TEST_F(HudPanelsTest, HelpPagesFollowTheTableAndCountFromOne) {
    StartDuel();
    OpenPage();
    page->ShowAssistant();
    Frames(1);
    auto* help = TopPanel<GameAssistantCtrl>();
    ASSERT_NE(help, nullptr);
    ASSERT_GT(help->PageCount(), 1);
    // The text counts from 1 while CurrentPage counts from 0, so page 0 reads as 1 of the total.
    EXPECT_EQ(help->PageText->Text, "1 / " + std::to_string(help->PageCount()));
    const std::string first = help->SubTitle->Text;
    help->PageCtrl->Step(1);
    EXPECT_EQ(help->PageText->Text, "2 / " + std::to_string(help->PageCount()));
    EXPECT_NE(help->SubTitle->Text, first);
    // Every page shows its own small board, never an empty box.
    help->PageCtrl->Step(-1);
    for (int i = 0; i < help->PageCount(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) help->PageCtrl->Step(1);
        ASSERT_EQ(help->CurrentPage(), i);
        // Boards of pages already left can still be among the children, marked as destroyed. They
        // are skipped, so exactly one live board must remain.
        std::vector<Node*> boards;
        for (auto& c : help->Picture->Children())
            if (c->Name() == "Board" && !c->IsDestroyed()) boards.push_back(c.get());
        ASSERT_EQ(boards.size(), 1u);
        EXPECT_GE(boards[0]->Children().size(), 4u);
    }
}

TEST_F(HudPanelsTest, ResultVideoPaysOnceAndTheBreakReportsTheOnlyAdEvent) {
    // Collects the names of all events sent, so that the completed video can be counted at the
    // end.
    struct Events final : IAnalyticsSink {
        void Send(const std::string& event, const Fields&) override { names.push_back(event); }
        std::vector<std::string> names;
    } events;
    Analytics::Install(&events);
    // The helper is shared between tests, so its state is cleared before this test and again after
    // it.
    RewardedVideoHelper::Instance().Reset();
    StartDuel();
    OpenPage();
    core.End(true);
    GameResultCtrl* result = OpenResult(true);
    ASSERT_NE(result, nullptr);
    // Read after the result panel has opened, so that the difference below is what the video paid
    // and nothing else.
    const int coins = GameData::Instance().TheProfile.Coin;
    result->WatchVideo();
    Frames(1);
    auto* pause = TopPanel<SponsorBreakCtrl>();
    ASSERT_NE(pause, nullptr);
    Seconds(2.1f);
    pause->Close();
    Frames(1);
    // The video pays the battle's coins once more. Paying twice would show here, and a second
    // report would show in the count of events below.
    EXPECT_EQ(GameData::Instance().TheProfile.Coin, coins + result->AddCoin());
    EXPECT_EQ(std::count(events.names.begin(), events.names.end(), std::string(RewardedVideoHelper::AD_COMPLETE)), 1);
    RewardedVideoHelper::Instance().Reset();
    // The sink is a local object, so it must be taken out before it goes out of scope.
    Analytics::Install(nullptr);
}

TEST_F(HudPanelsTest, LadderWinArchivesTheRecordAndUpdatesTheMapsStatistics) {
    StartDuel();
    OpenPage();
    core.End(true);
    GameResultCtrl* result = OpenResult(true);
    ASSERT_NE(result, nullptr);
    const Profile& profile = GameData::Instance().TheProfile;
    const int map = core.TheMapInfo().GameEntry;
    // This is the key of the first game archived in a new store. The profile must list the same
    // key, because that is how the recent games are found.
    ASSERT_TRUE(store.Has("ar0"));
    EXPECT_EQ(profile.RecordKeys, std::vector<std::string>{"ar0"});
    const Subtotal* s = profile.Subtotals.Find(map);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->TotalWins, 1);
    EXPECT_EQ(s->HighestScore, result->TheScore());
    EXPECT_EQ(s->TotalCoins, result->AddCoin());
    EXPECT_EQ(s->HighestNumber, 2);
    EXPECT_TRUE(store.Has(ArchiveKey::Profile));
    EXPECT_EQ(result->LeaderboardText->Text, LocalText::LEADERBOARD_DISCONNECT());
    EXPECT_TRUE(result->VideoButton->ActiveSelf()) << "a sponsor break is ready on a new store";

    EXPECT_TRUE(GameData::Instance().AchievementCompleteShow) << "banners wait for the counts";
    // The mark for a new best score is held back while the numbers count up, then the coins
    // follow. That is why the checks come in two waits of 1.6 s.
    EXPECT_FALSE(result->NewHighestScore->ActiveSelf());
    Seconds(1.6f);
    EXPECT_TRUE(result->NewHighestScore->ActiveSelf()) << "a first win beats the old best of 0";
    EXPECT_TRUE(result->Coin->GetNode()->ActiveSelf());
    Seconds(1.6f);
    EXPECT_EQ(result->Coin->CurrentNumber(), result->AddCoin());
}

TEST_F(HudPanelsTest, PressingABarExplainsItsRoundUntilTheFingerLifts) {
    StartDuel();
    OpenPage();
    core.End(true);
    // The last round ends where the battle does: no closing bar.
    Recorder::Instance().TheRecord().Sections = {{100, 5, 2}, {core.CalScore(core.MySeat()), 9, 4}};
    GameResultCtrl* result = OpenResult(true);
    ASSERT_NE(result, nullptr);
    // The bars need time to reach their full height before their screen rectangles are used for a
    // press.
    Seconds(3);
    ASSERT_EQ(result->Bars().size(), 2u);
    const Rect bar = result->Bars()[1]->ScreenRect();
    result->FingerDown(bar.Center());
    EXPECT_EQ(result->Bars()[1]->GetColor(), result->SELECTED);
    EXPECT_EQ(result->Bars()[0]->GetColor(), result->UNSELECTED);
    EXPECT_TRUE(result->ItemInfo->ActiveSelf());
    // The second bar has index 1 but is explained as round 2, followed by the three values of its
    // section.
    EXPECT_EQ(result->ItemInfoText->Text, Format(LocalText::SECTION_DETAIL(), 2, core.CalScore(core.MySeat()), 9, 4));
    result->FingerUp();
    EXPECT_EQ(result->Bars()[1]->GetColor(), result->UNSELECTED);
    EXPECT_FALSE(result->ItemInfo->ActiveSelf());
    // The score line explains itself in the same box: the points for tiles, the number of growable
    // tiles, the rest of the total, and the kills.
    result->FingerDown(result->ScoreDetail->ScreenRect().Center());
    const int tileScore = core.CalTileScore(core.MySeat());
    EXPECT_EQ(result->ItemInfoText->Text,
              Format(LocalText::SCORE_DETAIL(), tileScore, static_cast<int>(core.GetGrowableTiles(1).size()),
                     result->TheScore() - tileScore, core.My()->Kill));
}

TEST_F(HudPanelsTest, DefeatStillArchivesButCountsNothing) {
    StartDuel();
    OpenPage();
    core.End(false);
    GameResultCtrl* result = OpenResult(false);
    ASSERT_NE(result, nullptr);
    const Profile& profile = GameData::Instance().TheProfile;
    EXPECT_TRUE(store.Has("ar0"));
    // Statistics belong to won games, so a first game that is lost must not even create an entry
    // for its map.
    EXPECT_EQ(profile.Subtotals.Find(core.TheMapInfo().GameEntry), nullptr);
    EXPECT_FALSE(result->Coin->GetNode()->ActiveSelf());
    // The recent games' list lives in the stored profile: it must name the archived game.
    EXPECT_TRUE(store.Has(ArchiveKey::Profile));
    // There is no coin count to wait for after a defeat, so the banners are not held back as they
    // are after a win.
    EXPECT_FALSE(GameData::Instance().AchievementCompleteShow);
}

// A defeat played out by the rules: the bars follow the person's own falling score, scaled to the
// best round, inside the frame.
TEST_F(HudPanelsTest, DefeatGraphFollowsItsOwnScoresToTheEnd) {
    // The person's stronghold of 2 stands right beside an enemy of 40, so waiting is enough to
    // lose.
    MapInfo info = MakeMap({"S1:2 S2:40 P"});
    std::string error;
    ASSERT_TRUE(core.InitNew(BattleMode::Tournament, info, Seats(2, {}, {0, 1}), 1, &error)) << error;
    OpenPage();
    SkipOpening();
    // Both loops are bounded, by 20 rounds and by 600 frames for each wait. A battle that does not
    // end then fails the assertion on Finish below instead of hanging.
    for (int round = 0; round < 20 && core.Step() != BattleStep::Finish; ++round) {
        for (int i = 0; i < 600 && !(core.IsMyTurn() && page->BottomActived()) && core.Step() != BattleStep::Finish; ++i) {
            if (!core.IsMyTurn()) core.AI_Tick();  // the scene's routine is not here
            Frames(1);
        }
        if (core.Step() == BattleStep::Finish) break;
        page->NextStep();  // the person only waits
        // The bar has to return before the second NextStep is heeded. Without this wait the grow
        // step would not end.
        Seconds(0.6f);
        page->NextStep();
        Seconds(0.1f);
    }
    ASSERT_EQ(core.Step(), BattleStep::Finish);
    ASSERT_FALSE(page->WinOrLose());
    // A copy, taken before the result panel opens, so that the expected bars do not depend on
    // anything the panel does to the record.
    const std::vector<Section> rounds = Recorder::Instance().TheRecord().Sections;
    ASSERT_FALSE(rounds.empty());
    GameResultCtrl* result = OpenResult(false);
    ASSERT_NE(result, nullptr);
    Seconds(3);
    const auto& graph = result->GraphSections();
    // One bar per round, closed by the end when the score moved after the last round began.
    std::vector<Section> expected = rounds;
    if (rounds.back().Score != result->TheScore()) expected.push_back({result->TheScore(), 0, 0});
    ASSERT_EQ(graph.size(), expected.size());
    for (std::size_t i = 0; i < graph.size(); ++i) EXPECT_EQ(graph[i].Score, expected[i].Score);
    EXPECT_LT(graph.back().Score, graph.front().Score) << "the stronghold fell: the score with it";
    ASSERT_EQ(result->Bars().size(), graph.size());
    // The tallest bar stands for the best score, and the others are checked in proportion to it.
    // The test thus needs no knowledge of the frame's height, and one unit of difference is
    // allowed.
    int best = 0;
    for (const Section& s : graph) best = std::max(best, s.Score);
    float full = 0;
    for (Image* bar : result->Bars()) full = std::max(full, bar->SizeDelta.y);
    for (std::size_t i = 0; i < graph.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(result->Bars()[i]->SizeDelta.y, full * static_cast<float>(graph[i].Score) / static_cast<float>(best), 1.0f);
    }
    EXPECT_LT(result->Bars().back()->SizeDelta.y, full);
    // The bars stay inside the frame, over a scale that names the best round.
    const Rect board = result->GraphBoard->ScreenRect();
    for (Image* bar : result->Bars()) {
        const Rect r = bar->ScreenRect();
        EXPECT_GT(r.x, board.x);
        EXPECT_LT(r.x + r.w, board.x + board.w);
        EXPECT_LT(r.y + r.h, board.y + board.h);
    }
    // The cast gives null both when no such child exists and when it is not a label, so one
    // assertion covers both.
    auto* topValue = dynamic_cast<Label*>(result->GraphBoard->Find("GraphTopValue"));
    ASSERT_NE(topValue, nullptr);
    EXPECT_EQ(topValue->Text, std::to_string(best));
}

TEST_F(HudPanelsTest, ReplayEndArchivesAndUpdatesNothing) {
    // Apart from the mode this is the same win that is archived and counted above. Watching a
    // replay must not enter the game a second time.
    StartDuel(BattleMode::Playback);
    OpenPage();
    core.End(true);
    OpenResult(true);
    EXPECT_FALSE(store.Has("ar0"));
    EXPECT_FALSE(store.Has(ArchiveKey::Profile));
    EXPECT_TRUE(GameData::Instance().TheProfile.Subtotals.Find(core.TheMapInfo().GameEntry) == nullptr);
}

TEST_F(HudPanelsTest, BannersOneAtATimeFromTheQueue) {
    StartDuel();
    OpenPage();
    SkipOpening();
    GameData& data = GameData::Instance();
    // Two achievements are queued at once. The page takes the first within two frames, which
    // leaves one waiting.
    data.AchievementComplete = {1001, 1101};
    Frames(2);
    EXPECT_TRUE(data.AchievementCompleteShow);
    EXPECT_EQ(data.AchievementComplete.size(), 1u) << "the second waits";
    // This is a little more than the 3 s a banner stays, so that the change to the next one is
    // included. The flag is still set afterwards because the second banner is up.
    Seconds(3.2f);
    EXPECT_TRUE(data.AchievementComplete.empty()) << "the first went after 3 s and the next came";
    EXPECT_TRUE(data.AchievementCompleteShow);
    Seconds(3.2f);
    EXPECT_FALSE(data.AchievementCompleteShow);
}

TEST_F(HudPanelsTest, SubtotalRowsForAMapAndForTheOverallBlock) {
    auto block = BuildSubtotal();
    auto* ctrl = block->Get<SubtotalCtrl>();
    Subtotal s;
    s.HighestScore = 900;
    s.TotalWins = 3;
    // A grade of 0 means none has been reached, so its row stays empty. From 1 on the row shows
    // the name from the grade table.
    s.HighestGrade = 0;
    ctrl->Init(1001, s);
    auto rows = ctrl->RowTexts();
    ASSERT_EQ(rows.size(), 6u);
    EXPECT_EQ(rows[0], std::make_pair(LocalText::TOTAL_WINS(), std::string("3")));
    EXPECT_EQ(rows[5], std::make_pair(LocalText::HIGHEST_GRADE(), std::string())) << "no grade below 1";
    // Six rows give a height of 600, so 100 for each row.
    EXPECT_FLOAT_EQ(ctrl->ContentHeight(), 600);
    s.HighestGrade = 2;
    // The same block is filled a second time, so Init has to replace the earlier texts.
    ctrl->Init(1001, s);
    EXPECT_EQ(ctrl->RowTexts()[5].second, TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, 2)->Name());

    GameData::Instance().TheProfile.FastestScore = 77;
    // Map 0 selects the overall block. Its fifth row comes from the profile, here 77, while the
    // large value is still the highest score of the subtotal passed in.
    ctrl->Init(0, s);
    rows = ctrl->RowTexts();
    EXPECT_EQ(ctrl->Title->Text, LocalText::OVERALL());
    EXPECT_EQ(rows[4], std::make_pair(LocalText::FASTEST_SCORE(), std::string("77")));
    EXPECT_EQ(ctrl->Value->Text, "900");
}

}  // namespace
}  // namespace hex::test
