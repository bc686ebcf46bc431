/*
 * Drives the battle page through its own methods, simulated presses and posted notifications, and
 * checks what follows in the rule core, the bottom bar, the time scale and the stored profile. A
 * test starts a duel, then opens the page, and skips the opening when it needs the steps to
 * respond, because the page ignores step presses while the curtain plays. A BusLog must exist
 * before the action whose notifications it is to catch. The parameterized fixtures derive from the
 * one base fixture, so they share its core, page and store and differ just in the case they
 * receive.
 */
#include <gtest/gtest.h>

#include "content/LocalText.h"
#include "records/Archive.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/frontend/TextFormat.h"
#include "scenes/HudFixture.h"

namespace hex::test {
namespace {

class BattlePageTest : public HudTest {};

TEST_F(BattlePageTest, SecondQuickPressFindsTheBarMovingAndEndsNothing) {
    StartDuel();
    OpenPage();
    SkipOpening();
    ASSERT_TRUE(core.IsMyTurn());
    ASSERT_EQ(core.Step(), BattleStep::Expand);
    // The first call moves Expand to Growup and sends the bar away. The second comes before any
    // time has passed and must be dropped, otherwise a quick double press would end the grow step
    // unseen.
    page->NextStep();
    page->NextStep();
    EXPECT_EQ(core.Step(), BattleStep::Growup);
    EXPECT_FALSE(page->BottomActived());
    // By 0.6 s the bar is back with the grow step's text, and from then on NextStep counts again.
    Seconds(0.6f);
    EXPECT_TRUE(page->BottomActived());
    EXPECT_EQ(page->BottomTips->Text, LocalText::GROWUP_END_TIPS());
    page->NextStep();
    EXPECT_FALSE(core.IsMyTurn()) << "the grow step ends once the bar is back";
}

// The » button acts on what the bar showed when the finger went down: a press meant to hurry the
// computers that is released after the person's turn has begun must not end the person's step.
TEST_F(BattlePageTest, NextStepButtonActsOnWhatThePressBeganOn) {
    StartDuel();
    OpenPage();
    SkipOpening();
    BusLog log({NotificationName::NotifySkipAIShow});
    // The centre is worked out anew on every call because the button travels with the bar.
    auto button = [&] { return page->NextButton->ScreenRect().Center(); };
    // The page alone: the computer acts once a frame, as the scene's routine would let it.
    auto waitFor = [&](auto&& cond) {
        // The limit of 600 frames turns a condition that is never met into a failed assertion
        // instead of an endless loop. The condition is tested once more after the loop, so a
        // change in the last frame still counts.
        for (int i = 0; i < 600 && !cond(); ++i) {
            if (!core.IsMyTurn()) core.AI_Tick();
            Frames(1);
        }
        return cond();
    };
    // The person ends both steps; the press of the grow step is held into the computer's turn.
    page->NextStep();
    ASSERT_TRUE(waitFor([&] { return page->BottomActived(); }));
    // A press is heeded only some time after the bar's return. Half a second is the same delay as
    // in the accepted case of the table below.
    Seconds(0.5f);
    canvas->PointerDown(0, button());
    canvas->PointerUp(0, button());
    ASSERT_FALSE(core.IsMyTurn());

    struct Case {
        const char* What;
        float DownAfterBarBack;   // < 0: the press begins in the computer's turn
        bool EndsStep;
    };
    // The release comes 0.6 s after the wait in each case. A press at 0.1 s is therefore released
    // at 0.7 s, when the step's action already shows, and still ends nothing, because its
    // beginning decides. A press at 0.5 s, released at 1.1 s, ends the step.
    const Case cases[] = {
        {"begun in the computer's turn, released in the person's", -1, false},
        {"begun as the bar comes back", 0.1f, false},
        {"begun once the step's action shows", 0.5f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        ASSERT_TRUE(waitFor([&] { return !core.IsMyTurn(); }));
        // This press goes down before the wait, so the finger stays on the button while the
        // computer plays and the turn changes hands.
        if (c.DownAfterBarBack < 0) canvas->PointerDown(0, button());
        ASSERT_TRUE(waitFor([&] { return core.IsMyTurn() && page->BottomActived(); }));
        ASSERT_EQ(core.Step(), BattleStep::Expand);
        if (c.DownAfterBarBack >= 0) {
            Seconds(c.DownAfterBarBack);
            canvas->PointerDown(0, button());
        }
        Seconds(0.6f);
        canvas->PointerUp(0, button());
        // The step is Growup exactly when the release ended Expand, so one comparison covers
        // accepted and ignored presses.
        EXPECT_EQ(core.Step() == BattleStep::Growup, c.EndsStep);
        // Finish the turn by the button, so the next case starts in the computer's turn.
        if (core.Step() == BattleStep::Expand) page->NextStep();
        // The grow step can be ended only with the bar back, so the wait must come before the
        // NextStep that hands over the turn.
        ASSERT_TRUE(waitFor([&] { return page->BottomActived(); }));
        Seconds(0.5f);
        page->NextStep();
    }
    // Space in the computer's turn only hurries the computer.
    ASSERT_TRUE(waitFor([&] { return !core.IsMyTurn(); }));
    // Presses made earlier in the test may have asked for a skip too, so the count is compared
    // with its value just before Space.
    const int skips = log.Count(NotificationName::NotifySkipAIShow);
    Keys::Press(Key::Space);
    Frames(1);
    Keys::Release(Key::Space);
    EXPECT_EQ(log.Count(NotificationName::NotifySkipAIShow), skips + 1);
    ASSERT_TRUE(waitFor([&] { return core.IsMyTurn() && page->BottomActived(); }));
    EXPECT_EQ(core.Step(), BattleStep::Expand);
}

TEST_F(BattlePageTest, NextStepIsIgnoredWhileTheCurtainPlays) {
    StartDuel();
    // The log is created ahead of OpenPage so that it covers the whole opening. The count of 1
    // below then proves that the curtain reports its end once.
    BusLog log({NotificationName::NotifyCurtainOpened});
    OpenPage();
    ASSERT_TRUE(GameData::Instance().SceneOpening);
    EXPECT_EQ(page->CurtainText->Text, core.TheMapInfo().Name);
    // SceneOpening is still set here, so the press must leave the step at Expand.
    page->NextStep();
    EXPECT_EQ(core.Step(), BattleStep::Expand);
    SkipOpening();
    EXPECT_FALSE(GameData::Instance().SceneOpening);
    EXPECT_EQ(log.Count(NotificationName::NotifyCurtainOpened), 1);
    EXPECT_FALSE(page->Curtain->ActiveSelf());
    EXPECT_FLOAT_EQ(page->Bottom->AnchoredPosition.y, BattlePage::BOTTOM_UP_Y);
}

TEST_F(BattlePageTest, OnlineTimeOutEndsTheExpandStepThenTheGrowStep) {
    StartDuel(BattleMode::Multiplayer);
    OpenPage();
    SkipOpening();
    ASSERT_TRUE(core.IsMyTurn());
    // The time is spent once and never set again. It ends Expand at once and then Growup too, but
    // the second only after the bar has returned, the same rule that holds for a press.
    core.My()->RoundRemainTime = 0;
    Frames(2);
    EXPECT_EQ(core.Step(), BattleStep::Growup) << "the first fixed step after the time ran out";
    EXPECT_FALSE(page->BottomActived());
    Seconds(0.6f);
    EXPECT_NE(core.Operator()->Seat, 1) << "the grow step ends at the first fixed step after the bar is back";
}

TEST_F(BattlePageTest, OnlineWallClockLimitEndsTheTurnToo) {
    std::int64_t now = 0;
    // The lambda refers to the local variable, so adding to it below moves the page's wall clock
    // without running any frames.
    BattlePage::WallTicks = [&now] { return now; };
    StartDuel(BattleMode::Multiplayer);
    OpenPage();
    SkipOpening();
    // Plenty of counted time is left, so the step can end here just because of the wall clock. The
    // first two frames, with that clock still at 0, show that nothing ends early.
    core.My()->RoundRemainTime = 30;
    page->SetLine();
    Frames(2);
    EXPECT_EQ(core.Step(), BattleStep::Expand);
    // There are 10,000,000 ticks to a second, so this jumps 61 seconds ahead.
    now += 61LL * 10'000'000;
    Frames(2);
    EXPECT_EQ(core.Step(), BattleStep::Growup);
}

class FogPageTest : public BattlePageTest, public ::testing::WithParamInterface<bool> {};

// The parameter is passed on as the duel's fog setting. The eye button must be its opposite: on a
// fog map the person may not switch the fog away.
TEST_P(FogPageTest, EyeButtonIsDisabledOnFogMaps) {
    const bool fog = GetParam();
    StartDuel(BattleMode::Tournament, fog);
    OpenPage();
    EXPECT_EQ(page->EyeButton->Interactable, !fog);
    EXPECT_EQ(page->ShowFog(), fog);
}

INSTANTIATE_TEST_SUITE_P(Maps, FogPageTest, ::testing::Bool());

TEST_F(BattlePageTest, FogSwitchAnnouncesItsState) {
    StartDuel();
    // The log starts before the page opens, so a size of exactly 2 also shows that opening the
    // page announces no switch.
    BusLog log({NotificationName::NotifySwitchFog});
    OpenPage();
    page->SwitchFog();
    page->SwitchFog();
    ASSERT_EQ(log.got.size(), 2u);
    const bool* first = log.got[0].Data<bool>();
    const bool* second = log.got[1].Data<bool>();
    // Data gives a pointer, which must be checked before the values are read.
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(*first);
    EXPECT_FALSE(*second);
}

// The speed is held in half steps: 2 is normal speed, and the time scale is the value times 0.5.
// Each press doubles or halves it within 1 to 16, that is, from X 0.5 to X 8.
struct SpeedCase {
    int ups, downs;
    int speed;
    const char* label;
};
class ReplaySpeedTest : public BattlePageTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ReplaySpeedTest, ReplaySpeedStopsAtEightAndAtHalf) {
    const SpeedCase& c = GetParam();
    StartDuel(BattleMode::Playback);
    OpenPage();
    // With 4 ups and 1 down the value runs 2, 4, 8, 16, 16 and then 8, shown as X 4. The press
    // beyond the limit is dropped, not saved up, so one press down takes effect at once.
    for (int i = 0; i < c.ups; ++i) page->VideoSpeedUp();
    for (int i = 0; i < c.downs; ++i) page->VideoSpeedDown();
    EXPECT_EQ(page->VideoSpeedValue(), c.speed);
    EXPECT_EQ(page->VideoSpeed->Text, c.label);
    EXPECT_FLOAT_EQ(Time::TimeScale(), static_cast<float>(c.speed) * 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Presses, ReplaySpeedTest,
                         ::testing::Values(SpeedCase{0, 0, 2, "X 1"}, SpeedCase{1, 0, 4, "X 2"}, SpeedCase{3, 0, 16, "X 8"},
                                           SpeedCase{4, 0, 16, "X 8"}, SpeedCase{0, 1, 1, "X 0.5"},
                                           SpeedCase{0, 2, 1, "X 0.5"}, SpeedCase{4, 1, 8, "X 4"}));

TEST_F(BattlePageTest, PausedReplayKeepsTheClockStoppedWhileTheSpeedChanges) {
    StartDuel(BattleMode::Playback);
    OpenPage();
    EXPECT_FALSE(page->Bottom->ActiveSelf());
    EXPECT_TRUE(page->PlaybackConsole->ActiveSelf());
    page->VideoPause();
    // The value goes from 2 to 4 but the clock stays at 0, since a speed change must not resume a
    // paused replay. VideoPlay then applies 4 * 0.5 = 2.
    page->VideoSpeedUp();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 0);
    page->VideoPlay();
    EXPECT_FLOAT_EQ(Time::TimeScale(), 2);
}

// The first case meets all conditions for the warning. Each of the others breaks one of them:
// points left, another seat's turn, or a finished battle.
struct WarningCase {
    const char* name;
    int points;
    bool otherTurn;
    bool finished;
    bool warns;
};
class ZeroPointTest : public BattlePageTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(ZeroPointTest, ZeroPointWarningOnlyInTheOwnTurnWithNoPoints) {
    const WarningCase& c = GetParam();
    SCOPED_TRACE(c.name);
    StartDuel();
    OpenPage();
    core.My()->Point = c.points;
    if (c.otherTurn) core.SetOperator(2);
    if (c.finished) core.End(true);
    EXPECT_EQ(page->ZeroPointWarning(), c.warns);
}

INSTANTIATE_TEST_SUITE_P(Turns, ZeroPointTest,
                         ::testing::Values(WarningCase{"no points", 0, false, false, true},
                                           WarningCase{"points left", 2, false, false, false},
                                           WarningCase{"not my turn", 0, true, false, false},
                                           WarningCase{"battle over", 0, false, true, false}));

TEST_F(BattlePageTest, HeldGrowthCountsThePointsDownInTheTip) {
    StartDuel();
    OpenPage();
    SkipOpening();
    core.My()->Point = 2;
    page->NextStep();
    Seconds(0.6f);
    ASSERT_EQ(core.Step(), BattleStep::Growup);
    // The points were written straight into the player, so the page's counter is set to the same 2
    // by hand.
    page->Points->SetValue(2);
    NotificationCenter::Instance().Post(NotificationName::NotifyVirtualGrowup, 1);
    EXPECT_EQ(page->BottomText->Text, Format(LocalText::GROWUP_TIPS(), 1));
    // The number posted is the total held so far, not an increase: after 1 one point is left,
    // after 2 none, and the tip changes to the text for no points.
    NotificationCenter::Instance().Post(NotificationName::NotifyVirtualGrowup, 2);
    EXPECT_EQ(page->BottomText->Text, LocalText::GROWUP_NON_TIPS());
    EXPECT_EQ(page->Points->CurrentNumber(), 0);
}

class TurnRecordTest : public BattlePageTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TurnRecordTest, TurnRecordsAreSavedOnlyWhenImproved) {
    const bool improves = GetParam();
    StartDuel();
    OpenPage();
    SkipOpening();
    Profile& profile = GameData::Instance().TheProfile;
    // A larger gain in tiles is the better one. The single tile won here beats 0 but not 100.
    profile.FastestOccupy = improves ? 0 : 100;
    // This score is out of reach, so a saved profile can come only from the tile record.
    profile.FastestScore = 100000;
    ASSERT_TRUE(core.IsMyTurn());
    // The start is counted before the expansion, so the gain at the end of the turn is 1.
    page->CountStart();
    Hub::Instance().Expand(0, 1);  // one more tile
    page->NextStep();
    Seconds(0.6f);
    page->NextStep();  // the grow step ends: the turn is counted
    EXPECT_EQ(store.Has(ArchiveKey::Profile), improves);
    EXPECT_EQ(profile.FastestOccupy, improves ? 1 : 100);
    EXPECT_EQ(profile.FastestScore, 100000);
}

INSTANTIATE_TEST_SUITE_P(Improves, TurnRecordTest, ::testing::Bool());

TEST_F(BattlePageTest, TurnEndWithoutACountedStartRecordsNothing) {
    StartDuel();
    OpenPage();
    SkipOpening();
    page->CountStart();
    page->CountEnd();
    // Any real gain would beat -5, so the value survives only if the second CountEnd does nothing.
    // The first one has used up the start.
    GameData::Instance().TheProfile.FastestOccupy = -5;
    page->CountEnd();  // the same turn again: no start to count from
    EXPECT_EQ(GameData::Instance().TheProfile.FastestOccupy, -5);
}

struct GoalCase {
    int round;
    int stars;
};
class CampaignGoalTest : public BattlePageTest, public ::testing::WithParamInterface<GoalCase> {};

TEST_P(CampaignGoalTest, CampaignGoalFollowsTheRound) {
    GateMapTableData::Fields f;
    f.entry = 1001;
    f.perfect = 3;
    f.good = 5;
    // The core receives a plain pointer, so this shared pointer has to live as long as the test
    // uses the gate.
    auto gate = std::make_shared<GateMapTableData>(GateMapTableData::Make(f));
    const GoalCase c = GetParam();
    StartDuel(BattleMode::Challenge);
    core.SetGateData(gate.get());
    OpenPage();
    // Seat 2 is the last of the two, so passing on from it begins a new round. For round 4 the
    // loop runs three times, starting from round 1.
    for (int r = 1; r < c.round; ++r) {
        core.SetOperator(2);
        core.NextPlayer();
    }
    ASSERT_EQ(core.Round(), c.round);
    // Rounds up to 3 (perfect) give 3 stars, rounds up to 5 (good) give 2, and round 6 gives 1.
    // Both limits are inclusive, which is why 3, 4, 5 and 6 are all tried.
    page->SetGateInfo();
    EXPECT_EQ(page->LitStars(), c.stars);
    int shown = 0;
    for (Image* s : page->GateStars) shown += s->ActiveSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.stars);
}

