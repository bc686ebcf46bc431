/*
 * Turns the game's messages into byte payloads and back. Writers fill a ByteWriter field by field
 * and hand over its bytes. Readers take the same fields in the same order, then pass the result
 * through Whole, which refuses a payload that ran short, failed a text check or has bytes left
 * over. Field order is the format, so a change on one side needs the matching change on the other.
 */
#include "online/net/Protocol.h"

#include "online/net/Utf8.h"

namespace hex {

// Hard (4) gives table[4] = 2. Easy and a value outside 0..6 both give 255, so the result does not
// tell them apart.
std::uint8_t AutomatorOf(MultiplayerState state) {
    static constexpr std::uint8_t table[] = {0, 0, 255, 1, 2, 3, 0};
    const auto v = static_cast<std::int32_t>(state);
    return v >= 0 && v <= 6 ? table[v] : 255;
}

namespace {

void WriteSlot(ByteWriter& w, const Multiplayer& p) {
    w.WriteByte(p.Index);
    // Only the low byte travels; ReadSlotRecord hands it back raw, without checking that it names
    // a MultiplayerState.
    w.WriteByte(static_cast<std::uint8_t>(static_cast<std::int32_t>(p.State) & 0xFF));
    w.WriteString(p.Token);
    w.WriteByte(p.Seat);
    w.WriteInt32(p.Style);
    w.WriteString(p.Name);
}

// A text of the game's messages: UTF-8, at most MAX_TEXT_BYTES.
std::string ReadText(ByteReader& r) {
    std::string s = r.ReadString();
    // The limit counts bytes, not characters: 80 pass, 81 fail. The text is returned even then,
    // and Whole drops it because the reader has failed.
    if (s.size() > Protocol::MAX_TEXT_BYTES || !net::Utf8Valid(s)) r.Fail();
    return s;
}

Protocol::Slot ReadSlotRecord(ByteReader& r) {
    Protocol::Slot s;
    s.index = r.ReadByte();
    s.state = r.ReadByte();
    s.token = ReadText(r);
    s.seat = r.ReadByte();
    s.style = r.ReadInt32();
    s.name = ReadText(r);
    return s;
}

template <typename T>
std::optional<T> Whole(ByteReader& r, T value, const char* what, std::string* error) {
    if (!r.Ok()) {
        if (error) *error = std::string(what) + ": short or malformed";
        return std::nullopt;
    }
    if (!r.AtEnd()) {
        // An INSTR payload is 1 + 1 + 2 + 2 = 6 bytes, so one of 7 ends here with "INSTR: 1
        // trailing bytes".
        if (error) *error = std::string(what) + ": " + std::to_string(r.Remaining()) + " trailing bytes";
        return std::nullopt;
    }
    return value;
}

}  // namespace

Bytes Protocol::PlayerApply(const std::string& token, const std::string& name) {
    ByteWriter w;
    w.WriteString(token);
    w.WriteString(name);
    return w.Take();
}

Bytes Protocol::PlayerList(const std::vector<std::shared_ptr<Multiplayer>>& players) {
    ByteWriter w;
    w.WriteInt32(static_cast<std::int32_t>(players.size()));
    for (const auto& p : players) WriteSlot(w, *p);
    return w.Take();
}

Bytes Protocol::PlayerInfo(const Multiplayer& player) {
    ByteWriter w;
    WriteSlot(w, player);
    return w.Take();
}

Bytes Protocol::PlayerModify(const Multiplayer& player) { return PlayerInfo(player); }

Bytes Protocol::BattleInit() {
    ByteWriter w;
    w.WriteInt32(0);
    return w.Take();
}

Bytes Protocol::Instr(const hex::Instr& instr) {
    ByteWriter w;
    w.WriteByte(instr.Code());
    w.WriteByte(instr.Seat());
    w.WriteUInt16(instr.Param0());
    w.WriteUInt16(instr.Param1());
    return w.Take();
}

std::optional<Protocol::Apply> Protocol::ReadPlayerApply(const Bytes& content, std::string* error) {
    ByteReader r(content);
    Apply a;
    a.token = ReadText(r);
    a.name = ReadText(r);
    return Whole(r, std::move(a), "PLAYER_APPLY", error);
}

std::optional<std::vector<Protocol::Slot>> Protocol::ReadPlayerList(const Bytes& content, std::size_t maxSlots,
                                                                    std::string* error) {
    ByteReader r(content);
    const std::int32_t n = r.ReadInt32();
    // With maxSlots 8, a count of 9 or -1 stops here before a record is read. If the count itself
    // could not be read, Whole reports it below.
    if (r.Ok() && (n < 0 || static_cast<std::size_t>(n) > maxSlots)) {
        if (error) *error = "PLAYER_LIST: " + std::to_string(n) + " slots where the room has " + std::to_string(maxSlots);
        return std::nullopt;
    }
    std::vector<Slot> slots;
    for (std::int32_t k = 0; k < n && r.Ok(); ++k) slots.push_back(ReadSlotRecord(r));
    return Whole(r, std::move(slots), "PLAYER_LIST", error);
}

std::optional<Protocol::Slot> Protocol::ReadSlot(const Bytes& content, std::string* error) {
    ByteReader r(content);
    Slot s = ReadSlotRecord(r);
    return Whole(r, std::move(s), "slot record", error);
}

bool Protocol::ReadBattleInit(const Bytes& content, std::string* error) {
    ByteReader r(content);
    // The four bytes must be there, but their value is ignored.
    r.ReadInt32();
    return Whole(r, true, "BATTLE_INIT", error).has_value();
}

std::optional<hex::Instr> Protocol::ReadInstr(const Bytes& content, std::string* error) {
    ByteReader r(content);
    // Separate statements fix the reading order; as constructor arguments the reads could run in
    // any order.
    const std::uint8_t code = r.ReadByte();
    const std::uint8_t seat = r.ReadByte();
    const std::uint16_t p0 = r.ReadUInt16();
    const std::uint16_t p1 = r.ReadUInt16();
    return Whole(r, hex::Instr(code, seat, p0, p1), "INSTR", error);
}

}  // namespace hex
