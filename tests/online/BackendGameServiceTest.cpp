// The platform's game service on the backend, against the real service on loopback.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "online/backend/BackendGameService.h"
// Last: Asio's system headers define macros (B0, B1, ...) the rules' headers use as names.
#include "../server/BackendKit.h"

namespace hex::test {
namespace {

constexpr const char* DEVICE = "device-platform-0001ANDROID";

// Polls until `done` holds (at most 5 s).
template <typename F>
bool Until(BackendGameService& service, F done) {
    for (int k = 0; k < 500; ++k) {
        service.Update();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(BackendGameService, WithoutAnAddressItStaysSignedOutAndSaysWhy) {
    BackendGameService service;
    service.Configure("", "hexpanse", DEVICE, "PLATFORM_OVERALL");
    bool called = false, ok = true;
    std::string why;
    service.SignIn([&](bool signedIn, const std::string& m) {
        called = true;
        ok = signedIn;
        why = m;
    });
    EXPECT_TRUE(called);
    EXPECT_FALSE(ok);
    EXPECT_EQ(why, BackendGameService::NO_SERVICE);
    // Nothing to send to: these are dropped, nothing waits.
    service.ReportScore(5);
    service.LoadAchievements([&](const auto&) { ADD_FAILURE() << "no answer without a service"; });
    service.Update();
}

TEST(BackendGameService, SignsInAsTheGamesPlayerAndKeepsAchievementsAndTheScore) {
    BackendHarness h;
    BackendGameService service;
    service.Configure("http://127.0.0.1:" + std::to_string(h.Port()) + "/", "hexpanse", DEVICE, "PLATFORM_OVERALL");
    int answers = 0;
    bool ok = false;
    // Two sign-ins at once make one login; both hear the answer.
    service.SignIn([&](bool s, const std::string&) { ok = s, ++answers; });
    service.SignIn([&](bool s, const std::string&) { ok = ok && s, ++answers; });
    ASSERT_TRUE(Until(service, [&] { return answers == 2; }));
    EXPECT_TRUE(ok);
    EXPECT_TRUE(service.IsSignedIn());

    std::vector<PlatformAchievement> list;
    bool loaded = false;
    service.LoadAchievements([&](const std::vector<PlatformAchievement>& a) { list = a, loaded = true; });
    ASSERT_TRUE(Until(service, [&] { return loaded; }));
    ASSERT_GE(list.size(), 2u);
    for (const auto& a : list) EXPECT_FALSE(a.Completed) << a.Id;

    // Partial progress is not kept by the service; completion is.
    service.ReportProgress(list[0].Id, 50);
    service.ReportProgress(list[1].Id, 100);
    service.ReportScore(4321);
    loaded = false;
    service.LoadAchievements([&](const std::vector<PlatformAchievement>& a) { list = a, loaded = true; });
    ASSERT_TRUE(Until(service, [&] { return loaded; }));
    EXPECT_FALSE(list[0].Completed);
    EXPECT_TRUE(list[1].Completed);

    // The game's own login with the same custom id is the same player and sees the score.
    const auto [player, token] = h.Login(DEVICE);
    HttpClient c(h.Port());
    const Reply stats = c.Post("/v1/statistics/get", {{"names", {"PLATFORM_OVERALL"}}}, token);
    ASSERT_EQ(stats.status, 200);
    ASSERT_EQ(stats.body["statistics"].size(), 1u);
    EXPECT_EQ(stats.body["statistics"][0]["value"], 4321);

    // A session the service no longer knows signs the player out.
    h.Advance(25LL * 3600000);
    service.ReportScore(1);
    EXPECT_TRUE(Until(service, [&] { return !service.IsSignedIn(); }));
}

TEST(BackendGameService, AnUnreachableServiceFailsTheSignIn) {
    BackendGameService service;
    service.Configure("http://127.0.0.1:9/", "hexpanse", DEVICE, "PLATFORM_OVERALL");
    bool called = false, ok = true;
    service.SignIn([&](bool s, const std::string&) { called = true, ok = s; });
    ASSERT_TRUE(Until(service, [&] { return called; }));
    EXPECT_FALSE(ok);
    EXPECT_FALSE(service.IsSignedIn());
}

}  // namespace
}  // namespace hex::test
