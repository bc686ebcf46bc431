/*
 * Checks the stored forms of a map description against each other. The binary form is the base:
 * Write emits the map's fields and WritePlayers appends the player list. The text form compresses
 * those bytes with zlib and encodes them in Base64, a storage slot keeps them in Base64
 * uncompressed, and the JSON form names the fields. Reading goes back through the same layers, and
 * damage in one of them makes the read fail; a failed slot or JSON read must not leave a
 * half-filled target.
 */
#include <gtest/gtest.h>
#include <zlib.h>
#include <nlohmann/json.hpp>

#include "battle/MapInfo.h"
#include "battle/MapInfoJson.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "base/Zlib.h"

namespace hex {
namespace {

// Holds multi-byte names, a negative date that needs more than 32 bits, a negative battle seed and
// an ally value with the top bit set, so a narrowed or wrongly signed field comes back different.
MapInfo Sample() {
    MapInfo m;
    m.Version = 3;
    m.Name = "Küstenkrieg 海岸";
    m.Description = "two coasts";
    m.Author = "Ann";
    m.DateTime = -1234567890123LL;
    m.MaxPlayers = 2;
    m.MapCol = 3;
    m.MapRow = 2;
    m.MapSeed = 0;
    m.Cylinder = false;
    m.RandomSeat = true;
    m.MyStart = 5;
    m.AIStart = 6;
    // Six words for 3 x 2 tiles. In 0xFF03FF02 the low bytes give type 2, seat 255 and power 3,
    // and the set top byte must survive the trip too.
    m.MapData = {0x00050201u, 0x00008003u, 0x00008001u, 0x00000104u, 0xFF03FF02u, 0};
    m.Balance = 7;
    m.Creator = 1003;
    m.Director = 1005;
    m.BattleSeed = -9;
    m.GameEntry = 1013;
    m.GameGrade = 4;
    m.HasFog = true;
    m.RoundTime = 45;
    m.TotalTime = 900;
    Player a;
    a.Seat = 1;
    a.Ally = 1;
    a.Name = "Ann";
    a.Automator = 0;
    a.Style = 1001;
    Player b;
    b.Seat = 2;
    b.Ally = 0x80000002u;
    b.Name = "机器";
    b.Automator = 3;
    b.Style = 1002;
    m.Players = {a, b};
    return m;
}

// Compares through JSON text, so a field that ToJson left out would go unnoticed here.
void ExpectSame(const MapInfo& a, const MapInfo& b) {
    EXPECT_EQ(MapInfoJson::ToJson(a).dump(), MapInfoJson::ToJson(b).dump());
}

// Passing false for `withPlayers` gives the shorter form that ends after the map's own fields.
Bytes Binary(const MapInfo& m, bool withPlayers) {
    ByteWriter w;
    m.Write(w);
    if (withPlayers) m.WritePlayers(w);
    return w.Take();
}

class MapInfoStore : public ::testing::Test {
protected:
    MemoryKeyValueStore _store;
};

TEST(MapInfoForm, BinaryFormRoundTripsEveryFieldAndLeavesPlayersAlone) {
    const MapInfo m = Sample();
    const Bytes bytes = Binary(m, false);
    MapInfo back;
    // More words than the sample's six, so Read has to replace the old list, not append to it or
    // overwrite only its start.
    back.MapData = {9, 9, 9, 9, 9, 9, 9, 9, 9};
    back.Players = {Player{}};
    ByteReader r(bytes);
    ASSERT_TRUE(back.Read(r));
    EXPECT_TRUE(r.AtEnd());
    EXPECT_EQ(back.Players.size(), 1u);  // Read never touches the player list
    // Copied over so that the comparison below covers the remaining fields.
    back.Players = m.Players;
    ExpectSame(back, m);
}

TEST(MapInfoForm, LayoutOfTheFirstFieldsAndTheWordCount) {
    MapInfo m;
    m.MapData = {0x00050201u};
    const Bytes b = Binary(m, false);
    // Version 1, then "New Map" with its one-byte count.
    ASSERT_GE(b.size(), 12u);
    // The version is a little-endian 32-bit number, and 7 is the byte length of the name.
    EXPECT_EQ((Bytes{b.begin(), b.begin() + 5}), (Bytes{1, 0, 0, 0, 7}));
    EXPECT_EQ(std::string(b.begin() + 5, b.begin() + 12), "New Map");
    // Defaults written out: 4 + 8 + 25 + 8 + 8 + 4*4 + 2 + 4*2 + (4 + 4) + 4*6 + 1 + 4*2 bytes.
    EXPECT_EQ(b.size(), 4u + 8 + 25 + 8 + 8 + 16 + 2 + 8 + 8 + 24 + 1 + 8);
}

TEST(MapInfoForm, MapWordsDecodeToTypeSeatAndPower) {
    struct Case {
        std::uint32_t word;
        int type, seat, power;
    };
    // The masks cut away the top byte: 0xAAFF0004 is type 4, seat 0, power 255, whatever the 0xAA
    // holds.
    for (const Case& c : {Case{0x00050201u, 1, 2, 5}, Case{0x00008003u, 3, 128, 0}, Case{0xAAFF0004u, 4, 0, 255}}) {
        EXPECT_EQ(static_cast<int>(c.word & 0xFF), c.type);
        EXPECT_EQ(static_cast<int>((c.word >> 8) & 0xFF), c.seat);
        EXPECT_EQ(static_cast<int>((c.word >> 16) & 0xFF), c.power);
    }
}

TEST(MapInfoForm, Utf8NamesAndTheTwoByteCountOfA200ByteName) {
    MapInfo m;
    m.Name = std::string(200, 'x');
    Bytes b = Binary(m, false);
    EXPECT_EQ(b[4], 0xC8);  // 200 = 0b1'1001000: low group with the high bit, then 1
    EXPECT_EQ(b[5], 0x01);
    EXPECT_EQ(b[6], 'x');

    m.Name = "Ω Straße 城塞";
    b = Binary(m, true);
    // The count is in bytes, not characters: these 11 characters take 17 bytes in UTF-8, which
    // still fits one count byte.
    EXPECT_EQ(b[4], m.Name.size());
    MapInfo back;
    ByteReader r(b);
    ASSERT_TRUE(back.Read(r));
    EXPECT_EQ(back.Name, "Ω Straße 城塞");
}

TEST(MapInfoForm, TextFormIsAStandardZlibStreamAndDecodesBack) {
    const MapInfo m = Sample();
    const std::string text = m.ToText();
    const auto packed = Base64::Decode(text);
    ASSERT_TRUE(packed);
    // zlib's own one-shot inflate, independent of our streaming reader.
    const Bytes expected = Binary(m, true);
    // The 16 spare bytes let a slightly too long result decompress and fail the comparison below,
    // instead of stopping at a full buffer.
    Bytes plain(expected.size() + 16);
    uLongf size = plain.size();
    ASSERT_EQ(uncompress(plain.data(), &size, packed->data(), packed->size()), Z_OK);
    plain.resize(size);
    EXPECT_EQ(plain, expected);
    EXPECT_EQ((*packed)[0], 0x78);
    EXPECT_EQ((*packed)[1], 0xDA);  // the level-9 header

    // Whitespace before and after the text must be ignored.
    const auto back = GameHelper::ParseMapData("  \n" + text + "\r\n");
    ASSERT_TRUE(back);
    ExpectSame(*back, m);
}

// Streams another encoder could make: other window sizes, fixed codes, flush points.
Bytes Deflate(const Bytes& data, int windowBits, int strategy, bool flushHalfway) {
    z_stream zs{};
    EXPECT_EQ(deflateInit2(&zs, 9, Z_DEFLATED, windowBits, 9, strategy), Z_OK);
    // deflateBound covers a single call that finishes the stream; the 64 extra bytes leave room
    // for what the halfway flush adds.
    Bytes out(deflateBound(&zs, data.size()) + 64);
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const std::size_t half = flushHalfway ? data.size() / 2 : data.size();
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(half);
    if (flushHalfway) {
        EXPECT_EQ(deflate(&zs, Z_FULL_FLUSH), Z_OK);
    }
    // A flush has already moved next_in to the second half, so only the count is topped up.
    // Without one, `half` is the full size and this adds 0.
    zs.avail_in += static_cast<uInt>(data.size() - half);
    EXPECT_EQ(deflate(&zs, Z_FINISH), Z_STREAM_END);
    out.resize(zs.total_out);
    deflateEnd(&zs);
    return out;
}

TEST(MapInfoForm, TextFormsOfOtherEncodersDecode) {
    MapInfo m = Sample();
    // The 625 words take 2500 bytes, more than the 512-byte window of windowBits 9. They no longer
    // match the 3 x 2 size, and ParseMapData has to accept that.
    m.MapData.assign(625, 0x00008001u);
    const Bytes plain = Binary(m, true);
    struct Case {
        int windowBits, strategy;
        bool flush;
    };
    // Z_FIXED uses the predefined codes, Z_HUFFMAN_ONLY emits no matches, and Z_RLE matches only
    // at distance one.
    for (const Case& c : {Case{15, Z_DEFAULT_STRATEGY, false}, Case{9, Z_DEFAULT_STRATEGY, false},
                          Case{15, Z_FIXED, false}, Case{12, Z_HUFFMAN_ONLY, true}, Case{15, Z_RLE, true}}) {
        const auto back = GameHelper::ParseMapData(Base64::Encode(Deflate(plain, c.windowBits, c.strategy, c.flush)));
        ASSERT_TRUE(back) << c.windowBits << "/" << c.strategy;
        ExpectSame(*back, m);
    }
}

TEST(MapInfoForm, DamagedTextFormsGiveNoneAndALogLine) {
    const std::string good = Sample().ToText();
    const Bytes packed = *Base64::Decode(good);
    const Bytes plain = Binary(Sample(), true);
    auto text = [](const Bytes& b) { return Base64::Encode(b); };
    // Six bytes take away the whole checksum and the last two bytes of the compressed data.
    Bytes truncatedStream(packed.begin(), packed.end() - 6);
    // The last four bytes are the Adler-32 checksum.
    Bytes badChecksum(packed.begin(), packed.end() - 1);
    // One bit of the checksum is flipped: the data still inflates to the right bytes, and only the
    // final comparison can tell.
    badChecksum.push_back(static_cast<std::uint8_t>(packed.at(packed.size() - 1) ^ 0x01));
    Bytes trailing = packed;
    trailing.push_back(0);
    ByteWriter hugeCount;
    MapInfo shortMap;
    shortMap.Write(hugeCount);
    Bytes huge = hugeCount.Take();
    // Overwrite the map word count (right after the start powers) with a billion.
    const std::size_t countAt = 4 + 8 + 25 + 8 + 8 + 16 + 2 + 8;
    // The count is little-endian, so its fourth byte is the top one and the value becomes
    // 0x40000000, or 1073741824.
    huge[countAt + 3] = 0x40;
    ByteWriter hugePlayers;
    shortMap.Write(hugePlayers);
    hugePlayers.WriteInt32(0x7FFFFFFF);

    // The cases go from the outer layer inward: Base64, zlib, then the binary fields. Uncompressed
    // bytes fail as zlib because they begin with version 3, which is no zlib header.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty", ""},
        {"not Base64", "this is not base64!"},
        {"Base64 of a length that is not a multiple of four", good.substr(0, good.size() - 1)},
        {"Base64 but not zlib", text(plain)},
        {"zlib stream cut off", text(truncatedStream)},
        {"zlib checksum wrong", text(badChecksum)},
        {"bytes after the stream", text(trailing)},
        {"binary form cut off", text(Zlib::Compress(Bytes(plain.begin(), plain.begin() + 30)))},
        {"player list cut off", text(Zlib::Compress(Bytes(plain.begin(), plain.end() - 3)))},
        {"map word count beyond the data", text(Zlib::Compress(huge))},
        {"player count beyond the data", text(Zlib::Compress(hugePlayers.Take()))},
    };
    for (const auto& [what, input] : cases) {
        // A new capture for each case, so an earlier case's line cannot satisfy the check.
        LogCapture log;
        EXPECT_FALSE(GameHelper::ParseMapData(input)) << what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "ParseMapData")) << what;
    }
}

