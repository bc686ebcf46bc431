// The home page, the sponsor break and the global keys, on a canvas driven frame by frame.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/Analytics.h"
#include "base/Log.h"
#include "battle/GameConstant.h"
#include "scenes/frontend/UiNotificationName.h"
#include "battle/RandomX.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "scenes/HudFixture.h"
#include "scenes/frontend/CoverPage.h"
#include "scenes/frontend/GameLoading.h"
#include "scenes/frontend/GetTileStyle.h"
#include "scenes/frontend/GlobalScript.h"
#include "scenes/frontend/HomePage.h"
#include "scenes/frontend/HomeSubPages.h"
#include "scenes/frontend/RewardedVideoHelper.h"
#include "scenes/frontend/SceneJumpCtrl.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "scenes/frontend/TextFormat.h"

namespace hex::test {
namespace {

// Remembers the analytics events.
class EventLog final : public IAnalyticsSink {
public:
    // Keeps the events in the order they were sent, because tests compare whole sequences of
    // results and look at the first event.
    void Send(const std::string& event, const Fields& fields) override { Events.push_back({event, fields}); }
    std::vector<std::pair<std::string, Fields>> Events;
};

// Puts the rewarded-video helper under the test's control. The helper is a singleton shared by the
// tests, so its clock and date are replaced with members that a test moves by hand, and it is
// reset before and after each test. Analytics go to a local log.
class FrontendTest : public HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        RegisterFrontendTemplates();
        Analytics::Install(&events);
        RewardedVideoHelper& helper = Instance();
        helper.Reset();
        // Both lambdas capture this fixture and read its members at call time, so a test changes
        // the helper's time or date by assigning to now or today.
        helper.Clock = [this] { return now; };
        helper.Today = [this] { return today; };
    }
    void TearDown() override {
        Instance().Reset();
        // The installed sink is a member of this fixture, so it has to be uninstalled before the
        // fixture is destroyed.
        Analytics::Install(nullptr);
        HudTest::TearDown();
    }
    static RewardedVideoHelper& Instance() { return RewardedVideoHelper::Instance(); }

    // A popup layer on the canvas (the home page makes its own).
    PopupRootCtrl* Layer() {
        // The canvas owns the layer. Instance() gives the controller that came with it, which is
        // why the layer has to be added first.
        canvas->AddChild(BuildPopupRoot());
        return PopupRootCtrl::Instance();
    }
    // The break's panel on top of the layer.
    SponsorBreakCtrl* Break() {
        // Gives null in three cases: there is no layer, the stack is empty, or the top panel is
        // not a sponsor break. Tests therefore use a null result to mean that no break is showing.
        PopupRootCtrl* root = PopupRootCtrl::Instance();
        UiNode* top = root != nullptr ? root->PeekSubPanel() : nullptr;
        return top != nullptr ? top->Get<SponsorBreakCtrl>() : nullptr;
    }
    // Shows a break for offer `id`; its results go to `results`.
    void Show(int id, std::vector<ShowResult>& results, const Node* caller = nullptr) {
        // The callback holds a reference to results, so the vector must live until the break has
        // ended. The frame after the call lets a new panel start.
        Instance().ShowRewardedAds(id, [&results](ShowResult r) { results.push_back(r); }, caller);
        Frames(1);
    }
    // Collects the outcome of each completion event in the order sent. The outcome is the second
    // field of the event, and its numbers are 2 for finished, 1 for skipped and 0 for failed.
    std::vector<int> Completed() const {
        std::vector<int> out;
        for (const auto& [name, fields] : events.Events)
            if (name == RewardedVideoHelper::AD_COMPLETE) out.push_back(fields.at(1).second);
        return out;
    }

    EventLog events;
    // Counted in seconds. Driving frames does not move it, so a cooldown passes only when a test
    // adds to it.
    std::int64_t now = 1'000'000;
    // The daily counter is tied to this string; assigning another date starts a new day.
    std::string today = "2026-12-25";
};

