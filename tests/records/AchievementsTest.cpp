/*
 * Checks the achievement functions of GameHelper against small tables that each test builds
 * itself, following progress into the profile, into the queue of fresh completions and out to the
 * platform. The tables and the installed service are process-wide, so the fixture clears them
 * between tests, while its Session is new for each test. The fixture's tests add rows first and
 * call SyncAchievements before raising progress, so that the profile holds an entry for each row.
 * A fake service answers at once and records its calls, so nothing has to wait.
 */
#include <gtest/gtest.h>

#include <memory>

#include "battle/Battle.h"
#include "base/Storage.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "records/Achievements.h"
#include "records/Session.h"
#include "records/GameService.h"

namespace hex {
namespace {

// Fields not set here keep their defaults. The id stands after param0, so a row with a platform id
// has to spell out a 0 for param0.
void AddRow(int entry, int maxValue, int param0 = 0, const std::string& id = "", int param1 = 0) {
    AchievementTableData::Fields f;
    f.entry = entry;
    f.id = id;
    f.maxValue = maxValue;
    f.param0 = param0;
    f.param1 = param1;
    TableDataManager::AddRow(TableDataSheet::Achievement,
                             std::make_shared<AchievementTableData>(AchievementTableData::Make(f)));
}

void AddStyle(int entry, int price) {
    TileStyleTableData::Fields f;
    f.entry = entry;
    f.price = price;
    TableDataManager::AddRow(TableDataSheet::TileStyle, std::make_shared<TileStyleTableData>(TileStyleTableData::Make(f)));
}

// A signed-in platform that answers with a fixed list and remembers what was reported.
class FakeService final : public IGameService {
public:
    bool IsSignedIn() const override { return signedIn; }
    // Calls back before returning, so a caller has its answer as soon as the call ends.
    void SignIn(std::function<void(bool, const std::string&)> done) override { done(signedIn, ""); }
    void LoadAchievements(std::function<void(const std::vector<PlatformAchievement>&)> done) override { done(remote); }
    // Keeps each call in order without merging, so a report sent twice or without need fails the
    // comparison in the mirroring test.
    void ReportProgress(const std::string& id, double percent) override { reported.emplace_back(id, percent); }
    void ReportScore(std::int64_t score) override { scores.push_back(score); }

    bool signedIn = true;
    std::vector<PlatformAchievement> remote;
    std::vector<std::pair<std::string, double>> reported;
    std::vector<std::int64_t> scores;
};

class AchievementsTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableDataManager::Reset();
    }
    void TearDown() override {
        TableDataManager::Reset();
        // The fake is a local of the test body and is gone by now, so its pointer must not stay
        // installed. The GameService test below also counts on finding no backend.
        GameService::Install(nullptr);
    }
    // Returns -1 for an entry the profile lacks, which tells it apart from one whose progress is
    // 0. Find is used because operator[] would create the entry.
    int Progress(int entry) {
        const Achieve* a = profile().Achievements.Find(entry);
        return a == nullptr ? -1 : a->Progress;
    }
    Profile& profile() { return data.TheProfile; }
    std::vector<int> Queued() { return {data.AchievementComplete.begin(), data.AchievementComplete.end()}; }
    Session data;
};

TEST_F(AchievementsTest, SyncFollowsTheTable) {
    AddRow(1105, 1);
    AddRow(1106, 1);
    EXPECT_TRUE(GameHelper::SyncAchievements(data));
    profile().Achievements[1105].Progress = 1;
    // The result says whether the set of entries changed; progress made in between does not count
    // as a change.
    EXPECT_FALSE(GameHelper::SyncAchievements(data));

    // The table drops 1106 and adds 1107.
    TableDataManager::Reset();
    AddRow(1105, 1);
    AddRow(1107, 1);
    EXPECT_TRUE(GameHelper::SyncAchievements(data));
    EXPECT_FALSE(profile().Achievements.Contains(1106));
    EXPECT_EQ(profile().Achievements[1107], Achieve(1107));
    EXPECT_EQ(profile().Achievements.Size(), 2u);
    EXPECT_EQ(Progress(1105), 1);  // kept
}

