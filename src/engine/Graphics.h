#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

struct SDL_Texture;

namespace hex {

// A picture on the GPU (or in the software renderer). Keeps a copy of its pixels when asked,
// for games that read them back.
class Texture {
public:
    Texture(SDL_Texture* raw, int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    SDL_Texture* Raw() const { return _raw; }
    int Width() const { return _w; }
    int Height() const { return _h; }
    // RGBA of a pixel (x right, y down from the top-left), when the pixels were kept.
    std::optional<Color> GetPixel(int x, int y) const;
    void KeepPixels(std::vector<std::uint32_t> rgba) { _pixels = std::move(rgba); }

    // Loads a PNG or SVG (SVG at its own size, or scaled to `svgScale`) into a texture.
    static std::shared_ptr<Texture> Load(const std::filesystem::path& file, bool keepPixels = false);
    static std::shared_ptr<Texture> FromRgba(int w, int h, const std::uint32_t* rgba, bool keepPixels = false);
    // A pixel file (engine/PixelFile.h): mapped and handed to the texture as it is, no decoding. None,
    // with the reason, when it is missing or damaged.
    static std::shared_ptr<Texture> LoadPixels(const std::filesystem::path& file, std::string* error,
                                               bool keepPixels = false);

private:
    SDL_Texture* _raw;
    int _w, _h;
    std::vector<std::uint32_t> _pixels;  // 0xRRGGBBAA
};
using TexturePtr = std::shared_ptr<Texture>;

// A named part of a texture. World size = pixels / PixelsPerUnit (100 pixels per world unit).
struct Sprite {
    std::string Name;
    TexturePtr Tex;
    Rect Src;                       // in texture pixels, from the top-left
    float PixelsPerUnit = 100;
    Vec2 Pivot{0.5f, 0.5f};
    float Border[4] = {0, 0, 0, 0};  // left, bottom, right, top in texture pixels (nine-slice)
    Vec2 WorldSize() const { return {Src.w / PixelsPerUnit, Src.h / PixelsPerUnit}; }
    bool Sliced() const { return Border[0] > 0 || Border[1] > 0 || Border[2] > 0 || Border[3] > 0; }
};
using SpritePtr = std::shared_ptr<const Sprite>;

// An SVG picture drawn at exactly w x h pixels, whatever the screen's scale: 0xRRGGBBAA words,
// rows from the top. None (logged) when the text is not a picture.
std::optional<std::vector<std::uint32_t>> RasteriseSvg(const std::string& svg, int w, int h);

// Engine-made pictures that need no asset: a rounded rectangle (nine-slice), a soft dot.
namespace BuiltinSprites {
SpritePtr RoundedRect();  // white, corner radius 32 px, border 32
SpritePtr Circle();       // white, 128 px, anti-aliased
SpritePtr WhitePixel();
void Reset();
}  // namespace BuiltinSprites

}  // namespace hex
