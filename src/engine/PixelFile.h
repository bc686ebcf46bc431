#pragma once
#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/MappedFile.h"

namespace hex {

// The build's fast copy of a picture: a 16-byte head ("HEXPIX01", width and height as 32-bit
// little-endian numbers), then the rows from the top, 4 bytes a pixel in R, G, B, A order. It
// loads with one mapping and no decoding; the PNG beside it stays the source.
bool SavePixels(const std::filesystem::path& file, int w, int h, const void* rgba, int pitch, std::string* error);

// A pixel file mapped read-only, its head checked against its length.
class PixelFile {
public:
    static constexpr int MAX_SIDE = 16384;
    // None, with the reason, when the file is missing or damaged.
    static std::unique_ptr<PixelFile> Open(const std::filesystem::path& file, std::string* error);
    int Width() const { return _w; }
    int Height() const { return _h; }
    const unsigned char* Rows() const;  // Width() * 4 bytes a row

private:
    explicit PixelFile(const std::filesystem::path& file) : _map(file) {}
    MappedFile _map;
    int _w = 0, _h = 0;
};

}  // namespace hex
