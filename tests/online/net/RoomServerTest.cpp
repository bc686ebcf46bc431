// The room service as a real process on loopback, spoken to by raw WebSocket clients.
#include <gtest/gtest.h>

#include "RoomsKit.h"

namespace hex::test {
namespace {

using namespace net::msg;
using net::Member;
using net::Message;
using net::Properties;

struct RoomServerTest : ::testing::Test {
    int port = FixturePort();
    // A fatal failure in SetUp keeps the test body from running, so a missing fixture gives one
    // plain message instead of many timeouts.
    void SetUp() override { ASSERT_GT(port, 0) << "the rooms fixture is not running"; }
};

TEST_F(RoomServerTest, HandshakeNamesTheSubprotocolAndWelcomeListsRegions) {
    RawClient a;
    // Open stops after the WebSocket handshake and Hello is sent by hand, which leaves the Welcome
    // for this test to read.
    ASSERT_TRUE(a.Open(port));
    EXPECT_EQ(a.Subprotocol(), net::SUBPROTOCOL);
    a.Send(Hello{net::WIRE_VERSION, "test", "us", Unique("n")});
    auto w = a.Await<Welcome>();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->region, "us");
    // The order counts as well: the first region is the one used when a client names none, as
    // shown at the end of the test.
    EXPECT_EQ(w->regions, (std::vector<std::string>{"eu", "us", "asia"}));
    a.Send(Ping{7, "asia"});
    auto p = a.Await<Pong>();
    ASSERT_TRUE(p);
    // The reply carries back both the number and the region, so a client can match it to its own
    // ping.
    EXPECT_EQ(p->seq, 7u);
    EXPECT_EQ(p->region, "asia");
    a.Send(Ping{8, "moon"});  // a region this server does not host never answers
    EXPECT_TRUE(a.Quiet());
    RawClient any;
    ASSERT_TRUE(any.Open(port));
    any.Send(Hello{net::WIRE_VERSION, "test", "", Unique("n")});
    auto first = any.Await<Welcome>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->region, "eu");  // no region named: the server's first
}

TEST_F(RoomServerTest, JoinNumbersMembersAndRelaysToOthersOnly) {
    const std::string room = Unique("join");
    RawClient a, b, c;
    ASSERT_TRUE(a.Hello(port, "alice") && b.Hello(port, "bob") && c.Hello(port, "carol"));
    // One property of each kind used here, a negative integer among them, so the comparison on
    // bob's side covers the encoding of all three.
    Properties props{{"v", net::PropertyValue::Of(std::string("0.1.0"))}, {"ms", net::PropertyValue::Of(std::int32_t{-5})},
                     {"f", net::PropertyValue::Of(true)}};
    a.Send(CreateRoom{room, 3, props});
    auto ja = a.Await<RoomJoined>();
    ASSERT_TRUE(ja);
    EXPECT_EQ(ja->own, 1);
    EXPECT_EQ(ja->master, 1);

    b.Send(JoinRoom{room});
    auto jb = b.Await<RoomJoined>();
    ASSERT_TRUE(jb);
    EXPECT_EQ(jb->own, 2);
    EXPECT_EQ(jb->master, 1);
    EXPECT_EQ(jb->capacity, 3);
    EXPECT_EQ(jb->props, props);
    // The joiner finds itself in the list, after those who were there before.
    EXPECT_EQ(jb->members, (std::vector<Member>{{1, "alice"}, {2, "bob"}}));
    auto mj = a.Await<MemberJoined>();
    ASSERT_TRUE(mj);
    EXPECT_EQ(mj->member, (Member{2, "bob"}));
    ASSERT_EQ(c.Join(room), 3);
    // Takes carol's arrival off both links. Left unread, it would break the Quiet checks further
    // down.
    ASSERT_TRUE(a.Await<MemberJoined>() && b.Await<MemberJoined>());

    // Others: everyone but the sender, stamped with the sender's number.
    b.Send(Raise{11, net::Target::Others, {1, 2, 3}});
    // Carol joined after bob and alice before him, so the relay is checked in both directions.
    for (RawClient* r : {&a, &c}) {
        auto e = r->Await<Event>();
        ASSERT_TRUE(e);
        EXPECT_EQ(e->code, 11);
        EXPECT_EQ(e->sender, 2);
        EXPECT_EQ(e->content, (Bytes{1, 2, 3}));
    }
    // The sender gets no copy of its own event.
    EXPECT_TRUE(b.Quiet());
    // Master: only the master; the master raising to itself reaches nobody.
    c.Send(Raise{1, net::Target::Master, {9}});
    auto e = a.Await<Event>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->sender, 3);
    EXPECT_TRUE(b.Quiet());
    a.Send(Raise{2, net::Target::Master, {}});
    EXPECT_TRUE(a.Quiet() && b.Quiet() && c.Quiet());
}

