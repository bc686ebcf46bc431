// The leaderboard page on the game's tables and sprites, against the real backend in process.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/Base64.h"
#include "online/backend/BackendNetwork.h"
#include "online/backend/LadderData.h"
#include "online/backend/LeaderboardPage.h"
#include "records/Recorder.h"
#include "scenes/battle/GameResultCtrl.h"
#include "scenes/frontend/StandardHintCtrl.h"
#include "../scenes/frontend/PagesFixture.h"
// Last: Asio's system headers define macros (B0, B1, ...) the rules' headers use as names.
#include "../server/BackendKit.h"

namespace hex::test {
namespace {

// Drives the real leaderboard page through its rows, countdown and replay button. Most tests start
// an in-process backend, submit other players' values over HTTP, log the game's own session in and
// then alternate network updates with frames until the page shows the answer; the others hand
// entries or a fixed clock straight to the page. The backend session, the page's clock and the
// cached ladder data are static and shared with the page, so a test that needs a login does it
// before waiting for rows.
constexpr const char* ME = "device-page-me-0001ANDROID";

struct LeaderboardPageTest : PagesTest {
    // The backend session and the page's clock are static and outlive the fixture. Resetting them
    // here keeps one test's address, player and frozen time out of the next.
    void TearDown() override {
        BackendNetwork::Instance().Configure("", "", "");
        LeaderboardPage::NowUtcTicks = nullptr;
        PagesTest::TearDown();
    }
    // Frames (with the backend's answers) until `done` holds, at most 5 s.
    template <typename F>
    bool Until(F done) {
        for (int k = 0; k < 500; ++k) {
            // The network goes first, so an answer it delivers can reach the page in the same
            // turn. The condition is tested only after that, which means one update and one frame
            // run even when it already holds.
            BackendNetwork::Instance().Update(1.0f / 60);
            Frames(1);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // A timeout is returned, not reported, so the caller's ASSERT_TRUE names the wait that
        // failed.
        return false;
    }
    // An ASSERT in a void helper leaves only the helper. After a failed login the test is marked
    // failed but its body runs on.
    void LogIn(BackendHarness& h) {
        BackendNetwork::Instance().OfferDisplayName("");  // no name of an earlier test goes out
        BackendNetwork::Instance().Configure("http://127.0.0.1:" + std::to_string(h.Port()) + "/", "hexpanse", ME);
        ASSERT_TRUE(Until([] { return BackendNetwork::Instance().Logined(); }));
    }
    // Another player's value on a board (and a name when given).
    static void Submit(BackendHarness& h, const std::string& device, const std::string& name,
                       std::vector<std::pair<std::string, int>> values, const std::string& record = {}) {
        // The other player has a login and HTTP client of its own, so the game's backend session
        // keeps its player.
        const auto [id, token] = h.Login(device);
        HttpClient c(h.Port());
        if (!name.empty()) ASSERT_EQ(c.Post("/v1/display-name/update", {{"displayName", name}}, token).status, 200);
        nlohmann::json list = nlohmann::json::array();
        for (const auto& [board, value] : values) list.push_back({{"name", board}, {"value", value}});
        ASSERT_EQ(c.Post("/v1/statistics/update", {{"statistics", list}}, token).status, 200);
        // The record is stored under the name of the first board in the list, so a call with a
        // record needs at least one value. It is public because the page reads it as a different
        // player.
        if (!record.empty())
            ASSERT_EQ(c.Post("/v1/user-data/update", {{"data", {{values.front().first, record}}}, {"permission", "public"}},
                             token)
                          .status,
                      200);
    }
    LeaderboardPage* OpenBoard() {
        auto* ctrl = Open<LeaderboardPage>(BuildLeaderboardPage());
        EXPECT_NE(ctrl, nullptr);
        return ctrl;
    }
    // Null counts as not shown, so a wait can ask about a row or node before it exists.
    static bool Shown(const UiNode* node) { return node != nullptr && node->ActiveSelf(); }
    static bool Shown(const LeaderboardItem* row) { return row != nullptr && row->GetNode()->ActiveSelf(); }
    // A ladder record the rules replay: the fixture's duel as set up.
    std::string DuelRecord(bool refusable) {
        StartDuel();
        // This is a copy: changing the grade below leaves the recorder's own record as the duel
        // made it.
        Record record = Recorder::Instance().TheRecord();
        if (refusable) record.TheMapInfo.GameGrade = 77;  // no such grade row
        return Base64::Encode(Recorder::SerializeRecord(record));
    }
};

TEST_F(LeaderboardPageTest, AMapBoardShowsTheTopWithNamesBadgesAndTheOwnRow) {
    BackendHarness h;
    // Bob needs a value on two boards: the page opens on LADDER1000, and the test then switches to
    // LADDER1001.
    Submit(h, "device-page-bob-0001ANDROID", "Bob", {{"LADDER1001", 900}, {"LADDER1000", 900}});
    Submit(h, "device-page-nameless-1ANDROID", "", {{"LADDER1001", 500}});
    // A second login with the same device gives the player's id, whose first six characters are
    // expected in the nameless row.
    const auto [nameless, t] = h.Login("device-page-nameless-1ANDROID");
    profile().UserName.clear();  // logged in without a name: the service knows none for this player
    LogIn(h);
    profile().UserName = "Me";
    BackendNetwork::Instance().UpdatePlayerStatistics({{"LADDER1001", 700}});
    // The own value has to be back from the service before the page opens, so that the ranks 900,
    // 700, 500 are settled when the rows are read.
    ASSERT_TRUE(Until([] { return LadderData::LeaderboardMy["LADDER1001"].StatValue == 700; }));

    LeaderboardPage* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(Until([&] { return Shown(board->Rows(0)[0]); }));  // the overall board came in
    EXPECT_FALSE(Shown(board->Rows(0)[0]->Replay)) << "the overall board replays nothing";
    EXPECT_EQ(board->Rows(0)[0]->Username->Text, "Bob");

    board->SelectTab(1);
    // Both the third row and the own row are awaited, since the checks below read the list and the
    // player's own entry.
    ASSERT_TRUE(Until([&] { return Shown(board->Rows(1)[2]) && Shown(board->MyRow(1)); }));
    const std::vector<LeaderboardItem*> rows = board->Rows(1);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(LeaderboardPage::ROWS));
    const struct {
        const char* name;
        const char* score;
        Color badge;
    } expected[] = {
        {"Bob", "900", LeaderboardPage::NO_1_COLOR},
        {"Me", "700", LeaderboardPage::NO_2_COLOR},  // the player's own blank name: the profile's
        {"", "500", LeaderboardPage::NO_3_COLOR},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE(i);
        const LeaderboardItem* row = rows[i];
        // Only the third name is computed, because the id comes from the service. An id starting
        // "abcdef" would read "LORD abcdef".
        const std::string name = i == 2 ? "LORD " + nameless.substr(0, 6) : expected[i].name;
        EXPECT_EQ(row->Username->Text, name);
        EXPECT_EQ(row->Score->Text, expected[i].score);
        EXPECT_EQ(row->No->Text, std::to_string(i + 1));
        EXPECT_TRUE(Shown(row->Frame));
        EXPECT_EQ(row->Frame->GetColor(), expected[i].badge);
        EXPECT_TRUE(Shown(row->Replay));
        EXPECT_EQ(row->Ladder, "LADDER1001");
        EXPECT_FALSE(Shown(row->Verified));
        // The player's own row stands out.
        EXPECT_FLOAT_EQ(row->Background->GetColor().a, i == 1 ? 96 / 255.0f : 48 / 255.0f);
    }
    EXPECT_FALSE(Shown(rows[3]));
    EXPECT_EQ(board->MyRow(1)->Rank, 2);
    EXPECT_EQ(board->MyRow(1)->Username->Text, "Me");