INSTANTIATE_TEST_SUITE_P(Rounds, CampaignGoalTest,
                         ::testing::Values(GoalCase{1, 3}, GoalCase{3, 3}, GoalCase{4, 2}, GoalCase{5, 2}, GoalCase{6, 1}));

TEST_F(BattlePageTest, BattleEndOpensTheResultPanelAfterOneSecond) {
    StartDuel();
    BusLog log({NotificationName::NotifyPopupPush});
    OpenPage();
    SkipOpening();
    core.End(true);
    // The checks stand on both sides of the one-second delay: nothing is open at 0.5 s, and at 1.1
    // s exactly one panel has been asked for.
    Seconds(0.5f);
    EXPECT_TRUE(PopupRootCtrl::NoPopup());
    Seconds(0.6f);
    ASSERT_EQ(log.Count(NotificationName::NotifyPopupPush), 1);
    const std::string* name = log.got[0].Data<std::string>();
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(*name, AssetName::GameResult);
    EXPECT_TRUE(page->WinOrLose());
}

TEST_F(BattlePageTest, DefeatNoticeNamesThePlayer) {
    StartDuel();
    OpenPage();
    Player* p2 = core.GetPlayer(2);
    NotificationCenter::Instance().Post(NotificationName::NotifyPlayerSurrender, p2);
    EXPECT_EQ(page->DefeatTips->Text, Format(LocalText::HAS_SURRENDERED(), "P2"));
    EXPECT_FLOAT_EQ(page->DefeatTips->GetColor().a, 1);
    // The notice appears at full opacity and must have faded out by itself within this time.
    Seconds(3.2f);
    EXPECT_LT(page->DefeatTips->GetColor().a, 0.01f);
}

}  // namespace
}  // namespace hex::test
