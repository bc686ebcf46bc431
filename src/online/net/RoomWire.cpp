/*
 * Turns a Message into the bytes of one frame and back. Encode puts the kind byte first and lets
 * Writer append the fields; Decode reads that byte, has ReadBody rebuild the matching struct and
 * accepts the result only if the frame was used up exactly. Writer and ReadBody mirror each other,
 * so a field added, moved or widened in one has to change the same way in the other. The read
 * helpers return plain values and leave failures in the ByteReader, whose state Decode examines
 * once at the end.
 */
#include "online/net/RoomWire.h"

namespace hex::net {
namespace {

// The length goes first as a 7-bit group count: content of 127 bytes or fewer costs one extra
// byte, 128 bytes costs two.
void WriteBytes(ByteWriter& w, const Bytes& b) {
    w.Write7BitCount(static_cast<std::uint32_t>(b.size()));
    w.WriteBytes(b);
}

Bytes ReadBytes(ByteReader& r) {
    const std::int32_t n = r.Read7BitCount();
    if (!r.Ok()) return {};
    // The claimed length is held against the bytes left before anything is read, so a count of 500
    // with 20 bytes left fails here. A negative count becomes a huge value in the cast and fails
    // the same way.
    if (static_cast<std::size_t>(n) > r.Remaining()) {
        r.Fail();
        return {};
    }
    return r.ReadBytes(static_cast<std::size_t>(n));
}

void WriteProps(ByteWriter& w, const Properties& props) {
    // The count is a single byte, so 255 properties are the most a message can express. They are
    // written in list order, and ReadProps restores that order.
    w.WriteByte(static_cast<std::uint8_t>(props.size()));
    for (const auto& [key, v] : props) {
        w.WriteString(key);
        // The enum's numbers are the wire values; ReadProps matches them as the literals 0, 1 and
        // 2, so renumbering Type would change the format.
        w.WriteByte(static_cast<std::uint8_t>(v.type));
        switch (v.type) {
            case PropertyValue::Type::Bool: w.WriteBool(v.b); break;
            case PropertyValue::Type::Int: w.WriteInt32(v.i); break;
            case PropertyValue::Type::Text: w.WriteString(v.s); break;
        }
    }
}

Properties ReadProps(ByteReader& r) {
    Properties props;
    const std::uint8_t n = r.ReadByte();
    // The reader's state is tested on each round, so a count of 200 in a truncated frame ends at
    // the first failed read instead of adding 200 blank entries.
    for (std::uint8_t k = 0; k < n && r.Ok(); ++k) {
        std::string key = r.ReadString();
        PropertyValue v;
        const std::uint8_t type = r.ReadByte();
        switch (type) {
            // Any byte other than 0 counts as true.
            case 0: v = PropertyValue::Of(r.ReadByte() != 0); break;
            case 1: v = PropertyValue::Of(r.ReadInt32()); break;
            case 2: v = PropertyValue::Of(r.ReadString()); break;
            // The width of an unknown type's value can't be known, so it can't be skipped to reach
            // the next property; the whole message fails. The blank entry appended below goes no
            // further, because Decode drops the message.
            default: r.Fail(); break;
        }
        props.emplace_back(std::move(key), std::move(v));
    }
    return props;
}

// Takes at least five bytes, four for the number and one for the count of an empty nickname. The
// smallest log entry size in ReadBody builds on this.
void WriteMember(ByteWriter& w, const Member& m) {
    w.WriteInt32(m.number);
    w.WriteString(m.nickname);
}

Member ReadMember(ByteReader& r) {
    Member m;
    m.number = r.ReadInt32();
    m.nickname = r.ReadString();
    return m;
}

// Shared by RoomJoined and the first part of Rejoined, so a change to these fields alters both
// messages, and ReadJoined must follow it.
void WriteJoined(ByteWriter& w, const msg::RoomJoined& m) {
    w.WriteString(m.room);
    w.WriteByte(m.capacity);
    w.WriteBool(m.locked);
    WriteProps(w, m.props);
    w.WriteByte(static_cast<std::uint8_t>(m.members.size()));
    for (const auto& member : m.members) WriteMember(w, member);
    w.WriteInt32(m.own);
    w.WriteInt32(m.master);
}

msg::RoomJoined ReadJoined(ByteReader& r) {
    msg::RoomJoined m;
    m.room = r.ReadString();
    m.capacity = r.ReadByte();
    m.locked = r.ReadBool();
    m.props = ReadProps(r);
    const std::uint8_t n = r.ReadByte();
    // Members are appended as they arrive on the wire, which preserves the join order the sender
    // wrote.
    for (std::uint8_t k = 0; k < n && r.Ok(); ++k) m.members.push_back(ReadMember(r));
    m.own = r.ReadInt32();
    m.master = r.ReadInt32();
    return m;
}

// The visitor Encode applies to the variant, with one overload for each alternative; a message
// type added to Message without an overload here does not compile. An empty overload means the
// frame is the kind byte alone.
struct Writer {
    ByteWriter& w;
    void operator()(const msg::Hello& m) {
        w.WriteUInt16(m.wire);
        w.WriteString(m.game);
        w.WriteString(m.region);
        w.WriteString(m.nickname);
    }
    void operator()(const msg::Ping& m) {
        w.WriteUInt32(m.seq);
        w.WriteString(m.region);
    }
    void operator()(const msg::JoinLobby&) {}
    void operator()(const msg::CreateRoom& m) {
        w.WriteString(m.name);
        w.WriteByte(m.capacity);
        WriteProps(w, m.props);
    }
    void operator()(const msg::JoinRoom& m) { w.WriteString(m.name); }
    void operator()(const msg::LeaveRoom&) {}
    void operator()(const msg::LockRoom&) {}
    void operator()(const msg::Kick& m) { w.WriteInt32(m.number); }
    void operator()(const msg::Raise& m) {
        w.WriteByte(m.code);
        w.WriteByte(static_cast<std::uint8_t>(m.target));
        WriteBytes(w, m.content);
    }
    void operator()(const msg::Welcome& m) {
        w.WriteString(m.region);
        w.WriteByte(static_cast<std::uint8_t>(m.regions.size()));
        for (const auto& r : m.regions) w.WriteString(r);
    }
    void operator()(const msg::Pong& m) {
        w.WriteUInt32(m.seq);
        w.WriteString(m.region);
    }
    void operator()(const msg::LobbyJoined&) {}
    void operator()(const msg::RoomList& m) {
        w.WriteBool(m.whole);
        // Two bytes for the count here, where the other short lists use one, so up to 65535 rooms
        // can be expressed.
        w.WriteUInt16(static_cast<std::uint16_t>(m.rooms.size()));
        for (const auto& room : m.rooms) {
            w.WriteString(room.name);
            w.WriteByte(room.players);
            w.WriteByte(room.capacity);
        }
    }
    void operator()(const msg::RoomJoined& m) { WriteJoined(w, m); }
    void operator()(const msg::MemberJoined& m) { WriteMember(w, m.member); }
    void operator()(const msg::MemberLeft& m) { WriteMember(w, m.member); }
    void operator()(const msg::MasterChanged& m) { w.WriteInt32(m.number); }
    void operator()(const msg::RoomLocked&) {}
    void operator()(const msg::RoomLeft& m) { w.WriteString(m.reason); }
    void operator()(const msg::Event& m) {
        w.WriteByte(m.code);
        w.WriteInt32(m.sender);
        WriteBytes(w, m.content);
    }
    void operator()(const msg::Error& m) {
        w.WriteString(m.reason);
        w.WriteString(m.text);
    }
    void operator()(const msg::Redirect& m) { w.WriteString(m.url); }
    void operator()(const msg::Rejoin& m) {
        w.WriteString(m.room);
        w.WriteString(m.token);
        w.WriteString(m.key);
    }
    void operator()(const msg::RejoinKey& m) {
        w.WriteString(m.key);
        w.WriteUInt16(m.grace);
    }
    void operator()(const msg::MemberAway& m) {
        WriteMember(w, m.member);
        w.WriteUInt16(m.seconds);
    }
    void operator()(const msg::MemberBack& m) { WriteMember(w, m.member); }
    void operator()(const msg::Rejoined& m) {
        WriteJoined(w, m.room);
        w.WriteByte(static_cast<std::uint8_t>(m.away.size()));
        // An away entry carries just the member's number and its seconds, six bytes, without the
        // nickname that WriteMember would add.
        for (const auto& a : m.away) {
            w.WriteInt32(a.number);
            w.WriteUInt16(a.seconds);
        }
        // The log's count is four bytes wide, unlike the byte used for members and away entries.
        w.WriteUInt32(static_cast<std::uint32_t>(m.log.size()));
        for (const auto& e : m.log) {
            w.WriteUInt32(e.seq);
            w.WriteByte(e.code);
            WriteMember(w, e.sender);
            WriteBytes(w, e.content);
        }
    }
};

// Expects the reader to stand just past the kind byte. A message comes back even when a read
// failed, with whatever values it had by then, so the result means nothing until r.Ok() has been
// checked, as Decode does.
std::optional<Message> ReadBody(Kind kind, ByteReader& r) {
    switch (kind) {
        case Kind::Hello: {
            msg::Hello m;
            m.wire = r.ReadUInt16();
            m.game = r.ReadString();
            m.region = r.ReadString();
            m.nickname = r.ReadString();
            return m;
        }
        case Kind::Ping: {
            msg::Ping m;
            m.seq = r.ReadUInt32();
            m.region = r.ReadString();
            return m;
        }
        case Kind::JoinLobby: return msg::JoinLobby{};
        case Kind::CreateRoom: {
            msg::CreateRoom m;
            m.name = r.ReadString();
            m.capacity = r.ReadByte();
            m.props = ReadProps(r);
            return m;
        }
        case Kind::JoinRoom: return msg::JoinRoom{r.ReadString()};
        case Kind::LeaveRoom: return msg::LeaveRoom{};
        case Kind::LockRoom: return msg::LockRoom{};
        case Kind::Kick: return msg::Kick{r.ReadInt32()};
        case Kind::Raise: {
            msg::Raise m;
            m.code = r.ReadByte();
            const std::uint8_t target = r.ReadByte();
            // Only 0 (Others) and 1 (Master) are targets. The cast below still runs for a larger
            // byte, which is well defined for an enum with a fixed underlying type, and the failed
            // reader makes Decode discard the message.
            if (target > 1) r.Fail();
            m.target = static_cast<Target>(target);
            m.content = ReadBytes(r);
            return m;
        }
        case Kind::Welcome: {
            msg::Welcome m;
            m.region = r.ReadString();
            const std::uint8_t n = r.ReadByte();
            for (std::uint8_t k = 0; k < n && r.Ok(); ++k) m.regions.push_back(r.ReadString());
            return m;
        }
        case Kind::Pong: {
            msg::Pong m;
            m.seq = r.ReadUInt32();
            m.region = r.ReadString();
            return m;
        }
        case Kind::LobbyJoined: return msg::LobbyJoined{};
        case Kind::RoomList: {
            msg::RoomList m;
            m.whole = r.ReadBool();
            // The smallest entry is one count byte for an empty name, then players and capacity. A
            // count of 40 with 100 bytes left therefore fails before the loop, as 120 is more than
            // 100.
            const std::uint16_t n = r.ReadUInt16();
            // Each entry takes at least three bytes: a count larger than the rest is malformed.
            if (static_cast<std::size_t>(n) * 3 > r.Remaining()) r.Fail();
            for (std::uint16_t k = 0; k < n && r.Ok(); ++k) {
                RoomInfo info;
                info.name = r.ReadString();
                info.players = r.ReadByte();
                info.capacity = r.ReadByte();
                m.rooms.push_back(std::move(info));
            }
            return m;
        }
        case Kind::RoomJoined: return ReadJoined(r);
        case Kind::MemberJoined: return msg::MemberJoined{ReadMember(r)};
        case Kind::MemberLeft: return msg::MemberLeft{ReadMember(r)};
        case Kind::MasterChanged: return msg::MasterChanged{r.ReadInt32()};
        case Kind::RoomLocked: return msg::RoomLocked{};
        case Kind::RoomLeft: return msg::RoomLeft{r.ReadString()};
        case Kind::Event: {
            msg::Event m;
            m.code = r.ReadByte();
            m.sender = r.ReadInt32();
            m.content = ReadBytes(r);
            return m;
        }
        case Kind::Error: {
            msg::Error m;
            m.reason = r.ReadString();
            m.text = r.ReadString();
            return m;
        }
        case Kind::Redirect: return msg::Redirect{r.ReadString()};
        case Kind::Rejoin: {
            msg::Rejoin m;
            m.room = r.ReadString();
            m.token = r.ReadString();
            m.key = r.ReadString();
            return m;
        }
        case Kind::RejoinKey: {
            msg::RejoinKey m;
            m.key = r.ReadString();
            m.grace = r.ReadUInt16();
            return m;
        }
        case Kind::MemberAway: {
            msg::MemberAway m;
            m.member = ReadMember(r);
            m.seconds = r.ReadUInt16();
            return m;
        }
        case Kind::MemberBack: return msg::MemberBack{ReadMember(r)};
        case Kind::Rejoined: {
            msg::Rejoined m;
            m.room = ReadJoined(r);
            const std::uint8_t away = r.ReadByte();
            for (std::uint8_t k = 0; k < away && r.Ok(); ++k) {
                AwayMember a;
                a.number = r.ReadInt32();
                a.seconds = r.ReadUInt16();
                m.away.push_back(a);
            }
            // The eleven bytes are seq 4, code 1, sender number 4, and one count byte each for an
            // empty nickname and empty content. The product is taken in 64 bits because in 32 bits
            // a count of 390451573 would wrap round to 7 and pass the check.
            const std::uint32_t n = r.ReadUInt32();
            // An entry takes at least eleven bytes: a larger count than the rest is malformed.
            if (static_cast<std::uint64_t>(n) * 11 > r.Remaining()) r.Fail();
            for (std::uint32_t k = 0; k < n && r.Ok(); ++k) {
                LogEntry e;
                e.seq = r.ReadUInt32();
                e.code = r.ReadByte();
                e.sender = ReadMember(r);
                e.content = ReadBytes(r);
                m.log.push_back(std::move(e));
            }
            return m;
        }
    }
    // Reached only for a value that has no case above; Decode has already turned such bytes away
    // through KindName.
    return std::nullopt;
}

}  // namespace

// Searches from the front, so the first of two equal keys wins, and gives null when the key is
// missing. The pointer leads into `props` and holds only while that list lives unchanged. The
// value's type is left for the caller to check.
const PropertyValue* FindProperty(const Properties& props, const std::string& key) {
    for (const auto& [k, v] : props)
        if (k == key) return &v;
    return nullptr;
}

// Maps the variant's index to its wire number, so the table follows the order of the alternatives
// in Message and not the numbers in Kind: Rejoin is number 10 but stands at index 22, after
// Redirect.
Kind KindOf(const Message& m) {
    static constexpr Kind kinds[] = {Kind::Hello,       Kind::Ping,         Kind::JoinLobby,     Kind::CreateRoom,
                                     Kind::JoinRoom,    Kind::LeaveRoom,    Kind::LockRoom,      Kind::Kick,
                                     Kind::Raise,       Kind::Welcome,      Kind::Pong,          Kind::LobbyJoined,
                                     Kind::RoomList,    Kind::RoomJoined,   Kind::MemberJoined,  Kind::MemberLeft,
                                     Kind::MasterChanged, Kind::RoomLocked, Kind::RoomLeft,      Kind::Event,
                                     Kind::Error,       Kind::Redirect,     Kind::Rejoin,        Kind::RejoinKey,
                                     Kind::MemberAway,  Kind::MemberBack,   Kind::Rejoined};
    // Catches a missing or surplus entry at compile time. It compares lengths only, so the order
    // has to be kept in step with Message by hand.
    static_assert(std::size(kinds) == std::variant_size_v<Message>);
    return kinds[m.index()];
}

const char* KindName(Kind kind) {
    switch (kind) {
        case Kind::Hello: return "Hello";
        case Kind::Ping: return "Ping";
        case Kind::JoinLobby: return "JoinLobby";
        case Kind::CreateRoom: return "CreateRoom";
        case Kind::JoinRoom: return "JoinRoom";
        case Kind::LeaveRoom: return "LeaveRoom";
        case Kind::LockRoom: return "LockRoom";
        case Kind::Kick: return "Kick";
        case Kind::Raise: return "Raise";
        case Kind::Welcome: return "Welcome";
        case Kind::Pong: return "Pong";
        case Kind::LobbyJoined: return "LobbyJoined";
        case Kind::RoomList: return "RoomList";
        case Kind::RoomJoined: return "RoomJoined";
        case Kind::MemberJoined: return "MemberJoined";
        case Kind::MemberLeft: return "MemberLeft";
        case Kind::MasterChanged: return "MasterChanged";
        case Kind::RoomLocked: return "RoomLocked";
        case Kind::RoomLeft: return "RoomLeft";
        case Kind::Event: return "Event";
        case Kind::Error: return "Error";
        case Kind::Redirect: return "Redirect";
        case Kind::Rejoin: return "Rejoin";
        case Kind::RejoinKey: return "RejoinKey";
        case Kind::MemberAway: return "MemberAway";
        case Kind::MemberBack: return "MemberBack";
        case Kind::Rejoined: return "Rejoined";
    }
    // Doubles as the mark of an unknown kind: Decode compares with this text, so a Kind without a
    // case above is refused on arrival.
    return "?";
}

// For example, a Kick of member 5 becomes the five bytes 8, 5, 0, 0, 0, while JoinLobby is the
// single byte 3.
Bytes Encode(const Message& m) {
    ByteWriter w;
    w.WriteByte(static_cast<std::uint8_t>(KindOf(m)));
    std::visit(Writer{w}, m);
    return w.Take();
}

std::optional<Message> Decode(const std::uint8_t* data, std::size_t size, std::string* error) {
    const auto fail = [&](const std::string& why) -> std::optional<Message> {
        // `error` may be null, and it is written only on failure; after a success it keeps its
        // former text.
        if (error) *error = why;
        return std::nullopt;
    };
    // Must come first, since the kind byte and data[0] are read below.
    if (size == 0) return fail("empty message");
    ByteReader r(data, size);
    const auto kind = static_cast<Kind>(r.ReadByte());
    const char* name = KindName(kind);
    if (std::string_view(name) == "?") return fail("unknown kind " + std::to_string(data[0]));
    std::optional<Message> m = ReadBody(kind, r);
    // Tested before the trailing bytes, so a body that broke off midway is reported as malformed
    // and not as having bytes left over.
    if (!m || !r.Ok()) return fail(std::string(name) + " is short or malformed");
    // A frame must hold exactly one message: a Kick body followed by one more byte gives size 6,
    // position 5 and the text "Kick has 1 trailing bytes".
    if (!r.AtEnd()) return fail(std::string(name) + " has " + std::to_string(size - r.Position()) + " trailing bytes");
    return m;
}

}  // namespace hex::net