TEST_F(RoomServerTest, RefusalsLeaveTheConnectionOpen) {
    const std::string room = Unique("refuse");
    RawClient a, b, c, twin;
    // Two connections may both call themselves alice. Hello accepts that, and the clash matters
    // only when the twin enters a room where the name is present.
    ASSERT_TRUE(a.Hello(port, "alice") && b.Hello(port, "bob") && c.Hello(port, "carol") && twin.Hello(port, "alice"));
    ASSERT_EQ(a.Create(room, 2), 1);
    // The rows run in order on shared connections and count on each request being refused: carol
    // and the twin stay outside, alice stays in her room.
    struct Case {
        RawClient* who;
        Message what;
        const char* reason;
    } cases[] = {
        {&twin, JoinRoom{room}, "NicknameTaken"},
        {&c, CreateRoom{room, 2, {}}, "NameTaken"},
        {&c, JoinRoom{Unique("nowhere")}, "RoomUnknown"},
        {&c, CreateRoom{"", 2, {}}, "BadName"},
        {&c, CreateRoom{std::string(41, 'x'), 2, {}}, "BadName"},
        {&c, CreateRoom{"tab\there", 2, {}}, "BadName"},
        {&c, CreateRoom{Unique("cap"), 13, {}}, "BadCapacity"},
        {&c, CreateRoom{Unique("cap"), 0, {}}, "BadCapacity"},
        {&c, LeaveRoom{}, "NotInRoom"},
        {&c, Raise{1, net::Target::Others, {}}, "NotInRoom"},
        {&a, CreateRoom{Unique("second"), 2, {}}, "AlreadyInRoom"},
        {&a, Raise{200, net::Target::Others, {}}, "ReservedCode"},
    };
    Properties many;
    // Seventeen properties are refused. They are built in a loop, which is why this case stands
    // outside the table.
    for (int k = 0; k < 17; ++k) many.emplace_back("k" + std::to_string(k), net::PropertyValue::Of(std::int32_t{k}));
    c.Send(CreateRoom{Unique("props"), 2, many});
    auto tooMany = c.Await<Error>();
    ASSERT_TRUE(tooMany);
    EXPECT_EQ(tooMany->reason, "TooManyProperties");
    for (auto& k : cases) {
        k.who->Send(k.what);
        auto err = k.who->Await<Error>();
        ASSERT_TRUE(err) << k.reason;
        EXPECT_EQ(err->reason, k.reason);
    }
    // Bob takes the second and last place only now. Had he joined earlier, the twin could have met
    // a full room instead of the nickname check.
    ASSERT_EQ(b.Join(room), 2);
    c.Send(JoinRoom{room});
    auto full = c.Await<Error>();
    ASSERT_TRUE(full);
    EXPECT_EQ(full->reason, "RoomFull");
    // Every refused connection still answers.
    for (RawClient* r : {&a, &c, &twin}) {
        // A Pong shows that the connection still works, which is more than its merely not being
        // closed.
        r->Send(Ping{1, ""});
        EXPECT_TRUE(r->Await<Pong>());
        EXPECT_FALSE(r->Closed());
    }
}