// One helper goes through three offers in a row, so the results and the events also show that an
// earlier break leaves nothing behind that disturbs the next.
TEST_F(FrontendTest, BreakEndsFinishedSkippedOrFailedAndReportsEachOnce) {
    Layer();
    std::vector<ShowResult> results;
    // Waited to the end: Finished.
    Show(1, results);
    ASSERT_NE(Break(), nullptr);
    EXPECT_TRUE(Break()->TestMark->ActiveSelf()) << "tests run in test mode";
    EXPECT_EQ(Break()->Remaining(), AdvertsConfig::TEST_COUNTDOWN_SECONDS);
    // Slightly more than the test countdown, so rounding in the summed frame times cannot leave a
    // last second on the clock.
    Seconds(2.1f);
    EXPECT_EQ(Break()->Remaining(), 0);
    EXPECT_EQ(Break()->CloseButton->GetLabel()->Text, LocalText::SPONSOR_BREAK_COLLECT());
    Break()->CloseButton->Press();
    Frames(1);
    EXPECT_EQ(Break(), nullptr);
    // Closed early, even before its first frame and long into the run: Skipped (after the cooldown).
    now += 90;
    Seconds(16);
    // Calls the helper directly because Show() would run a frame, and this case closes the panel
    // before it has had one.
    Instance().ShowRewardedAds(2, [&results](ShowResult r) { results.push_back(r); });
    ASSERT_NE(Break(), nullptr);
    Break()->CloseButton->Press();
    Frames(1);
    // Not ready (cooldown), and disabled: Failed without a panel.
    now += 10;
    // This is 100 s after the finished break but only 10 s after the skipped one. The refusal
    // shows that a skipped break starts the cooldown again as well.
    Show(3, results);
    EXPECT_EQ(Break(), nullptr);
    EXPECT_EQ(results, (std::vector<ShowResult>{ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}));
    // The refused offer is reported too, with outcome 0, although no panel was opened for it.
    EXPECT_EQ(Completed(), (std::vector<int>{2, 1, 0}));
    ASSERT_FALSE(events.Events.empty());
    EXPECT_EQ(events.Events.front().first, RewardedVideoHelper::AD_START);
    EXPECT_EQ(events.Events.front().second, (IAnalyticsSink::Fields{{"ad", 1}}));
    EXPECT_EQ(Instance().LoadState().Finished, 1) << "only the finished break counts";
}

// Writes the saved counters directly instead of playing breaks. A state holds the time of the last
// break, the day it belongs to and the number finished that day.
TEST_F(FrontendTest, CooldownAndDailyLimitDecideReadiness) {
    EXPECT_TRUE(Instance().IsReady());
    Instance().SaveState({now - 30, today, 0});
    EXPECT_FALSE(Instance().IsReady()) << "30 s after the last";
    // The last break was saved 30 s back, so adding 60 lands exactly on 90 s, and that already
    // counts as ready.
    now += 60;
    EXPECT_TRUE(Instance().IsReady()) << "90 s after the last";
    // A last break 1000 s ago is well past the cooldown, so only the count of ten can be the cause
    // of the refusal.
    Instance().SaveState({now - 1000, today, 10});
    EXPECT_FALSE(Instance().IsReady()) << "ten finished today";
    // The saved state still says ten, but for the day before, so it no longer counts against the
    // limit.
    today = "2026-12-26";
    EXPECT_TRUE(Instance().IsReady()) << "a new day";
    // Unreadable counters must not lock the player out of videos: they are treated as a fresh
    // state.
    store.Set(RewardedVideoHelper::STATE_KEY, "{not json");
    EXPECT_TRUE(Instance().IsReady()) << "damaged counters start again";
    AdvertsConfig off;
    off.Enabled = false;
    Instance().Configure(off);
    EXPECT_FALSE(Instance().IsReady());
}

// Covers the ways a break fails without the player closing it. In each of them the callback must
// still come, or a caller waiting for its result would wait for good.
TEST_F(FrontendTest, NoLayerASecondShowAndASceneChangeFail) {
    std::vector<ShowResult> results;
    Show(1, results);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed}) << "no popup layer";
    results.clear();
    PopupRootCtrl* root = Layer();
    std::vector<ShowResult> first;
    Show(1, first);
    // The second request fails at once and leaves the first alone: its callback has not been
    // called and its id is still the one showing.
    Show(2, results);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed}) << "one break at a time";
    EXPECT_TRUE(first.empty());
    EXPECT_EQ(Instance().ShowingId(), 1);
    // The scene goes away under the break.
    root->GetNode()->Destroy();
    Frames(1);
    EXPECT_EQ(first, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_FALSE(Instance().IsShowing());
}

