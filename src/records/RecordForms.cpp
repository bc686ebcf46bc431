// The byte forms of a record: head (set-up), body (what happened), and the whole record
// (length-prefixed head and body) kept in the recent games.
#include "battle/MapInfo.h"
#include "base/Base64.h"
#include "records/Recorder.h"

namespace hex {
namespace {

// Score, Power and Tiles at four bytes each. ReadCount divides by this, so it must change together
// with the loops that write and read a section.
constexpr std::size_t SECTION_BYTES = 3 * 4;
// Code and seat at one byte each, then two 16-bit parameters: six bytes, with no padding because
// the fields are written one by one.
constexpr std::size_t INSTR_BYTES = 1 + 1 + 2 + 2;

// A count read from the data, checked against what is left so damaged data cannot ask for
// a huge allocation.
bool ReadCount(ByteReader& reader, std::size_t itemBytes, std::size_t& count) {
    const std::int32_t n = reader.ReadInt32();
    // Dividing the remaining bytes avoids the overflow that multiplying the count could cause.
    // With 20 bytes left and 12-byte sections, a count of 1 passes and 2 is refused.
    if (!reader.Ok() || n < 0 || static_cast<std::size_t>(n) > reader.Remaining() / itemBytes) {
        reader.Fail();
        return false;
    }
    count = static_cast<std::size_t>(n);
    return true;
}

// With an item size of 1 the count is the block's length in bytes, which may not exceed what
// follows it.
bool ReadBlock(ByteReader& reader, Bytes& block) {
    std::size_t size = 0;
    if (!ReadCount(reader, 1, size)) return false;
    block = reader.ReadBytes(size);
    return reader.Ok();
}

}  // namespace

// The order of the writes is the format, as no field carries a tag. DeserializeRecordHead must
// read in the same order, and a change here makes heads already stored unreadable.
Bytes Recorder::SerializeRecordHead(const Record& record) {
    ByteWriter w;
    w.WriteInt32(record.Version);
    w.WriteInt32(static_cast<std::int32_t>(record.Mode));
    record.TheMapInfo.Write(w);
    MapInfo::WritePlayerList(w, record.Players);
    w.WriteByte(record.MySeat);
    return w.Take();
}

// Score, turns and ticks take 16 bytes, then each list follows its own four-byte count. An empty
// body is therefore 24 bytes, and one section with two instructions makes it 24 + 12 + 12 = 48.
Bytes Recorder::SerializeRecordBody(const Record& record) {
    ByteWriter w;
    w.WriteInt32(record.Score);
    w.WriteInt32(record.Turns);
    w.WriteInt64(record.Ticks);
    w.WriteInt32(static_cast<std::int32_t>(record.Sections.size()));
    for (const Section& s : record.Sections) {
        w.WriteInt32(s.Score);
        w.WriteInt32(s.Power);
        w.WriteInt32(s.Tiles);
    }
    w.WriteInt32(static_cast<std::int32_t>(record.Instrs.size()));
    for (const Instr& i : record.Instrs) {
        w.WriteByte(i.Code());
        w.WriteByte(i.Seat());
        w.WriteUInt16(i.Param0());
        w.WriteUInt16(i.Param1());
    }
    return w.Take();
}

// Each part is preceded by its length so that the reader can separate them: a 50-byte head and a
// 48-byte body give 4 + 50 + 4 + 48 = 106 bytes.
Bytes Recorder::SerializeRecord(const Record& record) {
    const Bytes head = SerializeRecordHead(record);
    const Bytes body = SerializeRecordBody(record);
    ByteWriter w;
    w.WriteInt32(static_cast<std::int32_t>(head.size()));
    w.WriteBytes(head);
    w.WriteInt32(static_cast<std::int32_t>(body.size()));
    w.WriteBytes(body);
    return w.Take();
}

bool Recorder::DeserializeRecordHead(const Bytes& bytes, Record& record) {
    ByteReader r(bytes);
    record.Version = r.ReadInt32();
    const std::int32_t mode = r.ReadInt32();
    // The range is tested before the cast so that Mode holds no number outside the enumeration's
    // ends. This relies on Challenge being the lowest and Playback the highest mode, so a new mode
    // has to be numbered between them.
    if (!r.Ok() || mode < static_cast<std::int32_t>(BattleMode::Challenge) ||
        mode > static_cast<std::int32_t>(BattleMode::Playback))
        return false;
    record.Mode = static_cast<BattleMode>(mode);
    if (!record.TheMapInfo.Read(r)) return false;
    if (!MapInfo::ReadPlayerList(r, record.Players)) return false;
    record.MySeat = r.ReadByte();
    return r.Ok();
}

bool Recorder::DeserializeRecordBody(const Bytes& bytes, Record& record) {
    ByteReader r(bytes);
    record.Score = r.ReadInt32();
    record.Turns = r.ReadInt32();
    record.Ticks = r.ReadInt64();
    std::size_t count = 0;
    if (!ReadCount(r, SECTION_BYTES, count)) return false;
    // Cleared first so that a record already in use does not keep its old sections in front of the
    // ones read; the instructions are treated the same way.
    record.Sections.clear();
    record.Sections.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        Section s;
        s.Score = r.ReadInt32();
        s.Power = r.ReadInt32();
        s.Tiles = r.ReadInt32();
        record.Sections.push_back(s);
    }
    if (!ReadCount(r, INSTR_BYTES, count)) return false;
    record.Instrs.clear();
    record.Instrs.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t code = r.ReadByte();
        const std::uint8_t seat = r.ReadByte();
        const std::uint16_t param0 = r.ReadUInt16();
        const std::uint16_t param1 = r.ReadUInt16();
        record.Instrs.emplace_back(code, seat, param0, param1);
    }
    // The reads inside the loops are not tested one by one; this last test stands for them all.
    return r.Ok();
}

// Both blocks are cut out before either is parsed, so bad lengths leave the record untouched and
// reading the head cannot run on into the body. A failure inside a block can leave the record
// partly filled.
bool Recorder::DeserializeRecord(const Bytes& bytes, Record& record) {
    ByteReader r(bytes);
    Bytes head;
    Bytes body;
    if (!ReadBlock(r, head) || !ReadBlock(r, body)) return false;
    return DeserializeRecordHead(head, record) && DeserializeRecordBody(body, record);
}

std::string Recorder::EncodeRecord(const Record& record) { return Base64::Encode(SerializeRecord(record)); }

// Success means that the bytes had the right form. Whether the values make sense, such as a
// negative round count, is for RecordCheck::Check to decide.
std::optional<Record> Recorder::DecodeRecord(const std::string& text, std::string* error) {
    const std::optional<Bytes> bytes = Base64::Decode(text);
    if (!bytes) {
        if (error != nullptr) *error = "the record is not Base64 text";
        return std::nullopt;
    }
    Record record;
    if (!DeserializeRecord(*bytes, record)) {
        if (error != nullptr) *error = "the record's data is damaged or ends early";
        return std::nullopt;
    }
    return record;
}

}  // namespace hex
