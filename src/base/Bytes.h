#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace hex {

using Bytes = std::vector<std::uint8_t>;

// Little-endian writer for the stored binary forms. Strings are UTF-8 bytes preceded by
// their length in 7-bit groups (low group first, high bit = more follows).
class ByteWriter {
public:
    void WriteByte(std::uint8_t v) { _data.push_back(v); }
    void WriteBool(bool v) { _data.push_back(v ? 1 : 0); }
    void WriteUInt16(std::uint16_t v);
    void WriteInt32(std::int32_t v) { WriteUInt32(static_cast<std::uint32_t>(v)); }
    void WriteUInt32(std::uint32_t v);
    void WriteInt64(std::int64_t v);
    void WriteFloat(float v);
    void Write7BitCount(std::uint32_t v);
    void WriteString(std::string_view utf8);
    void WriteBytes(const Bytes& bytes) { _data.insert(_data.end(), bytes.begin(), bytes.end()); }

    const Bytes& Data() const { return _data; }
    Bytes Take() { return std::move(_data); }

private:
    Bytes _data;
};

// Reader for the same forms. A read past the end or a malformed length count puts the reader
// in a failed state: that read and every later one return 0 / empty and Ok() stays false.
class ByteReader {
public:
    ByteReader(const std::uint8_t* data, std::size_t size) : _data(data), _size(size) {}
    explicit ByteReader(const Bytes& bytes) : ByteReader(bytes.data(), bytes.size()) {}

    std::uint8_t ReadByte();
    bool ReadBool() { return ReadByte() != 0; }
    std::uint16_t ReadUInt16();
    std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadUInt32()); }
    std::uint32_t ReadUInt32();
    std::int64_t ReadInt64();
    float ReadFloat();
    std::int32_t Read7BitCount();
    std::string ReadString();
    Bytes ReadBytes(std::size_t count);

    // Marks the data as malformed (a reader of a larger form found a bad value).
    void Fail() { _ok = false; }
    bool Ok() const { return _ok; }
    bool AtEnd() const { return _pos >= _size; }
    std::size_t Position() const { return _pos; }
    std::size_t Remaining() const { return _ok ? _size - _pos : 0; }

private:
    bool Need(std::size_t n);

    const std::uint8_t* _data;
    std::size_t _size;
    std::size_t _pos = 0;
    bool _ok = true;
};

}  // namespace hex