TEST_F(RoomServerTest, OnlyTheMasterKicksAndLocks) {
    const std::string room = Unique("master");
    RawClient a, b, c, lobby;
    ASSERT_TRUE(a.Hello(port, "alice") && b.Hello(port, "bob") && c.Hello(port, "carol") && lobby.Hello(port, "lobby"));
    ASSERT_EQ(a.Create(room, 4), 1);
    ASSERT_EQ(b.Join(room), 2);
    ASSERT_EQ(c.Join(room), 3);
    lobby.Send(JoinLobby{});
    ASSERT_TRUE(lobby.Await<LobbyJoined>());
    // The first list after entering the lobby is complete, and later ones carry only changes. It
    // is taken after the joins, so the room shows three of four places filled.
    auto whole = lobby.Await<RoomList>();
    ASSERT_TRUE(whole && whole->whole);
    EXPECT_NE(std::find(whole->rooms.begin(), whole->rooms.end(), net::RoomInfo{room, 3, 4}), whole->rooms.end());

    // Message can hold either request, so one loop covers both. Bob is a plain member and must be
    // refused each time.
    for (Message m : {Message{Kick{3}}, Message{LockRoom{}}}) {
        b.Send(m);
        auto err = b.Await<Error>();
        ASSERT_TRUE(err);
        EXPECT_EQ(err->reason, "NotMaster");
    }
    EXPECT_TRUE(c.Quiet());  // nobody was kicked, nothing was locked
    // The refusal must also reach the server's log under the sender's nickname.
    EXPECT_NE(FixtureLog().find("bob: refused NotMaster"), std::string::npos);

    a.Send(Kick{3});
    auto left = c.Await<RoomLeft>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->reason, "Kicked");
    auto gone = b.Await<MemberLeft>();
    ASSERT_TRUE(gone);
    // Those who stay see an ordinary departure; only carol's own RoomLeft gives the reason.
    EXPECT_EQ(gone->member, (Member{3, "carol"}));
    // Kicked back into the lobby: the connection stays.
    c.Send(JoinLobby{});
    EXPECT_TRUE(c.Await<LobbyJoined>());

    a.Send(LockRoom{});
    // The master is told as well, so every member learns of the lock by the same message.
    EXPECT_TRUE(a.Await<RoomLocked>());
    EXPECT_TRUE(b.Await<RoomLocked>());
    // Locked rooms leave the list (capacity 0 in the delta) and refuse joins.
    bool unlisted = false;
    // Several changes may be waiting here, some from rooms of other tests on the shared fixture.
    // Reading goes on until this room turns up with capacity 0, or no list comes within two
    // seconds.
    while (auto d = lobby.Await<RoomList>(2000ms)) {
        for (const auto& r : d->rooms)
            if (r.name == room && r.capacity == 0) unlisted = true;
        if (unlisted) break;
    }
    EXPECT_TRUE(unlisted);
    c.Send(JoinRoom{room});
    auto closed = c.Await<Error>();
    ASSERT_TRUE(closed);
    // The room still exists, so the reason differs from the one for an unknown name.
    EXPECT_EQ(closed->reason, "RoomClosed");
    // Leaving on purpose ends the membership even in a locked room; being away is for links that
    // drop.
    b.Send(LeaveRoom{});
    EXPECT_TRUE(b.Await<RoomLeft>());
    auto bl = a.Await<MemberLeft>();
    ASSERT_TRUE(bl);
    EXPECT_EQ(bl->member.number, 2);
}

TEST_F(RoomServerTest, MasterPassesToTheEarliestJoinedAndNumbersAreNeverReused) {
    const std::string room = Unique("heir");
    RawClient a, b, c;
    ASSERT_TRUE(a.Hello(port, "alice") && b.Hello(port, "bob") && c.Hello(port, "carol"));
    ASSERT_EQ(a.Create(room, 3), 1);
    ASSERT_EQ(b.Join(room), 2);
    ASSERT_EQ(c.Join(room), 3);
    // Carol's arrival has to be read off bob's link first, because the loop below takes the very
    // next message.
    ASSERT_TRUE(b.Await<MemberJoined>());
    a.Send(LeaveRoom{});
    // MasterChanged before MemberLeft, so the heir knows it is master when it hears of the leaver.
    for (RawClient* r : {&b, &c}) {
        // Read returns whatever comes next, so the order of the two messages is really tested.
        auto first = r->Read();
        ASSERT_TRUE(first && std::holds_alternative<MasterChanged>(*first));
        EXPECT_EQ(std::get<MasterChanged>(*first).number, 2);
        auto second = r->Read();
        ASSERT_TRUE(second && std::holds_alternative<MemberLeft>(*second));
        EXPECT_EQ(std::get<MemberLeft>(*second).member.number, 1);
    }
    // Number 1 is free again, yet alice gets 4, so a number seen earlier in this room cannot come
    // to mean someone else.
    EXPECT_EQ(a.Join(room), 4);
    // Bob can kick only as master, so this also confirms that the role has passed to him.
    b.Send(Kick{4});
    EXPECT_TRUE(a.Await<RoomLeft>());
}

