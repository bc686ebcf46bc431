/*
 * Checks how NotificationCenter keeps its subscriber lists and walks them during a post, and that
 * the catalogued names are distinct and carry an expected prefix. Probe is the subscriber: it
 * writes each delivery into a log shared by the probes of a test, so the order across subscribers
 * shows, and it can run a hook that changes the bus in the middle of a post.
 */
#include "battle/NotificationCenter.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battle/NotificationName.h"

namespace hex {
namespace {

struct Probe : INotificationSubscriber {
    std::vector<std::string> names;
    std::vector<std::string>* log;
    std::string id;
    // Runs after the log entry is written, so a probe that removes itself still shows up in the
    // log.
    std::function<void(const Notification&)> onNotify;

    Probe(std::vector<std::string> n, std::vector<std::string>* l, std::string i)
        : names(std::move(n)), log(l), id(std::move(i)) {}
    std::vector<std::string> AttentionList() override { return names; }
    void Notify(const Notification& n) override {
        log->push_back(id + ":" + n.name);
        if (onNotify) onNotify(n);
    }
};

struct BusTest : ::testing::Test {
    NotificationCenter bus;
    std::vector<std::string> log;
};

TEST_F(BusTest, DeliversInSubscriptionOrderWithTypedPayloads) {
    Probe a({"NotifyExpand", "NotifyGrowup"}, &log, "a");
    Probe b({"NotifyExpand"}, &log, "b");
    bus.AddSubscriber(&a);
    bus.AddSubscriber(&b);
    bus.AddSubscriber(&a);  // twice: still one entry
    int seen = 0;
    b.onNotify = [&](const Notification& n) {
        // A failed ASSERT leaves the lambda, not the test; seen then stays 0 and the check after
        // the posts fails as well.
        ASSERT_NE(n.Data<int>(), nullptr);
        seen = *n.Data<int>();
        EXPECT_EQ(n.Data<std::string>(), nullptr) << "wrong type gives nullptr";
    };
    bus.Post("NotifyExpand", 42);
    bus.Post("NotifyGrowup");
    EXPECT_EQ(log, (std::vector<std::string>{"a:NotifyExpand", "b:NotifyExpand", "a:NotifyGrowup"}));
    EXPECT_EQ(seen, 42);

    bus.Post("NotifyNobodyListens");
    EXPECT_FALSE(bus.HasList("NotifyNobodyListens")) << "posting creates no list";

    bus.SetEnabled(false);
    bus.Post("NotifyExpand", 1);
    EXPECT_EQ(log.size(), 3u);
    bus.SetEnabled(true);

    bus.RemoveSubscriber(&a);
    EXPECT_TRUE(bus.HasList("NotifyGrowup")) << "empty lists stay";
    EXPECT_TRUE(bus.SubscribersOf("NotifyGrowup").empty());
}

TEST_F(BusTest, SubscribersChangingDuringAPost) {
    Probe first({"N"}, &log, "first");
    Probe second({"N"}, &log, "second");
    Probe third({"N"}, &log, "third");
    Probe late({"N"}, &log, "late");
    bus.AddSubscriber(&first);
    bus.AddSubscriber(&second);
    bus.AddSubscriber(&third);
    // Added during the walk, after the current position: notified in the same post.
    first.onNotify = [&](const Notification&) { bus.AddSubscriber(&late); };
    // Removing itself shifts the later ones forward: the next one is skipped this time.
    second.onNotify = [&](const Notification&) { bus.RemoveSubscriber(&second); };
    bus.Post("N");
    // The walk goes by position. second sits at position 1; once it is gone the list is first,
    // third, late, and position 2 is late, so third misses this post.
    EXPECT_EQ(log, (std::vector<std::string>{"first:N", "second:N", "late:N"}));
    log.clear();
    // second is already unsubscribed, so the next post changes nothing in the list and reaches
    // third again.
    first.onNotify = nullptr;
    bus.Post("N");
    EXPECT_EQ(log, (std::vector<std::string>{"first:N", "third:N", "late:N"}));
}

TEST(NotificationNameTest, CatalogueUsesThePostedStrings) {
    // For these three the constant's name and its string differ, so a literal spelled after the
    // constant would miss the subscribers.
    EXPECT_STREQ(NotificationName::NotifyBattleStart, "NotifyGameStart");
    EXPECT_STREQ(NotificationName::NotifyTileClear, "NotifyClearTiles");
    EXPECT_STREQ(NotificationName::NotifyTileDestroy, "NotifyDestroyTiles");
    std::set<std::string> unique(NotificationName::All.begin(), NotificationName::All.end());
    EXPECT_EQ(unique.size(), NotificationName::All.size());
    for (const std::string name : NotificationName::All) {
        // rfind from position 0 can match at the very start and nowhere else, which makes it a
        // prefix test.
        EXPECT_TRUE(name.rfind("Notify", 0) == 0 || name.rfind("Protocol", 0) == 0 || name.rfind("PlayFab", 0) == 0) << name;
    }
}

}  // namespace
}  // namespace hex
