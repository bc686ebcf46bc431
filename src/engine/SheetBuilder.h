#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace hex {

// Rasterises SVG pictures and packs them into one sprite sheet: a PNG and a JSON of the
// sprites' rectangles. Used at build time.
struct SheetSource {
    std::filesystem::path File;
    std::string Name;
    float Border = 0;  // nine-slice border in picture pixels (0: none)
};
bool BuildSpriteSheet(const std::vector<SheetSource>& sources, float scale, const std::filesystem::path& png,
                      const std::filesystem::path& json, std::string* error);

}  // namespace hex
