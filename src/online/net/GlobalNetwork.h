#pragma once
#include <chrono>
#include <cstdint>
#include <any>
#include <map>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "battle/Instr.h"
#include "online/net/Multiplayer.h"
#include "online/net/RejoinLog.h"
#include "online/net/RoomClient.h"
#include "online/net/RoomsAddress.h"

namespace hex {

class Hub;
class IKeyValueStore;
class NotificationCenter;

// Where to take one's seat back: kept from a battle's start to its end, a leave or a refusal.
struct RejoinTicket {
    std::string region, room, key;
    bool operator==(const RejoinTicket&) const = default;
};

// The payload of "NotifyPlayerAway" and "NotifyPlayerBack".
struct AwayNotice {
    std::uint8_t seat = 0;
    int seconds = 0;  // left to come back; 0 for "back"
    std::string name;
};

// Who this device is, for the player token.
struct DeviceIdentity {
    std::string uniqueId, model, name;
};

// The game's session with the room service: connection, regions, lobby, the room and its
// slot list kept in step between the players, and the game's six messages.
// Everything runs on the main thread; the client delivers from its Dispatch().
class GlobalNetwork final : public net::IRoomListener {
public:
    struct Services {
        net::RoomClient* client = nullptr;
        NotificationCenter* bus = nullptr;
        Hub* hub = nullptr;  // the hub of the battle being played; may change between battles
        DeviceIdentity device;
        std::string appVersion;
        net::RoomsAddress address;              // from the configuration file
        std::function<std::string()> userName;  // the profile's user name
        IKeyValueStore* store = nullptr;        // keeps the rejoin ticket; none: not kept
        // Builds the battle again from a rejoin's plan (the slots are set); false and `why`
        // when it cannot. None: nothing is built.
        std::function<bool(const RejoinPlan&, std::string* why)> rebuild;
    };

    static constexpr const char* REJOIN_KEY = "Online_Rejoin";

    explicit GlobalNetwork(Services services);
    ~GlobalNetwork() override;
    GlobalNetwork(const GlobalNetwork&) = delete;
    GlobalNetwork& operator=(const GlobalNetwork&) = delete;

    // The game's session: the real client, bus, hub and device (defined by the game).
    static GlobalNetwork& Instance();

    void SetHub(Hub* hub) { _s.hub = hub; }
    void SetAddress(net::RoomsAddress address) { _s.address = std::move(address); }

    void Connect();
    void Connect(const std::string& region);
    void Disconnect();
    bool IsConnected() const;
    std::string CloudRegion() const;
    void JoinLobby();
    void CreateRoom(const std::string& roomName, int maxPlayers, const net::Properties& properties);
    void JoinRoom(const std::string& roomName);
    bool InRoom() const;
    bool IsMasterClient() const;
    std::string RoomName() const;
    int RoomCapacity() const;
    const net::Properties* RoomProperties() const;
    void LockRoom();
    void LeaveRoom();
    void KickPlayer(Multiplayer& player);
    void GenToken();
    const std::string& Token() const { return _token; }
    void Restore();
    std::vector<std::shared_ptr<Multiplayer>> Multiplayers() const { return _slots; }
    std::shared_ptr<Multiplayer> MyMultiplayer() const;
    std::uint8_t MyIndex() const { return _myIndex; }

    void Send(std::uint8_t code, const Bytes& content, net::Target group);
    void SendPlayerList();
    void SendPlayerInfo(const Multiplayer& player);
    void SendPlayerModify(const Multiplayer& player);
    void SendBattleInit();
    void SendInstr(const Instr& instr);
    void SendPlayerApply(const std::string& name);

    // Rejoining. The ticket is stored as the battle starts and dropped at its end, a leave
    // or a refusal.
    void SaveRejoin();
    void ForgetRejoin();
    std::optional<RejoinTicket> StoredRejoin() const;
    // Connects to the ticket's region if need be and asks for the seat back; reported by
    // "NotifyRejoined" or "NotifyRejoinFailed" (a link failure is "NotifyDisconnected").
    void Rejoin(const RejoinTicket& ticket);
    // Declining: the seat is taken back only to leave the room, so it gives up at once.
    void DeclineRejoin(const RejoinTicket& ticket);
    bool Rejoining() const { return _rejoin.has_value(); }
    // Seconds the service keeps a dropped link's seat, as it said when the battle began.
    int RejoinGrace() const { return _rejoinGrace; }
    // Seconds the seat's person has left to come back after its link dropped; -1: not away.
    int AwaySeconds(std::uint8_t seat) const;

    // The room page marks that this copy built the room's battle: from then on a leaver
    // surrenders instead of freeing its slot.
    void SetBattleBuilt(bool built) { _battleBuilt = built; }
    bool BattleBuilt() const { return _battleBuilt; }
    // Whether the person of `token` is in the room (this copy always is).
    bool MemberPresent(const std::string& token) const;

    void OnEventReceived(std::uint8_t code, std::int32_t sender, const Bytes& content);

    // Room client events.
    void OnConnected() override;
    void OnDisconnected(const std::string& cause) override;
    void OnRegionList(const std::vector<net::RegionPing>& regions) override;
    void OnJoinedLobby() override;
    void OnRoomList(const std::vector<net::RoomInfo>& rooms) override;
    void OnJoinedRoom() override;
    void OnRejoined(const std::vector<net::LogEntry>& log) override;
    void OnRejoinKey(std::uint16_t grace) override { _rejoinGrace = grace; }
    void OnMemberAway(const net::Member& member, std::uint16_t seconds) override;
    void OnMemberBack(const net::Member& member) override;
    void OnJoinFailed(const std::string& reason, const std::string& text) override;
    void OnMemberJoined(const net::Member& member) override;
    void OnMemberLeft(const net::Member& member) override;
    void OnMasterChanged(std::int32_t number) override;
    void OnLeftRoom(const std::string& reason) override;
    void OnEvent(std::uint8_t code, std::int32_t sender, const Bytes& content) override;
    void OnError(const std::string& reason, const std::string& text) override;

private:
    void ConnectTo(const std::string& region);
    void Post(const char* name);
    void Post(const char* name, std::any data);
    std::string UserName() const;
    std::string SenderNickname(std::int32_t sender) const;
    bool FromMaster(std::int32_t sender) const;
    std::shared_ptr<Multiplayer> SlotOfToken(const std::string& token) const;

    void ReceiveApply(std::int32_t sender, const Bytes& content);
    void ReceiveList(std::int32_t sender, const Bytes& content);
    void ReceiveInfo(std::int32_t sender, const Bytes& content);
    void ReceiveModify(std::int32_t sender, const Bytes& content);
    void ReceiveBattleInit(std::int32_t sender, const Bytes& content);
    void ReceiveInstr(std::int32_t sender, const Bytes& content);
    void RejoinFailed(const std::string& why);
    void StartRejoin(const RejoinTicket& ticket, bool decline);
    void SendRejoin();

    Services _s;
    std::optional<std::string> _pendingRegion;
    std::string _token;
    std::vector<std::shared_ptr<Multiplayer>> _slots;
    std::uint8_t _myIndex = 0;
    bool _battleBuilt = false;
    std::optional<RejoinTicket> _rejoin;  // a rejoin on its way
    bool _declining = false;              // that rejoin only leaves the room for good
    int _rejoinGrace = 60;                // the service's default until it says otherwise
    std::map<std::string, std::chrono::steady_clock::time_point> _away;  // token -> deadline
};

}  // namespace hex