TEST_F(RoomServerTest, EmptyRoomsDisappearFromTheDirectory) {
    const std::string room = Unique("empty");
    RawClient a, b;
    ASSERT_TRUE(a.Hello(port, "alice") && b.Hello(port, "bob"));
    ASSERT_EQ(a.Create(room, 2), 1);
    a.Send(LeaveRoom{});
    ASSERT_TRUE(a.Await<RoomLeft>());
    ASSERT_TRUE(a.Quiet(100ms));
    b.Send(JoinRoom{room});
    auto err = b.Await<Error>();
    ASSERT_TRUE(err);
    // The answer is the same as for a name that was never used, so nothing of the old room
    // remains.
    EXPECT_EQ(err->reason, "RoomUnknown");
    EXPECT_EQ(b.Create(room, 2), 1);  // the name is free again
}

TEST_F(RoomServerTest, RegionsAreSeparateNamespaces) {
    const std::string room = Unique("region");
    RawClient eu, us;
    ASSERT_TRUE(eu.Hello(port, "alice", "eu") && us.Hello(port, "bob", "us"));
    // The same name is used in both regions. The second creator gets number 1 as well, which shows
    // it has a room of its own.
    ASSERT_EQ(eu.Create(room, 2), 1);
    us.Send(JoinRoom{room});
    auto err = us.Await<Error>();
    ASSERT_TRUE(err);
    EXPECT_EQ(err->reason, "RoomUnknown");
    EXPECT_EQ(us.Create(room, 2), 1);
}

