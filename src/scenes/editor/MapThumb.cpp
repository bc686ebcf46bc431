/*
 * Draws a map as a small picture out of one tile image per terrain type. GenThumb runs the whole
 * path: LoadTiles rasterises the tile files, Draw places the tiles in a pixel buffer of fixed
 * size, and Shrink reduces that to the size asked for before it becomes a sprite. The tile sets
 * are shared state in the single instance, and SetTiles can supply them instead of the files.
 * Pixels are 32-bit values with alpha in the lowest byte, stored top row first.
 */
#include "scenes/editor/MapThumb.h"

#include <algorithm>

#include "base/Log.h"
#include "engine/Assets.h"

namespace hex {
namespace {

// The order is the tile type less one, which is how Draw indexes the sets.
const char* const MINI_FILES[4] = {"MiniPlain.svg", "MiniStronghold.svg", "MiniMountain.svg", "MiniWater.svg"};

}  // namespace

MapThumb& MapThumb::Instance() {
    static MapThumb thumb;
    return thumb;
}

std::vector<std::uint32_t> MapThumb::Draw(const MapInfo* info, const MiniTiles& small, const MiniTiles& large) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(THUMB_W * THUMB_H), CLEAR_COLOR);
    if (info == nullptr || info->MapCol <= 0 || info->MapRow <= 0 || info->MapData.empty()) return out;
    // Both sides must be below 32 for the large tiles: 31 x 31 uses them, 31 x 32 does not.
    const bool big = info->MapCol < 32 && info->MapRow < 32;
    const MiniTiles& tiles = big ? large : small;
    const long long cw = big ? CELL_DOUBLE_W : CELL_SINGLE_W;
    const long long ch = big ? CELL_DOUBLE_H : CELL_SINGLE_H;
    // Grid offset on the board; the thumbnail is the board's middle.
    const long long ox = (BOARD - cw * info->MapCol) / 2;
    const long long oy = (BOARD - ch * info->MapRow) / 2;
    const long long cutX = (BOARD - THUMB_W) / 2, cutY = (BOARD - THUMB_H) / 2;
    // Data shorter than the grid leaves the remaining cells clear, and surplus data is ignored.
    // The product is taken in long long, so it cannot overflow int.
    const long long cells = std::min<long long>(static_cast<long long>(info->MapData.size()),
                                                static_cast<long long>(info->MapCol) * info->MapRow);
    for (long long k = 0; k < cells; ++k) {
        const std::uint32_t type = info->MapData[static_cast<std::size_t>(k)] & 0xFFu;
        if (type == 0 || type > 4) continue;  // hollow, or no tile we know
        const MiniTile& tile = tiles[type - 1];
        // Cells run row by row from the bottom: with MapCol 5, k = 7 is column 2 of row 1. Odd
        // rows are shifted right by half a cell.
        const long long c = k % info->MapCol, r = k / info->MapCol;
        // Thumbnail position of the tile picture's lower left pixel, y up.
        const long long left = ox + c * cw + (r % 2 == 1 ? cw / 2 : 0) - cutX;
        const long long bottom = oy + r * ch - cutY;
        if (left >= THUMB_W || bottom >= THUMB_H || left + tile.W <= 0 || bottom + tile.H <= 0) continue;
        for (int py = 0; py < tile.H; ++py) {
            const long long y = bottom + py;
            if (y < 0 || y >= THUMB_H) continue;
            // y counts upwards but both buffers start with the top row, so the row index is
            // flipped on each side.
            const std::uint32_t* src = tile.Rgba.data() + static_cast<std::size_t>((tile.H - 1 - py) * tile.W);
            std::uint32_t* dst = out.data() + static_cast<std::size_t>((THUMB_H - 1 - y) * THUMB_W);
            for (int px = 0; px < tile.W; ++px) {
                const long long x = left + px;
                // Clear pixels are skipped so that tiles drawn earlier show through; any other
                // pixel replaces what is there, without blending.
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
    // Marks loading as done, so LoadTiles does not replace the tiles given here.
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
    // Set before the work, so a failed load is not repeated for each thumbnail; Reset allows
    // another try.
    _tried = true;
    const auto head = GameSetting::AbHeadDict.find(AssetBundleKey::UiAtlas);
    if (head == GameSetting::AbHeadDict.end()) {
        Log::Error("MapThumb: the UI package is not known");
        return;
    }
    // Filled locally and moved into the members only after all four files have succeeded, so a
    // failure halfway never leaves a partial set.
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

std::vector<std::uint32_t> MapThumb::Shrink(const std::vector<std::uint32_t>& rgba, int w, int h, int toW, int toH) {
    // Input that is too small, or a target that shrinks neither side, gives the pixels back
    // unchanged.
    if (w <= 0 || h <= 0 || rgba.size() < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) || toW <= 0 ||
        toH <= 0 || (toW >= w && toH >= h))
        return rgba;
    toW = std::min(toW, w);
    toH = std::min(toH, h);
    // First whole boxes of kx x ky pixels in integers (most of the work, kept cheap), then the
    // fractional rest by coverage. Colours are weighted by alpha throughout.
    const int kx = w / toW, ky = h / toH;
    // Rounded up, so a smaller last box takes the rest: 10 pixels in boxes of 3 make 4 boxes, the
    // last 1 wide.
    const int mw = (w + kx - 1) / kx, mh = (h + ky - 1) / ky;
    std::vector<float> mid(static_cast<std::size_t>(mw) * static_cast<std::size_t>(mh) * 4);
    // Per source column, alpha-weighted sums of one band of ky rows (planes, so it vectorises).
    std::vector<std::uint32_t> planes(static_cast<std::size_t>(w) * 4);
    std::uint32_t* const pr = planes.data();
    std::uint32_t* const pg = pr + w;
    std::uint32_t* const pb = pg + w;
    std::uint32_t* const pa = pb + w;
    for (int by = 0; by < mh; ++by) {
        std::fill(planes.begin(), planes.end(), 0u);
        const int y0 = by * ky, y1 = std::min(h, y0 + ky);
        for (int y = y0; y < y1; ++y) {
            const std::uint32_t* src = rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(w);
            for (int x = 0; x < w; ++x) {
                const std::uint32_t p = src[x], alpha = p & 0xFFu;
                pr[x] += (p >> 24) * alpha;
                pg[x] += ((p >> 16) & 0xFFu) * alpha;
                pb[x] += ((p >> 8) & 0xFFu) * alpha;
                pa[x] += alpha;
            }
        }
        for (int bx = 0; bx < mw; ++bx) {
            const int x0 = bx * kx, x1 = std::min(w, x0 + kx);
            // A pixel adds at most 255 * 255 = 65025, so 32 bits hold a box of up to 66051 pixels.
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (int x = x0; x < x1; ++x) {
                sum[0] += pr[x];
                sum[1] += pg[x];
                sum[2] += pb[x];
                sum[3] += pa[x];
            }
            // Divides by the box's real area, since boxes at the right and bottom edges can be
            // smaller than kx * ky.
            const float inv = 1.0f / static_cast<float>((x1 - x0) * (y1 - y0));
            float* m = mid.data() + (static_cast<std::size_t>(by) * static_cast<std::size_t>(mw) + static_cast<std::size_t>(bx)) * 4;
            for (int c = 0; c < 4; ++c) m[c] = static_cast<float>(sum[c]) * inv;
        }
    }
    // Box i's share of target pixel j along one axis: the overlap of the source pixels it
    // covers, [i * k, min(n, (i + 1) * k)), with [j * n / m, (j + 1) * n / m), in units of the
    // target pixel's width.
    struct Span {
        int First = 0;
        std::vector<float> Weights;
    };
    auto spans = [](int n, int k, int m) {
        std::vector<Span> out(static_cast<std::size_t>(m));
        const double step = static_cast<double>(n) / m;
        for (int j = 0; j < m; ++j) {
            const double a = j * step, b = (j + 1) * step;
            Span& s = out[static_cast<std::size_t>(j)];
            // For n = 10, k = 3, m = 3 and j = 1 the target covers 3.33 to 6.67. It starts in box
            // 1, which gets the weight 0.8, and box 2 gets 0.2; the weights of one target pixel
            // add up to 1.
            s.First = static_cast<int>(a) / k;
            for (int i = s.First; i * k < n && i * k < b; ++i) {
                const double from = std::max<double>(i * k, a), to = std::min<double>(std::min(n, (i + 1) * k), b);
                s.Weights.push_back(static_cast<float>((to - from) / step));
            }
        }
        return out;
    };
    const std::vector<Span> xs = spans(w, kx, toW), ys = spans(h, ky, toH);
    // Columns are reduced first and rows afterwards, so this buffer already has the target width
    // but still one row per box.
    std::vector<float> cols(static_cast<std::size_t>(toW) * static_cast<std::size_t>(mh) * 4, 0.0f);
    for (int y = 0; y < mh; ++y) {
        const float* src = mid.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(mw) * 4;
        float* dst = cols.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(toW) * 4;
        for (int j = 0; j < toW; ++j) {
            const Span& s = xs[static_cast<std::size_t>(j)];
            for (std::size_t k = 0; k < s.Weights.size(); ++k)
                for (int c = 0; c < 4; ++c)
                    dst[j * 4 + c] += src[(static_cast<std::size_t>(s.First) + k) * 4 + static_cast<std::size_t>(c)] * s.Weights[k];
        }
    }
    std::vector<std::uint32_t> out(static_cast<std::size_t>(toW) * static_cast<std::size_t>(toH), 0);
    auto byte = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    for (int i = 0; i < toH; ++i) {
        const Span& s = ys[static_cast<std::size_t>(i)];
        for (int j = 0; j < toW; ++j) {
            float v[4] = {0, 0, 0, 0};
            for (std::size_t k = 0; k < s.Weights.size(); ++k) {
                const float* p = cols.data() +
                                 (static_cast<std::size_t>(s.First) + k) * static_cast<std::size_t>(toW) * 4 +
                                 static_cast<std::size_t>(j) * 4;
                for (int c = 0; c < 4; ++c) v[c] += p[c] * s.Weights[k];
            }
            // A fully clear pixel stays 0, which also avoids dividing by zero below.
            if (v[3] <= 0) continue;
            // Dividing by alpha undoes the weighting. An opaque red pixel averaged with a clear
            // one gives 32512.5 / 127.5 = 255 for red and 128 for alpha, so edges fade without
            // turning dark.
            out[static_cast<std::size_t>(i) * static_cast<std::size_t>(toW) + static_cast<std::size_t>(j)] =
                byte(v[0] / v[3]) << 24 | byte(v[1] / v[3]) << 16 | byte(v[2] / v[3]) << 8 | byte(v[3]);
        }
    }
    return out;
}

SpritePtr MapThumb::GenThumb(const MapInfo* info, int w, int h) {
    LoadTiles();
    // Shrink never enlarges, so larger requests are cut to the drawn size; otherwise w and h would
    // not match the number of pixels handed to the texture.
    w = std::clamp(w, 1, THUMB_W);
    h = std::clamp(h, 1, THUMB_H);
    const std::vector<std::uint32_t> pixels = Shrink(Draw(info, _list1, _list2), THUMB_W, THUMB_H, w, h);
    auto sprite = std::make_shared<Sprite>();
    sprite->Name = "MapThumb";
    sprite->Tex = Texture::FromRgba(w, h, pixels.data());
    sprite->Src = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    sprite->Pivot = {0, 0};
    return sprite;
}

}  // namespace hex
