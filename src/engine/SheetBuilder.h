#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace hex {

// Rasterises SVG pictures and packs them into a sprite sheet: a JSON of the sprites' rectangles
// and one or two pages, each a PNG and a pixel file (SavePixels) that loads without decoding.
// Sources marked `Start` go on the first page, the one a start reads; when some are marked, the
// rest go on a second page ("NAME-1.png"), read when one of its sprites is first asked for.
// Used at build time.
struct SheetSource {
    std::filesystem::path File;
    std::string Name;
    float Border = 0;  // nine-slice border in picture pixels (0: none)
    bool Start = false;
};
bool BuildSpriteSheet(const std::vector<SheetSource>& sources, float scale, const std::filesystem::path& png,
                      const std::filesystem::path& json, std::string* error);

// One SVG picture drawn at SIZE x SIZE pixels into a PNG (the desktop icons).
bool RenderSvgIcon(const std::filesystem::path& svg, int size, const std::filesystem::path& png, std::string* error);

// What a picture file holds, roughly: for checks that a screenshot shows something.
struct ImageStats {
    int Width = 0, Height = 0;
    int DistinctColours = 0;     // of 6-bit-per-channel colours
    float LargestShare = 0;      // the most common colour's share of the pixels
};
std::optional<ImageStats> ReadImageStats(const std::filesystem::path& file);

}  // namespace hex
