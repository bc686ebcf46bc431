/*
 * Pins down the exact bytes the codecs produce, along with their round trips, and checks that
 * damaged input is refused. Base64 and Zlib signal refusal with an empty optional; ByteReader
 * returns zero or empty values and turns Ok() false for good. The last test fixes the rounding
 * rule for both double and float.
 */
#include <gtest/gtest.h>

#include "base/Base64.h"
#include "base/Bytes.h"
#include "base/Rounding.h"
#include "base/Zlib.h"

namespace hex {
namespace {

Bytes B(std::string_view s) { return Bytes(s.begin(), s.end()); }

TEST(Base64Test, RfcVectorsRoundTrip) {
    // The lengths cover each remainder modulo 3: "f" needs two pad characters, "fo" one and "foo"
    // none.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
    };
    for (auto [plain, encoded] : vectors) {
        EXPECT_EQ(Base64::Encode(B(plain)), encoded);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded;
        EXPECT_EQ(*decoded, B(plain));
    }
    const Bytes all = [] {
        Bytes b;
        for (int i = 0; i < 256; ++i) b.push_back(static_cast<std::uint8_t>(i));
        return b;
    }();
    EXPECT_EQ(Base64::Decode(Base64::Encode(all)), all);
}

TEST(Base64Test, RejectsDamagedText) {
    // "Zh==" and "Zm9=" have the right shape but leave unused bits set: 'h' is 33, binary 100001,
    // and only its top two bits belong to the byte. Accepting them would give one value several
    // encodings.
    for (const char* bad : {"Zg=", "Zg", "Z===", "Zm9v!", "Zm 9v", "Zg==Zg==", "=Zm9", "Zm=v", "Zh==", "Zm9=",
                            "Zm9vYg=\n"}) {
        EXPECT_FALSE(Base64::Decode(bad).has_value()) << bad;
    }
}

TEST(ZlibTest, RoundTripAndDamage) {
    Bytes data;
    for (int i = 0; i < 5000; ++i) data.push_back(static_cast<std::uint8_t>(i * 7 % 13));
    Bytes z = Zlib::Compress(data, 9);
    ASSERT_GE(z.size(), 2u);
    EXPECT_EQ(z[0], 0x78);  // zlib wrapper
    EXPECT_EQ(Zlib::Inflate(z), data);

    // A zlib stream ends in a four-byte checksum, so cutting five bytes also removes the last byte
    // of compressed data.
    Bytes truncated(z.begin(), z.end() - 5);
    EXPECT_FALSE(Zlib::Inflate(truncated).has_value());
    Bytes flipped = z;
    flipped[z.size() / 2] ^= 0x5A;
    EXPECT_FALSE(Zlib::Inflate(flipped).has_value());
    Bytes trailing = z;
    trailing.push_back(0);
    EXPECT_FALSE(Zlib::Inflate(trailing).has_value());
    EXPECT_FALSE(Zlib::Inflate(B("not zlib at all")).has_value());
    EXPECT_FALSE(Zlib::Inflate({}).has_value());
    EXPECT_FALSE(Zlib::Inflate(z, 100).has_value()) << "output larger than the limit";
}

TEST(BytesTest, PrimitivesRoundTripLittleEndian) {
    ByteWriter w;
    w.WriteInt32(-2);
    w.WriteUInt16(0xBEEF);
    w.WriteUInt32(0x01020304);
    w.WriteInt64(-5);
    w.WriteByte(200);
    w.WriteBool(true);
    w.WriteString("咯咯");
    const Bytes& d = w.Data();
    // Offsets follow from the sizes written: four bytes of -2 (FE FF FF FF), then EF BE from byte
    // 4, then 04 03 02 01 from byte 6.
    EXPECT_EQ(d[0], 0xFE);
    EXPECT_EQ(d[4], 0xEF);
    EXPECT_EQ(d[6], 0x04);

    ByteReader r(d);
    EXPECT_EQ(r.ReadInt32(), -2);
    EXPECT_EQ(r.ReadUInt16(), 0xBEEF);
    EXPECT_EQ(r.ReadUInt32(), 0x01020304u);
    EXPECT_EQ(r.ReadInt64(), -5);
    EXPECT_EQ(r.ReadByte(), 200);
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadString(), "咯咯");
    EXPECT_TRUE(r.Ok());
    EXPECT_TRUE(r.AtEnd());
    // Reaching the end is not a failure; only this read beyond it clears Ok().
    r.ReadByte();
    EXPECT_FALSE(r.Ok());
}

TEST(BytesTest, StringLengthCounts) {
    struct Case {
        std::size_t length;
        Bytes prefix;
    };
    // The length is stored seven bits per byte, low group first, with the high bit meaning that
    // more follows. For 200 the low group is 72, written as 0xC8 with that bit set, and 200 >> 7
    // leaves 0x01.
    for (const Case& c : {Case{0, {0x00}}, Case{127, {0x7F}}, Case{128, {0x80, 0x01}}, Case{200, {0xC8, 0x01}},
                          Case{16384, {0x80, 0x80, 0x01}}}) {
        ByteWriter w;
        w.WriteString(std::string(c.length, 'a'));
        EXPECT_EQ(Bytes(w.Data().begin(), w.Data().begin() + static_cast<long>(c.prefix.size())), c.prefix);
        ByteReader r(w.Data());
        EXPECT_EQ(r.ReadString().size(), c.length);
        EXPECT_TRUE(r.Ok() && r.AtEnd());
    }
}

TEST(BytesTest, MalformedInputFailsWithoutReadingPastTheEnd) {
    const Bytes cases[] = {
        {0x05, 'a', 'b'},                    // count longer than the data
        {0x80, 0x80, 0x80, 0x80, 0x80, 0x01},  // more than five count bytes
        {0xFF, 0xFF, 0xFF, 0xFF, 0x7F},      // count above the largest int
        {0x80},                              // count cut off
    };
    for (const Bytes& c : cases) {
        ByteReader r(c);
        EXPECT_EQ(r.ReadString(), "");
        EXPECT_FALSE(r.Ok());
        EXPECT_EQ(r.ReadInt32(), 0) << "a failed reader stays failed";
    }
    ByteReader shortInt(Bytes{1, 2, 3});
    // Three of the four bytes are there, yet the result is 0 rather than a partial number.
    EXPECT_EQ(shortInt.ReadInt32(), 0);
    EXPECT_FALSE(shortInt.Ok());
}

TEST(RoundingTest, HalvesGoToEven) {
    // 2.5 to 2 rules out rounding halves away from zero, and -0.6 to -1 rules out truncation.
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {0.5, 0}, {1.5, 2}, {2.4999, 2}, {-0.6, -1}};
    for (auto [v, want] : cases) {
        EXPECT_EQ(RoundToInt(v), want) << v;
        EXPECT_EQ(RoundToInt(static_cast<float>(v)), want) << v;
    }
}

}  // namespace
}  // namespace hex