TEST_F(AchievementsTest, CompletionIsCappedAndQueuedOnce) {
    AddRow(1401, 24);
    AddRow(1003, 5);
    GameHelper::SyncAchievements(data);
    // 30 is above the maximum of 24, so the progress stops at 24 and the entry is queued. The two
    // later calls must neither move it nor queue it again.
    GameHelper::SetAchievement(data, 1401, 30);
    EXPECT_EQ(Progress(1401), 24);
    GameHelper::SetAchievement(data, 1401, 40);
    GameHelper::SetAchievement(data, 1401, 3);  // completed: never goes back
    EXPECT_EQ(Progress(1401), 24);
    EXPECT_EQ(Queued(), std::vector<int>{1401});

    for (int i = 1; i <= 6; ++i) {
        GameHelper::AddAchievement(data, 1003, 1);
        // 1401 is already queued, so the size is 1 for the first four steps. The fifth step
        // reaches the maximum of 5 and queues 1003, and the sixth changes nothing.
        EXPECT_EQ(Queued().size(), i < 5 ? 1u : 2u) << i;
    }
    EXPECT_EQ(Progress(1003), 5);
    GameHelper::AddAchievement(data, 4242, 1);  // not in the table
    EXPECT_FALSE(profile().Achievements.Contains(4242));
}

TEST_F(AchievementsTest, WonLadderBattleRaisesTheMatchingEntries) {
    // Entry 1001 needs one win, 1002 needs two, and so on up to six. A single win therefore
    // completes 1001 and leaves 1002 at 1 of 2.
    for (int k = 1001; k <= 1006; ++k) AddRow(k, k - 1000);
    AddRow(1101, 1, 500);
    AddRow(1102, 1, 1000);
    AddRow(1201, 1, 4);
    AddRow(1202, 1, 8);
    // Both rows ask for 4, so what separates them is the entry number: the first belongs to grade
    // 1, the second to grade 2.
    AddRow(1301, 1, 4);
    AddRow(1302, 1, 4);
    AddRow(9001, 1, 10);
    AddRow(9002, 1, 30);
    GameHelper::SyncAchievements(data);
    // Set by hand because no battle is played here. Both values reach the 10 of row 9001 and
    // neither reaches the 30 of row 9002.
    profile().FastestScore = 10;
    profile().FastestOccupy = 29;

    MemoryKeyValueStore store;
    Battle battle(store, data);  // never set up: no kills to count
    // The score of 700 passes the 500 of row 1101 but not the 1000 of 1102; likewise 6 passes the
    // 4 of row 1201 but not the 8 of 1202.
    GameHelper::UpdateAchievements(data, battle.Core(), 700, 6, 2);
    EXPECT_EQ(Progress(1001), 1);
    EXPECT_EQ(Progress(1002), 1);
    EXPECT_EQ(Progress(1101), 1);
    EXPECT_EQ(Progress(1102), 0);
    EXPECT_EQ(Progress(1201), 1);
    EXPECT_EQ(Progress(1202), 0);
    EXPECT_EQ(Progress(1301), 0);  // won at grade 2, not 1
    EXPECT_EQ(Progress(1302), 1);
    EXPECT_EQ(Progress(9001), 1);
    EXPECT_EQ(Progress(9002), 0);
    EXPECT_EQ(Queued(), (std::vector<int>{1001, 1101, 1201, 1302, 9001}));
}