TEST_F(MapInfoStore, SlotsAreStoredAsBase64UnderCmAndTheSlotNumber) {
    EXPECT_EQ(MapInfo::SlotKey(3), "cm3");
    EXPECT_EQ(MapInfo::SlotKey(0), "cm0");
    const MapInfo m = Sample();
    ASSERT_TRUE(MapInfo::Save(_store, 3, m));
    ASSERT_TRUE(_store.Has("cm3"));
    // A slot holds the plain binary form; unlike the text form it is not compressed.
    EXPECT_EQ(*Base64::Decode(*_store.Get("cm3")), Binary(m, true));

    MapInfo back;
    ASSERT_TRUE(MapInfo::Load(_store, 3, back));
    ExpectSame(back, m);

    MapInfo::Delete(_store, 3);
    EXPECT_FALSE(_store.Has("cm3"));
    MapInfo::Delete(_store, 3);  // deleting a missing slot is harmless
}

TEST_F(MapInfoStore, AMissingSlotIsFalseWithoutALogLine) {
    // A missing slot and a damaged one both return false, so the log is what tells them apart.
    LogCapture log;
    MapInfo info;
    EXPECT_FALSE(MapInfo::Load(_store, 7, info));
    EXPECT_TRUE(log.Lines().empty());
}

TEST_F(MapInfoStore, ASlotWithoutPlayerListKeepsThePreviousList) {
    const MapInfo m = Sample();
    // Stored directly, because Save writes the player list too. The data ends where the list's
    // count would start, and Load takes that as no list given.
    _store.Set("cm1", Base64::Encode(Binary(m, false)));
    MapInfo target;
    Player keep;
    keep.Seat = 9;
    keep.Name = "kept";
    target.Players = {keep};
    ASSERT_TRUE(MapInfo::Load(_store, 1, target));
    ASSERT_EQ(target.Players.size(), 1u);
    EXPECT_EQ(target.Players[0].Name, "kept");
    EXPECT_EQ(target.Name, m.Name);

    // An empty list that is stored does replace the previous one.
    MapInfo none = m;
    none.Players.clear();
    ASSERT_TRUE(MapInfo::Save(_store, 1, none));
    ASSERT_TRUE(MapInfo::Load(_store, 1, target));
    EXPECT_TRUE(target.Players.empty());
}

