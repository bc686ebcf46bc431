/*
 * Keeps one player's session with the room service by turning client callbacks into slot changes
 * and bus notifications. A player's token doubles as its nickname in the room, and that link ties
 * members, slots and away deadlines together. The room's master owns the slot list: applicants ask
 * it for a seat, it changes its own copy and broadcasts the result, and the other copies overwrite
 * theirs. Once the battle is marked as built, only battle instructions pass and a leaver
 * surrenders its seat. A stored ticket lets a player ask for its seat again, and the room's log
 * then rebuilds the battle.
 */
#include "online/net/GlobalNetwork.h"

#include "battle/GameHelper.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "battle/RandomX.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "online/net/Protocol.h"
#include "online/net/Utf8.h"

namespace hex {

namespace N = NotificationName;

namespace {

// The most that GenToken keeps of a device id, counted from its end.
constexpr std::size_t TOKEN_LENGTH = 16;

// Entries of the base tile styles, in table order.
std::vector<std::int32_t> BaseStyles() {
    // Without the table the list is empty, so CreateRoom refuses every size and OnJoinedRoom
    // leaves any room that has a seat.
    std::vector<std::int32_t> styles;
    if (const auto* table = TableDataManager::GetRawDataTable(TableDataSheet::TileStyle)) {
        for (const auto& [entry, row] : *table) {
            const auto* style = dynamic_cast<const TileStyleTableData*>(row.get());
            if (style && style->Base()) styles.push_back(style->Entry());
        }
    }
    return styles;
}

// The message's slot index is not copied: the caller has already used it, or the list position, to
// choose `to`.
void CopySlot(const Protocol::Slot& from, Multiplayer& to) {
    to.State = static_cast<MultiplayerState>(from.state);
    to.Token = from.token;
    to.Seat = from.seat;
    to.Style = from.style;
    to.Name = from.name;
}

}  // namespace

// The client must be set before construction, because GenToken hands it the nickname and the
// listener is registered right after.
GlobalNetwork::GlobalNetwork(Services services) : _s(std::move(services)) {
    GenToken();
    _s.client->SetListener(this);
}

// Detaches the listener so that the client cannot deliver an event to a destroyed session. The
// client must therefore still exist at this point.
GlobalNetwork::~GlobalNetwork() {
    if (_s.client) _s.client->SetListener(nullptr);
}

void GlobalNetwork::Post(const char* name) { _s.bus->Post(name); }
void GlobalNetwork::Post(const char* name, std::any data) { _s.bus->Post(name, std::move(data)); }

std::string GlobalNetwork::UserName() const { return _s.userName ? _s.userName() : std::string(); }

// ---------------------------------------------------------------------------------------------
// Operations

void GlobalNetwork::Connect() {
    // A link that is up or on its way is kept as it is, whatever region it uses.
    if (_s.client->IsConnected() || _s.client->IsConnecting()) return;
    const net::RoomsAddress address = net::RoomsAddress::WithEnvironment(_s.address);
    // No region configured: the service puts us in its first.
    ConnectTo(address.region);
}

void GlobalNetwork::ConnectTo(const std::string& region) {
    const net::RoomsAddress address = net::RoomsAddress::WithEnvironment(_s.address);
    // This failure is reported from inside the call, before ConnectTo returns, which is why
    // StartRejoin looks at the client's state straight after connecting.
    if (!address.Configured()) {
        Log::Info("GlobalNetwork: no room service is configured");
        Restore();
        Post(N::NotifyDisconnected, std::string("NotConfigured"));
        return;
    }
    _s.client->SetGameVersion(_s.appVersion);
    // The token serves as nickname, so the other copies can find this player's slot from the
    // member that the service reports.
    _s.client->SetNickname(_token);
    _s.client->Connect(address.url, region);
}

void GlobalNetwork::Connect(const std::string& region) {
    if (_s.client->IsConnected() || _s.client->IsConnecting()) {
        // Connected again once the disconnection is reported.
        _pendingRegion = region;
        // OnDisconnected finishes the change of region: it takes the region stored above and calls
        // ConnectTo with it. Storing it first means it is in place whenever the report comes.
        _s.client->Disconnect();
        return;
    }
    ConnectTo(region);
}

void GlobalNetwork::Disconnect() {
    if (_s.client->IsConnected() || _s.client->IsConnecting()) _s.client->Disconnect();
}

bool GlobalNetwork::IsConnected() const { return _s.client->IsConnected(); }

std::string GlobalNetwork::CloudRegion() const { return _s.client->IsConnected() ? _s.client->Region() : std::string(); }

void GlobalNetwork::JoinLobby() {
    if (!_s.client->IsConnected() || _s.client->InLobby()) return;
    _s.client->JoinLobby();
}

void GlobalNetwork::CreateRoom(const std::string& roomName, int maxPlayers, const net::Properties& properties) {
    const std::size_t styles = BaseStyles().size();
    // Every seat gets a base style of its own, so the style count limits the room: with 3 styles,
    // a room of 4 is refused here. The limit of 255 protects the narrowing to eight bits below. A
    // refusal uses the same notification as a failed join.
    if (maxPlayers < 1 || static_cast<std::size_t>(maxPlayers) > styles || maxPlayers > 255) {
        const std::string text = "a room of " + std::to_string(maxPlayers) + " needs as many base tile styles (there are " +
                                 std::to_string(styles) + ")";
        Log::Warning("GlobalNetwork.CreateRoom: " + text);
        Post(N::NotifyJoinRandomFailed, text);
        return;
    }
    _s.client->CreateRoom(roomName, static_cast<std::uint8_t>(maxPlayers), properties);
}

void GlobalNetwork::JoinRoom(const std::string& roomName) { _s.client->JoinRoom(roomName); }

bool GlobalNetwork::InRoom() const { return _s.client->InRoom(); }

// Compares member numbers, so the answer follows a change of master without any state kept here.
bool GlobalNetwork::IsMasterClient() const {
    return _s.client->InRoom() && _s.client->Room().own == _s.client->Room().master;
}

std::string GlobalNetwork::RoomName() const { return _s.client->InRoom() ? _s.client->Room().name : "null"; }

int GlobalNetwork::RoomCapacity() const { return _s.client->InRoom() ? _s.client->Room().capacity : 0; }

// The pointer leads into the client's own room data, so it should be used at once and not kept
// past a leave; it is null outside a room.
const net::Properties* GlobalNetwork::RoomProperties() const {
    return _s.client->InRoom() ? &_s.client->Room().props : nullptr;
}

void GlobalNetwork::LockRoom() {
    if (_s.client->InRoom()) _s.client->LockRoom();
}

// The stored ticket and a pending rejoin are dropped before the room check, so they go even when
// there is no room to leave. A join still under way counts as something to leave.
void GlobalNetwork::LeaveRoom() {
    ForgetRejoin();
    _rejoin.reset();
    if (!_s.client->InRoom() && !_s.client->Joining()) {
        Log::Info("GlobalNetwork.LeaveRoom: not in a room");
        return;
    }
    _s.client->LeaveRoom();
}

void GlobalNetwork::KickPlayer(Multiplayer& player) {
    if (!IsMasterClient()) return;
    // The slot's token is looked up as a nickname; an open slot or a member already gone yields
    // nothing, and the slot stays untouched.
    const net::Member* member = _s.client->Room().FindNickname(player.Token);
    if (!member) return;
    _s.client->Kick(member->number);
    // With the token cleared, the later OnMemberLeft finds no slot for this member and neither
    // resets nor broadcasts it. The rest of the slot is left to the caller.
    player.Token.clear();
}

void GlobalNetwork::GenToken() {
    std::string id = _s.device.uniqueId;
    if (id.empty()) id = _s.device.model + _s.device.name;
    // The end of the id is kept. A valid UTF-8 id is cut by Utf8Tail, while other bytes are cut
    // plainly: 20 bytes start at offset 4, and 10 bytes start at 0 and stay whole.
    _token = net::Utf8Valid(id) ? net::Utf8Tail(id, TOKEN_LENGTH) : id.substr(id.size() > TOKEN_LENGTH ? id.size() - TOKEN_LENGTH : 0);
    _s.client->SetNickname(_token);
}

// Clears what belongs to one room but leaves `_rejoin` alone. OnConnected depends on that, since
// it calls this first and then looks for a waiting rejoin.
void GlobalNetwork::Restore() {
    _away.clear();
    _slots.clear();
    _myIndex = 0;
    _battleBuilt = false;
}

std::shared_ptr<Multiplayer> GlobalNetwork::MyMultiplayer() const {
    // The bounds check also covers the empty list, where `_myIndex` is 0 and there is no slot.
    return _myIndex < _slots.size() ? _slots[_myIndex] : nullptr;
}

void GlobalNetwork::Send(std::uint8_t code, const Bytes& content, net::Target group) {
    // Messages are not queued for a later room; one sent outside a room is lost and only logged.
    if (!_s.client->InRoom()) {
        Log::Warning("GlobalNetwork.Send: not in a room, message " + std::to_string(code) + " dropped");
        return;
    }
    _s.client->Raise(code, group, content);
}

void GlobalNetwork::SendPlayerList() { Send(Protocol::PLAYER_LIST, Protocol::PlayerList(_slots), net::Target::Others); }

// The receivers accept this message from the master only, so it has an effect only when the master
// sends it.
void GlobalNetwork::SendPlayerInfo(const Multiplayer& player) {
    Send(Protocol::PLAYER_INFO, Protocol::PlayerInfo(player), net::Target::Others);
}

// Goes to all the others, but only the master acts on it, and its answer is a new player list.
void GlobalNetwork::SendPlayerModify(const Multiplayer& player) {
    Send(Protocol::PLAYER_MODIFY, Protocol::PlayerModify(player), net::Target::Others);
}

void GlobalNetwork::SendBattleInit() { Send(Protocol::BATTLE_INIT, Protocol::BattleInit(), net::Target::Others); }

void GlobalNetwork::SendInstr(const Instr& instr) { Send(Protocol::INSTR, Protocol::Instr(instr), net::Target::Others); }

void GlobalNetwork::SendPlayerApply(const std::string& name) {
    Send(Protocol::PLAYER_APPLY, Protocol::PlayerApply(_token, name), net::Target::Master);
}

// ---------------------------------------------------------------------------------------------
// Service events

void GlobalNetwork::OnConnected() {
    Restore();
    // A waiting rejoin takes the place of NotifyConnected, so listeners do not head for the lobby
    // while the seat is being asked for.
    if (_rejoin) {
        Log::Info("GlobalNetwork: asking for our seat in room '" + _rejoin->room + "' back" +
                  (_declining ? " to leave it" : ""));
        SendRejoin();
        return;
    }
    Post(N::NotifyConnected);
}

void GlobalNetwork::OnDisconnected(const std::string& cause) {
    Log::Info("GlobalNetwork: disconnected (" + cause + ")");
    Restore();
    // The ticket stays: the link may come back within the grace.
    _rejoin.reset();
    _declining = false;
    Post(N::NotifyDisconnected, cause);
    if (_pendingRegion) {
        const std::string region = *_pendingRegion;
        // Cleared before connecting, so one request reconnects once and a later drop of the link
        // does not bring the old region back.
        _pendingRegion.reset();
        ConnectTo(region);
    }
}

void GlobalNetwork::OnRegionList(const std::vector<net::RegionPing>& regions) { Post(N::NotifyRegionListReceived, regions); }

void GlobalNetwork::OnJoinedLobby() { Post(N::NotifyJoinedLobby); }

void GlobalNetwork::OnRoomList(const std::vector<net::RoomInfo>& rooms) { Post(N::NotifyRoomListUpdate, rooms); }

void GlobalNetwork::OnJoinedRoom() {
    std::vector<std::int32_t> styles = BaseStyles();
    const int capacity = RoomCapacity();
    // Another copy may have created the room with a larger style table. Going on would read past
    // the end of `styles` when the slots are filled below.
    if (static_cast<std::size_t>(capacity) > styles.size()) {
        Log::Warning("GlobalNetwork: room '" + RoomName() + "' has " + std::to_string(capacity) + " seats but only " +
                     std::to_string(styles.size()) + " base tile styles; leaving");
        _s.client->LeaveRoom();
        return;
    }
    RandomX rand;
    // Each copy shuffles for itself, but the master's order is the one that lasts: its player list
    // overwrites the styles of the others through CopySlot.
    styles = GameHelper::ConfuseList(styles, rand);
    _slots.clear();
    for (int k = 0; k < capacity; ++k) _slots.push_back(std::make_shared<Multiplayer>(static_cast<std::uint8_t>(k), styles[k]));
    _myIndex = 0;
    // The master has nobody to ask and seats itself in slot 0. The others apply, and until
    // ReceiveList finds their token in a list, their `_myIndex` of 0 is only provisional.
    if (IsMasterClient()) {
        if (!_slots.empty()) {
            _slots[0]->State = MultiplayerState::Human;
            _slots[0]->Token = _token;
            _slots[0]->Name = UserName();
        }
    } else {
        SendPlayerApply(UserName());
    }
    Post(N::NotifyJoinedRoom);
}

void GlobalNetwork::OnJoinFailed(const std::string& reason, const std::string& text) {
    // A refusal while a rejoin is pending also erases the stored ticket, whereas an ordinary
    // refused join leaves it alone.
    if (_rejoin) {
        Log::Info("GlobalNetwork: rejoining refused (" + reason + "): " + text);
        RejoinFailed(text);
        return;
    }
    Log::Info("GlobalNetwork: joining refused (" + reason + "): " + text);
    Post(N::NotifyJoinRandomFailed, text);
}

void GlobalNetwork::OnMemberJoined(const net::Member& member) {
    Log::Info("GlobalNetwork: " + member.nickname + " entered the room");
}

void GlobalNetwork::OnMemberLeft(const net::Member& member) {
    Log::Info("GlobalNetwork: " + member.nickname + " left the room");
    _away.erase(member.nickname);
    std::shared_ptr<Multiplayer> slot = SlotOfToken(member.nickname);
    if (!slot) return;
    // During a battle no slot message is sent: each copy that hears of the leave surrenders the
    // seat in its own hub, and the slot keeps its token and name.
    if (_battleBuilt) {
        if (_s.hub) _s.hub->Surrender(slot->Seat);
        return;
    }
    // Before the battle only the master frees the slot. The others wait for its PLAYER_INFO, so
    // the lists do not drift apart.
    if (!IsMasterClient()) return;
    slot->Restore();
    Post(N::ProtocolPlayerInfo, slot);
    SendPlayerInfo(*slot);
}

void GlobalNetwork::OnMasterChanged(std::int32_t number) {
    Log::Info("GlobalNetwork: member " + std::to_string(number) + " is now the room's master");
    // A seated player has nothing to do, because the new master already holds the same slot list
    // and carries on from it.
    if (_slots.empty() || SlotOfToken(_token)) return;
    // Not seated yet: the old master left before answering our apply.
    if (!IsMasterClient()) {
        SendPlayerApply(UserName());
        return;
    }
    // As the new master there is nobody left to apply to, so this copy takes the first open slot
    // itself. With slot 0 taken and slot 1 open, `_myIndex` becomes 1 and the whole list goes out.
    for (std::size_t k = 0; k < _slots.size(); ++k) {
        Multiplayer& slot = *_slots[k];
        if (slot.State != MultiplayerState::Open) continue;
        slot.State = MultiplayerState::Human;
        slot.Token = _token;
        slot.Name = UserName();
        _myIndex = static_cast<std::uint8_t>(k);
        Post(N::ProtocolPlayerList);
        SendPlayerList();
        return;
    }
}

void GlobalNetwork::OnLeftRoom(const std::string& reason) {
    Restore();
    // The link itself stays up after a kick; the reason is posted as a disconnection, and
    // NotifyConnected follows in the same call.
    if (reason == "Kicked") Post(N::NotifyDisconnected, std::string("Kicked"));
    // Our seat went to a newer link of the same player: this copy is out of the battle.
    if (reason == "Replaced") {
        ForgetRejoin();
        Post(N::NotifyDisconnected, std::string("Replaced"));
    }
    // Back on the service's master server: the lobby page rejoins its lobby.
    Post(N::NotifyConnected);
}

void GlobalNetwork::OnEvent(std::uint8_t code, std::int32_t sender, const Bytes& content) {
    OnEventReceived(code, sender, content);
}

// A refusal reported this way changes no state and posts nothing.
void GlobalNetwork::OnError(const std::string& reason, const std::string& text) {
    Log::Warning("GlobalNetwork: the room service refused (" + reason + "): " + text);
}

// ---------------------------------------------------------------------------------------------
// Rejoining

namespace {
// One field a line: none of them may hold a line break (the service refuses control characters).
std::string TicketText(const RejoinTicket& t) { return t.region + "\n" + t.room + "\n" + t.key; }
}  // namespace

void GlobalNetwork::SaveRejoin() {
    // A service that keeps no seats (grace 0) has nothing to come back to.
    if (!_s.store || !_s.client->InRoom() || _s.client->Room().rejoinKey.empty() || _s.client->Room().rejoinGrace <= 0)
        return;
    // The region is stored with the room because a room is looked for only after connecting to the
    // region it was made in.
    const RejoinTicket t{_s.client->Region(), _s.client->Room().name, _s.client->Room().rejoinKey};
    if (!_s.store->Set(REJOIN_KEY, TicketText(t))) Log::Warning("GlobalNetwork: the rejoin ticket could not be stored");
}

void GlobalNetwork::ForgetRejoin() {
    if (_s.store && _s.store->Has(REJOIN_KEY)) _s.store->Delete(REJOIN_KEY);
}

std::optional<RejoinTicket> GlobalNetwork::StoredRejoin() const {
    if (!_s.store) return std::nullopt;
    std::optional<std::string> text = _s.store->Get(REJOIN_KEY);
    if (!text) return std::nullopt;
    RejoinTicket t;
    const std::size_t a = text->find('\n');
    // When the first break is missing, `b` takes the same npos, so the test below catches both
    // cases. The text must hold exactly two breaks.
    const std::size_t b = a == std::string::npos ? a : text->find('\n', a + 1);
    if (b == std::string::npos || text->find('\n', b + 1) != std::string::npos) {
        Log::Warning("GlobalNetwork: the stored rejoin ticket is damaged; it is dropped");
        return std::nullopt;
    }
    // With eu, room1 and k7 on three lines, `a` is 2 and `b` is 8: the region is 2 characters from
    // 0, the room 5 characters from 3, and the key starts at 9.
    t.region = text->substr(0, a);
    t.room = text->substr(a + 1, b - a - 1);
    t.key = text->substr(b + 1);
    // An empty region is allowed, but a seat cannot be asked for without both room and key.
    if (t.room.empty() || t.key.empty()) return std::nullopt;
    return t;
}

void GlobalNetwork::DeclineRejoin(const RejoinTicket& ticket) {
    // The ticket is erased before the attempt, so however the attempt ends, the seat is not
    // offered again from storage.
    ForgetRejoin();
    StartRejoin(ticket, true);
}

void GlobalNetwork::Rejoin(const RejoinTicket& ticket) { StartRejoin(ticket, false); }

int GlobalNetwork::AwaySeconds(std::uint8_t seat) const {
    for (const auto& [token, deadline] : _away) {
        std::shared_ptr<Multiplayer> slot = SlotOfToken(token);
        if (!slot || slot->Seat != seat) continue;
        // The steady clock keeps the countdown unaffected by changes to the system time.
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Rounds up, so 1500 ms shows as 2 and the last millisecond still as 1. A passed deadline
        // gives 0, not -1, until the member's return or leave removes the entry.
        return left.count() <= 0 ? 0 : static_cast<int>((left.count() + 999) / 1000);
    }
    return -1;
}

void GlobalNetwork::StartRejoin(const RejoinTicket& ticket, bool decline) {
    // Both fields are set before any connecting, because SendRejoin reads them, either from here
    // or later from OnConnected.
    _rejoin = ticket;
    _declining = decline;
    if (_s.client->InRoom()) _s.client->LeaveRoom();
    // Already in the right region, the request goes out at once. From an idle client, Connect
    // below only starts the link, and OnConnected sends the request once it is up.
    if (_s.client->IsConnected() && _s.client->Region() == ticket.region) {
        Restore();
        SendRejoin();
        return;
    }
    Connect(ticket.region);
    // Connect() may have failed at once (no service configured).
    if (!_s.client->IsConnecting() && !_s.client->IsConnected() && _rejoin) {
        // A failed decline ends silently, while a failed rejoin erases the stored ticket and posts
        // NotifyRejoinFailed.
        if (decline) _rejoin.reset();
        else RejoinFailed("no room service");
    }
}

// `_rejoin` must be set by the caller, as it is read here without a check.
void GlobalNetwork::SendRejoin() {
    _s.client->Rejoin(_rejoin->room, _token, _rejoin->key);
    if (!_declining) return;
    // Out again as soon as it is in: the others see a leave and the seat gives up.
    _s.client->LeaveRoom();
    _rejoin.reset();
    _declining = false;
}

// Dropping the stored ticket as well keeps a seat that could not be regained from being offered
// again.
void GlobalNetwork::RejoinFailed(const std::string& why) {
    _rejoin.reset();
    ForgetRejoin();
    Post(N::NotifyRejoinFailed, why);
}

void GlobalNetwork::OnRejoined(const std::vector<net::LogEntry>& log) {
    const RejoinTicket ticket = _rejoin.value_or(RejoinTicket{});
    _rejoin.reset();
    std::string why;
    // The log yields the slots, this player's index and the steps to replay. An unreadable log
    // gives no plan, and `why` then carries the reason down to RejoinFailed.
    std::optional<RejoinPlan> plan = ReadRejoinLog(log, static_cast<std::size_t>(RoomCapacity()), _token, &why);
    if (plan) {
        std::vector<std::int32_t> styles = BaseStyles();
        _slots.clear();
        for (int k = 0; k < RoomCapacity(); ++k) {
            // The table-order style is only a starting value that the plan's slot replaces. Unlike
            // in OnJoinedRoom, a short table does not end the attempt: the missing styles become
            // 0.
            auto slot = std::make_shared<Multiplayer>(static_cast<std::uint8_t>(k), k < static_cast<int>(styles.size()) ? styles[k] : 0);
            if (static_cast<std::size_t>(k) < plan->slots.size()) CopySlot(plan->slots[k], *slot);
            _slots.push_back(std::move(slot));
        }
        _myIndex = plan->myIndex;
        // One reading of the clock serves all the away members, so their deadlines stay consistent
        // with each other.
        const auto now = std::chrono::steady_clock::now();
        for (const net::AwayMember& a : _s.client->Room().away)
            if (const net::Member* m = _s.client->Room().FindMember(a.number)) _away[m->nickname] = now + std::chrono::seconds(a.seconds);
        // Runs after the slots, index and away deadlines are set, so the callback can rely on
        // them. Resetting the plan on failure sends both kinds of failure through the one exit
        // below.
        if (_s.rebuild && !_s.rebuild(*plan, &why)) plan.reset();
    }
    if (!plan) {
        Log::Warning("GlobalNetwork: rejoining room '" + RoomName() + "' failed: " + why);
        Restore();
        _s.client->LeaveRoom();
        RejoinFailed(why);
        return;
    }
    // Set only after a successful rebuild. From here on late slot messages are ignored and a
    // leaver surrenders, as in a battle that was never interrupted.
    _battleBuilt = true;
    Log::Info("GlobalNetwork: rejoined room '" + RoomName() + "' (" + std::to_string(log.size()) + " log entries, " +
              std::to_string(plan->steps.size()) + " steps)");
    (void)ticket;
    Post(N::NotifyRejoined);
}

void GlobalNetwork::OnMemberAway(const net::Member& member, std::uint16_t seconds) {
    std::shared_ptr<Multiplayer> slot = SlotOfToken(member.nickname);
    Log::Info("GlobalNetwork: " + member.nickname + " is away (" + std::to_string(seconds) + " s to come back)");
    // Recorded even without a matching slot; AwaySeconds skips such an entry. The slot itself is
    // not changed, so the seat stays taken.
    _away[member.nickname] = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    if (slot) Post(N::NotifyPlayerAway, AwayNotice{slot->Seat, seconds, slot->Name});
}

void GlobalNetwork::OnMemberBack(const net::Member& member) {
    std::shared_ptr<Multiplayer> slot = SlotOfToken(member.nickname);
    Log::Info("GlobalNetwork: " + member.nickname + " is back");
    _away.erase(member.nickname);
    if (slot) Post(N::NotifyPlayerBack, AwayNotice{slot->Seat, 0, slot->Name});
}

// ---------------------------------------------------------------------------------------------
// The game's messages

std::string GlobalNetwork::SenderNickname(std::int32_t sender) const {
    const net::Member* m = _s.client->Room().FindMember(sender);
    // An unknown sender gives an empty name, which SlotOfToken never matches, so its instructions
    // find no seat.
    return m ? m->nickname : std::string();
}

bool GlobalNetwork::FromMaster(std::int32_t sender) const {
    // Number 0 is refused outright, so it cannot pass as the master even if the room's master were
    // 0.
    return _s.client->InRoom() && sender != 0 && sender == _s.client->Room().master;
}

bool GlobalNetwork::MemberPresent(const std::string& token) const {
    if (token.empty()) return false;
    if (token == _token) return true;
    return _s.client->InRoom() && _s.client->Room().FindNickname(token) != nullptr;
}

std::shared_ptr<Multiplayer> GlobalNetwork::SlotOfToken(const std::string& token) const {
    // Cleared slots have empty tokens, so without this check an empty token would match one of
    // them.
    if (token.empty()) return nullptr;
    for (const auto& slot : _slots)
        if (slot->Token == token) return slot;
    return nullptr;
}

void GlobalNetwork::OnEventReceived(std::uint8_t code, std::int32_t sender, const Bytes& content) {
    if (code >= 200) return;
    // Once the battle is built its seats are fixed: slot messages that come late change nothing.
    if (_battleBuilt && code != Protocol::INSTR) return;
    // Each receiver checks the sender itself: list, info and battle start must come from the
    // master, apply and modify are handled only on the master, and an instruction must match its
    // sender's seat.
    switch (code) {
        case Protocol::PLAYER_APPLY: ReceiveApply(sender, content); break;
        case Protocol::PLAYER_LIST: ReceiveList(sender, content); break;
        case Protocol::PLAYER_INFO: ReceiveInfo(sender, content); break;
        case Protocol::PLAYER_MODIFY: ReceiveModify(sender, content); break;
        case Protocol::BATTLE_INIT: ReceiveBattleInit(sender, content); break;
        case Protocol::INSTR: ReceiveInstr(sender, content); break;
        default: break;
    }
}

namespace {
// Returns nothing so that receivers can log and leave in one statement. The message is dropped,
// and its sender stays in the room.
void Malformed(const std::string& why, std::int32_t sender) {
    Log::Warning("GlobalNetwork: dropped a malformed message from member " + std::to_string(sender) + ": " + why);
}
}  // namespace

void GlobalNetwork::ReceiveApply(std::int32_t sender, const Bytes& content) {
    if (!IsMasterClient()) return;
    std::string why;
    auto apply = Protocol::ReadPlayerApply(content, &why);
    if (!apply) return Malformed(why, sender);
    if (apply->token != SenderNickname(sender)) return;  // asking for someone else
    if (SlotOfToken(apply->token)) {
        // Already seated (a repeated apply): the list again, not a second slot.
        SendPlayerList();
        return;
    }
    // The first open slot is given out, so with slot 0 taken and 1 and 2 open, the applicant gets
    // 1. The slot keeps its style, as an application carries only token and name.
    for (const auto& slot : _slots) {
        if (slot->State != MultiplayerState::Open) continue;
        slot->State = MultiplayerState::Human;
        slot->Token = apply->token;
        slot->Name = apply->name;
        Post(N::ProtocolPlayerList);
        SendPlayerList();
        return;
    }
    // Full: the applicant is removed from the room.
    Log::Info("GlobalNetwork: the room is full; removing " + apply->token);
    _s.client->Kick(sender);
}

void GlobalNetwork::ReceiveList(std::int32_t sender, const Bytes& content) {
    if (!FromMaster(sender)) return;
    std::string why;
    // The slot count is passed along because the loop below uses list positions as indexes into
    // `_slots`.
    auto list = Protocol::ReadPlayerList(content, _slots.size(), &why);
    if (!list) return Malformed(why, sender);
    for (std::size_t k = 0; k < list->size(); ++k) {
        const Protocol::Slot& s = (*list)[k];
        CopySlot(s, *_slots[k]);
        // This is how a player who applied learns its seat. If its token is not in the list, the
        // index stays as it was.
        if (s.token == _token) _myIndex = s.index;
    }
    Post(N::ProtocolPlayerList);
}

void GlobalNetwork::ReceiveInfo(std::int32_t sender, const Bytes& content) {
    if (!FromMaster(sender)) return;
    std::string why;
    auto s = Protocol::ReadSlot(content, &why);
    if (!s) return Malformed(why, sender);
    // Also catches a message that comes before the slots exist, since no index is valid in an
    // empty list.
    if (s->index >= _slots.size()) return Malformed("PLAYER_INFO: slot " + std::to_string(s->index) + " is not in the room", sender);
    CopySlot(*s, *_slots[s->index]);
    // Carries the one changed slot, whereas a list message is posted without data and listeners
    // read all the slots again.
    Post(N::ProtocolPlayerInfo, _slots[s->index]);
}

void GlobalNetwork::ReceiveModify(std::int32_t sender, const Bytes& content) {
    if (!IsMasterClient()) return;
    std::string why;
    auto s = Protocol::ReadSlot(content, &why);
    if (!s) return Malformed(why, sender);
    if (s->token != SenderNickname(sender)) return;
    // Only a player who already has a slot can move; a newcomer has to apply first.
    std::shared_ptr<Multiplayer> old = SlotOfToken(s->token);
    if (!old) return;
    if (s->index >= _slots.size()) return Malformed("PLAYER_MODIFY: slot " + std::to_string(s->index) + " is not in the room", sender);
    Multiplayer& target = *_slots[s->index];
    // A taken target ends the request without an answer, and that includes the slot the player
    // already sits in.
    if (target.State != MultiplayerState::Open) return;
    // The old slot is freed before the new one is filled, so the token is not in two slots at
    // once. A move from slot 1 to an open slot 3 leaves 1 free, and the list sent below shows both
    // changes.
    old->Restore();
    target.State = MultiplayerState::Human;
    target.Token = s->token;
    target.Seat = s->seat;
    target.Name = s->name;  // the target keeps its own style
    Post(N::ProtocolPlayerList);
    SendPlayerList();
}

void GlobalNetwork::ReceiveBattleInit(std::int32_t sender, const Bytes& content) {
    if (!FromMaster(sender)) return;
    std::string why;
    if (!Protocol::ReadBattleInit(content, &why)) return Malformed(why, sender);
    // Only announces the start; `_battleBuilt` stays false until SetBattleBuilt is called, so slot
    // messages still count in between.
    Post(N::ProtocolBattleInit);
}

void GlobalNetwork::ReceiveInstr(std::int32_t sender, const Bytes& content) {
    std::string why;
    auto instr = Protocol::ReadInstr(content, &why);
    if (!instr) return Malformed(why, sender);
    // The seat is worked out from the sender's member number and compared with the one in the
    // instruction, so a player cannot play for another. This applies to the master too.
    std::shared_ptr<Multiplayer> slot = SlotOfToken(SenderNickname(sender));
    if (!slot || slot->Seat != instr->Seat()) return;  // only one's own seat
    // Without a hub the instruction is dropped and not kept for a later battle.
    if (_s.hub) _s.hub->Input(*instr, true);
}

}  // namespace hex
