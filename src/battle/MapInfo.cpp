/*
 * Turns a map description into bytes and text and back. The full form is the fixed fields followed
 * by the player list; a store slot keeps it as plain Base64, while ToText compresses it with zlib
 * first, so the two texts are not interchangeable. Load and ParseMapData decode the text, read it
 * into an object of their own and check that, so the caller gets a description only when each step
 * succeeds. The bytes carry no field names: writer and reader must handle the same fields in the
 * same order.
 */
#include "battle/MapInfo.h"

#include "battle/MapInfoCheck.h"

#include "base/Base64.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "base/Zlib.h"

namespace hex {
namespace {

// Smallest stored player: seat, ally, empty name, automator, style.
constexpr std::size_t kMinPlayerBytes = 1 + 4 + 1 + 4 + 4;

// The players go last, so a reader can tell from leftover bytes whether a list follows. An empty
// list still writes its count of 0.
Bytes FullForm(const MapInfo& info) {
    ByteWriter writer;
    info.Write(writer);
    info.WritePlayers(writer);
    return writer.Take();
}

// Binary form, then the player list when any byte remains (else the list is kept).
bool ReadFullForm(const Bytes& bytes, MapInfo& info, std::string& fault) {
    ByteReader reader(bytes);
    // On failure `info` may be partly overwritten, so callers pass an object they can throw away.
    if (!info.Read(reader)) {
        fault = "the map data ends early (binary form)";
        return false;
    }
    if (!reader.AtEnd() && !info.ReadPlayers(reader)) {
        fault = "the map data ends early (player list)";
        return false;
    }
    return true;
}

std::string_view Trim(std::string_view text) {
    const char* space = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(space);
    // Text of nothing but white space has no character to keep and gives an empty view.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(space);
    return text.substr(first, last - first + 1);
}

}  // namespace

// Read takes the fields in exactly this order and these widths. A change on one side alone shifts
// whatever follows it, and stored maps no longer read correctly.
void MapInfo::Write(ByteWriter& writer) const {
    writer.WriteInt32(Version);
    writer.WriteString(Name);
    writer.WriteString(Description);
    writer.WriteString(Author);
    writer.WriteInt64(DateTime);
    writer.WriteInt32(MaxPlayers);
    writer.WriteInt32(MapCol);
    writer.WriteInt32(MapRow);
    writer.WriteInt32(MapSeed);
    writer.WriteBool(Cylinder);
    writer.WriteBool(RandomSeat);
    writer.WriteInt32(MyStart);
    writer.WriteInt32(AIStart);
    // The count goes ahead of the words, so that Read knows where the array ends.
    writer.WriteInt32(static_cast<std::int32_t>(MapData.size()));
    for (std::uint32_t word : MapData) writer.WriteUInt32(word);
    writer.WriteInt32(Balance);
    writer.WriteInt32(Creator);
    writer.WriteInt32(Director);
    writer.WriteInt32(BattleSeed);
    writer.WriteInt32(GameEntry);
    writer.WriteInt32(GameGrade);
    writer.WriteBool(HasFog);
    writer.WriteInt32(RoundTime);
    writer.WriteInt32(TotalTime);
}

// Overwrites the fields as it goes and reports failure once, after the last one. Players is not
// touched; ReadPlayers fills it.
bool MapInfo::Read(ByteReader& reader) {
    Version = reader.ReadInt32();
    Name = reader.ReadString();
    Description = reader.ReadString();
    Author = reader.ReadString();
    DateTime = reader.ReadInt64();
    MaxPlayers = reader.ReadInt32();
    MapCol = reader.ReadInt32();
    MapRow = reader.ReadInt32();
    MapSeed = reader.ReadInt32();
    Cylinder = reader.ReadBool();
    RandomSeat = reader.ReadBool();
    MyStart = reader.ReadInt32();
    AIStart = reader.ReadInt32();
    const std::int32_t count = reader.ReadInt32();
    MapData.clear();
    // A count beyond the remaining bytes is damage, not a reason to allocate gigabytes.
    if (count < 0 || static_cast<std::size_t>(count) > reader.Remaining() / 4) {
        reader.Fail();
    } else {
        MapData.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) MapData.push_back(reader.ReadUInt32());
    }
    Balance = reader.ReadInt32();
    Creator = reader.ReadInt32();
    Director = reader.ReadInt32();
    BattleSeed = reader.ReadInt32();
    GameEntry = reader.ReadInt32();
    GameGrade = reader.ReadInt32();
    HasFog = reader.ReadBool();
    RoundTime = reader.ReadInt32();
    TotalTime = reader.ReadInt32();
    return reader.Ok();
}