// Passing a caller ties the callback to that node's life. Once the node is gone the callback is
// dropped, since it might reach into destroyed objects, while the break runs on and is reported.
TEST_F(FrontendTest, ACallerDestroyedMidBreakGetsNoCall) {
    Layer();
    std::vector<ShowResult> results;
    Node* caller = canvas->Create<Node>("Caller");
    Show(4, results, caller);
    caller->Destroy();
    // Lets the destroyed caller be flushed before the countdown runs out, so the break ends with
    // its caller already gone.
    Frames(1);
    Seconds(2.1f);
    ASSERT_NE(Break(), nullptr);
    Break()->Close();
    Frames(1);
    EXPECT_TRUE(results.empty());
    EXPECT_EQ(Completed(), std::vector<int>{2}) << "the break itself still counts";
}

// The count before the video decides the gift: 0 and 30 give one, so it comes with video 1 and
// video 31, while a count of 1 gives coins only. The coins are paid in each case.
TEST_F(FrontendTest, HomeVideosPayCoinsAndEveryThirtiethFromTheFirstAStyle) {
    constexpr int GIFT = 1024;  // the one style priced 2000 or more
    struct Case {
        int adsCount;
        bool owned;
        int style;
    };
    for (const Case c : {Case{0, false, GIFT}, Case{1, false, 0}, Case{30, false, GIFT}, Case{0, true, 0}}) {
        SCOPED_TRACE("video " + std::to_string(c.adsCount + 1) + (c.owned ? ", gift owned" : ""));
        GameData& data = GameData::Instance();
        data.Reset();
        data.TheProfile.AdsCount = c.adsCount;
        // With the only candidate already owned there is nothing left to give, so the result is 0
        // and the owned amount stays at 1.
        if (c.owned) data.TheProfile.SetTileStyle(GIFT, 1);
        // The seed does not affect the expected values, as a single style qualifies for the draw.
        RandomX rand(7);
        EXPECT_EQ(GameHelper::RewardHomeVideo(data, rand), c.style);
        EXPECT_EQ(data.TheProfile.Coin, GameConstant::ADS_COIN);
        EXPECT_EQ(data.TheProfile.AdsCount, c.adsCount + 1);
        EXPECT_EQ(data.TheProfile.GetTileStyle(GIFT), c.style != 0 || c.owned ? 1 : 0);
        EXPECT_EQ(data.NewStyles, c.style != 0 ? std::vector<int>{GIFT} : std::vector<int>{});
    }
}

// Drives a whole scene instead of the bare canvas of the base fixture. Open() builds the home
// scene and Drive() steps it; the base Frames() and Seconds() are not used once the scene has
// taken over.
class HomeTest : public FrontendTest {
protected:
    HomePage* Open() {
        scene = std::make_unique<Scene>("Home");
        scene->Ui().Resize(1080, 1920);
        BuildHomeScene(*scene);
        canvas.reset();  // the scene's canvas is the one driven
        home = scene->Ui().Find("HomePage")->Get<HomePage>();
        Drive(1);
        return home;
    }
    // One frame is 1/60 s and runs node updates, routines, tweens, the removal of destroyed nodes
    // and then layout. Layout comes last so that positions match the tree as the frame leaves it.
    void Drive(int frames) {
        for (int i = 0; i < frames; ++i) {
            Time::Advance(1.0f / 60);
            Node::RunUpdate(scene->Ui(), Time::DeltaTime());
            Routines::RunFrame();
            Tweens::Update(Time::DeltaTime(), Time::UnscaledDeltaTime());
            Node::FlushDestroyed();
            scene->Ui().Layout();
        }
    }
    void TearDown() override {
        // The scene goes first, while the assets its nodes draw are still loaded; the packages and
        // the sprite sheet are dropped after it.
        scene.reset();
        Node::FlushDestroyed();
        // What a test loaded from the packages goes with it.
        AssetBundleManager::Reset();
        GlobalAsset::ClearSpriteSheet();
        // The language is global state, and a test here loads Japanese options, so it is put back
        // for the tests that follow.
        TableDataManager::SetLanguage(kLanguage::English);
        FrontendTest::TearDown();
    }
    // The packages the build made, nothing read from them yet, and the game looking there; empty
    // when the game was not built (the test skips).
    static std::filesystem::path BuiltPackages() {
        AssetBundleManager::Reset();
        GlobalAsset::ClearSpriteSheet();
        TableDataManager::Reset();
        const std::filesystem::path assets = std::filesystem::path(HEX_BINARY_DIR) / "apps" / "hexpanse" / "assets";
        // Set even when the folder does not exist. Callers must check the returned path before
        // they load anything.
        GameSetting::AssetsRoot = assets;
        return std::filesystem::exists(assets) ? assets : std::filesystem::path();
    }
    std::unique_ptr<Scene> scene;
    // Belongs to the scene. It is set by Open() and must not be used after the scene is reset.
    HomePage* home = nullptr;
};

