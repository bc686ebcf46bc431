// The game's own session: the device's token, the process bus and the configuration.
#include <gtest/gtest.h>

#include <cstdlib>

#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "engine/Device.h"
#include "online/net/GlobalNetwork.h"
#include "online/net/Utf8.h"
#include "store/GameConfig.h"

namespace hex {
namespace {

// Connects the session singleton without a rooms address and checks what a subscriber on the
// process bus hears and what the session reports about itself. The configuration is put in place
// before the connect, and the probe lives on the test's stack, so it leaves the bus before the
// test returns.
struct Probe : INotificationSubscriber {
    std::vector<std::string> causes;
    std::vector<std::string> AttentionList() override { return {NotificationName::NotifyDisconnected}; }
    void Notify(const Notification& n) override { causes.push_back(*n.Data<std::string>()); }
};

TEST(GameNetwork, TheGamesSessionUsesTheDeviceTheBusAndTheConfiguration) {
    unsetenv("HEXPANSE_ROOMS_URL");
    GameConfig::Install(GameConfig{});  // no rooms address
    Probe probe;
    NotificationCenter::Instance().AddSubscriber(&probe);
    GlobalNetwork& net = GlobalNetwork::Instance();
    EXPECT_EQ(&net, &GlobalNetwork::Instance());
    EXPECT_EQ(net.Token(), net::Utf8Tail(Device::UniqueIdentifier(), 16));
    net.Connect();
    // Comparing the whole list also fails on a second notice, not just on a missing one or another
    // cause.
    EXPECT_EQ(probe.causes, std::vector<std::string>{"NotConfigured"});
    EXPECT_FALSE(net.IsConnected());
    EXPECT_EQ(net.RoomName(), "null");
    net.LeaveRoom();  // outside a room: nothing
    NotificationCenter::Instance().RemoveSubscriber(&probe);
}

}  // namespace
}  // namespace hex
