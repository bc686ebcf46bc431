// The room client against real server processes: what the main thread sees, and faults.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "NetworkPeer.h"
#include "RoomsKit.h"
#include "online/net/RoomClient.h"

namespace hex::test {
namespace {

// Turns callbacks into short strings with the cause after a colon, such as
// "disconnected:ConnectFailed", so a test can compare a whole sequence at once.
struct Recorder : net::IRoomListener {
    std::vector<std::string> events;
    std::vector<net::RoomInfo> rooms;
    std::vector<std::pair<std::int32_t, Bytes>> received;
    std::vector<net::Member> left;
    void OnConnected() override { events.push_back("connected"); }
    void OnDisconnected(const std::string& cause) override { events.push_back("disconnected:" + cause); }
    void OnRegionList(const std::vector<net::RegionPing>&) override { events.push_back("regions"); }
    void OnJoinedLobby() override { events.push_back("lobby"); }
    // Replaces the former list instead of adding to it, because the client hands over the merged
    // list each time.
    void OnRoomList(const std::vector<net::RoomInfo>& r) override { rooms = r; }
    void OnJoinedRoom() override { events.push_back("joined"); }
    void OnJoinFailed(const std::string& reason, const std::string&) override { events.push_back("refused:" + reason); }
    void OnMemberLeft(const net::Member& m) override { left.push_back(m); }
    void OnLeftRoom(const std::string& reason) override { events.push_back("left:" + reason); }
    void OnEvent(std::uint8_t, std::int32_t sender, const Bytes& content) override { received.emplace_back(sender, content); }
    bool Has(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }
};

struct Client {
    net::RoomClient client;
    Recorder seen;
    explicit Client(const std::string& nick) {
        // The listener is a member, so its address is good only while this Client stays in place.
        client.SetListener(&seen);
        client.SetNickname(nick);
    }
    // Starts the attempt and pumps until the client counts as connected. False means it did not
    // get there within the default five seconds.
    bool Connect(const std::string& url, const std::string& region = "eu") {
        client.Connect(url, region);
        return Wait([&] { return client.IsConnected(); });
    }
    bool Wait(const std::function<bool()>& done, std::chrono::milliseconds wait = 5000ms) {
        // Dispatch is what delivers callbacks, so waiting means pumping. Only this client is
        // pumped; what arrives for another stays pending until that one waits too.
        return Until([&] { client.Dispatch(); }, done, wait);
    }
};

TEST(RoomClient, ConnectsAfterTheRegionPingsAndMergesRoomLists) {
    Client watcher("watcher"), maker("maker");
    ASSERT_TRUE(watcher.Connect(FixtureUrl()));
    EXPECT_EQ(watcher.seen.events, (std::vector<std::string>{"regions", "connected"}));
    ASSERT_EQ(watcher.client.Regions().size(), 3u);
    EXPECT_EQ(watcher.client.Regions()[1].code, "us");
    ASSERT_TRUE(maker.Connect(FixtureUrl()));

    // Rooms of this test only: other tests share the fixture.
    const std::string first = Unique("list-a"), second = Unique("list-b");
    // Reads the latest list on every call and keeps its order, so the comparisons below also check
    // the order of the rooms.
    const auto mine = [&] {
        std::vector<net::RoomInfo> out;
        for (const auto& r : watcher.seen.rooms)
            if (r.name == first || r.name == second) out.push_back(r);
        return out;
    };
    watcher.client.JoinLobby();
    ASSERT_TRUE(watcher.Wait([&] { return watcher.client.InLobby(); }));
    maker.client.CreateRoom(first, 3, {});
    // Waiting here makes sure the first room exists before the second is asked for, which fixes
    // their creation order.
    ASSERT_TRUE(maker.Wait([&] { return maker.client.InRoom(); }));
    Client other("other");
    ASSERT_TRUE(other.Connect(FixtureUrl()));
    other.client.CreateRoom(second, 2, {});
    ASSERT_TRUE(watcher.Wait([&] { return mine() == std::vector<net::RoomInfo>{{first, 1, 3}, {second, 1, 2}}; }));
    // A delta changes a room in place: the list keeps its creation order.
    Client joiner("joiner");
    ASSERT_TRUE(joiner.Connect(FixtureUrl()));
    joiner.client.JoinRoom(first);
    ASSERT_TRUE(watcher.Wait([&] { return mine() == std::vector<net::RoomInfo>{{first, 2, 3}, {second, 1, 2}}; }));
    // A locked room takes no more joins, so it must vanish from the lobby list while the other
    // stays.
    maker.client.LockRoom();
    ASSERT_TRUE(watcher.Wait([&] { return mine() == std::vector<net::RoomInfo>{{second, 1, 2}}; }));

    // Calls go out in call order: events raised in a burst arrive in it.
    joiner.Wait([&] { return joiner.client.InRoom(); });
    // Each event carries its own index, so a lost, doubled or swapped one shows up in the
    // comparison below.
    for (std::uint8_t k = 0; k < 50; ++k) joiner.client.Raise(11, net::Target::Others, Bytes{k});
    ASSERT_TRUE(maker.Wait([&] { return maker.seen.received.size() == 50; }));
    for (std::uint8_t k = 0; k < 50; ++k) EXPECT_EQ(maker.seen.received[k].second, Bytes{k});
}

TEST(RoomClient, NothingIsDeliveredOutsideDispatch) {
    Client a("a");
    a.client.Connect(FixtureUrl(), "eu");
    // Gives the connection time to make progress in the background. Not even IsConnected may
    // change before Dispatch runs, so the main thread sees state and callbacks move together.
    std::this_thread::sleep_for(300ms);
    EXPECT_TRUE(a.seen.events.empty());
    EXPECT_FALSE(a.client.IsConnected());
    EXPECT_GT(a.client.Dispatch(), 0);
    EXPECT_TRUE(a.client.IsConnected());
}

TEST(RoomClient, LeavingWhileOnTheWayInEndsOutside) {
    Client a("a"), b("b");
    ASSERT_TRUE(a.Connect(FixtureUrl()) && b.Connect(FixtureUrl()));
    const std::string room = Unique("brief");
    a.client.CreateRoom(room, 2, {});
    // Called without waiting for the answer to CreateRoom, so the leave overtakes the entry. The
    // listener must hear only the end of it, never "joined".
    a.client.LeaveRoom();
    ASSERT_TRUE(a.Wait([&] { return a.seen.Has("left:Left"); }));
    EXPECT_FALSE(a.seen.Has("joined"));
    EXPECT_FALSE(a.client.InRoom());
    b.client.CreateRoom(room, 2, {});  // the room went with its only member
    EXPECT_TRUE(b.Wait([&] { return b.client.InRoom(); }));
}

TEST(RoomClient, UnreachableServiceReportsConnectFailed) {
    Client a("a");
    a.client.Connect("ws://127.0.0.1:1/", "eu");
    ASSERT_TRUE(a.Wait([&] { return !a.seen.events.empty(); }));
    // The whole sequence is compared, so no region list or connected callback may come before the
    // failure.
    EXPECT_EQ(a.seen.events, (std::vector<std::string>{"disconnected:ConnectFailed"}));
    a.client.Connect("not an address", "eu");
    ASSERT_TRUE(a.Wait([&] { return a.seen.events.size() == 2; }));
    // An address that cannot be parsed is reported through the same callback as a network failure,
    // only with another cause.
    EXPECT_EQ(a.seen.events[1], "disconnected:BadAddress");
}

// The victim is a process of its own because SIGKILL gives it no chance to close its link: no
// destructor runs and no goodbye is sent. The pipe tells the parent when it has joined.
TEST(RoomFaults, AKilledClientLeavesTheRoomForTheOthers) {
    const std::string room = Unique("killed");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const int port = FixturePort();
    // Forked before this test makes its clients, so the child holds no copies of their sockets.
    // The port is looked up beforehand, so both sides know it.
    const pid_t child = fork();
    if (child == 0) {
        // The victim: joins as soon as the room exists, says so, then waits to be killed.
        close(ready[0]);
        RawClient victim;
        // _exit skips the exit handlers and buffered output inherited from the parent, so the
        // child cannot report test results of its own.
        if (!victim.Hello(port, "victim")) _exit(1);
        // The parent creates the room only later, so a failed join is retried: 100 tries with 30
        // ms between them allow about three seconds.
        for (int k = 0; k < 100; ++k) {
            if (victim.Join(room) > 0) {
                const char one = 1;
                if (write(ready[1], &one, 1) != 1) _exit(1);
                while (true) victim.Read(1000ms);
            }
            std::this_thread::sleep_for(30ms);
        }
        _exit(1);
    }
    // With the parent's write end closed, a child that exits early makes the read below return 0
    // instead of blocking for ever.
    close(ready[1]);
    Client master("master"), other("other");
    ASSERT_TRUE(master.Connect(FixtureUrl()) && other.Connect(FixtureUrl()));
    master.client.CreateRoom(room, 4, {});
    ASSERT_TRUE(master.Wait([&] { return master.client.InRoom(); }));
    other.client.JoinRoom(room);
    ASSERT_TRUE(other.Wait([&] { return other.client.InRoom(); }));
    char byte = 0;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    ASSERT_TRUE(master.Wait([&] { return master.client.Room().FindNickname("victim") != nullptr; }));
    kill(child, SIGKILL);
    int status = 0;
    // Reaps the child, so no zombie stays behind for the rest of the run.
    waitpid(child, &status, 0);
    for (Client* c : {&master, &other}) {
        ASSERT_TRUE(c->Wait([&] { return !c->seen.left.empty(); }));
        EXPECT_EQ(c->seen.left[0].nickname, "victim");
        // Three were inside, so two must remain, and each survivor's own copy of the room has to
        // show it.
        EXPECT_EQ(c->client.Room().members.size(), 2u);
    }
}

TEST(RoomFaults, AKilledServerIsReportedAndARestartedOneServesAgain) {
    LoadBaseStyles(12);
    auto server = std::make_unique<ServerProcess>();
    ASSERT_TRUE(server->Running());
    // Kept because the restarted server must listen on the port that the peers' address names.
    const int port = server->Port();
    std::vector<std::unique_ptr<Peer>> peers;
    for (const char* id : {"alpha", "bravo"}) peers.push_back(std::make_unique<Peer>(id, server->Url()));
    // Both peers live on this thread, so each wait has to pump both of them.
    const auto pump = [&] {
        for (auto& p : peers) p->client.Dispatch();
    };
    for (auto& p : peers) p->net->Connect();
    ASSERT_TRUE(Until(pump, [&] { return peers[0]->net->IsConnected() && peers[1]->net->IsConnected(); }));
    peers[0]->net->CreateRoom("doomed", 2, {});
    ASSERT_TRUE(Until(pump, [&] { return peers[0]->net->InRoom(); }));

    server->Kill();
    // An exact count of one also catches a loss that is reported twice.
    ASSERT_TRUE(Until(pump, [&] { return peers[0]->Count(N::NotifyDisconnected) == 1 && peers[1]->Count(N::NotifyDisconnected) == 1; }));
    for (auto& p : peers) {
        // The disconnect must be the last thing posted, with nothing from the lost room trailing
        // after it.
        EXPECT_EQ(*p->seen.back().Data<std::string>(), "ConnectionLost");
        EXPECT_FALSE(p->net->IsConnected());
        EXPECT_TRUE(p->net->Multiplayers().empty());
        EXPECT_EQ(p->net->RoomName(), "null");
    }
    // While it is down a connect fails plainly; once it is back the same call works.
    peers[0]->net->Connect();
    // Counts add up over the whole test, so the second disconnect shows as 2.
    ASSERT_TRUE(Until(pump, [&] { return peers[0]->Count(N::NotifyDisconnected) == 2; }));
    EXPECT_EQ(*peers[0]->seen.back().Data<std::string>(), "ConnectFailed");
    server = std::make_unique<ServerProcess>("{}", port);
    ASSERT_TRUE(server->Running());
    // The same Peer objects connect again, so no state of the lost session may stand in the way.
    for (auto& p : peers) p->net->Connect();
    ASSERT_TRUE(Until(pump, [&] { return peers[0]->net->IsConnected() && peers[1]->net->IsConnected(); }));
    peers[0]->net->CreateRoom("doomed", 2, {});
    peers[0]->client.Dispatch();
    ASSERT_TRUE(Until(pump, [&] { return peers[0]->net->InRoom(); }));
    peers[1]->net->JoinRoom("doomed");
    // MyMultiplayer may still be null while the join is under way, so it is tested before its
    // Token is read.
    ASSERT_TRUE(Until(pump, [&] { return peers[1]->net->MyMultiplayer() && peers[1]->net->MyMultiplayer()->Token == peers[1]->net->Token(); }));
    EXPECT_EQ(server->Terminate(), 0);
    // Leaves the global table empty for the tests that follow.
    TableDataManager::Reset();
}

}  // namespace
}  // namespace hex::test
