// Coming back to a locked room: away, back, left, keys, newer links and the log's cap, against
// real server processes on loopback.
#include <gtest/gtest.h>

#include <memory>

#include "RoomsKit.h"

namespace hex::test {
namespace {

using namespace net::msg;
using net::LogEntry;
using net::Member;

// A member as the room knows it: its link and the key it got on entering.
struct Seat {
    // Held by pointer, so moving a Seat into the vector leaves the connection object where it is.
    std::unique_ptr<RawClient> link = std::make_unique<RawClient>();
    std::string nickname, key;
    std::int32_t number = 0;
};

// A locked room of `names` (the first creates it and is master).
struct LockedRoom {
    int port;
    std::string room = Unique("rejoin");
    std::vector<Seat> seats;

    // Returns with every seat inside and told of the lock. ASSERT macros cannot be used in a
    // constructor, so a failed step is recorded with EXPECT and the test runs on.
    LockedRoom(int p, std::vector<std::string> names) : port(p) {
        for (std::size_t k = 0; k < names.size(); ++k) {
            Seat s;
            s.nickname = names[k];
            EXPECT_TRUE(s.link->Hello(port, s.nickname));
            // Capacity equals the number of names, so three names make a room of three that the
            // last join fills.
            s.number = k == 0 ? s.link->Create(room, static_cast<std::uint8_t>(names.size()), &s.key)
                              : s.link->Join(room, &s.key);
            EXPECT_GT(s.number, 0);
            EXPECT_EQ(s.key.size(), 32u);
            seats.push_back(std::move(s));
        }
        seats[0].link->Send(LockRoom{});
        for (Seat& s : seats) EXPECT_TRUE(s.link->Await<RoomLocked>());
    }
    RawClient& operator[](std::size_t k) { return *seats[k].link; }
    // Builds the member the server should report for seat `k`, for comparing whole values.
    Member M(std::size_t k) const { return {seats[k].number, seats[k].nickname}; }

    // A fresh link of seat `k` asks for its seat with `key`.
    std::unique_ptr<RawClient> Rejoin(std::size_t k, const std::string& key, const std::string& token = "") {
        auto link = std::make_unique<RawClient>();
        EXPECT_TRUE(link->Hello(port, seats[k].nickname));
        // An empty token stands for the seat's own nickname. The answer is left unread, so the
        // same helper serves both accepted and refused attempts.
        link->Send(net::msg::Rejoin{room, token.empty() ? seats[k].nickname : token, key});
        return link;
    }
};

// Reduces the log to its codes, so one comparison checks both which entries it holds and their
// order.
std::vector<std::uint8_t> Codes(const std::vector<LogEntry>& log) {
    std::vector<std::uint8_t> out;
    for (const LogEntry& e : log) out.push_back(e.code);
    return out;
}

TEST(Rejoin, AwayThenBackWithTheRoomAndItsWholeLog) {
    const int port = FixturePort();
    ASSERT_GT(port, 0);
    LockedRoom r(port, {"ann", "ben", "cat"});
    r[0].Send(Raise{11, net::Target::Others, {1}});
    ASSERT_TRUE(r[1].Await<Event>());  // two senders have no order of their own
    r[1].Send(Raise{11, net::Target::Others, {2}});
    r[1].Send(Raise{4, net::Target::Master, {3}});  // only the master heard it: not the room's
    // Ann hears {2} and {3}, cat hears {1} and {2}. Waiting for all four proves the server has
    // handled ben's raises before his link is dropped.
    ASSERT_TRUE(r[0].Await<Event>() && r[0].Await<Event>() && r[2].Await<Event>() && r[2].Await<Event>());

    r[1].Drop();
    // Both remaining members must hear of it, with the grace in seconds.
    for (std::size_t k : {0u, 2u}) {
        auto away = r[k].Await<MemberAway>();
        ASSERT_TRUE(away);
        EXPECT_EQ(away->member, r.M(1));
        EXPECT_EQ(away->seconds, 60);
    }
    r[2].Send(Raise{11, net::Target::Others, {4}});  // said while ben is away: his copy needs it

    auto back = r.Rejoin(1, r.seats[1].key);
    auto answer = back->Await<Rejoined>();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->room.own, r.seats[1].number);
    EXPECT_EQ(answer->room.master, r.seats[0].number);
    EXPECT_TRUE(answer->room.locked);
    // Ben keeps his old place between the other two, and the list is the same as before he went.
    EXPECT_EQ(answer->room.members, (std::vector<Member>{r.M(0), r.M(1), r.M(2)}));
    EXPECT_TRUE(answer->away.empty());
    // The log opens with the entry naming the master, followed by {1}, {2} and {4}. Ben's own {2}
    // is in it, while {3} is missing because it went to the master alone.
    ASSERT_EQ(Codes(answer->log), (std::vector<std::uint8_t>{LogEntry::MASTER, 11, 11, 11}));
    EXPECT_EQ(answer->log[0].sender, r.M(0));
    EXPECT_EQ(answer->log[2].sender, r.M(1));
    EXPECT_EQ(answer->log[2].content, Bytes{2});
    EXPECT_EQ(answer->log[3].content, Bytes{4});
    auto key = back->Await<RejoinKey>();
    ASSERT_TRUE(key) << "the key again, with the grace";
    EXPECT_EQ(key->key, r.seats[1].key);
    EXPECT_EQ(key->grace, 60);
    // Sequence numbers must rise strictly, though gaps between them would pass.
    for (std::size_t k = 1; k < answer->log.size(); ++k) EXPECT_GT(answer->log[k].seq, answer->log[k - 1].seq);
    for (std::size_t k : {0u, 2u}) {
        auto b = r[k].Await<MemberBack>();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->member, r.M(1));
    }
    // Then live: what the others say reaches the new link.
    r[0].Send(Raise{11, net::Target::Others, {5}});
    auto live = back->Await<Event>();
    ASSERT_TRUE(live);
    EXPECT_EQ(live->content, Bytes{5});
    EXPECT_EQ(FixtureLog().find(r.seats[1].key), std::string::npos) << "a rejoin key is a secret";
}

