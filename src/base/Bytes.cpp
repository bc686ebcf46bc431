/*
 * Turns integers, floats and strings into little-endian bytes and back by shifting, so the stored
 * form does not depend on the machine's byte order. Writes append to one vector. Reads go through
 * Need, which tests the bytes left before the position moves and makes a failure stick, so a
 * caller can read a whole record and test Ok() once at the end.
 */
#include "base/Bytes.h"

#include <cstring>

namespace hex {

void ByteWriter::WriteUInt16(std::uint16_t v) {
    _data.push_back(static_cast<std::uint8_t>(v));
    _data.push_back(static_cast<std::uint8_t>(v >> 8));
}

void ByteWriter::WriteUInt32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) _data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void ByteWriter::WriteInt64(std::int64_t v) {
    auto u = static_cast<std::uint64_t>(v);
    for (int i = 0; i < 8; ++i) _data.push_back(static_cast<std::uint8_t>(u >> (8 * i)));
}

void ByteWriter::WriteFloat(float v) {
    std::uint32_t u = 0;
    std::memcpy(&u, &v, sizeof u);
    WriteUInt32(u);
}

void ByteWriter::Write7BitCount(std::uint32_t v) {
    while (v >= 0x80) {
        // The cast keeps the low eight bits, with the high bit forced on: 300 goes out as AC 02.
        _data.push_back(static_cast<std::uint8_t>(v | 0x80));
        v >>= 7;
    }
    _data.push_back(static_cast<std::uint8_t>(v));
}

void ByteWriter::WriteString(std::string_view utf8) {
    Write7BitCount(static_cast<std::uint32_t>(utf8.size()));
    _data.insert(_data.end(), utf8.begin(), utf8.end());
}

bool ByteReader::Need(std::size_t n) {
    // Compares with the bytes left instead of adding n to _pos, which could wrap for a huge n;
    // _pos never passes _size, so the subtraction cannot.
    if (!_ok || _size - _pos < n) {
        _ok = false;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::ReadByte() {
    if (!Need(1)) return 0;
    return _data[_pos++];
}

std::uint16_t ByteReader::ReadUInt16() {
    if (!Need(2)) return 0;
    std::uint16_t v = static_cast<std::uint16_t>(_data[_pos] | (_data[_pos + 1] << 8));
    _pos += 2;
    return v;
}

std::uint32_t ByteReader::ReadUInt32() {
    if (!Need(4)) return 0;
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(_data[_pos + i]) << (8 * i);
    _pos += 4;
    return v;
}

std::int64_t ByteReader::ReadInt64() {
    if (!Need(8)) return 0;
    std::uint64_t v = 0;
    for (int i = 0; i < 8; ++i) v |= static_cast<std::uint64_t>(_data[_pos + i]) << (8 * i);
    _pos += 8;
    return static_cast<std::int64_t>(v);
}

float ByteReader::ReadFloat() {
    std::uint32_t u = ReadUInt32();
    float v = 0;
    std::memcpy(&v, &u, sizeof v);
    return v;
}

std::int32_t ByteReader::Read7BitCount() {
    std::uint32_t value = 0;
    for (int shift = 0; shift < 35; shift += 7) {
        std::uint8_t b = ReadByte();
        if (!_ok) return 0;
        // The fifth byte may only carry the top four bits of a 32-bit count.
        if (shift == 28 && b > 0x0F) break;
        value |= static_cast<std::uint32_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) {
            // The result is signed, so a count above 2^31 - 1 fails the reader instead of coming
            // back negative.
            if (value > 0x7FFFFFFFu) break;
            return static_cast<std::int32_t>(value);
        }
    }
    _ok = false;
    return 0;
}

std::string ByteReader::ReadString() {
    std::int32_t count = Read7BitCount();
    // A length beyond the bytes left fails here, before a string of that size is allocated.
    if (!_ok || !Need(static_cast<std::size_t>(count))) return {};
    std::string s(reinterpret_cast<const char*>(_data + _pos), static_cast<std::size_t>(count));
    _pos += static_cast<std::size_t>(count);
    return s;
}

Bytes ByteReader::ReadBytes(std::size_t count) {
    if (!Need(count)) return {};
    Bytes out(_data + _pos, _data + _pos + count);
    _pos += count;
    return out;
}

}  // namespace hex