    // A board nobody played yet: no rows, the own row empty.
    board->SelectTab(2);
    // The wait is for the board to appear in the cache: on an empty board no row would ever show
    // up to wait for.
    ASSERT_TRUE(Until([] { return LadderData::LeaderboardTop.count("LADDER1002") != 0; }));
    EXPECT_FALSE(Shown(board->Rows(2)[0]));
}

TEST_F(LeaderboardPageTest, RowsHideEmptyValuesAndTheOwnRowShowsDashesWithoutAnEntry) {
    profile().UserName = "Me";
    LeaderboardPage* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    board->SelectTab(3);
    // The third field is the position counted from zero: 0 shows as "1" and has a badge, 3 shows
    // as "4" and has none, and -1 leaves the number blank. The fourth is the value, the last the
    // verified mark.
    const std::vector<LeaderboardEntry> list = {
        {"Top", "aaaaaaaaaaaaaaaa", 0, 300, true},
        {"Zero", "bbbbbbbbbbbbbbbb", 1, 0, false},
        {"  ", "cccccccccccccccc", 3, 100, false},
        {"Unranked", "dddddddddddddddd", -1, 50, false},
    };
    board->RefreshBoard("LADDER1003", list);
    const auto rows = board->Rows(3);
    EXPECT_TRUE(Shown(rows[0]->Verified));
    // The hidden entry keeps its place in the row list: the next entry still lands in row 2, so
    // rows follow the list's index and not the position.
    EXPECT_FALSE(Shown(rows[1])) << "a value of 0 is not listed";
    EXPECT_EQ(rows[2]->Username->Text, "LORD cccccc");
    EXPECT_FALSE(Shown(rows[2]->Frame)) << "rank 4 has no badge";
    EXPECT_EQ(rows[2]->No->Text, "4");
    EXPECT_EQ(rows[3]->No->Text, "");
    EXPECT_FALSE(Shown(rows[4]));
    board->RefreshBoard("LADDER1003", {list[0]});  // a shorter list hides the rest
    EXPECT_FALSE(Shown(board->Rows(3)[2]));
    board->RefreshBoard("NOT_A_BOARD", list);      // changes nothing

    // A null entry stands for a player without a place on the board. The row stays visible, with
    // dashes for the rank, the profile's name and a score of 0.
    board->RefreshMy("LADDER1003", nullptr);
    const LeaderboardItem* mine = board->MyRow(3);
    ASSERT_TRUE(Shown(mine));
    EXPECT_EQ(mine->No->Text, "--");
    EXPECT_EQ(mine->Username->Text, "Me");
    EXPECT_EQ(mine->Score->Text, "0");
    EXPECT_FALSE(Shown(mine->Frame));
    EXPECT_FALSE(Shown(mine->Replay));
    // Not logged in: taps are ignored.
    board->OnClickReplay(rows[0]);
    EXPECT_FALSE(board->Requesting());
    EXPECT_TRUE(Shown(board->StatusText));
}

TEST_F(LeaderboardPageTest, TheResetTextCountsDownToTheBoardsReset) {
    // One second in the page's ticks; the cases below multiply seconds by it.
    constexpr std::int64_t S = 10'000'000;
    const std::int64_t now = 639340128000000000LL;
    // The clock stands still, so the text compared after a frame cannot have moved on by a second.
    LeaderboardPage::NowUtcTicks = [now] { return now; };
    const struct {
        std::int64_t left;
        const char* text;
    } cases[] = {
        {((26 * 60 + 3) * 60 + 4) * S, "Resets in 1d 02:03:04"},
        {(5 * 3600) * S, "Resets in 05:00:00"},
        {-S, "Resets in 00:00:00"},
    };
    for (const auto& c : cases) EXPECT_EQ(LeaderboardPage::ResetAfter(c.left), c.text);
    LeaderboardPage* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->ResetText->Text, "");  // no reset known
    // A reset is stored as a moment, not as a time left, so the wanted remainder is added to the
    // clock. Zero is special and blanks the text, while a moment already past shows as 00:00:00.
    LadderData::SetLeaderboardReset("LADDER1000", now + cases[0].left);
    Frames(1);
    EXPECT_EQ(board->ResetText->Text, cases[0].text);
    LadderData::SetLeaderboardReset("LADDER1000", 0);  // a board that never resets
    Frames(1);
    EXPECT_EQ(board->ResetText->Text, "");
}

TEST_F(LeaderboardPageTest, ABoardWhosePeriodEndedIsFetchedAgain) {
    BackendHarness h;
    Submit(h, "device-page-bob-0001ANDROID", "Bob", {{"LADDER1000", 900}});
    // The page's clock is derived from the harness's, at 10,000 ticks a unit plus a fixed offset,
    // and then frozen. Page and service thus agree on whether the board's period is over.
    const std::int64_t now = 621355968000000000LL + h.clock.load() * 10'000;
    LeaderboardPage::NowUtcTicks = [now] { return now; };
    LogIn(h);
    LeaderboardPage* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    ASSERT_TRUE(Until([&] { return Shown(board->Rows(0)[0]); }));
    const std::int64_t monday = LadderData::LeaderboardReset["LADDER1000"];
    EXPECT_GT(monday, now);
    // The page still holds a reset that has passed (the clock moved on while it was open).
    LadderData::SetLeaderboardReset("LADDER1000", now - 1);
    Frames(1);
    EXPECT_EQ(board->ResetText->Text, "Resets in 00:00:00");
    // The test does not move the harness's clock, so a fresh fetch must bring back the same reset
    // as before. Seeing it replace the planted value proves that the page asked again.
    ASSERT_TRUE(Until([&] { return LadderData::LeaderboardReset["LADDER1000"] == monday; }));
    EXPECT_NE(board->ResetText->Text, "Resets in 00:00:00");
}

TEST_F(LeaderboardPageTest, AReplayTapFetchesOnceAndOnlyARecordTheRulesTakeOpensTheSummary) {
    // Both records are made first because making one starts a duel in the game's own battle. The
    // stored body read further down then belongs to the last of these duels and can be compared
    // after the tap.
    const std::string good = DuelRecord(false), refused = DuelRecord(true);
    std::string why;
    EXPECT_TRUE(LeaderboardPage::GetRecord(good, &why)) << why;
    // Three different refusals: a record that decodes but names a grade without a row, text that
    // is not Base64, and a good record cut in half.
    for (const std::string& bad : {refused, std::string("not base64!"), good.substr(0, good.size() / 2)})
        EXPECT_FALSE(LeaderboardPage::GetRecord(bad));

    BackendHarness h;
    Submit(h, "device-page-bob-0001ANDROID", "Bob", {{"LADDER1001", 900}}, refused);
    LogIn(h);
    const auto storedBody = store.Get(Recorder::GetBodyKey(BattleMode::Tournament));
    LeaderboardPage* board = OpenBoard();
    ASSERT_NE(board, nullptr);
    board->SelectTab(1);
    ASSERT_TRUE(Until([&] { return Shown(board->Rows(1)[0]); }));
    LeaderboardItem* bob = board->Rows(1)[0];

    bob->Replay->Press();
    // The press marks the request as running at once, before any network update, and that is what
    // lets the second press be ignored.
    EXPECT_TRUE(board->Requesting());
    bob->Replay->Press();  // ignored while the first fetch runs
    ASSERT_TRUE(Until([&] { return !board->Requesting(); }));
    // The fetch is over, but the popup gets some frames to open before the stack is looked at.
    Frames(30);
    EXPECT_NE(Top<StandardHintCtrl>(), nullptr) << "a refused record gives a hint";
    EXPECT_EQ(Top<GameSummaryCtrl>(), nullptr);
    // The game's battle and its stored record are untouched.
    EXPECT_EQ(core.Mode(), BattleMode::Tournament);
    EXPECT_EQ(store.Get(Recorder::GetBodyKey(BattleMode::Tournament)), storedBody);
    // The hint is confirmed and given frames to close, so the second tap starts from the page
    // itself.
    Top<StandardHintCtrl>()->Confirm();
    Frames(30);

    // The value stays 900 and only the public record changes, so the row on screen is still right
    // and the tap has to fetch the new record.
    Submit(h, "device-page-bob-0001ANDROID", "Bob", {{"LADDER1001", 900}}, good);
    bob->Replay->Press();
    ASSERT_TRUE(Until([&] { return Top<GameSummaryCtrl>() != nullptr; }));
    EXPECT_EQ(Top<GameSummaryCtrl>()->Rank->Text, "No.1");
    EXPECT_EQ(Top<GameSummaryCtrl>()->Username->Text, "Bob");
}

}  // namespace
}  // namespace hex::test
