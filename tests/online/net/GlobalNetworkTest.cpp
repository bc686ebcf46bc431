// Several network sessions in one process, each with its own client, bus and hub, against the
// fixture's room server.
#include <gtest/gtest.h>

#include <cstdlib>

#include "NetworkPeer.h"
#include "RoomsKit.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "base/Log.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "online/net/GlobalNetwork.h"
#include "online/net/Protocol.h"

namespace hex::test {
namespace {



// Drives groups of peers through connecting, rooms, slots, kicks, changes of master and rejoining,
// and checks that their copies of the slot list agree. A test adds peers and usually calls Fill,
// which returns once each one is seated. Messages are handled when a client is dispatched: Wait
// dispatches every peer in the list, while Until with its own lambda dispatches a single one, so a
// test decides who has read what. Peers record their notifications in arrival order, and the tests
// count them or look at the last ones. The two plain tests at the end need no room.
struct GlobalNetworkTest : ::testing::Test {
    // Order matters: the front peer creates the room in Fill and is the reference for SameSlots
    // and SlotOf. A peer taken out of the list is no longer pumped or compared.
    std::vector<std::unique_ptr<Peer>> peers;
    // A fresh name for each test, since they all use the same fixture server.
    std::string room = Unique("room");

    void SetUp() override {
        ASSERT_GT(FixturePort(), 0);
        // A room needs a base style for each slot; twelve is more than the largest room below,
        // which has five.
        LoadBaseStyles(12);
    }
    // The tables sit behind a static manager, so without the reset they would carry over into the
    // next test.
    void TearDown() override { TableDataManager::Reset(); }