// Starts from an empty profile, where neither the ladder nor the editor has been unlocked.
TEST_F(HomeTest, NoScoreShowsDashesAndLocksTintTheButtons) {
    EXPECT_EQ(HomePage::OverallScoreText(0), Format(LocalText::THE_OVERALL_SCORE(), "_ _ _"));
    // Negative scores are shown like zero, as no score at all.
    EXPECT_EQ(HomePage::OverallScoreText(-3), HomePage::OverallScoreText(0));
    EXPECT_EQ(HomePage::OverallScoreText(512), Format(LocalText::THE_OVERALL_SCORE(), 512));
    Open();
    EXPECT_EQ(home->OverallScore->Text, HomePage::OverallScoreText(0));
    EXPECT_EQ(home->TournamentButton->NormalTint, HomePage::LOCKED_TINT);
    EXPECT_EQ(home->EditorButton->NormalTint, HomePage::LOCKED_TINT);
    // A locked page is refused by the navigation itself and not only by the button's tint: the
    // main page stays and the tip explains why.
    home->GotoCreateGamePage();
    EXPECT_EQ(home->VisiblePage(), HomeSubPage::Main) << "the ladder is locked";
    EXPECT_TRUE(home->Tip->ActiveSelf());
    // With no battle stored there is nothing to continue in either mode.
    for (bool offered : {home->ContinueOffered(BattleMode::Challenge), home->ContinueOffered(BattleMode::Tournament)})
        EXPECT_FALSE(offered);
    home->GotoSettingsPage();
    EXPECT_EQ(home->VisiblePage(), HomeSubPage::Settings);
    EXPECT_TRUE(home->SubPages.at(HomeSubPage::Settings)->ActiveSelf());
    EXPECT_FALSE(home->SubPages.at(HomeSubPage::Main)->ActiveSelf());
}

// The three cases sit on the borders: gate 1012 opens nothing, 1013 opens the ladder, and 1023
// opens the editor as well.
TEST_F(HomeTest, WinningTheUnlockGatesInAStoredProfileOpensTheLadderAndTheEditor) {
    struct Case {
        int LastWon;  // gates 1001 to this one stored with stars
        bool Ladder, Editor;
    };
    for (const Case c : {Case{1012, false, false}, Case{1013, true, false}, Case{1023, true, true}}) {
        Profile seeded;
        // The last gate gets a single star and those before it three, so one star has to be enough
        // to unlock.
        for (int entry = 1001; entry <= c.LastWon; ++entry) seeded.GateStars[entry] = entry == c.LastWon ? 1 : 3;
        ASSERT_TRUE(store.Set(ArchiveKey::Profile, seeded.ToJson()));
        // Clears the profile in memory, so the unlocks seen below can only have come from the
        // stored text.
        GameData::Instance().TheProfile = Profile{};
        ASSERT_TRUE(GameHelper::LoadArchive(ArchiveKey::Profile));  // as the cover loads it
        Open();
        EXPECT_EQ(home->TournamentButton->NormalTint == HomePage::LOCKED_TINT, !c.Ladder) << c.LastWon;
        EXPECT_EQ(home->EditorButton->NormalTint == HomePage::LOCKED_TINT, !c.Editor) << c.LastWon;
        home->GotoCreateGamePage();
        EXPECT_EQ(home->VisiblePage(), c.Ladder ? HomeSubPage::CreateGame : HomeSubPage::Main) << c.LastWon;
        // Back to the main page first. Otherwise a refused jump to the editor would leave the
        // ladder page showing and not Main.
        home->GotoMainPage();
        home->GotoEditorHomePage();
        EXPECT_EQ(home->VisiblePage(), c.Editor ? HomeSubPage::EditorHome : HomeSubPage::Main) << c.LastWon;
        // The old scene has to be gone before the next case builds its own, since Open() creates
        // the new one before letting go of what it held.
        scene.reset();
        Node::FlushDestroyed();
    }
}

