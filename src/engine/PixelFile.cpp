/*
 * Saves a picture as raw pixels behind a fixed head and opens it again through a file mapping.
 * Rows are stored without padding, so the length follows exactly from the width and height, and
 * Open uses that to reject cut or overlong files. Rows points into the mapping and is valid only
 * while its PixelFile lives.
 */
#include "engine/PixelFile.h"

#include <cstdint>
#include <cstring>
#include <fstream>

namespace hex {
namespace {
constexpr char MAGIC[8] = {'H', 'E', 'X', 'P', 'I', 'X', '0', '1'};
constexpr std::size_t HEAD = 16;

std::uint32_t ReadLe32(const unsigned char* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}
}  // namespace

bool SavePixels(const std::filesystem::path& file, int w, int h, const void* rgba, int pitch, std::string* error) {
    // The side limits are tested first, so w * 4 cannot overflow.
    if (w <= 0 || h <= 0 || w > PixelFile::MAX_SIDE || h > PixelFile::MAX_SIDE || rgba == nullptr || pitch < w * 4) {
        if (error) *error = "cannot write " + file.string() + ": bad picture";
        return false;
    }
    unsigned char head[HEAD];
    std::memcpy(head, MAGIC, sizeof MAGIC);
    // Shifts give little-endian bytes on any machine: a width of 300 is stored as 2C 01 00 00.
    for (int k = 0; k < 4; ++k) {
        head[8 + k] = static_cast<unsigned char>(static_cast<std::uint32_t>(w) >> (8 * k));
        head[12 + k] = static_cast<unsigned char>(static_cast<std::uint32_t>(h) >> (8 * k));
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(head), HEAD);
    // Written row by row because the source pitch may exceed w * 4.
    for (int y = 0; y < h; ++y)
        out.write(static_cast<const char*>(rgba) + static_cast<std::ptrdiff_t>(y) * pitch, static_cast<std::streamsize>(w) * 4);
    // Closing flushes, so the one test below also catches a failed open or write.
    out.close();
    if (!out) {
        if (error) *error = "cannot write " + file.string();
        return false;
    }
    return true;
}

std::unique_ptr<PixelFile> PixelFile::Open(const std::filesystem::path& file, std::string* error) {
    auto fail = [&](const std::string& why) -> std::unique_ptr<PixelFile> {
        if (error) *error = file.string() + ": " + why;
        return nullptr;
    };
    std::unique_ptr<PixelFile> px(new PixelFile(file));
    const unsigned char* data = px->_map.Data();
    const std::size_t size = px->_map.Size();
    if (data == nullptr) return fail("cannot be read");
    if (size < HEAD || std::memcmp(data, MAGIC, sizeof MAGIC) != 0) return fail("not a pixel file");
    const std::uint32_t w = ReadLe32(data + 8), h = ReadLe32(data + 12);
    if (w == 0 || h == 0 || w > MAX_SIDE || h > MAX_SIDE) return fail("bad size");
    // A 2 x 1 picture must be exactly 16 + 8 = 24 bytes.
    if (size != HEAD + std::size_t{w} * h * 4) return fail("wrong length for its size");
    px->_w = static_cast<int>(w);
    px->_h = static_cast<int>(h);
    return px;
}

const unsigned char* PixelFile::Rows() const { return _map.Data() + HEAD; }

}  // namespace hex