// Each broken rule: an Error with the reason, then a close with that reason, and other rooms
// keep working.
TEST_F(RoomServerTest, LimitsCloseWithTheirReason) {
    const std::string room = Unique("bystander");
    RawClient a, b;
    ASSERT_TRUE(a.Hello(port, "alice") && b.Hello(port, "bob"));
    // This room stands by while other connections are closed one after another, and is used again
    // at the end.
    ASSERT_EQ(a.Create(room, 2), 1);
    ASSERT_EQ(b.Join(room), 2);

    // Pairs the reason with the WebSocket close code it must come with: 1009 for size, 1002 for
    // protocol errors and 1008 for exceeding a rate.
    struct Case {
        const char* reason;
        int code;
        std::function<void(RawClient&)> act;
    } cases[] = {
        {"MessageTooBig", 1009, [](RawClient& r) { r.SendFrame(Bytes(1 << 20, 0x09)); }},
        {"ProtocolError", 1002, [](RawClient& r) { r.SendFrame(Bytes{0xEE, 1, 2, 3}); }},
        {"ProtocolError", 1002, [](RawClient& r) { r.SendFrame(Bytes{2, 1}); }},  // a short Ping
        {"ProtocolError", 1002, [](RawClient& r) { r.SendFrame(Bytes{'h', 'i'}, true); }},
        {"ProtocolError", 1002, [](RawClient& r) { r.Send(Hello{net::WIRE_VERSION, "test", "eu", "again"}); }},
        {"ProtocolError", 1002, [](RawClient& r) { r.Send(Welcome{"eu", {}}); }},
        {"RateLimited", 1008,
         [](RawClient& r) {
             // Sends without reading any replies until the limit is hit, and stops early once the
             // link is seen to be closed.
             for (int k = 0; k < 260 && !r.Closed(); ++k) r.Send(Ping{static_cast<std::uint32_t>(k), ""});
         }},
        {"RateLimited", 1008,
         [](RawClient& r) {
             // Ten rooms are created and left, and the eleventh creation goes over the limit.
             for (int k = 0; k < 10; ++k) {
                 r.Create(Unique("burst"), 2);
                 r.Send(LeaveRoom{});
                 // The leave must be confirmed first, or the next creation could be refused for
                 // still being in a room.
                 r.Await<RoomLeft>();
             }
             // Sent without waiting for an answer, so the Error is left for the common check
             // below.
             r.Send(CreateRoom{Unique("burst"), 2, {}});
         }},
    };
    for (auto& k : cases) {
        RawClient bad;
        ASSERT_TRUE(bad.Hello(port, "bad"));
        // Each act gets a connection of its own, because the breach ends it. The Error is read
        // before the close, which repeats its reason.
        k.act(bad);
        auto err = bad.Await<Error>(5000ms);
        ASSERT_TRUE(err) << k.reason;
        EXPECT_EQ(err->reason, k.reason);
        ASSERT_TRUE(bad.AwaitClose()) << k.reason;
        EXPECT_EQ(bad.CloseCode(), k.code) << k.reason;
        EXPECT_EQ(bad.CloseReason(), k.reason);
    }
    // Before Hello nothing else is spoken; without the subprotocol nothing at all.
    RawClient early, plain;
    // Open without Hello, so the lobby request is the first message the server sees.
    ASSERT_TRUE(early.Open(port));
    early.Send(JoinLobby{});
    ASSERT_TRUE(early.AwaitClose());
    EXPECT_EQ(early.CloseReason(), "ProtocolError");
    // The false asks for a handshake without the subprotocol. Nothing is sent afterwards, and the
    // server still closes the link.
    ASSERT_TRUE(plain.Open(port, false));
    ASSERT_TRUE(plain.AwaitClose());
    EXPECT_EQ(plain.CloseReason(), "ProtocolError");
    for (auto hello : {Hello{99, "test", "eu", "old"}, Hello{net::WIRE_VERSION, "test", "mars", "lost"},
                       Hello{net::WIRE_VERSION, "test", "eu", std::string(17, 'n')}, Hello{net::WIRE_VERSION, "test", "eu", ""}}) {
        // Wrong version, unknown region, a nickname of 17 characters and an empty one. Only a
        // non-empty reason is asked for here; the exact ones are looked up in the log at the end.
        RawClient r;
        ASSERT_TRUE(r.Open(port));
        r.Send(hello);
        ASSERT_TRUE(r.AwaitClose());
        EXPECT_NE(r.CloseReason(), "");
    }

    // The bystanders' links and room must have come through all the closings above.
    a.Send(Raise{11, net::Target::Others, {7}});
    auto e = b.Await<Event>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->content, Bytes{7});
    // Read last, so that it holds the closing lines of every case.
    const std::string log = FixtureLog();
    for (const char* line : {"closed MessageTooBig", "closed ProtocolError", "closed RateLimited", "closed VersionMismatch",
                             "closed UnknownRegion", "closed BadNickname"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

// Limits that need a server of their own: short timeouts, a tiny queue, two connections.
TEST(RoomServerLimits, TimeoutsQueueAndConnectionCap) {
    // The message rate is set very high, so that no rate limit closes a link before the limit
    // under test does.
    ServerProcess server(R"({"helloTimeoutMs": 300, "silenceTimeoutMs": 600, "maxQueue": 65536,
                            "maxConnections": 3, "messagesPerSecond": 100000, "messageBurst": 100000})");
    ASSERT_TRUE(server.Running());
    const int port = server.Port();
    {
        RawClient mute;
        // No Hello is sent, so the 300 ms limit for it applies.
        ASSERT_TRUE(mute.Open(port));
        auto err = mute.Await<Error>(2000ms);
        ASSERT_TRUE(err);
        EXPECT_EQ(err->reason, "Timeout");
        ASSERT_TRUE(mute.AwaitClose());
        EXPECT_EQ(mute.CloseReason(), "Timeout");

        RawClient silent;
        // This one does say Hello and then nothing more, so the 600 ms silence limit closes it.
        ASSERT_TRUE(silent.Hello(port, "silent"));
        auto err2 = silent.Await<Error>(2000ms);
        ASSERT_TRUE(err2);
        EXPECT_EQ(err2->reason, "Timeout");
        // Both closed by the server before the cap is tried, so neither still counts.
        ASSERT_TRUE(silent.AwaitClose());
    }
    {
        // Three connections fill the cap. The fourth is turned away on opening, before it has said
        // Hello.
        RawClient a, b, c, d;
        ASSERT_TRUE(a.Hello(port, "a") && b.Hello(port, "b") && c.Hello(port, "c"));
        ASSERT_TRUE(d.Open(port));
        auto err = d.Await<Error>();
        ASSERT_TRUE(err);
        EXPECT_EQ(err->reason, "TooManyConnections");
        ASSERT_TRUE(d.AwaitClose());
        // 1013 is the WebSocket code for trying again later, which fits a limit that may pass.
        EXPECT_EQ(d.CloseCode(), 1013);
    }
    const std::string log = server.Log();
    EXPECT_NE(log.find("closed Timeout"), std::string::npos);
    EXPECT_NE(log.find("closed TooManyConnections"), std::string::npos);
    EXPECT_EQ(server.Terminate(), 0);
}

TEST(RoomServerLimits, RoomsPerRegionAreCapped) {
    ServerProcess server(R"({"maxRooms": 1})");
    ASSERT_TRUE(server.Running());
    RawClient a, b, c;
    // The third client sits in another region, to show that a full region does not affect its
    // neighbour.
    ASSERT_TRUE(a.Hello(server.Port(), "a") && b.Hello(server.Port(), "b") && c.Hello(server.Port(), "c", "us"));
    ASSERT_EQ(a.Create("first"), 1);
    b.Send(CreateRoom{"second", 2, {}});
    auto err = b.Await<Error>();
    ASSERT_TRUE(err);
    EXPECT_EQ(err->reason, "TooManyRooms");
    // Unlike a taken or bad name, this refusal also ends the connection.
    ASSERT_TRUE(b.AwaitClose());
    EXPECT_EQ(b.CloseCode(), 1013);
    EXPECT_EQ(c.Create("second"), 1);  // the cap is per region
    EXPECT_NE(server.Log().find("closed TooManyRooms"), std::string::npos);
    EXPECT_EQ(server.Terminate(), 0);
}

TEST(RoomServerLimits, SlowConsumerIsClosedNotSilentlyDropped) {
    ServerProcess server(R"({"maxQueue": 65536, "messagesPerSecond": 100000, "messageBurst": 100000})");
    ASSERT_TRUE(server.Running());
    const std::string room = Unique("slow");
    RawClient sender, sleeper;
    ASSERT_TRUE(sender.Hello(server.Port(), "sender") && sleeper.Hello(server.Port(), "sleeper"));
    // The sleeper's kernel buffers are kept small so the server's queue fills quickly.
    beast::get_lowest_layer(sleeper.Stream()).socket().set_option(asio::socket_base::receive_buffer_size(4096));
    ASSERT_EQ(sender.Create(room, 2), 1);
    ASSERT_EQ(sleeper.Join(room), 2);
    // Each event carries 15,000 bytes. With the 65,536-byte limit, four unsent ones fit (60,000)
    // and a fifth goes over (75,000), once the kernel's buffers take no more.
    const Bytes chunk(15000, 0x42);
    bool seen = false;
    // The sleeper never reads. The bound of 3000 sends, about 45 MB, ends the loop even if the
    // server never closes it.
    for (int k = 0; k < 3000 && !seen; ++k) {
        sender.Send(Raise{11, net::Target::Others, chunk});
        // The log is fetched only after every fiftieth send (k = 49, 99 and so on), so the checks
        // do not slow the flood.
        if (k % 50 == 49) seen = server.Log().find("closed SlowConsumer") != std::string::npos;
    }
    EXPECT_TRUE(seen);
    // The sender is untouched.
    sender.Send(Ping{1, ""});
    // Only the link that failed to read is closed; the one that caused the load still gets its
    // answer.
    EXPECT_TRUE(sender.Await<Pong>());
    EXPECT_EQ(server.Terminate(), 0);
}

TEST(RoomServerLifecycle, SigtermClosesEveryConnectionWithServerShutdown) {
    ServerProcess server;
    ASSERT_TRUE(server.Running());
    RawClient a, b;
    ASSERT_TRUE(a.Hello(server.Port(), "alice") && b.Hello(server.Port(), "bob"));
    ASSERT_EQ(a.Create(Unique("bye"), 2), 1);
    // Signal and wait are separate steps here, so the clients can read their last messages in
    // between.
    server.SendTerm();
    // Alice is in a room and bob in none, and both must be told.
    for (RawClient* r : {&a, &b}) {
        auto err = r->Await<Error>();
        ASSERT_TRUE(err);
        EXPECT_EQ(err->reason, "ServerShutdown");
        ASSERT_TRUE(r->AwaitClose());
        // 1001 is the WebSocket code for an endpoint going away, so clients can tell a shutdown
        // from an error of their own.
        EXPECT_EQ(r->CloseCode(), 1001);
        EXPECT_EQ(r->CloseReason(), "ServerShutdown");
    }
    // The signal must lead to an orderly exit with status 0.
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace hex::test
