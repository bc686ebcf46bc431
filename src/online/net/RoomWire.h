#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/Bytes.h"

// The room service's wire format (docs/room-protocol.md): one binary WebSocket frame is one
// message, a kind byte and then its fields, little-endian; texts and byte strings are a 7-bit
// group count followed by the bytes.
namespace hex::net {

inline constexpr const char* SUBPROTOCOL = "hexpanse-rooms.1";
inline constexpr std::uint16_t WIRE_VERSION = 1;

enum class Kind : std::uint8_t {
    // client to server
    Hello = 1,
    Ping = 2,
    JoinLobby = 3,
    CreateRoom = 4,
    JoinRoom = 5,
    LeaveRoom = 6,
    LockRoom = 7,
    Kick = 8,
    Raise = 9,
    Rejoin = 10,
    // server to client
    Welcome = 64,
    Pong = 65,
    LobbyJoined = 66,
    RoomList = 67,
    RoomJoined = 68,
    MemberJoined = 69,
    MemberLeft = 70,
    MasterChanged = 71,
    RoomLocked = 72,
    RoomLeft = 73,
    Event = 74,
    Error = 75,
    Redirect = 76,  // reserved for a region served by several machines; never sent yet
    RejoinKey = 77,
    MemberAway = 78,
    MemberBack = 79,
    Rejoined = 80,
};

// A custom room property: a boolean, a signed 32-bit number or a text.
struct PropertyValue {
    enum class Type : std::uint8_t { Bool = 0, Int = 1, Text = 2 };
    Type type = Type::Int;
    bool b = false;
    std::int32_t i = 0;
    std::string s;

