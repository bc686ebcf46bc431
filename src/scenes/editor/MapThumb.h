#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "battle/MapInfo.h"
#include "engine/Graphics.h"

namespace hex {

// The picture of a map on its thumbnail: every cell as a mini tile, drawn in plain code on an
// 800 x 640 RGBA buffer and handed to the screen as one texture at the size it is shown.
class MapThumb {
public:
    // One mini tile: 0xRRGGBBAA words, rows from the top as the picture was drawn.
    struct MiniTile {
        int W = 0, H = 0;
        std::vector<std::uint32_t> Rgba;
    };
    // Plain, stronghold, mountain, water: the tile types 1 to 4.
    using MiniTiles = std::array<MiniTile, 4>;

    static constexpr int TILE_SINGLE_W = 16, TILE_SINGLE_H = 18;
    static constexpr int TILE_DOUBLE_W = 32, TILE_DOUBLE_H = 36;
    static constexpr int CELL_SINGLE_W = 16, CELL_SINGLE_H = 14;
    static constexpr int CELL_DOUBLE_W = 32, CELL_DOUBLE_H = 28;
    static constexpr int BOARD = 1024;
    static constexpr int THUMB_W = 800, THUMB_H = 640;
    static constexpr std::uint32_t CLEAR_COLOR = 0x00000040u;  // black at a quarter

    // The renderer of the running scene: its mini tiles are drawn from the game's SVG the first
    // time they are needed.
    static MapThumb& Instance();

    // The thumbnail's pixels, rows from the top: the 800 x 640 middle of a 1024 x 1024 board on
    // which the cells are laid out, row 0 lowest. Maps under 32 columns and 32 rows get the
    // large tiles. No map, or one without cells, gives a clear picture.
    static std::vector<std::uint32_t> Draw(const MapInfo* info, const MiniTiles& small, const MiniTiles& large);

    // The picture averaged down to w x h (each pixel the coverage-weighted mean of the pixels it
    // spans, colours weighted by their alpha so clear pixels add no black). Sizes of at least
    // the picture's, or empty ones, give the picture as it is.
    static std::vector<std::uint32_t> Shrink(const std::vector<std::uint32_t>& rgba, int w, int h, int toW, int toH);

    // A sprite over a new texture of the thumbnail (pivot at its lower left corner), at w x h
    // pixels when that is smaller than the picture: a software renderer scales every frame.
    SpritePtr GenThumb(const MapInfo* info, int w = THUMB_W, int h = THUMB_H);

    // Tests and tools hand their own tiles; a scene reads the SVG of the UI package.
    void SetTiles(MiniTiles small, MiniTiles large);
    bool HasTiles() const { return _loaded; }
    void Reset();

private:
    void LoadTiles();
    MiniTiles _list1, _list2;
    bool _loaded = false;
    bool _tried = false;
};

}  // namespace hex
