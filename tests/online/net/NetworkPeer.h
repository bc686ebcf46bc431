/*
 * Ties a GlobalNetwork to a client, store and battle of its own, so several players can live in
 * one test process. The services handed to it point back into the owning object, and what the
 * battle's bus posts is copied into a list that tests count and read by name. The client's
 * Dispatch has to be called by the test for anything to arrive. Style rows sit in a global table,
 * so they are loaded before peers and reset afterwards.
 */
#pragma once
// One network session with its own client, bus and hub, and what it posted.
#include <memory>
#include <string>
#include <vector>

#include "base/Storage.h"
#include "battle/Battle.h"
#include "records/Session.h"
#include "RoomsKit.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "online/net/GlobalNetwork.h"

namespace hex::test {

namespace N = NotificationName;

inline void LoadBaseStyles(int count) {
    // The table is global, so rows of an earlier test go first. Ids run from 1000: a count of 12
    // gives 1000 to 1011, well below the bought 2000.
    TableDataManager::Reset();
    for (int k = 0; k < count; ++k)
        TableDataManager::AddRow(TableDataSheet::TileStyle, std::make_shared<TileStyleTableData>(TileStyleTableData::Make(
                                                               {1000 + k, "Style" + std::to_string(k), 0, true, false})));
    // A bought style is never handed out to a room.
    TableDataManager::AddRow(TableDataSheet::TileStyle,
                             std::make_shared<TileStyleTableData>(TileStyleTableData::Make({2000, "Bought", 50, false, false})));
}

struct Peer : INotificationSubscriber {
    net::RoomClient client;
    MemoryKeyValueStore store;
    Session session;
    // Members are built in declaration order: store and session before the battle that takes them,
    // the battle before the two references into it.
    Battle battle{store, session};
    NotificationCenter& bus = battle.Bus();
    Hub& hub = battle.TheHub();
    std::unique_ptr<GlobalNetwork> net;
    std::vector<Notification> seen;
    std::vector<RejoinPlan> rebuilt;  // what each rejoin handed to the battle

    explicit Peer(const std::string& id, std::string url = FixtureUrl(), std::string region = "eu") {
        bus.AddSubscriber(this);
        GlobalNetwork::Services s;
        // These are addresses of members, so a Peer must stay where it was built.
        s.client = &client;
        s.bus = &bus;
        s.hub = &hub;
        s.device = {id, "model", "name"};
        s.appVersion = "0.1.0";
        s.address = {std::move(url), std::move(region)};
        s.userName = [id] { return "name-" + id; };
        s.store = &store;
        // Records the plan and reports success without rebuilding anything.
        s.rebuild = [this](const RejoinPlan& plan, std::string*) {
            rebuilt.push_back(plan);
            return true;
        };
        net = std::make_unique<GlobalNetwork>(std::move(s));
    }
    ~Peer() override { bus.RemoveSubscriber(this); }

    std::vector<std::string> AttentionList() override {
        return {N::NotifyConnected,   N::NotifyDisconnected,     N::NotifyJoinedLobby, N::NotifyRegionListReceived,
                N::NotifyRoomListUpdate, N::NotifyJoinedRoom,    N::NotifyJoinRandomFailed, N::ProtocolPlayerList,
                N::ProtocolPlayerInfo, N::ProtocolBattleInit, N::NotifyRejoined, N::NotifyRejoinFailed,
                N::NotifyPlayerAway, N::NotifyPlayerBack};
    }
    void Notify(const Notification& n) override { seen.push_back(n); }
    int Count(const std::string& name) const {
        int c = 0;
        for (const auto& n : seen) c += n.name == name;
        return c;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& n : seen) out.push_back(n.name);
        return out;
    }
};

}  // namespace hex::test
