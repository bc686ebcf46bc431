// The game's backend client against the real service on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "base/Log.h"
#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "online/backend/BackendNetwork.h"
#include "online/backend/LadderData.h"
#include "scenes/frontend/GameData.h"
// Last: Asio's system headers define macros (B0, B1, ...) the rules' headers use as names.
#include "../server/BackendKit.h"

namespace hex::test {
namespace {

struct Heard final : INotificationSubscriber {
    std::vector<std::string> AttentionList() override {
        return {NotificationName::BackendGetTitleData, NotificationName::BackendGetStatistics,
                NotificationName::BackendUpdateStatistics, NotificationName::BackendUpdateUserName,
                NotificationName::BackendGetLeaderboardTop, NotificationName::BackendGetLeaderboardAround};
    }
    void Notify(const Notification& n) override {
        if (const bool* ok = n.Data<bool>()) results[n.name].push_back(*ok ? "true" : "false");
        else if (const std::string* s = n.Data<std::string>()) results[n.name].push_back(*s);
        else results[n.name].push_back("-");
    }
    std::map<std::string, std::vector<std::string>> results;
};

struct BackendNetworkTest : ::testing::Test {
    Heard heard;
    BackendNetwork net;
    void SetUp() override {
        NotificationCenter::Instance().AddSubscriber(&heard);
        LadderData::Reset();
        GameData::Instance().LeaderboardVersion = 0;
    }
    void TearDown() override { NotificationCenter::Instance().RemoveSubscriber(&heard); }
    // Frames until `done` holds (at most 5 s).
    template <typename F>
    bool Frames(F done) {
        for (int k = 0; k < 500; ++k) {
            net.Update(0.016f);
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return false;
    }
};

TEST_F(BackendNetworkTest, WithoutAnAddressNothingIsTriedAndRequestsFailAtOnce) {
    net.Configure("", "hexpanse", "device-nothing-0001ANDROID");
    net.Update(10);
    EXPECT_FALSE(net.Logined());
    net.UpdatePlayerStatistics({{"LADDER1001", 5}});
    EXPECT_EQ(heard.results[NotificationName::BackendUpdateStatistics], (std::vector<std::string>{"false"}));
    net.Configure("http://example.com/", "hexpanse", "device-nothing-0001ANDROID");  // plain http off loopback
    net.Update(10);
    EXPECT_FALSE(net.Logined());
}

TEST_F(BackendNetworkTest, LogsInOnTheFirstFrameThenReadsTitleDataAndStatistics) {
    BackendHarness h;
    net.Configure("http://127.0.0.1:" + std::to_string(h.Port()) + "/", "hexpanse", "device-client-0001ANDROID");
    ASSERT_TRUE(Frames([&] { return heard.results.count(NotificationName::BackendGetStatistics) > 0; }));
    EXPECT_TRUE(net.Logined());
    EXPECT_EQ(net.BackendId().size(), 16u);
    EXPECT_TRUE(Frames([&] { return heard.results.count(NotificationName::BackendGetTitleData) > 0; }));
    EXPECT_EQ(GameData::Instance().LeaderboardVersion, 1);

    // The stored values come back as the player's own entries: a lower win keeps the best.
    net.UpdatePlayerStatistics({{"LADDER1001", 700}});
    ASSERT_TRUE(Frames([&] { return heard.results.count(NotificationName::BackendUpdateStatistics) > 0; }));
    net.UpdatePlayerStatistics({{"LADDER1001", 300}});
    ASSERT_TRUE(Frames([&] { return heard.results[NotificationName::BackendUpdateStatistics].size() == 2; }));
    EXPECT_EQ(LadderData::LeaderboardMy["LADDER1001"].StatValue, 700);

    net.GetLeaderboardTop("LADDER1001", 100);
    ASSERT_TRUE(Frames([&] { return heard.results.count(NotificationName::BackendGetLeaderboardTop) > 0; }));
    EXPECT_EQ(heard.results[NotificationName::BackendGetLeaderboardTop][0], "LADDER1001");
    ASSERT_EQ(LadderData::LeaderboardTop["LADDER1001"].size(), 1u);
    EXPECT_EQ(LadderData::LeaderboardTop["LADDER1001"][0].BackendId, net.BackendId());
    // Monday 2026-12-28 00:00 UTC in ticks.
    EXPECT_EQ(LadderData::LeaderboardReset["LADDER1001"], 639340128000000000LL);

    net.GetLeaderboardAround("LADDER1002", 1);  // no value there: no data, the own entry unchanged
    ASSERT_TRUE(Frames([&] { return heard.results.count(NotificationName::BackendGetLeaderboardAround) > 0; }));
    EXPECT_EQ(heard.results[NotificationName::BackendGetLeaderboardAround][0], "-");

    // A session the service forgot: the next request fails, the loop logs in again.
    h.Advance(25LL * 3600000);
    net.GetLeaderboardTop("LADDER1001", 10);
    ASSERT_TRUE(Frames([&] { return heard.results[NotificationName::BackendGetLeaderboardTop].size() == 2; }));
    EXPECT_EQ(heard.results[NotificationName::BackendGetLeaderboardTop][1], "-");
    EXPECT_TRUE(Frames([&] { return net.Logined(); }));
}

TEST_F(BackendNetworkTest, AFailedLoginIsRetriedAfterFiveSeconds) {
    LogCapture log;
    // Nothing listens on this port. 500 frames of 16 ms are 8 s of game time: the attempt of
    // the first frame and one 5 s later.
    net.Configure("http://127.0.0.1:9/", "hexpanse", "device-client-0002ANDROID");
    EXPECT_FALSE(Frames([&] { return false; }));
    EXPECT_FALSE(net.Logined());
    int failed = 0;
    for (const auto& line : log.Lines()) failed += line.text.find("Backend: login failed") != std::string::npos ? 1 : 0;
    EXPECT_EQ(failed, 2);
}

}  // namespace
}  // namespace hex::test

namespace hex::test {
namespace {

TEST_F(BackendNetworkTest, ANameTheServiceDoesNotKnowIsSentAfterTheLogin) {
    BackendHarness h;
    net.OfferDisplayName("Ann");  // the profile, loaded before the login
    const std::string url = "http://127.0.0.1:" + std::to_string(h.Port()) + "/";
    net.Configure(url, "hexpanse", "device-client-0003ANDROID");
    // Both answers of the first login, in whatever order they come.
    ASSERT_TRUE(Frames([&] {
        return heard.results.count(NotificationName::BackendUpdateUserName) > 0 &&
               heard.results.count(NotificationName::BackendGetStatistics) > 0;
    }));
    EXPECT_EQ(heard.results[NotificationName::BackendUpdateUserName][0], "true");
    const auto [player, token] = h.Login("device-client-0003ANDROID");
    HttpClient c(h.Port());
    const Reply again = c.Post("/v1/login", {{"titleId", "hexpanse"}, {"customId", "device-client-0003ANDROID"}});
    EXPECT_EQ(again.body["displayName"], "Ann");

    // The same name on the next login: nothing more is sent.
    net.Configure(url, "hexpanse", "device-client-0003ANDROID");
    ASSERT_TRUE(Frames([&] { return heard.results[NotificationName::BackendGetStatistics].size() == 2; }));
    EXPECT_EQ(heard.results[NotificationName::BackendUpdateUserName].size(), 1u);

    // A name edited while logged in goes at once.
    net.OfferDisplayName("Anna");
    ASSERT_TRUE(Frames([&] { return heard.results[NotificationName::BackendUpdateUserName].size() == 2; }));
    EXPECT_EQ(GameData::Instance().TheProfile.UserName, "Anna");
    GameData::Instance().TheProfile.UserName.clear();
}

}  // namespace
}  // namespace hex::test