TEST_F(MapInfoStore, ADamagedSlotIsFalseWithALogLineAndLeavesTheDescription) {
    const Bytes plain = Binary(Sample(), true);
    // The last value loses one byte of its player list. Load must fail on that, although it
    // accepts a list that is missing altogether. The map's fields were readable by then, so they
    // have to be held back from the target until the whole slot has been read.
    for (const std::string& value : {std::string("%%%"), Base64::Encode(Bytes(plain.begin(), plain.begin() + 40)),
                                     Base64::Encode(Bytes(plain.begin(), plain.end() - 1))}) {
        _store.Set("cm2", value);
        MapInfo target;
        target.Name = "untouched";
        LogCapture log;
        EXPECT_FALSE(MapInfo::Load(_store, 2, target));
        EXPECT_TRUE(log.Contains(LogLevel::Error, "cm2"));
        EXPECT_EQ(target.Name, "untouched");
        EXPECT_TRUE(target.MapData.empty());
    }
}

TEST(MapInfoJsonForm, RoundTripsAndRejectsBadFields) {
    const MapInfo m = Sample();
    MapInfo back;
    std::string error;
    ASSERT_TRUE(MapInfoJson::FromJson(nlohmann::json::parse(MapInfoJson::ToJson(m).dump()), back, &error)) << error;
    ExpectSame(back, m);

    MapInfo partial;
    // Keys that are absent leave the target's values alone, here the defaults.
    ASSERT_TRUE(MapInfoJson::FromJson(nlohmann::json::parse(R"({"MapCol": 9})"), partial, &error));
    EXPECT_EQ(partial.MapCol, 9);
    EXPECT_EQ(partial.Name, "New Map");

    // Misspelt keys are errors, inside a player as well. 4294967296 is 2^32, one past the unsigned
    // 32-bit range, and 256 is one past what a one-byte seat can hold.
    for (const char* bad : {R"([1])", R"({"Colums": 3})", R"({"MapCol": "3"})", R"({"MapCol": 4294967296})",
                            R"({"Cylinder": 1})", R"({"MapData": [-1]})", R"({"MapData": [4294967296]})",
                            R"({"Players": [{"Seat": 256}]})", R"({"Players": [{"Nmae": "x"}]})"}) {
        MapInfo target;
        target.Name = "kept";
        EXPECT_FALSE(MapInfoJson::FromJson(nlohmann::json::parse(bad), target, &error)) << bad;
        EXPECT_EQ(target.Name, "kept");
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace hex