    static PropertyValue Of(bool v) { return {Type::Bool, v, 0, {}}; }
    static PropertyValue Of(std::int32_t v) { return {Type::Int, false, v, {}}; }
    static PropertyValue Of(std::string v) { return {Type::Text, false, 0, std::move(v)}; }
    bool operator==(const PropertyValue&) const = default;
};
using Properties = std::vector<std::pair<std::string, PropertyValue>>;
const PropertyValue* FindProperty(const Properties& props, const std::string& key);

struct Member {
    std::int32_t number = 0;
    std::string nickname;
    bool operator==(const Member&) const = default;
};

struct RoomInfo {
    std::string name;
    std::uint8_t players = 0;
    std::uint8_t capacity = 0;  // 0 in a delta: the room is gone or locked
    bool operator==(const RoomInfo&) const = default;
};

// One entry of a locked room's log: an event relayed to the others, or what the service did.
struct LogEntry {
    static constexpr std::uint8_t LEFT = 200;    // `sender` left the room for good
    static constexpr std::uint8_t MASTER = 201;  // `sender` is the master from here on
    std::uint32_t seq = 0;
    std::uint8_t code = 0;  // 0-199: an event's code
    Member sender;
    Bytes content;
    bool operator==(const LogEntry&) const = default;
};

// A member whose link dropped, and the seconds it has left to come back.
struct AwayMember {
    std::int32_t number = 0;
    std::uint16_t seconds = 0;
    bool operator==(const AwayMember&) const = default;
};

// Whom a raised event goes to.
enum class Target : std::uint8_t { Others = 0, Master = 1 };

namespace msg {
struct Hello {
    std::uint16_t wire = WIRE_VERSION;
    std::string game, region, nickname;
    bool operator==(const Hello&) const = default;
};
struct Ping {
    std::uint32_t seq = 0;
    std::string region;  // the region whose latency is measured; empty: the connected one
    bool operator==(const Ping&) const = default;
};
struct JoinLobby {
    bool operator==(const JoinLobby&) const = default;
};
struct CreateRoom {
    std::string name;
    std::uint8_t capacity = 0;
    Properties props;
    bool operator==(const CreateRoom&) const = default;
};
struct JoinRoom {
    std::string name;
    bool operator==(const JoinRoom&) const = default;
};
struct LeaveRoom {
    bool operator==(const LeaveRoom&) const = default;
};
struct LockRoom {
    bool operator==(const LockRoom&) const = default;
};
struct Kick {
    std::int32_t number = 0;
    bool operator==(const Kick&) const = default;
};
struct Raise {
    std::uint8_t code = 0;
    Target target = Target::Others;
    Bytes content;
    bool operator==(const Raise&) const = default;
};
struct Rejoin {
    std::string room, token, key;
    bool operator==(const Rejoin&) const = default;
};
struct Welcome {
    std::string region;
    std::vector<std::string> regions;
    bool operator==(const Welcome&) const = default;
};
struct Pong {
    std::uint32_t seq = 0;
    std::string region;
    bool operator==(const Pong&) const = default;
};
struct LobbyJoined {
    bool operator==(const LobbyJoined&) const = default;
};
struct RoomList {
    bool whole = true;
    std::vector<RoomInfo> rooms;
    bool operator==(const RoomList&) const = default;
};
struct RoomJoined {
    std::string room;
    std::uint8_t capacity = 0;
    bool locked = false;
    Properties props;
    std::vector<Member> members;  // join order
    std::int32_t own = 0, master = 0;
    bool operator==(const RoomJoined&) const = default;
};
struct MemberJoined {
    Member member;
    bool operator==(const MemberJoined&) const = default;
};
struct MemberLeft {
    Member member;
    bool operator==(const MemberLeft&) const = default;
};
struct MasterChanged {
    std::int32_t number = 0;
    bool operator==(const MasterChanged&) const = default;
};
struct RoomLocked {
    bool operator==(const RoomLocked&) const = default;
};
struct RoomLeft {
    std::string reason;  // "Left", "Kicked"
    bool operator==(const RoomLeft&) const = default;
};
struct Event {
    std::uint8_t code = 0;
    std::int32_t sender = 0;  // stamped by the server
    Bytes content;
    bool operator==(const Event&) const = default;
};
struct Error {
    std::string reason;  // one word, see docs/room-protocol.md
    std::string text;
    bool operator==(const Error&) const = default;
};
struct Redirect {
    std::string url;
    bool operator==(const Redirect&) const = default;
};
struct RejoinKey {
    std::string key;  // a secret: whoever holds it takes the seat back
    std::uint16_t grace = 0;  // seconds a dropped link keeps the seat; 0: rejoining is off
    bool operator==(const RejoinKey&) const = default;
};
struct MemberAway {
    Member member;
    std::uint16_t seconds = 0;
    bool operator==(const MemberAway&) const = default;
};
struct MemberBack {
    Member member;
    bool operator==(const MemberBack&) const = default;
};
// The room as RoomJoined gives it, who is away, and the room's whole log since it was locked.
struct Rejoined {
    RoomJoined room;
    std::vector<AwayMember> away;
    std::vector<LogEntry> log;
    bool operator==(const Rejoined&) const = default;
};
}  // namespace msg

using Message = std::variant<msg::Hello, msg::Ping, msg::JoinLobby, msg::CreateRoom, msg::JoinRoom, msg::LeaveRoom,
                             msg::LockRoom, msg::Kick, msg::Raise, msg::Welcome, msg::Pong, msg::LobbyJoined,
                             msg::RoomList, msg::RoomJoined, msg::MemberJoined, msg::MemberLeft, msg::MasterChanged,
                             msg::RoomLocked, msg::RoomLeft, msg::Event, msg::Error, msg::Redirect, msg::Rejoin,
                             msg::RejoinKey, msg::MemberAway, msg::MemberBack, msg::Rejoined>;

Kind KindOf(const Message& m);
const char* KindName(Kind kind);

Bytes Encode(const Message& m);
// The message of one frame; none when the bytes are not exactly one well-formed message
// (unknown kind, short, trailing bytes, bad count). `error` says why.
std::optional<Message> Decode(const std::uint8_t* data, std::size_t size, std::string* error = nullptr);
inline std::optional<Message> Decode(const Bytes& b, std::string* error = nullptr) {
    return Decode(b.data(), b.size(), error);
}

}  // namespace hex::net
