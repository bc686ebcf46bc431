/*
 * Renders SVG files to pixels, packs them into the pages of a sprite sheet and describes the
 * result in JSON; it also makes single icons and measures pictures. BuildSpriteSheet rasterises
 * its sources first, then packs, draws and saves page by page. The JSON comes last, so a failure
 * before that leaves the JSON file untouched, though page files may already be written. Surfaces
 * are freed by hand, which means that a new early return has to release what is held at that
 * point.
 */
#include "engine/SheetBuilder.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/PixelFile.h"

namespace hex {
namespace {
// Empty pixels between neighbours and along the edges of the sheet.
constexpr int PAD = 2;

// The caller has to free the returned surface. RGBA32 means the byte order R, G, B, A on every
// platform.
SDL_Surface* Rasterise(const std::filesystem::path& file, float scale, std::string* error) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    const std::string text = ss.str();
    std::smatch m;
    int w = 0, h = 0;
    // Looks for a width followed by a height in the same tag, both plain numbers: 48 at scale 1.5
    // becomes 72. Without such a pair w and h stay 0, and the picture loads at the size SDL_image
    // gives it, with no scale applied.
    if (std::regex_search(text, m, std::regex(R"(width="([0-9.]+)\"[^>]*height="([0-9.]+)\")"))) {
        w = static_cast<int>(std::lround(std::stod(m[1]) * scale));
        h = static_cast<int>(std::lround(std::stod(m[2]) * scale));
    }
    // SDL reads from this memory without copying it, so text has to live until the close.
    SDL_RWops* rw = SDL_RWFromConstMem(text.data(), static_cast<int>(text.size()));
    SDL_Surface* s = w > 0 && h > 0 ? IMG_LoadSizedSVG_RW(rw, w, h) : IMG_LoadSVG_RW(rw);
    SDL_RWclose(rw);
    if (!s) {
        if (error) *error = file.string() + ": " + IMG_GetError();
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}
}  // namespace

namespace {
// Src points into the caller's list. Pic is owned by BuildSpriteSheet, and X and Y are the
// top-left corner of the picture on its page.
struct Item {
    const SheetSource* Src;
    SDL_Surface* Pic;
    int Page = 0, X = 0, Y = 0;
};

// Shelf packing, tallest first; the narrowest of the usual widths that stays about square.
std::pair<int, int> Pack(std::vector<Item*> order) {
    // Sorts a copy of the pointers, so the caller's order stays, while X and Y are written to the
    // caller's items. With the tallest first, the first picture on a shelf sets its height.
    std::stable_sort(order.begin(), order.end(), [](Item* a, Item* b) { return a->Pic->h > b->Pic->h; });
    int widest = 0;
    for (Item* it : order) widest = std::max(widest, it->Pic->w + 2 * PAD);
    for (int width : {256, 512, 1024, 2048, std::max(2048, widest)}) {
        // Skipping widths below the widest picture ensures that a picture fits on a fresh shelf.
        if (width < widest) continue;
        int x = PAD, y = PAD, shelf = 0;
        for (Item* it : order) {
            // Three pictures of 100 x 100 at width 256: two go at x 2 and 104, the third would
            // need 308 and starts a shelf at y 104, which makes the height 206.
            if (x + it->Pic->w + PAD > width) {
                x = PAD;
                y += shelf + PAD;
                shelf = 0;
            }
            it->X = x;
            it->Y = y;
            x += it->Pic->w + PAD;
            shelf = std::max(shelf, it->Pic->h);
        }
        const int height = y + shelf + PAD;
        // The last candidate passes whatever its height. A further try overwrites the positions,
        // so those left belong to the size returned. An empty list gives 256 x 4.
        if (height <= width || width >= std::max(2048, widest)) return {width, height};
    }
    return {0, 0};
}

// Page 0 keeps the given name; ui.png with page 1 and .pixels gives ui-1.pixels.
std::filesystem::path PageFile(const std::filesystem::path& png, int page, const char* extension) {
    std::filesystem::path f = png;
    if (page > 0) f.replace_filename(png.stem().string() + "-" + std::to_string(page) + png.extension().string());
    if (std::string(extension) != ".png") f.replace_extension(extension);
    return f;
}
}  // namespace

bool BuildSpriteSheet(const std::vector<SheetSource>& sources, float scale, const std::filesystem::path& png,
                      const std::filesystem::path& json, std::string* error) {
    std::vector<Item> items;
    for (auto& s : sources) {
        SDL_Surface* pic = Rasterise(s.File, scale, error);
        if (!pic) {
            for (auto& it : items) SDL_FreeSurface(it.Pic);
            return false;
        }
        items.push_back({&s, pic});
    }
    // A second page is needed only when sources with and without Start are mixed. Those with Start
    // then go to page 0, the others to page 1; otherwise page 0 takes everything.
    const bool split = std::any_of(items.begin(), items.end(), [](const Item& it) { return it.Src->Start; }) &&
                       std::any_of(items.begin(), items.end(), [](const Item& it) { return !it.Src->Start; });
    const int pageCount = split ? 2 : 1;
    for (auto& it : items) it.Page = split && !it.Src->Start ? 1 : 0;
    nlohmann::json pages = nlohmann::json::array();
    bool ok = true;
    for (int page = 0; page < pageCount && ok; ++page) {
        // Holds pointers into items, so items must not grow from here on.
        std::vector<Item*> on;
        for (auto& it : items)
            if (it.Page == page) on.push_back(&it);
        const auto [width, height] = Pack(on);
        SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(sheet, nullptr, 0);
        for (Item* it : on) {
            // Copies colour and alpha unchanged; blending onto the empty sheet would darken
            // half-transparent edges.
            SDL_SetSurfaceBlendMode(it->Pic, SDL_BLENDMODE_NONE);
            SDL_Rect at{it->X, it->Y, it->Pic->w, it->Pic->h};
            SDL_BlitSurface(it->Pic, nullptr, sheet, &at);
        }
        const std::filesystem::path pagePng = PageFile(png, page, ".png"), pixels = PageFile(png, page, ".pixels");
        if (IMG_SavePNG(sheet, pagePng.string().c_str()) != 0) {
            if (error) *error = "cannot write " + pagePng.string() + ": " + IMG_GetError();
            ok = false;
        } else {
            SDL_LockSurface(sheet);
            // The pitch goes along because a row of a surface may be longer than its width times 4
            // bytes.
            ok = SavePixels(pixels, sheet->w, sheet->h, sheet->pixels, sheet->pitch, error);
            SDL_UnlockSurface(sheet);
        }
        SDL_FreeSurface(sheet);
        pages.push_back({{"png", pagePng.filename().string()}, {"pixels", pixels.filename().string()}});
    }
    nlohmann::json sprites = nlohmann::json::array();
    // Runs after a failed page too, since it frees the pictures. Sprites are listed in the order
    // of sources, not of packing.
    for (auto& it : items) {
        // ppu grows with scale, so w / ppu stays the same apart from rounding: a width of 48 gives
        // 48 / 100 at scale 1 and 96 / 200 at scale 2.
        nlohmann::json s{{"name", it.Src->Name}, {"x", it.X}, {"y", it.Y}, {"w", it.Pic->w}, {"h", it.Pic->h},
                         {"ppu", 100 * scale}, {"page", it.Page}};
        if (it.Src->Border > 0) {
            // Scaled like the picture, because the border is measured in pixels of the sheet.
            const float b = it.Src->Border * scale;
            s["border"] = {b, b, b, b};
        }
        sprites.push_back(s);
        SDL_FreeSurface(it.Pic);
    }
    if (!ok) return false;
    std::ofstream out(json, std::ios::binary);
    out << nlohmann::json{{"pages", pages}, {"sprites", sprites}}.dump(1) << "\n";
    if (!out) {
        if (error) *error = "cannot write " + json.string();
        return false;
    }
    return true;
}

// Requests size by size pixels, whatever dimensions the SVG states.
bool RenderSvgIcon(const std::filesystem::path& svg, int size, const std::filesystem::path& png, std::string* error) {
    std::ifstream in(svg, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        if (error) *error = "cannot read " + svg.string();
        return false;
    }
    const std::string t = text.str();
    SDL_RWops* rw = SDL_RWFromConstMem(t.data(), static_cast<int>(t.size()));
    SDL_Surface* s = IMG_LoadSizedSVG_RW(rw, size, size);
    SDL_RWclose(rw);
    if (!s) {
        if (error) *error = svg.string() + ": " + IMG_GetError();
        return false;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    const bool ok = rgba && IMG_SavePNG(rgba, png.string().c_str()) == 0;
    if (!ok && error) *error = "cannot write " + png.string() + ": " + IMG_GetError();
    // SDL ignores a null surface here, which covers a failed conversion.
    SDL_FreeSurface(rgba);
    return ok;
}

// Counts colours by the top six bits of red, green and blue, so that 200 and 203 both become 50
// and fall together; alpha is ignored. Returns nothing when the picture cannot be loaded or
// converted.
std::optional<ImageStats> ReadImageStats(const std::filesystem::path& file) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) return std::nullopt;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    if (!rgba) return std::nullopt;
    ImageStats st;
    st.Width = rgba->w;
    st.Height = rgba->h;
    std::vector<int> counts(1 << 18, 0);
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            const std::uint8_t* p = row + x * 4;
            // Three six-bit values form an index below 2^18: the colour 255, 0, 4 gives 63, 0, 1
            // and so slot 258049.
            ++counts[static_cast<std::size_t>((p[0] >> 2) << 12 | (p[1] >> 2) << 6 | (p[2] >> 2))];
        }
    }
    int largest = 0;
    for (int c : counts) {
        if (c > 0) ++st.DistinctColours;
        largest = std::max(largest, c);
    }
    // At least 1, so that a picture without pixels does not divide by zero. If 9000 pixels of a
    // 100 x 100 picture share a slot, the result is 0.9.
    const int total = std::max(1, rgba->w * rgba->h);
    st.LargestShare = static_cast<float>(largest) / static_cast<float>(total);
    SDL_FreeSurface(rgba);
    return st;
}

}  // namespace hex