TEST_F(AchievementsTest, SeatsMetInOneTurnAndCampaignStars) {
    AddRow(9004, 1, 3);
    for (int k = 1401; k <= 1405; ++k) AddRow(k, (k - 1400) * 10);
    GameHelper::SyncAchievements(data);
    // Two seats are one short of the 3 that row 9004 asks for, so the first check must leave it at
    // 0.
    data.AchieveSeats = {2, 3};
    GameHelper::CheckAchievements(data);
    EXPECT_EQ(Progress(9004), 0);
    data.AchieveSeats.push_back(5);
    GameHelper::CheckAchievements(data);
    EXPECT_EQ(Progress(9004), 1);

    // The rows need 10, 20, 30, 40 and 50 stars. 25 stars fill the first two, capped at their
    // maxima, and leave the third at 25 of 30.
    GameHelper::UpdateChallengeAchievements(data, 25);
    EXPECT_EQ(Progress(1401), 10);
    EXPECT_EQ(Progress(1402), 20);
    EXPECT_EQ(Progress(1403), 25);
    EXPECT_EQ(Queued(), (std::vector<int>{9004, 1401, 1402}));
}

TEST_F(AchievementsTest, PendingRewardsAndAffordableStyles) {
    AddRow(1001, 2);
    AddRow(1002, 3);
    AddRow(1003, 1);
    GameHelper::SyncAchievements(data);
    GameHelper::SetAchievement(data, 1001, 2);
    GameHelper::SetAchievement(data, 1002, 2);
    GameHelper::SetAchievement(data, 1003, 1);
    profile().Achievements[1003].Received = true;
    // Only 1001 counts: 1002 stands at 2 of 3, and the reward of 1003 has been received.
    EXPECT_EQ(GameHelper::CalAchievementsPoints(data), 1);

    AddStyle(1001, 0);    // owned from the start
    AddStyle(1004, 100);
    AddStyle(1005, 300);
    AddStyle(1006, 50);
    profile().Coin = 100;
    profile().SetTileStyle(1006, 1);
    // Only 1004 counts, as its price equals the 100 coins held. 1005 costs too much, and 1006 is
    // affordable but owned already.
    EXPECT_EQ(GameHelper::CalCollectionPoints(data), 1);
}

TEST_F(AchievementsTest, PlatformCompletionIsMirroredBothWays) {
    AddRow(1001, 5, 0, "ach_wins_5");
    AddRow(1002, 10, 0, "ach_wins_10");
    AddRow(1003, 1, 0, "ach_local");
    GameHelper::SyncAchievements(data);
    GameHelper::SetAchievement(data, 1003, 1);
    // Drops the entry queued by completing 1003, so that the check for an empty queue below sees
    // only what the upload adds.
    data.AchievementComplete.clear();

    FakeService service;
    // One case each: done only on the platform, done on neither side, done only locally, and an id
    // without a table row.
    service.remote = {{"ach_wins_5", true}, {"ach_wins_10", false}, {"ach_local", false}, {"unknown", true}};
    GameService::Install(&service);
    GameHelper::UploadAchievements(data);
    EXPECT_EQ(Progress(1001), 5);  // completed on another device, not announced here
    EXPECT_EQ(Progress(1002), 0);
    EXPECT_TRUE(data.AchievementComplete.empty());
    EXPECT_EQ(service.reported, (std::vector<std::pair<std::string, double>>{{"ach_local", 100.0}}));
    const AchievementTableData* row = GameHelper::GetAchievementEntry("ach_wins_10");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Entry(), 1002);
    EXPECT_EQ(GameHelper::GetAchievementEntry("nope"), nullptr);

    GameHelper::ReportHighScore(1234);
    EXPECT_EQ(service.scores, std::vector<std::int64_t>{1234});
    // Once signed out, a new score must not reach the service, so the count stays at 1.
    service.signedIn = false;
    GameHelper::ReportHighScore(99);
    GameHelper::UploadAchievements(data);
    EXPECT_EQ(service.scores.size(), 1u);
}

TEST(GameService, OfflineUntilABackendIsInstalled) {
    std::string message;
    // Starts as true so that a callback that never runs fails the test.
    bool signedIn = true;
    GameService::Instance().SignIn([&](bool ok, const std::string& m) {
        signedIn = ok;
        message = m;
    });
    EXPECT_FALSE(signedIn);
    EXPECT_EQ(message, "not signed in");
    EXPECT_FALSE(GameService::Instance().IsSignedIn());
}

}  // namespace
}  // namespace hex
