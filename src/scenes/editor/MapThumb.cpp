#include "scenes/editor/MapThumb.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Assets.h"

namespace hex {
namespace {

const char* const MINI_FILES[4] = {"MiniPlain.svg", "MiniStronghold.svg", "MiniMountain.svg", "MiniWater.svg"};

}  // namespace

MapThumb& MapThumb::Instance() {
    static MapThumb thumb;
    return thumb;
}

std::vector<std::uint32_t> MapThumb::Draw(const MapInfo* info, const MiniTiles& small, const MiniTiles& large) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(THUMB_W * THUMB_H), CLEAR_COLOR);
    if (info == nullptr || info->MapCol <= 0 || info->MapRow <= 0 || info->MapData.empty()) return out;
    const bool big = info->MapCol < 32 && info->MapRow < 32;
    const MiniTiles& tiles = big ? large : small;
    const long long cw = big ? CELL_DOUBLE_W : CELL_SINGLE_W;
    const long long ch = big ? CELL_DOUBLE_H : CELL_SINGLE_H;
    // Grid offset on the board; the thumbnail is the board's middle.
    const long long ox = (BOARD - cw * info->MapCol) / 2;
    const long long oy = (BOARD - ch * info->MapRow) / 2;
    const long long cutX = (BOARD - THUMB_W) / 2, cutY = (BOARD - THUMB_H) / 2;
    const long long cells = std::min<long long>(static_cast<long long>(info->MapData.size()),
                                                static_cast<long long>(info->MapCol) * info->MapRow);
    for (long long k = 0; k < cells; ++k) {
        const std::uint32_t type = info->MapData[static_cast<std::size_t>(k)] & 0xFFu;
        if (type == 0 || type > 4) continue;  // hollow, or no tile we know
        const MiniTile& tile = tiles[type - 1];
        const long long c = k % info->MapCol, r = k / info->MapCol;
        // Thumbnail position of the tile picture's lower left pixel, y up.
        const long long left = ox + c * cw + (r % 2 == 1 ? cw / 2 : 0) - cutX;
        const long long bottom = oy + r * ch - cutY;
        if (left >= THUMB_W || bottom >= THUMB_H || left + tile.W <= 0 || bottom + tile.H <= 0) continue;
        for (int py = 0; py < tile.H; ++py) {
            const long long y = bottom + py;
            if (y < 0 || y >= THUMB_H) continue;
            const std::uint32_t* src = tile.Rgba.data() + static_cast<std::size_t>((tile.H - 1 - py) * tile.W);
            std::uint32_t* dst = out.data() + static_cast<std::size_t>((THUMB_H - 1 - y) * THUMB_W);
            for (int px = 0; px < tile.W; ++px) {
                const long long x = left + px;
                if (x < 0 || x >= THUMB_W || (src[px] & 0xFFu) == 0) continue;
                dst[x] = src[px];
            }
        }
    }
    return out;
}

void MapThumb::SetTiles(MiniTiles small, MiniTiles large) {
    _list1 = std::move(small);
    _list2 = std::move(large);
    _loaded = true;
    _tried = true;
}

void MapThumb::Reset() {
    _list1 = {};
    _list2 = {};
    _loaded = false;
    _tried = false;
}

void MapThumb::LoadTiles() {
    if (_tried) return;
    _tried = true;
    const auto head = GameSetting::AbHeadDict.find(AssetBundleKey::UiAtlas);
    if (head == GameSetting::AbHeadDict.end()) {
        Log::Error("MapThumb: the UI package is not known");
        return;
    }
    MiniTiles small, large;
    for (int i = 0; i < 4; ++i) {
        const auto svg = AssetLoader::LoadText(head->second.Name, head->second.Version,
                                               head->second.Directory + ToLower(MINI_FILES[i]));
        if (svg == nullptr) return;
        auto one = RasteriseSvg(svg->Bytes, TILE_SINGLE_W, TILE_SINGLE_H);
        auto two = RasteriseSvg(svg->Bytes, TILE_DOUBLE_W, TILE_DOUBLE_H);
        if (!one || !two) return;
        small[static_cast<std::size_t>(i)] = {TILE_SINGLE_W, TILE_SINGLE_H, std::move(*one)};
        large[static_cast<std::size_t>(i)] = {TILE_DOUBLE_W, TILE_DOUBLE_H, std::move(*two)};
    }
    _list1 = std::move(small);
    _list2 = std::move(large);
    _loaded = true;
}

SpritePtr MapThumb::GenThumb(const MapInfo* info) {
    LoadTiles();
    const std::vector<std::uint32_t> pixels = Draw(info, _list1, _list2);
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = "MapThumb";
    sprite->Tex = Texture::FromRgba(THUMB_W, THUMB_H, pixels.data());
    sprite->Src = {0, 0, static_cast<float>(THUMB_W), static_cast<float>(THUMB_H)};
    sprite->Pivot = {0, 0};
    return sprite;
}

}  // namespace hex