// Two separate switches are at work: the container hides while the popup stack has panels, and the
// button inside it follows whether a break is ready.
TEST_F(HomeTest, VideoButtonHidesUnderAPopupAndFollowsReadiness) {
    Open();
    EXPECT_TRUE(home->VideoButton->ActiveSelf()) << "a break is ready";
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    ASSERT_NE(root, nullptr);
    UiNode* a = root->PushSubPanel(std::make_unique<UiNode>("CollectionPage"), true, false);
    UiNode* b = root->PushSubPanel(std::make_unique<UiNode>("LeaderboardPage"), true, false);
    Drive(1);
    EXPECT_FALSE(home->VideoContainer->ActiveSelf());
    // No frame is driven between the pops and the checks, so the container must react to the pop
    // itself.
    root->PopSubPanel(b);
    EXPECT_FALSE(home->VideoContainer->ActiveSelf()) << "one popup is still open";
    root->PopSubPanel(a);
    EXPECT_TRUE(home->VideoContainer->ActiveSelf());
    AdvertsConfig off;
    off.Enabled = false;
    Instance().Configure(off);
    // Changing the configuration announces nothing to the page here, so the button is checked
    // after a frame.
    Drive(1);
    EXPECT_FALSE(home->VideoButton->ActiveSelf());
}

// Follows the whole path: the button's action asks first, confirming starts the break, and closing
// it after the countdown pays the reward, saves the profile and opens the gift panel.
TEST_F(HomeTest, AFinishedBreakPaysAndSavesAndShowsTheGift) {
    Open();
    home->ShowVideo();
    Drive(1);
    auto* hint = PopupRootCtrl::Instance()->PeekSubPanel()->Get<StandardHintCtrl>();
    ASSERT_NE(hint, nullptr);
    hint->Confirm();
    Drive(1);
    ASSERT_NE(Break(), nullptr);
    // 130 frames at 1/60 s are about 2.17 s, enough for the test countdown to reach zero, so
    // Close() counts as finished and not skipped.
    Drive(130);
    Break()->Close();
    Drive(1);
    const Profile& profile = GameData::Instance().TheProfile;
    EXPECT_EQ(profile.Coin, GameConstant::ADS_COIN);
    EXPECT_EQ(profile.AdsCount, 1);
    // Read back from the store, because the profile in memory would look the same if the reward
    // had never been saved.
    const auto stored = Profile::FromJson(store.Get(ArchiveKey::Profile).value_or(""));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Coin, GameConstant::ADS_COIN);
    UiNode* top = PopupRootCtrl::Instance()->PeekSubPanel();
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->Get<GetTileStyleCtrl>(), nullptr);
    // The profile began with no videos watched, and the first video brings the gift style.
    EXPECT_EQ(top->Get<GetTileStyleCtrl>()->Entry(), 1024);
    EXPECT_FLOAT_EQ(home->CoinCounter->GroupAlpha(), 1);
}