TEST(Rejoin, RefusalsKeepTheSeatAway) {
    const int port = FixturePort();
    ASSERT_GT(port, 0);
    LockedRoom r(port, {"ann", "ben"});
    r[1].Drop();
    ASSERT_TRUE(r[0].Await<MemberAway>());
    // An empty token makes Rejoin send ben's own, so the first two rows are wrong only in the key
    // and the last only in the token.
    struct Case {
        const char* what;
        std::string key, token, reason;
    } cases[] = {
        {"a wrong key", std::string(32, '0'), "", "RejoinRefused"},
        {"another's key", r.seats[0].key, "", "RejoinRefused"},
        {"someone else's token", r.seats[1].key, "ann", "RejoinRefused"},
    };
    // Each row gets a fresh link, so an earlier refusal cannot colour the next answer.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto link = r.Rejoin(1, c.key, c.token);
        auto error = link->Await<Error>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason, c.reason);
        EXPECT_FALSE(link->Closed()) << "a refusal keeps the connection";
    }
    // Rejoin always names this room, so the unknown one is asked for by hand.
    RawClient lost;
    ASSERT_TRUE(lost.Hello(port, "ben"));
    lost.Send(net::msg::Rejoin{Unique("nosuch"), "ben", r.seats[1].key});
    auto unknown = lost.Await<Error>();
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->reason, "RoomUnknown");
    // Checked before the successful rejoin below, which would itself send ann a MemberBack.
    EXPECT_TRUE(r[0].Quiet()) << "nobody came back";
    // The temporary link lives until the end of the full expression, long enough for Await to read
    // the answer.
    EXPECT_TRUE(r.Rejoin(1, r.seats[1].key)->Await<Rejoined>()) << "the right key still works";
}

TEST(Rejoin, AnUnlockedRoomHasNoAwayMembers) {
    const int port = FixturePort();
    ASSERT_GT(port, 0);
    const std::string room = Unique("open");
    RawClient a, b;
    ASSERT_TRUE(a.Hello(port, "ann") && b.Hello(port, "ben"));
    std::string key;
    ASSERT_GT(a.Create(room), 0);
    // The key is handed out on entering, before any lock, so ben holds one even though this room
    // stays open.
    ASSERT_GT(b.Join(room, &key), 0);
    b.Drop();
    // The drop counts as leaving at once. Ann keeps the room in existence, so the answer below is
    // a refused rejoin and not an unknown room.
    ASSERT_TRUE(a.Await<MemberLeft>());
    RawClient again;
    ASSERT_TRUE(again.Hello(port, "ben"));
    again.Send(net::msg::Rejoin{room, "ben", key});
    auto error = again.Await<Error>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, "RejoinRefused");
}

