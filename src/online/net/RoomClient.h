#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "online/net/RoomWire.h"

namespace hex::net {

struct RegionPing {
    std::string code;
    int ping = 1000;  // milliseconds; 1000 when the region never answered
};

// The room the client is in, as the main thread sees it.
struct RoomState {
    std::string name;
    std::uint8_t capacity = 0;
    bool locked = false;
    Properties props;
    std::vector<Member> members;  // join order
    std::int32_t own = 0, master = 0;
    std::string rejoinKey;         // given by the service on entering; a secret
    int rejoinGrace = 0;           // seconds a dropped link keeps the seat, as the service said
    std::vector<AwayMember> away;  // members whose link dropped, seconds left as last heard

    const Member* FindMember(std::int32_t number) const;
    const Member* FindNickname(const std::string& nickname) const;
};

// What the client reports, always on the main thread from Dispatch().
class IRoomListener {
public:
    virtual ~IRoomListener() = default;
    virtual void OnConnected() {}
    virtual void OnDisconnected(const std::string& /*cause*/) {}
    virtual void OnRegionList(const std::vector<RegionPing>&) {}
    virtual void OnJoinedLobby() {}
    virtual void OnRoomList(const std::vector<RoomInfo>&) {}
    virtual void OnJoinedRoom() {}
    // Back in a locked room: the room state is set; `log` is everything since the lock.
    virtual void OnRejoined(const std::vector<LogEntry>& /*log*/) {}
    // The key to take one's seat back, and how long a dropped link keeps it.
    virtual void OnRejoinKey(std::uint16_t /*grace*/) {}
    virtual void OnMemberAway(const Member&, std::uint16_t /*seconds*/) {}
    virtual void OnMemberBack(const Member&) {}
    // A create or join the service refused.
    virtual void OnJoinFailed(const std::string& /*reason*/, const std::string& /*text*/) {}
    virtual void OnMemberJoined(const Member&) {}
    virtual void OnMemberLeft(const Member&) {}
    virtual void OnMasterChanged(std::int32_t /*number*/) {}
    virtual void OnRoomLocked() {}
    virtual void OnLeftRoom(const std::string& /*reason*/) {}
    virtual void OnEvent(std::uint8_t /*code*/, std::int32_t /*sender*/, const Bytes& /*content*/) {}
    // Any other refusal of the service (the connection stays).
    virtual void OnError(const std::string& /*reason*/, const std::string& /*text*/) {}
};

// The client of the room service. The connection lives on the client's own thread; calls
// go out in call order; what arrives waits until the main thread calls Dispatch().
class RoomClient {
public:
    RoomClient();
    ~RoomClient();
    RoomClient(const RoomClient&) = delete;
    RoomClient& operator=(const RoomClient&) = delete;

    void SetListener(IRoomListener* listener) { _listener = listener; }
    // Sent with the next Hello.
    void SetNickname(std::string nickname) { _nickname = std::move(nickname); }
    const std::string& Nickname() const { return _nickname; }
    void SetGameVersion(std::string version) { _gameVersion = std::move(version); }

    // Opens a connection to `url` for `region`; reported by OnConnected or OnDisconnected.
    void Connect(const std::string& url, const std::string& region);
    void Disconnect();
    void JoinLobby();
    void CreateRoom(const std::string& name, std::uint8_t capacity, const Properties& props);
    void JoinRoom(const std::string& name);
    // Takes one's seat in a locked room back; the nickname must be `token`.
    void Rejoin(const std::string& room, const std::string& token, const std::string& key);
    void LeaveRoom();
    void LockRoom();
    void Kick(std::int32_t number);
    void Raise(std::uint8_t code, Target target, const Bytes& content);
    // One frame as it stands, for tests that speak the wire badly on purpose.
    void SendFrame(const Bytes& frame);

    // Runs what arrived, in order; returns how many arrivals were handled.
    int Dispatch();

    bool IsConnected() const { return _connected; }
    bool IsConnecting() const { return _connecting; }
    const std::string& Region() const { return _region; }
    const std::vector<RegionPing>& Regions() const { return _regions; }
    bool InLobby() const { return _inLobby; }
    bool InRoom() const { return _inRoom; }
    // A create or join is on its way.
    bool Joining() const { return _joining; }
    const RoomState& Room() const { return _room; }
    const std::vector<RoomInfo>& Rooms() const { return _rooms; }

    struct Impl;

private:
    void Send(Message m);
    void Apply(const Message& m);

    std::unique_ptr<Impl> _impl;
    IRoomListener* _listener = nullptr;
    std::string _nickname, _gameVersion;
    std::uint64_t _generation = 0;
    bool _connected = false, _connecting = false;
    std::string _region;
    std::vector<RegionPing> _regions;
    bool _inLobby = false, _inRoom = false, _joining = false, _leaveWhenJoined = false;
    RoomState _room;
    std::string _rejoinKey;  // the key of the rejoin on its way
    std::vector<RoomInfo> _rooms;
};

}  // namespace hex::net