    // The reference stays good while the list grows, because the vector moves the pointers and not
    // the peers.
    Peer& Add(const std::string& id) {
        peers.push_back(std::make_unique<Peer>(id));
        return *peers.back();
    }
    void Pump() {
        for (auto& p : peers) p->client.Dispatch();
    }
    // Gives false when the time runs out, so a short wait can also show that something does not
    // happen.
    bool Wait(const std::function<bool()>& done, std::chrono::milliseconds wait = 5000ms) {
        return Until([this] { Pump(); }, done, wait);
    }
    // Every session holds the same slots.
    bool SameSlots() {
        // The front peer's list is the measure, so at least one peer must be present. Sizes are
        // compared before the elements, which keeps the index valid in both lists; slots are
        // compared by value, not by pointer.
        const auto first = peers.front()->net->Multiplayers();
        for (auto& p : peers) {
            const auto mine = p->net->Multiplayers();
            if (mine.size() != first.size()) return false;
            for (std::size_t k = 0; k < mine.size(); ++k)
                if (!(*mine[k] == *first[k])) return false;
        }
        return true;
    }
    // Holding a slot is not enough: it must carry this session's token and be in the Human state.
    // Without a slot the pointer is null and the answer is false.
    bool Seated(Peer& p) {
        auto mine = p.net->MyMultiplayer();
        return mine && mine->Token == p.net->Token() && mine->State == MultiplayerState::Human;
    }
    // Starts all the connections before waiting, so they run side by side. ASSERT macros return
    // from the function they are in, so this helper has to be void.
    void ConnectAll() {
        for (auto& p : peers) p->net->Connect();
        ASSERT_TRUE(Wait([&] {
            for (auto& p : peers)
                if (!p->net->IsConnected()) return false;
            return true;
        }));
    }
    // The first peer creates the room, the others join and apply for slots.
    void Fill(int capacity) {
        ConnectAll();
        Peer& master = *peers.front();
        master.net->CreateRoom(room, capacity, {{RoomProperty::Version, net::PropertyValue::Of(std::string("0.1.0"))}});
        // The room must exist before the others ask for it, or their joins would be refused.
        ASSERT_TRUE(Wait([&] { return master.Count(N::NotifyJoinedRoom) == 1; }));
        ASSERT_TRUE(master.net->IsMasterClient());
        // The joins go out together, so the order of the joiners' slots is not fixed. Tests look a
        // slot up by token instead of assuming peer k has slot k.
        for (std::size_t k = 1; k < peers.size(); ++k) peers[k]->net->JoinRoom(room);
        // Being seated is not the end: the last list may still be on its way to some peer, so the
        // copies must agree too.
        ASSERT_TRUE(Wait([&] {
            for (auto& p : peers)
                if (!Seated(*p)) return false;
            return SameSlots();
        }));
    }
    // Searches the front peer's copy, whoever the owner is. The result points into that list, so
    // writing through it changes the front peer's slots. Null when no slot carries the token.
    std::shared_ptr<Multiplayer> SlotOf(Peer& owner) {
        for (auto& s : peers.front()->net->Multiplayers())
            if (s->Token == owner.net->Token()) return s;
        return nullptr;
    }
};

TEST_F(GlobalNetworkTest, AppliesGiveEveryoneTheSameSlots) {
    // Four peers in a room of five leave one slot open for the move below.
    for (const char* id : {"alpha", "bravo", "charlie", "delta"}) Add(id);
    Fill(5);
    Peer& a = *peers[0];
    EXPECT_EQ(a.net->MyIndex(), 0);
    EXPECT_EQ(a.net->RoomName(), room);
    EXPECT_EQ(a.net->RoomCapacity(), 5);
    const auto slots = a.net->Multiplayers();
    ASSERT_EQ(slots.size(), 5u);
    EXPECT_EQ(slots[4]->State, MultiplayerState::Open);
    // A set drops duplicates, so five entries from five slots mean that no style is used twice.
    std::set<std::int32_t> styles;
    for (auto& s : slots) styles.insert(s->Style);
    EXPECT_EQ(styles.size(), 5u);  // distinct base styles
    EXPECT_EQ(styles.count(2000), 0u);
    for (auto& p : peers) {
        ASSERT_NE(p->net->RoomProperties(), nullptr);
        // Fill sets this property through RoomProperty::Version; here it is read back by its key
        // in the room.
        EXPECT_EQ(*net::FindProperty(*p->net->RoomProperties(), "v"), net::PropertyValue::Of(std::string("0.1.0")));
        EXPECT_EQ(p->net->MyMultiplayer()->Name, "name-" + p->net->Token());
    }

    // A move to the open slot; the slot keeps its own style whatever the requester sends.
    Peer& b = *peers[1];
    const std::int32_t style4 = slots[4]->Style;
    // A copy, so b's own list stays as it is until the master answers.
    Multiplayer request = *b.net->MyMultiplayer();
    request.Index = 4;
    request.Style = 1;
    b.net->SendPlayerModify(request);
    ASSERT_TRUE(Wait([&] { return b.net->MyIndex() == 4 && SameSlots(); }));
    EXPECT_EQ(a.net->Multiplayers()[4]->Style, style4);
    EXPECT_EQ(a.net->Multiplayers()[4]->Token, b.net->Token());

    // A move to a taken slot is ignored; so is a repeated apply (the list comes again, no new slot).
    Peer& c = *peers[2];
    request = *c.net->MyMultiplayer();
    request.Index = 0;
    c.net->SendPlayerModify(request);
    // Read before the apply goes out. The new list answers the apply, which was sent after the
    // move, so by then the master has dealt with the move as well.
    const int lists = c.Count(N::ProtocolPlayerList);
    c.net->SendPlayerApply("again");
    ASSERT_TRUE(Wait([&] { return c.Count(N::ProtocolPlayerList) > lists; }));
    int held = 0;
    // Each comparison adds 0 or 1; a total of 2 would mean the repeated apply took a second slot.
    for (auto& s : a.net->Multiplayers()) held += s->Token == c.net->Token();
    EXPECT_EQ(held, 1);
    EXPECT_EQ(a.net->Multiplayers()[0]->Token, a.net->Token());
    EXPECT_TRUE(SameSlots());
}

TEST_F(GlobalNetworkTest, KickSendsThePersonBackToTheLobby) {
    for (const char* id : {"alpha", "bravo", "charlie", "delta"}) Add(id);
    Fill(4);
    Peer& a = *peers[0];
    Peer& d = *peers[3];
    // What the room page does: set the state, kick, tell everyone.
    auto slot = SlotOf(d);
    ASSERT_TRUE(slot);
    slot->State = MultiplayerState::Close;
    slot->Name.clear();
    a.net->KickPlayer(*slot);
    EXPECT_TRUE(slot->Token.empty());
    // KickPlayer has emptied the token in this same slot, so the others are told of a closed slot
    // with neither name nor token. The kick has to come first, while the token still says whom to
    // remove.
    a.net->SendPlayerInfo(*slot);
    // Keeps the peer alive after it leaves the list, since d still refers to it.
    std::unique_ptr<Peer> gone = std::move(peers.back());
    peers.pop_back();  // d is not in the room any more; compare the three others
    // The first NotifyConnected came from ConnectAll, so the second one marks the return after the
    // kick.
    ASSERT_TRUE(Until([&] { d.client.Dispatch(); }, [&] { return d.Count(N::NotifyConnected) == 2; }));
    ASSERT_TRUE(Wait([&] { return SameSlots() && peers[1]->net->Multiplayers()[slot->Index]->State == MultiplayerState::Close; }));
    // Kicked: "Kicked", then connected again (the lobby page rejoins its lobby); the slots are gone.
    const auto names = d.Names();
    // Guards the index below: size() - 2 is unsigned and would wrap round with fewer than two
    // names.
    ASSERT_GE(names.size(), 2u);
    EXPECT_EQ(names[names.size() - 2], N::NotifyDisconnected);
    EXPECT_EQ(*d.seen[names.size() - 2].Data<std::string>(), "Kicked");
    EXPECT_EQ(names.back(), N::NotifyConnected);
    EXPECT_TRUE(d.net->Multiplayers().empty());
    EXPECT_EQ(d.net->RoomName(), "null");
    EXPECT_EQ(d.net->RoomCapacity(), 0);
    EXPECT_TRUE(d.net->IsConnected());
    d.net->JoinLobby();
    EXPECT_TRUE(Until([&] { d.client.Dispatch(); }, [&] { return d.Count(N::NotifyJoinedLobby) == 1; }));
}

TEST_F(GlobalNetworkTest, AFullRoomRemovesTheApplicant) {
    Add("alpha");
    Add("bravo");
    ConnectAll();
    Peer& a = *peers[0];
    Peer& b = *peers[1];
    a.net->CreateRoom(room, 3, {});
    ASSERT_TRUE(Wait([&] { return a.Count(N::NotifyJoinedRoom) == 1; }));
    // Slot 0 is the creator's and the other two are now Hard and Close, so none is open. The
    // server still counts one member of three and lets b in; it is the master that turns b away.
    a.net->Multiplayers()[1]->State = MultiplayerState::Hard;
    a.net->Multiplayers()[2]->State = MultiplayerState::Close;
    const auto before = a.net->Multiplayers();
    // Copies of the values, because the pointers in before would show any later change and the
    // comparison would prove nothing.
    std::vector<Multiplayer> copy;
    for (auto& s : before) copy.push_back(*s);
    b.net->JoinRoom(room);
    ASSERT_TRUE(Wait([&] { return b.Count(N::NotifyDisconnected) == 1 && b.Count(N::NotifyConnected) == 2; }));
    EXPECT_EQ(*b.seen[b.seen.size() - 2].Data<std::string>(), "Kicked");
    for (std::size_t k = 0; k < copy.size(); ++k) EXPECT_EQ(*a.net->Multiplayers()[k], copy[k]);
    EXPECT_EQ(a.Count(N::ProtocolPlayerList), 0);
}

TEST_F(GlobalNetworkTest, CapacityBeyondTheBaseStylesIsRefused) {
    // Replaces the twelve styles from SetUp. Four slots cannot have distinct styles out of three,
    // so the room is refused.
    LoadBaseStyles(3);
    Add("alpha");
    ConnectAll();
    Peer& a = *peers[0];
    a.net->CreateRoom(room, 4, {});
    ASSERT_TRUE(Wait([&] { return a.Count(N::NotifyJoinRandomFailed) == 1; }));
    EXPECT_FALSE(a.net->InRoom());
    // The service's own refusals come the same way, with its text.
    a.net->JoinRoom(Unique("nowhere"));
    ASSERT_TRUE(Wait([&] { return a.Count(N::NotifyJoinRandomFailed) == 2; }));
    EXPECT_NE(a.seen.back().Data<std::string>()->find("no room"), std::string::npos);
}

TEST_F(GlobalNetworkTest, ForgedSendersAreDropped) {
    for (const char* id : {"alpha", "bravo", "charlie", "delta"}) Add(id);
    Fill(4);
    Peer& a = *peers[0];
    Peer& b = *peers[1];
    Peer& c = *peers[2];
    // Seats become 1 to 4 in the master's own list, and SendPlayerList passes them on. The seat
    // checks below need them to be distinct.
    for (std::size_t k = 0; k < 4; ++k) a.net->Multiplayers()[k]->Seat = static_cast<std::uint8_t>(k + 1);
    a.net->SendPlayerList();
    ASSERT_TRUE(Wait([&] { return SameSlots(); }));
    // The buffers must be there before any move is sent, so that QueueLength can count what
    // arrives for a seat.
    for (auto& p : peers) p->hub.CreateBuffer(4);
    const std::uint8_t bSeat = SlotOf(b)->Seat, cSeat = SlotOf(c)->Seat;

    // B pretends to be the master, asks for a slot in D's name, and plays C's seat.
    std::vector<std::shared_ptr<Multiplayer>> forged;
    // Deep copies: changing the shared slots would alter b's own list and spoil the SameSlots
    // check at the end.
    for (auto& s : b.net->Multiplayers()) forged.push_back(std::make_shared<Multiplayer>(*s));
    forged[0]->Token = b.net->Token();
    forged[0]->Name = "usurper";
    // Only the master may send these three, so each receiver has to judge them by who sent them
    // and not by the token inside.
    b.net->Send(Protocol::PLAYER_LIST, Protocol::PlayerList(forged), net::Target::Others);
    b.net->Send(Protocol::PLAYER_INFO, Protocol::PlayerInfo(*forged[0]), net::Target::Others);
    b.net->Send(Protocol::BATTLE_INIT, Protocol::BattleInit(), net::Target::Others);
    // These two do go to the master, but name d and c while b is the sender.
    b.net->Send(Protocol::PLAYER_APPLY, Protocol::PlayerApply(peers[3]->net->Token(), "imposter"), net::Target::Master);
    Multiplayer move = *forged[1];
    move.Token = c.net->Token();
    b.net->Send(Protocol::PLAYER_MODIFY, Protocol::PlayerModify(move), net::Target::Master);
    // The instruction is well formed; what is wrong is that b sends it for c's seat.
    b.net->SendInstr(Instr(Instr::CODE_EXPAND, cSeat, 1, 2));
    // Then one honest instruction: once it arrives everything before it has been seen.
    b.net->SendInstr(Instr(Instr::CODE_EXPAND, bSeat, 3, 4));
    ASSERT_TRUE(Wait([&] {
        for (auto& p : peers)
            if (p.get() != &b && p->hub.QueueLength(bSeat) != 1) return false;
        return true;
    }));
    for (auto& p : peers) {
        EXPECT_EQ(p->hub.QueueLength(cSeat), 0u);
        EXPECT_EQ(p->Count(N::ProtocolBattleInit), 0);
    }
    EXPECT_TRUE(SameSlots());
    EXPECT_EQ(a.net->Multiplayers()[0]->Token, a.net->Token());
    EXPECT_NE(c.net->Multiplayers()[0]->Name, "usurper");
}

TEST_F(GlobalNetworkTest, MalformedPayloadsAreLoggedAndDropped) {
    Add("alpha");
    Add("bravo");
    Fill(3);
    Peer& a = *peers[0];
    Peer& b = *peers[1];
    std::vector<Multiplayer> before;
    for (auto& s : b.net->Multiplayers()) before.push_back(*s);
    Bytes list = Protocol::PlayerList(a.net->Multiplayers());
    // Cuts the last slot short by three bytes.
    Bytes truncated(list.begin(), list.end() - 3);
    Bytes trailing = list;
    // A full list with one byte left over: a payload must be used up to its end to count as valid.
    trailing.push_back(0);
    Bytes tooMany = list;
    tooMany[0] = 4;  // four slots in a room of three
    Bytes negative = list;
    // The count is four bytes, lowest first, so this sets its sign bit: 3 becomes 0x80000003,
    // which is -2147483645.
    negative[3] = 0x80;
    ByteWriter overflow;
    overflow.WriteByte(0);
    overflow.WriteByte(0);
    // The top bit of 0xFF says that another length byte follows, and six of them exceed the five
    // that a 32-bit length can take.
    for (int k = 0; k < 6; ++k) overflow.WriteByte(0xFF);  // a token length that never ends
    ByteWriter longText;
    longText.WriteString(std::string(81, 't'));
    longText.WriteString("name");
    ByteWriter badUtf8;
    badUtf8.WriteByte(1);
    badUtf8.WriteByte(6);
    // C0 AF is an overlong form of "/", which UTF-8 forbids.
    badUtf8.WriteString("\xC0\xAF");
    for (const Bytes& payload : {truncated, trailing, tooMany, negative}) a.net->Send(Protocol::PLAYER_LIST, payload, net::Target::Others);
    a.net->Send(Protocol::PLAYER_INFO, overflow.Data(), net::Target::Others);
    a.net->Send(Protocol::PLAYER_INFO, badUtf8.Data(), net::Target::Others);
    b.net->Send(Protocol::PLAYER_APPLY, longText.Data(), net::Target::Master);
    a.net->Send(Protocol::INSTR, Bytes{11, 1, 0}, net::Target::Others);
    a.net->Send(Protocol::BATTLE_INIT, Bytes{0, 0}, net::Target::Others);
    // These codes are dropped too, but without a "malformed" line, so they are not part of the
    // count below.
    for (std::uint8_t code : {5, 9, 12, 199}) a.net->Send(code, Bytes{1, 2, 3}, net::Target::Others);
    a.net->SendBattleInit();  // the marker: everything before it has arrived
    // Opened after the sends but before the first dispatch, which is when the payloads are read
    // and the lines written.
    LogCapture log;
    ASSERT_TRUE(Wait([&] { return b.Count(N::ProtocolBattleInit) == 1; }));
    // The marker only shows that b has caught up. The overlong apply goes to a, so its line may
    // come later and needs a wait of its own.
    ASSERT_TRUE(Wait([&] {
        int dropped = 0;
        for (const auto& line : log.Lines()) dropped += line.text.find("malformed") != std::string::npos;
        // Four lists, two player infos, one apply, one instruction and one battle start make nine.
        return dropped == 9;
    }));
    for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(*b.net->Multiplayers()[k], before[k]);
    EXPECT_EQ(b.Count(N::ProtocolPlayerInfo), 0);
}

TEST_F(GlobalNetworkTest, LeaversFreeTheirSlotOrSurrender) {
    for (const char* id : {"alpha", "bravo", "charlie", "delta"}) Add(id);
    Fill(4);
    Peer& a = *peers[0];
    // In the open room the master frees the slot of a leaver for everyone.
    const auto dSlot = SlotOf(*peers[3]);
    peers[3]->net->LeaveRoom();
    ASSERT_TRUE(Until([&] { peers[3]->client.Dispatch(); }, [&] { return peers[3]->Count(N::NotifyConnected) == 2; }));
    peers.pop_back();
    ASSERT_TRUE(Wait([&] { return SameSlots() && peers[1]->net->Multiplayers()[dSlot->Index]->State == MultiplayerState::Open; }));

    // In the battle a leaver surrenders on every copy still playing.
    for (std::size_t k = 0; k < 4; ++k) a.net->Multiplayers()[k]->Seat = static_cast<std::uint8_t>(k + 1);
    a.net->SendPlayerList();
    ASSERT_TRUE(Wait([&] { return SameSlots(); }));
    a.net->LockRoom();
    for (auto& p : peers) {
        // With the battle built and a buffer in place, a leave arrives as an instruction in the
        // leaver's queue instead of freeing the slot.
        p->net->SetBattleBuilt(true);
        p->hub.CreateBuffer(4);
    }
    // Read before the leave, for the queue checks that follow.
    const std::uint8_t cSeat = SlotOf(*peers[2])->Seat;
    peers[2]->net->LeaveRoom();
    // Exactly one entry on each copy: the surrender must be neither lost nor doubled.
    ASSERT_TRUE(Wait([&] { return a.hub.QueueLength(cSeat) == 1 && peers[1]->hub.QueueLength(cSeat) == 1; }));
    EXPECT_EQ(a.net->Multiplayers()[SlotOf(a)->Index]->State, MultiplayerState::Human);
}

TEST_F(GlobalNetworkTest, OnceTheBattleIsBuiltSlotMessagesChangeNothing) {
    for (const char* id : {"alpha", "bravo", "charlie"}) Add(id);
    Fill(3);
    Peer& a = *peers[0];
    Peer& b = *peers[1];
    for (auto& p : peers) {
        p->net->SetBattleBuilt(true);
        p->hub.CreateBuffer(3);
    }
    // Values, not pointers, so that a change in b's list would show.
    std::vector<Multiplayer> before;
    for (auto& s : b.net->Multiplayers()) before.push_back(*s);
    // A late change of the master's: a slot closed, the list sent again, another start.
    Multiplayer& last = *a.net->Multiplayers()[2];
    last.State = MultiplayerState::Close;
    last.Token.clear();
    a.net->SendPlayerInfo(last);
    a.net->SendPlayerList();
    a.net->SendBattleInit();
    const std::uint8_t aSeat = SlotOf(a)->Seat;
    a.net->SendInstr(Instr(Instr::CODE_EXPAND, aSeat, 1, 2));  // moves still flow
    // The move was sent last, so once it is queued b has already passed over the three messages
    // before it.
    ASSERT_TRUE(Wait([&] { return b.hub.QueueLength(aSeat) == 1; }));
    for (std::size_t k = 0; k < before.size(); ++k) EXPECT_EQ(*b.net->Multiplayers()[k], before[k]);
    EXPECT_EQ(b.Count(N::ProtocolBattleInit), 0);

    // Who is still in the room decides which persons give up at the build.
    const std::string cToken = peers[2]->net->Token();
    EXPECT_TRUE(b.net->MemberPresent(cToken));
    EXPECT_TRUE(b.net->MemberPresent(b.net->Token()));
    EXPECT_FALSE(b.net->MemberPresent(""));
    peers[2]->net->LeaveRoom();
    ASSERT_TRUE(Wait([&] { return !b.net->MemberPresent(cToken); }));
}

TEST_F(GlobalNetworkTest, TheNextMasterFreesTheCreatorsSlot) {
    for (const char* id : {"alpha", "bravo", "charlie"}) Add(id);
    Fill(3);
    peers[0]->net->LeaveRoom();
    ASSERT_TRUE(Until([&] { peers[0]->client.Dispatch(); }, [&] { return peers[0]->Count(N::NotifyConnected) == 2; }));
    // The former second peer is now the front one, so SameSlots measures against a session that is
    // still in the room.
    peers.erase(peers.begin());
    ASSERT_TRUE(Wait([&] { return SameSlots() && peers[0]->net->Multiplayers()[0]->State == MultiplayerState::Open; }));
    // The earliest of the two joiners is the master now (they joined side by side).
    EXPECT_NE(peers[0]->net->IsMasterClient(), peers[1]->net->IsMasterClient());
}

TEST_F(GlobalNetworkTest, AMemberTheOldMasterNeverSeatedIsSeatedByTheNewOne) {
    for (const char* id : {"alpha", "bravo", "charlie"}) Add(id);
    ConnectAll();
    Peer& a = *peers[0];
    Peer& b = *peers[1];
    a.net->CreateRoom(room, 3, {});
    ASSERT_TRUE(Wait([&] { return a.Count(N::NotifyJoinedRoom) == 1; }));
    // B applies, but A goes before it reads the apply.
    b.net->JoinRoom(room);
    ASSERT_TRUE(Until([&] { b.client.Dispatch(); }, [&] { return b.Count(N::NotifyJoinedRoom) == 1; }));
    // a has not been dispatched since b joined, so the apply is still unread when it leaves.
    a.client.LeaveRoom();
    ASSERT_TRUE(Until([&] { b.client.Dispatch(); }, [&] { return b.net->IsMasterClient(); }));
    // Checked without another wait: b must take its seat in the same step in which it becomes
    // master.
    ASSERT_TRUE(Seated(b));
    std::unique_ptr<Peer> gone = std::move(peers.front());
    peers.erase(peers.begin());
    // After the erase, index 1 is charlie, who applies to the new master in the normal way.
    peers[1]->net->JoinRoom(room);
    ASSERT_TRUE(Wait([&] { return Seated(*peers[0]) && Seated(*peers[1]) && SameSlots(); }));
}

TEST_F(GlobalNetworkTest, RegionSwitchReconnects) {
    Peer& a = Add("alpha");
    ConnectAll();
    EXPECT_EQ(a.net->CloudRegion(), "eu");
    ASSERT_EQ(a.Count(N::NotifyRegionListReceived), 1);
    const auto* regions = a.seen[0].Data<std::vector<net::RegionPing>>();
    ASSERT_NE(regions, nullptr);
    ASSERT_EQ(regions->size(), 3u);
    for (const auto& r : *regions) EXPECT_LT(r.ping, 1000) << r.code;
    // Cleared so that the counts and the order below belong to the switch alone.
    a.seen.clear();
    a.net->Connect("us");
    ASSERT_TRUE(Wait([&] { return a.Count(N::NotifyConnected) == 1; }));
    EXPECT_EQ(a.Names(), (std::vector<std::string>{N::NotifyDisconnected, N::NotifyRegionListReceived, N::NotifyConnected}));
    EXPECT_EQ(*a.seen[0].Data<std::string>(), "DisconnectByClientLogic");
    EXPECT_EQ(a.net->CloudRegion(), "us");

    a.net->Disconnect();
    // One disconnect came from the region switch and the second from this call.
    ASSERT_TRUE(Wait([&] { return !a.net->IsConnected() && a.Count(N::NotifyDisconnected) == 2; }));
    a.seen.clear();
    a.net->Connect("asia");
    ASSERT_TRUE(Wait([&] { return a.Count(N::NotifyConnected) == 1; }));
    // The session was already offline, so going to another region has no link to close and reports
    // none.
    EXPECT_EQ(a.Count(N::NotifyDisconnected), 0);
    EXPECT_EQ(a.net->CloudRegion(), "asia");
    a.net->Connect();  // already connected: nothing
    // Expected to run out: the full 200 ms pass with no disconnect.
    EXPECT_FALSE(Wait([&] { return a.Count(N::NotifyDisconnected) > 0; }, 200ms));
}

TEST_F(GlobalNetworkTest, ALostLinkTakesItsSeatBackFromTheLog) {
    Peer& a = Add("alpha");
    Peer& b = Add("bravo");
    Fill(2);
    for (std::size_t k = 0; k < 2; ++k) a.net->Multiplayers()[k]->Seat = static_cast<std::uint8_t>(k + 1);
    a.net->LockRoom();
    a.net->SendPlayerList();
    a.net->SendBattleInit();
    a.net->SetBattleBuilt(true);
    // b must have the seats and the start before it is marked as built, because slot messages
    // change nothing after that.
    ASSERT_TRUE(Wait([&] { return b.Count(N::ProtocolBattleInit) == 1; }));
    b.net->SetBattleBuilt(true);
    for (Peer* p : {&a, &b}) p->net->SaveRejoin();
    std::optional<RejoinTicket> ticket = b.net->StoredRejoin();
    ASSERT_TRUE(ticket);
    EXPECT_EQ(ticket->room, room);
    EXPECT_EQ(ticket->region, "eu");
    EXPECT_EQ(ticket->key.size(), 32u);
    const std::uint8_t seatA = a.net->MyMultiplayer()->Seat;
    // The only move of this battle, and so the single step that the rejoin plan must hold later.
    a.net->SendInstr(Instr(Instr::CODE_EXPAND_END, seatA, 0, 0));

    // B's link ends without a leave: A sees the seat waiting, B keeps its ticket.
    b.client.Disconnect();
    ASSERT_TRUE(Wait([&] { return a.Count(N::NotifyPlayerAway) == 1 && !b.client.IsConnected(); }));
    for (const Notification& n : a.seen) {
        if (n.name != N::NotifyPlayerAway) continue;
        const AwayNotice* away = n.Data<AwayNotice>();
        ASSERT_NE(away, nullptr);
        EXPECT_EQ(away->seconds, 60);
        EXPECT_EQ(away->name, "name-bravo");
    }
    // Losing the link must leave the stored ticket as it was, or there would be nothing to rejoin
    // with.
    ASSERT_EQ(b.net->StoredRejoin(), ticket);

    b.net->Rejoin(*ticket);
    ASSERT_TRUE(Wait([&] { return b.Count(N::NotifyRejoined) == 1 && a.Count(N::NotifyPlayerBack) == 1; }));
    // Fatal, because front() is read next; one rejoin must build the battle once.
    ASSERT_EQ(b.rebuilt.size(), 1u);
    const RejoinPlan& plan = b.rebuilt.front();
    EXPECT_EQ(plan.myIndex, b.net->MyIndex());
    ASSERT_EQ(plan.steps.size(), 1u);
    EXPECT_EQ(plan.steps[0].token, a.net->Token());
    EXPECT_EQ(plan.steps[0].instr, Instr(Instr::CODE_EXPAND_END, seatA, 0, 0));
    EXPECT_TRUE(b.net->BattleBuilt());
    EXPECT_TRUE(SameSlots());
    EXPECT_TRUE(b.net->InRoom());

    // Lost again, and this time the offer is declined: B leaves for good, A sees it go.
    b.client.Disconnect();
    ASSERT_TRUE(Wait([&] { return a.Count(N::NotifyPlayerAway) == 2 && !b.client.IsConnected(); }));
    const std::uint8_t seatB = SlotOf(b)->Seat;
    ASSERT_NE(seatB, seatA);
    // The seat has 60 seconds, and the margin of ten allows for a slow run. A seat that is not
    // away gives -1.
    EXPECT_GT(a.net->AwaySeconds(seatB), 50) << "the seat shows its time to come back";
    EXPECT_EQ(a.net->AwaySeconds(seatA), -1);
    b.net->DeclineRejoin(*ticket);
    EXPECT_FALSE(b.net->StoredRejoin());
    ASSERT_TRUE(Wait([&] { return a.client.Room().members.size() == 1 && b.client.IsConnected() && !b.client.InRoom(); }));
    EXPECT_EQ(b.rebuilt.size(), 1u) << "declining builds nothing";
    // The local copy of the ticket outlives the stored one, so it can still be tried; the seat has
    // been given up, and the attempt must fail.
    b.net->Rejoin(*ticket);
    ASSERT_TRUE(Wait([&] { return b.Count(N::NotifyRejoinFailed) == 1; }));
    EXPECT_FALSE(b.net->StoredRejoin());
    EXPECT_FALSE(b.net->InRoom());
}

TEST(GlobalNetworkAddress, NoAddressMeansNotConfiguredAndTheEnvironmentOverrides) {
    ASSERT_GT(FixturePort(), 0);
    // A value left in the environment would replace the peer's own address and hide the case under
    // test.
    unsetenv("HEXPANSE_ROOMS_URL");
    Peer nowhere("alpha", "");
    nowhere.net->Connect();
    // Counted with no dispatch in between, so Connect has to report this before it returns.
    ASSERT_EQ(nowhere.Count(N::NotifyDisconnected), 1);
    EXPECT_EQ(*nowhere.seen[0].Data<std::string>(), "NotConfigured");

    setenv("HEXPANSE_ROOMS_URL", FixtureUrl().c_str(), 1);
    // This peer's own address is not the fixture's, so connecting at all proves that the variable
    // won.
    Peer overridden("bravo", "ws://127.0.0.1:1/");
    overridden.net->Connect();
    EXPECT_TRUE(Until([&] { overridden.client.Dispatch(); }, [&] { return overridden.net->IsConnected(); }));
    // The environment belongs to the whole process and would reach later tests.
    unsetenv("HEXPANSE_ROOMS_URL");

    Peer anyRegion("charlie", FixtureUrl(), "");
    anyRegion.net->Connect();
    ASSERT_TRUE(Until([&] { anyRegion.client.Dispatch(); }, [&] { return anyRegion.net->IsConnected(); }));
    EXPECT_EQ(anyRegion.net->CloudRegion(), "eu");
}

TEST(GlobalNetworkToken, KeepsTheLastSixteenCharacters) {
    // Tokens count characters, not bytes: the 19 Greek letters take 38 bytes in UTF-8, and just
    // the first three letters go. "Linux x86_64" and "workstation" join to 23 characters, so the
    // first seven go; with "box" there are 15 and all stay.
    struct Case {
        DeviceIdentity device;
        std::string token;
    } cases[] = {
        {{"0123456789abcdefghij", "m", "n"}, "456789abcdefghij"},
        {{"short", "m", "n"}, "short"},
        {{"", "Linux x86_64", "box"}, "Linux x86_64box"},
        {{"", "Linux x86_64", "workstation"}, "86_64workstation"},
        {{"αβγδεζηθικλμνξοπρστ", "m", "n"}, "δεζηθικλμνξοπρστ"},
    };
    for (const auto& k : cases) {
        // The client and bus are declared before the network that holds pointers to them, so they
        // are destroyed after it.
        net::RoomClient client;
        NotificationCenter bus;
        GlobalNetwork::Services s;
        s.client = &client;
        s.bus = &bus;
        s.device = k.device;
        GlobalNetwork net(std::move(s));
        EXPECT_EQ(net.Token(), k.token);
        // The constructor alone passes the token on as the nickname; nothing has connected here.
        EXPECT_EQ(client.Nickname(), k.token);
        EXPECT_EQ(net.RoomName(), "null");
        EXPECT_EQ(net.RoomCapacity(), 0);
        EXPECT_EQ(net.RoomProperties(), nullptr);
        EXPECT_EQ(net.MyMultiplayer(), nullptr);
    }
}

}  // namespace
}  // namespace hex::test