TEST(Rejoin, PastTheGraceTheMemberHasLeftAndTheMasterPasses) {
    // The grace is a start-up setting, so each value needs its own server. Zero means a dropped
    // member leaves at once, while one leaves a second in which to be away.
    for (const int grace : {0, 1}) {
        SCOPED_TRACE("grace " + std::to_string(grace));
        ServerProcess server("{}", 0, "\"rejoinGraceSeconds\": " + std::to_string(grace) + ", ");
        ASSERT_TRUE(server.Running());
        LockedRoom r(server.Port(), {"ann", "ben", "cat"});
        r[0].Drop();  // the master
        if (grace > 0) {
            auto away = r[1].Await<MemberAway>();
            ASSERT_TRUE(away);
            EXPECT_EQ(away->seconds, 1);
            // Half a second of silence fits inside the one-second grace.
            EXPECT_TRUE(r[1].Quiet(500ms)) << "still within the grace";
        }
        // The wait of three seconds covers the grace with room to spare. The new master is
        // announced before the leaver, so the two are awaited in that order.
        auto master = r[1].Await<MasterChanged>(3000ms);
        ASSERT_TRUE(master);
        EXPECT_EQ(master->number, r.seats[1].number);
        auto left = r[1].Await<MemberLeft>();
        ASSERT_TRUE(left);
        EXPECT_EQ(left->member, r.M(0));
        // Ann's key was right while she had a seat, but it ended with the grace.
        auto late = r.Rejoin(0, r.seats[0].key);
        auto error = late->Await<Error>();
        ASSERT_TRUE(error);
        EXPECT_EQ(error->reason, "RejoinRefused");

        // One coming back after the master changed learns both from the log.
        r[2].Drop();
        // Without a grace cat leaves at once and cannot return, so the log check applies only to
        // the other round.
        if (grace == 0) {
            ASSERT_TRUE(r[1].Await<MemberLeft>());
            continue;
        }
        ASSERT_TRUE(r[1].Await<MemberAway>());
        auto answer = r.Rejoin(2, r.seats[2].key)->Await<Rejoined>();
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->room.master, r.seats[1].number);
        // The entries are ann as first master, ben as her successor, then ann leaving. The sender
        // of a MASTER entry is the new master, that of a LEFT entry the one who went.
        ASSERT_EQ(Codes(answer->log), (std::vector<std::uint8_t>{LogEntry::MASTER, LogEntry::MASTER, LogEntry::LEFT}));
        EXPECT_EQ(answer->log[1].sender, r.M(1));
        EXPECT_EQ(answer->log[2].sender, r.M(0));
    }
}

TEST(Rejoin, AnAwayMemberKeepsTheRoomAlive) {
    ServerProcess server("{}", 0, "\"rejoinGraceSeconds\": 1, ");
    ASSERT_TRUE(server.Running());
    LockedRoom r(server.Port(), {"ann", "ben"});
    r[0].Drop();
    r[1].Drop();
    // This has to reach the server within the one-second grace, or ben's seat would be gone as
    // well.
    auto back = r.Rejoin(1, r.seats[1].key);
    auto answer = back->Await<Rejoined>();
    ASSERT_TRUE(answer) << "everyone away, the room stays";
    ASSERT_EQ(answer->away.size(), 1u);
    // Ann is still within her grace, so she is listed as away with at most the full second left.
    EXPECT_EQ(answer->away[0].number, r.seats[0].number);
    EXPECT_LE(answer->away[0].seconds, 1);
    // Ann does not come back: she leaves, and ben is master of what is left.
    ASSERT_TRUE(back->Await<MasterChanged>(3000ms));
    ASSERT_TRUE(back->Await<MemberLeft>());
}

TEST(Rejoin, ANewerLinkReplacesTheOld) {
    const int port = FixturePort();
    ASSERT_GT(port, 0);
    LockedRoom r(port, {"ann", "ben"});
    // Ben's first link is still open here, so this is a takeover of a held seat and not a return
    // from away.
    auto second = r.Rejoin(1, r.seats[1].key);
    ASSERT_TRUE(second->Await<Rejoined>());
    // The old link is told why it lost the seat, so its owner can tell this from a kick.
    auto out = r[1].Await<RoomLeft>();
    ASSERT_TRUE(out);
    EXPECT_EQ(out->reason, "Replaced");
    r[0].Send(Raise{11, net::Target::Others, {7}});
    auto e = second->Await<Event>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->content, Bytes{7});
    // The old link ending later does not take the seat from the new one.
    r[1].Drop();
    EXPECT_TRUE(r[0].Quiet(500ms)) << "neither away nor left";
    second->Send(Raise{11, net::Target::Others, {8}});
    auto still = r[0].Await<Event>();
    ASSERT_TRUE(still);
    // The seat kept its number across the change of link, so the others see the same sender.
    EXPECT_EQ(still->sender, r.seats[1].number);
}

TEST(Rejoin, PastTheLogCapRejoiningIsOff) {
    ServerProcess server("{}", 0, "\"rejoinLogBytes\": 300, ");
    ASSERT_TRUE(server.Running());
    LockedRoom r(server.Port(), {"ann", "ben", "cat"});
    r[1].Drop();
    ASSERT_TRUE(r[0].Await<MemberAway>());
    // Twenty raises of 20 bytes carry 400 bytes of content, so the 300-byte cap is passed whatever
    // else an entry costs.
    for (int k = 0; k < 20; ++k) r[0].Send(Raise{11, net::Target::Others, Bytes(20, 1)});
    // Ben could never be brought up to date: gone for good.
    auto left = r[0].Await<MemberLeft>();
    ASSERT_TRUE(left);
    EXPECT_EQ(left->member, r.M(1));
    // Cat never dropped and her key is her own, yet she is refused too: the cap turns rejoining
    // off for the whole room.
    auto live = r.Rejoin(2, r.seats[2].key);
    auto error = live->Await<Error>();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->reason, "RejoinOff");
    r[2].Drop();
    // Ben's departure was read above, so this one has to be cat's.
    auto gone = r[0].Await<MemberLeft>();
    ASSERT_TRUE(gone) << "a dropped link now leaves at once";
    EXPECT_EQ(gone->member, r.M(2));
}

}  // namespace
}  // namespace hex::test