// The cases run in order on one profile: the first stores Ada, and the next two must leave it in
// place.
TEST_F(HomeTest, NamesAreTrimmedAndTooLongOrEmptyOnesRefused) {
    Open();
    const std::string stored = GameData::Instance().TheProfile.UserName;
    struct Case {
        const char* typed;
        const char* kept;
    };
    // The third name has 21 letters and is refused. The last one takes three bytes per character
    // in UTF-8 and is longer than that in bytes, yet it is kept, so the limit counts characters.
    const Case cases[] = {{"  Ada  ", "Ada"}, {"   ", "Ada"}, {"abcdefghijklmnopqrstu", "Ada"}, {"咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯", "咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯咯"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        home->UserName->SetText(c.typed, false);
        home->OnEndEdit();
        EXPECT_EQ(GameData::Instance().TheProfile.UserName, c.kept);
        // A refused entry also puts the kept name back into the field, so the page never shows a
        // name that is not stored.
        EXPECT_EQ(home->UserName->Text(), c.kept);
    }
    // Makes sure the profile did not start as Ada, which would let the first case pass without any
    // change.
    EXPECT_NE(stored, "Ada");
    EXPECT_NE(store.Get(ArchiveKey::Profile), std::nullopt);
}

TEST_F(HomeTest, BackKeyIsIgnoredOnTheCoverAndOpensOnePromptElsewhere) {
    Open();
    // Stands outside the scene's tree, so Drive() does not update it; the key reaches it through
    // the direct calls below.
    Node global("Global");
    GlobalScript* script = global.Add<GlobalScript>();
    PopupRootCtrl* root = PopupRootCtrl::Instance();
    script->BackPressed("Cover");
    EXPECT_TRUE(root->IsEmpty());
    script->BackPressed("Home");
    script->BackPressed("Home");
    EXPECT_EQ(root->Count(), 1) << "a second press while the prompt shows opens no other";
    EXPECT_TRUE(script->QuitPromptShowing());
    // Closed by a tap outside: the prompt can open again.
    PointerEvent e;
    // The prompt is not modal, so a tap on the mask closes it without either button. The script
    // must see that too, or it would go on believing the prompt is open and ignore the key.
    root->PointerOutside(e);
    Drive(1);
    EXPECT_FALSE(script->QuitPromptShowing());
    script->BackPressed("Home");
    EXPECT_EQ(root->Count(), 1);
    root->PeekSubPanel()->Get<StandardHintCtrl>()->Cancel();
    // Checked without driving a frame: Cancel has to clear the prompt's state at once.
    EXPECT_FALSE(script->QuitPromptShowing());
}

TEST_F(HomeTest, CoverStopsOnAMissingPackageStoresNothingAndRetries) {
    const std::filesystem::path assets = BuiltPackages();
    if (assets.empty()) GTEST_SKIP() << "the game's packages are built with the game";
    // Points at a folder that does not exist, so the very first package fails to load.
    GameSetting::AssetsRoot = std::filesystem::path(HEX_BINARY_DIR) / "no-such-assets";
    scene = std::make_unique<Scene>("Cover");
    scene->Ui().Resize(1080, 1920);
    BuildCoverScene(*scene);
    canvas.reset();
    auto* cover = scene->Ui().Find("CoverPage")->Get<CoverPage>();
    BusLog jumps({NotificationName::NotifySceneJump});
    Drive(10);
    EXPECT_TRUE(cover->HasFailed());
    EXPECT_TRUE(cover->Failure->ActiveSelf());
    EXPECT_NE(cover->FailureMessage().find("cannot be loaded"), std::string::npos) << cover->FailureMessage();
    // A failed start must not write a profile, as nothing has been loaded yet that would be worth
    // storing.
    EXPECT_FALSE(store.Has(ArchiveKey::Profile));
    EXPECT_TRUE(jumps.got.empty());
    GameSetting::AssetsRoot = assets;
    // The same page starts over with the folder restored. It has to clear the failure and finish
    // with exactly one jump, with nothing left from the failed run.
    cover->RetryButton->Press();
    Drive(20);
    EXPECT_FALSE(cover->HasFailed());
    EXPECT_EQ(cover->Progress(), GameLoading::PROGRESS_SOUND_SWITCH);
    ASSERT_EQ(jumps.got.size(), 1u);
    EXPECT_EQ(*jumps.got[0].Data<std::string>(), "Home");
}

// A frame for each step of the bar, or as many steps as the frame's budget allows: a quick
// machine loads everything before the cover's first picture.
TEST_F(HomeTest, LoadingTakesAFramePerStepOrAsManyStepsAsFitInTheFrame) {
    if (BuiltPackages().empty()) GTEST_SKIP() << "the game's packages are built with the game";
    scene = std::make_unique<Scene>("Loading");
    canvas.reset();
    const struct {
        GameLoading::Pace Pace;
        double Budget;
        int Frames;  // frames drawn before the loading ends
    } cases[] = {
        {GameLoading::Pace::StepByStep, 60, 9},  // four packages, then five content steps
        {GameLoading::Pace::FrameBudget, 60, 0},
        {GameLoading::Pace::FrameBudget, 0, 9},
    };
    for (const auto& c : cases) {
        // Unloads everything again, so each case starts cold. Packages kept from the case before
        // would leave its steps with nothing to load.
        BuiltPackages();
        std::vector<int> seen;
        Drive(1);  // a frame begins: its budget counts from here
        // A run begins inside Start(). With a budget of 60 the nine steps are done before it
        // returns, so no frame is counted; with a budget of 0 each step uses up its frame and nine
        // are counted.
        const Routines::Ticket run = Routines::Start(GameLoading::Run([&seen](int p) { seen.push_back(p); }, c.Pace, c.Budget));
        int frames = 0;
        // The cap of 20 lets a run that never ends fail the frame count instead of hanging the
        // test.
        while (!run->Done && frames < 20) {
            Drive(1);
            ++frames;
        }
        EXPECT_EQ(frames, c.Frames) << "budget " << c.Budget;
        EXPECT_TRUE(run->Error.empty()) << run->Error;
        EXPECT_EQ(seen, (std::vector<int>{0, 10, 20, 30, 40, 60, 70, 80, 90})) << "every step reports its progress";
        EXPECT_NE(TableDataManager::GetRawDataTable(TableDataSheet::Achievement), nullptr);
    }
}

// The home scene builds its sub-pages, title bars and all, before its page starts: after loading
// they are already in the stored language.
TEST_F(HomeTest, PagesBuiltAfterLoadingSpeakTheStoredLanguage) {
    if (BuiltPackages().empty()) GTEST_SKIP() << "the game's packages are built with the game";
    Options japanese;
    japanese.Language = kLanguage::Japanese;
    // Must be stored before the load runs, since the load is what reads the options and sets the
    // language.
    store.Set(ArchiveKey::Options, japanese.ToJson());
    std::string error;
    ASSERT_TRUE(GameLoading::RunNow(&error)) << error;
    Open();
    const auto* title = dynamic_cast<const Label*>(home->SubPages.at(HomeSubPage::Profile)->Find("TitleBar/Title"));
    ASSERT_NE(title, nullptr);
    // Names Japanese explicitly, so the expected text does not depend on the language that is
    // current.
    EXPECT_EQ(title->Text, TableDataManager::GetText("sk_profile", kLanguage::Japanese));
}

// The start reads the sheet's first page only; a picture the cover or the home page draws that
// content/art/start.txt leaves on the second page makes every start read that page too.
TEST_F(HomeTest, TheCoverAndTheHomePageReadOnlyTheSheetsFirstPage) {
    if (BuiltPackages().empty()) GTEST_SKIP() << "the game's packages are built with the game";
    scene = std::make_unique<Scene>("Cover");
    scene->Ui().Resize(1080, 1920);
    BuildCoverScene(*scene);
    canvas.reset();
    Drive(20);
    const SpriteSheetPtr sheet = GlobalAsset::Sheet(AssetName::UISheet);
    ASSERT_TRUE(sheet);
    // The page checks below mean something only when the sheet is really split in two.
    ASSERT_EQ(sheet->PageCount(), 2);
    // Replaces the cover with the home page while the sheet stays loaded, so the pages read by
    // both add up.
    Open();
    Drive(2);
    EXPECT_TRUE(sheet->PageLoaded(0));
    EXPECT_FALSE(sheet->PageLoaded(1));
    // Asking for a sprite on the second page loads that page on demand. It also proves that the
    // check above can fail, as PageLoaded(1) does turn true.
    EXPECT_TRUE(GlobalAsset::GetSpriteFromSheet(AssetName::UISheet, "TileStyle1001"));
    EXPECT_TRUE(sheet->PageLoaded(1));
}

// The session is made before the game knows the device's language; a new player's options still
// start in it.
TEST(GameDataTest, ANewPlayersOptionsStartInTheDevicesLanguage) {
    const struct {
        const char* Locale;
        kLanguage Want;
    } cases[] = {{"ja-JP", kLanguage::Japanese}, {"zh-CN", kLanguage::Simplified}, {"de-DE", kLanguage::English}, {"", kLanguage::English}};
    GameData data;
    for (const auto& c : cases) {
        // French is not expected by any case, so a call that changed nothing would be caught.
        data.TheOptions.Language = kLanguage::French;
        data.UseDeviceLanguage(c.Locale);
        EXPECT_EQ(data.TheOptions.Language, c.Want) << c.Locale;
    }
    data.UseDeviceLanguage("");
}

// The name is checked before anything is started: the error names the scene, and the application
// is not running afterwards.
TEST(SceneJumpTest, AnUnknownSceneIsAnErrorAndNothingChanges) {
    LogCapture log;
    SceneJumpCtrl::JumpScene("Nowhere");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Nowhere"));
    EXPECT_FALSE(App::Instance().Running());
}

}  // namespace
}  // namespace hex::test