void MapInfo::WritePlayers(ByteWriter& writer) const { WritePlayerList(writer, Players); }

bool MapInfo::ReadPlayers(ByteReader& reader) { return ReadPlayerList(reader, Players); }

void MapInfo::WritePlayerList(ByteWriter& writer, const std::vector<Player>& players) {
    writer.WriteInt32(static_cast<std::int32_t>(players.size()));
    for (const Player& p : players) {
        writer.WriteByte(p.Seat);
        writer.WriteUInt32(p.Ally);
        writer.WriteString(p.Name);
        writer.WriteInt32(p.Automator);
        writer.WriteInt32(p.Style);
    }
}

bool MapInfo::ReadPlayerList(ByteReader& reader, std::vector<Player>& players) {
    players.clear();
    const std::int32_t count = reader.ReadInt32();
    // A count beyond the remaining bytes is damage, not a reason to allocate.
    if (!reader.Ok() || count < 0 || static_cast<std::size_t>(count) > reader.Remaining() / kMinPlayerBytes) {
        reader.Fail();
        return false;
    }
    players.reserve(static_cast<std::size_t>(count));
    // Names can make players larger than the minimum, so the bytes may still run out inside the
    // list; the loop then stops and the result is false.
    for (std::int32_t i = 0; i < count && reader.Ok(); ++i) {
        Player p;
        p.Seat = reader.ReadByte();
        p.Ally = reader.ReadUInt32();
        p.Name = reader.ReadString();
        p.Automator = reader.ReadInt32();
        p.Style = reader.ReadInt32();
        players.push_back(std::move(p));
    }
    return reader.Ok();
}

std::string MapInfo::SlotText(const MapInfo& info) { return Base64::Encode(FullForm(info)); }

bool MapInfo::Save(IKeyValueStore& store, int slot, const MapInfo& info) {
    const bool ok = store.Set(SlotKey(slot), SlotText(info));
    if (!ok) Log::Error("MapInfo.Save: could not store " + SlotKey(slot));
    return ok;
}

// An absent slot returns false without a log line, while text that fails to decode, read or pass
// the check is logged.
bool MapInfo::Load(const IKeyValueStore& store, int slot, MapInfo& info) {
    const std::string key = SlotKey(slot);
    const std::optional<std::string> text = store.Get(key);
    if (!text) return false;
    const std::optional<Bytes> bytes = Base64::Decode(*text);
    if (!bytes) {
        Log::Error("MapInfo.Load(" + key + "): the stored text is not valid Base64");
        return false;
    }
    // Read into a copy so a damaged slot leaves the caller's description as it was.
    MapInfo read = info;
    std::string fault;
    // Starting from a copy of `info` also means that bytes without a player list keep the caller's
    // players. The check runs only after a complete read, because || stops at the first failure.
    if (!ReadFullForm(*bytes, read, fault) || !MapInfoCheck::Check(read, &fault)) {
        Log::Error("MapInfo.Load(" + key + "): " + fault);
        return false;
    }
    info = std::move(read);
    return true;
}

void MapInfo::Delete(IKeyValueStore& store, int slot) { store.Delete(SlotKey(slot)); }

// Level 9 is zlib's strongest compression, trading time for shorter text.
std::string MapInfo::ToText() const { return Base64::Encode(Zlib::Compress(FullForm(*this), 9)); }

std::optional<MapInfo> GameHelper::ParseMapData(const std::string& data) {
    // Trimming lets the text carry line breaks or spaces around it, as when it was read from a
    // file.
    const std::optional<Bytes> packed = Base64::Decode(Trim(data));
    if (!packed) {
        Log::Error("ParseMapData: the map text is not valid Base64");
        return std::nullopt;
    }
    const std::optional<Bytes> bytes = Zlib::Inflate(*packed);
    if (!bytes) {
        Log::Error("ParseMapData: the map text is not a complete zlib stream");
        return std::nullopt;
    }
    MapInfo info;
    std::string fault;
    // The read starts from a new MapInfo, so, unlike in Load, no player list of the caller can
    // remain.
    if (!ReadFullForm(*bytes, info, fault) || !MapInfoCheck::Check(info, &fault)) {
        Log::Error("ParseMapData: " + fault);
        return std::nullopt;
    }
    return info;
}

}  // namespace hex
