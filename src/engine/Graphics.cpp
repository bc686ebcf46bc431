/*
 * Makes textures from image files, packed words and ready pixel files, rasterises SVG text to
 * words, keeps three white built-in sprites, and turns sprite, text and fill calls into SDL quads.
 * Everything shares one renderer, which has to be set before a texture is made if that texture is
 * to be drawn. Sprites and text end in DrawTexture, plain fills in FillRect; these two and
 * PushClip turn the y-up coordinates of the engine into SDL's y-down ones. While a DrawContext
 * records, the same path runs but feeds its hash instead of the renderer.
 */
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>

#include "base/Log.h"
#include "engine/Draw.h"
#include "engine/Graphics.h"
#include "engine/PixelFile.h"

namespace hex {
namespace {
// Borrowed: nothing here destroys it. While it is null, textures carry a size but no SDL texture.
SDL_Renderer* g_renderer = nullptr;
SpritePtr g_rounded, g_circle, g_white;

// Rows of R, G, B, A bytes as 0xRRGGBBAA words.
std::vector<std::uint32_t> Words(const std::uint8_t* bytes, int w, int h, int pitch) {
    // Source rows may be padded, so they step by pitch while the result is packed. The bytes 11 22
    // 33 44 (hex) become the word 0x11223344 on any byte order.
    std::vector<std::uint32_t> px(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = bytes + static_cast<std::ptrdiff_t>(y) * pitch;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + x * 4;
            px[static_cast<std::size_t>(y) * static_cast<std::size_t>(w) + static_cast<std::size_t>(x)] =
                (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
        }
    }
    return px;
}

// The surface stays the caller's to free; only the converted copy is released here. Null comes
// back when the surface is null, the conversion fails or the renderer refuses the texture, and
// then no pixels are kept either.
TexturePtr FromSurface(SDL_Surface* s, bool keepPixels) {
    if (!s) return nullptr;
    // Decoders mostly give RGBA already: convert (a copy of the whole picture) only when not.
    const bool converted = s->format->format != SDL_PIXELFORMAT_RGBA32;
    SDL_Surface* rgba = converted ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : s;
    if (!rgba) return nullptr;
    TexturePtr t;
    if (g_renderer) {
        SDL_Texture* raw = SDL_CreateTextureFromSurface(g_renderer, rgba);
        if (raw) {
            SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
            t = std::make_shared<Texture>(raw, rgba->w, rgba->h);
        }
    } else {
        t = std::make_shared<Texture>(nullptr, rgba->w, rgba->h);
    }
    if (t && keepPixels) {
        SDL_LockSurface(rgba);
        t->KeepPixels(Words(static_cast<const std::uint8_t*>(rgba->pixels), rgba->w, rgba->h, rgba->pitch));
        SDL_UnlockSurface(rgba);
    }
    if (converted) SDL_FreeSurface(rgba);
    return t;
}

// A white shape with soft edges, drawn by coverage so small sizes stay smooth.
TexturePtr MakeShape(int size, float radius) {
    std::vector<std::uint32_t> px(static_cast<std::size_t>(size * size));
    const float half = static_cast<float>(size) / 2;
    // Distance outside the rounded box.
    auto distance = [&](float fx, float fy) {
        // Measured from the centre: with size 96 and radius 32 the point (48, 0) gives q = (32,
        // -16) and distance 0, on the edge, while the centre gives -32. With a radius of half the
        // size the inner box shrinks to a point and the shape is a circle.
        const float qx = std::fabs(fx) - (half - radius), qy = std::fabs(fy) - (half - radius);
        const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
        return std::sqrt(ox * ox + oy * oy) - radius;
    };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // The 4x4 samples lie within 0.54 px of the centre: far from the edge they all agree.
            const float centre = distance(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
            if (centre < -0.75f || centre > 0.75f) {
                // Outside pixels are white with alpha 0, not black, so scaling the texture blends
                // no dark rim into the edge.
                px[static_cast<std::size_t>(y * size + x)] = centre < 0 ? 0xFFFFFFFFu : 0xFFFFFF00u;
                continue;
            }
            float cover = 0;
            for (int sy = 0; sy < 4; ++sy)
                for (int sx = 0; sx < 4; ++sx) {
                    const float fx = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / 4 - half;
                    const float fy = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / 4 - half;
                    // With 8 of the 16 samples inside, cover is 0.5 and alpha rounds to 128.
                    if (distance(fx, fy) <= 0) cover += 1.0f / 16;
                }
            const auto a = static_cast<std::uint32_t>(std::lround(cover * 255));
            px[static_cast<std::size_t>(y * size + x)] = 0xFFFFFF00u | a;
        }
    return Texture::FromRgba(size, size, px.data());
}
}  // namespace

SDL_Renderer* CurrentRenderer() { return g_renderer; }

void DrawContext::Mix(const void* data, std::size_t size) {
    // FNV-1a: enough to tell one frame's draw calls from another's.
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) Hash = (Hash ^ p[i]) * 1099511628211ull;
}
// Drops the cached built-in sprites when the renderer changes, as their textures belong to the old
// one; the next use draws them anew. Call it before the old renderer is destroyed: SDL frees a
// renderer's textures along with it, and the reset would then touch freed ones.
void SetCurrentRenderer(SDL_Renderer* r) {
    if (r != g_renderer) BuiltinSprites::Reset();
    g_renderer = r;
}

Texture::Texture(SDL_Texture* raw, int width, int height) : _raw(raw), _w(width), _h(height) {}
Texture::~Texture() {
    if (_raw) SDL_DestroyTexture(_raw);
}

// Reads the kept copy, not the renderer's texture, so it gives nothing unless pixels were kept on
// loading. Rows count down from the top: in a picture 10 wide, (3, 2) is word 23.
std::optional<Color> Texture::GetPixel(int x, int y) const {
    if (_pixels.empty() || x < 0 || y < 0 || x >= _w || y >= _h) return std::nullopt;
    const std::uint32_t p = _pixels[static_cast<std::size_t>(y * _w + x)];
    return Color::Rgba8(static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255),
                        static_cast<int>(p & 255));
}

TexturePtr Texture::Load(const std::filesystem::path& file, bool keepPixels) {
    SDL_Surface* s = IMG_Load(file.string().c_str());
    if (!s) {
        Log::Error("Cannot load image " + file.string() + ": " + IMG_GetError());
        return nullptr;
    }
    TexturePtr t = FromSurface(s, keepPixels);
    SDL_FreeSurface(s);
    return t;
}

TexturePtr Texture::FromRgba(int w, int h, const std::uint32_t* rgba, bool keepPixels) {
    if (w <= 0 || h <= 0 || rgba == nullptr) return nullptr;
    // 0xRRGGBBAA words are SDL's packed RGBA8888: one upload, no conversions.
    TexturePtr t;
    if (g_renderer) {
        SDL_Texture* raw = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (raw == nullptr) return nullptr;
        std::vector<std::uint32_t> argb(rgba, rgba + static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        // Moves alpha from the lowest byte to the highest for the ARGB8888 texture: 0x11223344
        // becomes 0x44112233. This works on a copy, so the pixels kept below stay in the order
        // GetPixel expects.
        for (std::uint32_t& p : argb) p = (p >> 8) | (p << 24);
        SDL_UpdateTexture(raw, nullptr, argb.data(), w * 4);
        SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
        t = std::make_shared<Texture>(raw, w, h);
    } else {
        t = std::make_shared<Texture>(nullptr, w, h);
    }
    if (keepPixels) t->KeepPixels(std::vector<std::uint32_t>(rgba, rgba + static_cast<std::size_t>(w) * static_cast<std::size_t>(h)));
    return t;
}

// Uploads the rows of a PixelFile without decoding them. px has to live until both the upload and
// the kept copy are done, as they read its rows in place. Without a renderer the file must still
// open, but the texture gets only its size.
TexturePtr Texture::LoadPixels(const std::filesystem::path& file, std::string* error, bool keepPixels) {
    const auto px = PixelFile::Open(file, error);
    if (!px) return nullptr;
    const int w = px->Width(), h = px->Height();
    TexturePtr t;
    if (g_renderer) {
        // The mapping goes to the renderer as it is: one copy, from the page cache.
        SDL_Texture* raw = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
        // A failed upload must destroy the texture here, as no Texture owns it yet.
        if (raw != nullptr && SDL_UpdateTexture(raw, nullptr, px->Rows(), w * 4) != 0) {
            SDL_DestroyTexture(raw);
            raw = nullptr;
        }
        if (raw == nullptr) {
            if (error) *error = file.string() + ": no texture: " + SDL_GetError();
            return nullptr;
        }
        SDL_SetTextureBlendMode(raw, SDL_BLENDMODE_BLEND);
        t = std::make_shared<Texture>(raw, w, h);
    } else {
        t = std::make_shared<Texture>(nullptr, w, h);
    }
    if (keepPixels) t->KeepPixels(Words(px->Rows(), w, h, w * 4));
    return t;
}

// Draws SVG text into packed 0xRRGGBBAA words, top row first, the form Texture::FromRgba takes. It
// needs no renderer, and gives nullopt for a size of 0 or less or a picture that cannot be drawn.
std::optional<std::vector<std::uint32_t>> RasteriseSvg(const std::string& svg, int w, int h) {
    if (w <= 0 || h <= 0) return std::nullopt;
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* drawn = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, w, h) : nullptr;
    // The stream only points into svg, so it must stay open until the drawing is done; closing it
    // frees none of the text.
    if (rw != nullptr) SDL_RWclose(rw);
    if (drawn == nullptr) {
        Log::Error(std::string("Cannot draw SVG picture: ") + IMG_GetError());
        return std::nullopt;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(drawn);
    if (rgba == nullptr) return std::nullopt;
    std::vector<std::uint32_t> out(static_cast<std::size_t>(w * h), 0);
    // The picture may come out a pixel short of the size asked; the rest stays clear.
    const int cw = std::min(w, rgba->w), ch = std::min(h, rgba->h);
    for (int y = 0; y < ch; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < cw; ++x) {
            const std::uint8_t* p = row + x * 4;
            out[static_cast<std::size_t>(y * w + x)] = static_cast<std::uint32_t>(p[0]) << 24 |
                                                       static_cast<std::uint32_t>(p[1]) << 16 |
                                                       static_cast<std::uint32_t>(p[2]) << 8 | p[3];
        }
    }
    SDL_FreeSurface(rgba);
    return out;
}

namespace BuiltinSprites {
SpritePtr RoundedRect() {
    if (!g_rounded) {
        auto s = std::make_shared<Sprite>();
        s->Name = "RoundedRect";
        s->Tex = MakeShape(96, 32);
        s->Src = {0, 0, 96, 96};
        // Borders equal to the corner radius cut the corners off whole, leaving a 32 x 32 middle.
        for (float& b : s->Border) b = 32;
        // All pieces but the corners are opaque white, so DrawSprite may fill them with the tint
        // and take only the corners from the texture.
        s->SolidInside = true;
        g_rounded = s;
    }
    return g_rounded;
}
SpritePtr Circle() {
    if (!g_circle) {
        auto s = std::make_shared<Sprite>();
        s->Name = "Circle";
        s->Tex = MakeShape(128, 64);
        s->Src = {0, 0, 128, 128};
        g_circle = s;
    }
    return g_circle;
}
SpritePtr WhitePixel() {
    if (!g_white) {
        auto s = std::make_shared<Sprite>();
        s->Name = "White";
        const std::uint32_t px[16] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                      0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu,
                                      0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
        s->Tex = Texture::FromRgba(4, 4, px);
        // Taking only the inner 2 x 2 leaves a white pixel all round, so filtering never reaches
        // the texture's border.
        s->Src = {1, 1, 2, 2};
        g_white = s;
    }
    return g_white;
}
void Reset() {
    g_rounded.reset();
    g_circle.reset();
    g_white.reset();
}
}  // namespace BuiltinSprites

// ---------------------------------------------------------------- drawing

void DrawContext::PushClip(Rect r) {
    SDL_Rect c{static_cast<int>(std::floor(r.x)), static_cast<int>(std::floor(ScreenH - (r.y + r.h))),
               static_cast<int>(std::ceil(r.w)), static_cast<int>(std::ceil(r.h))};
    if (!Clips.empty()) {
        SDL_Rect out;
        // A nested clip never shows more than its parent. With no overlap it becomes 0 x 0, which
        // DrawTexture and FillRect test for to skip the draw.
        if (!SDL_IntersectRect(&c, &Clips.back(), &out)) out = SDL_Rect{0, 0, 0, 0};
        c = out;
    }
    Clips.push_back(c);
    if (Recording) Mix(&Clips.back(), sizeof(SDL_Rect));
    else SDL_RenderSetClipRect(Renderer, &Clips.back());
}

void DrawContext::PopClip() {
    if (!Clips.empty()) Clips.pop_back();
    // The marker keeps a draw after the pop from hashing like one still inside the clip.
    if (Recording) Mix("pop", 3);
    else SDL_RenderSetClipRect(Renderer, Clips.empty() ? nullptr : &Clips.back());
}

namespace {
// Whole pixels with each edge rounded on its own, so pieces that share an edge share its pixel
// column. (The software renderer cuts a float rectangle's position and size apart, which leaves a
// one-pixel gap between neighbours at most scales.) Empty when it covers no pixel.
SDL_Rect PixelRect(const SDL_FRect& r) {
    // Neighbours at 10.4 (5.2 wide) and 15.6 (4 wide) become columns 10-15 and 16-19: both round
    // the shared edge to 16.
    const int x0 = static_cast<int>(std::lround(r.x)), y0 = static_cast<int>(std::lround(r.y));
    const int x1 = static_cast<int>(std::lround(r.x + r.w)), y1 = static_cast<int>(std::lround(r.y + r.h));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}
}  // namespace

// Maps only the centre of local through m and takes size, angle and mirroring from the matrix
// separately, since SDL draws a quad as an upright rectangle turned about its centre; shear cannot
// be shown this way. The early exits come before Recording is checked, so a recorded frame and a
// drawn one skip and count the same quads.
void DrawTexture(DrawContext& ctx, SDL_Texture* tex, SDL_Rect src, Rect local, const Affine& m, Color tint,
                 bool flipX) {
    if (!tex || tint.a <= 0.002f || local.w == 0 || local.h == 0) return;
    if (!ctx.Clips.empty() && (ctx.Clips.back().w <= 0 || ctx.Clips.back().h <= 0)) return;
    const Vec2 c = m.Apply(local.Center());
    const float det = m.a * m.d - m.b * m.c;
    const float w = local.w * m.ScaleX(), h = local.h * m.ScaleY();
    if (w < 0.01f || h < 0.01f) return;
    SDL_FRect dst{c.x - w / 2, (ctx.ScreenH - c.y) - h / 2, w, h};
    // cull what lies wholly off screen
    const float reach = std::max(w, h);
    // A turned quad can stick out past dst, so the test leaves room by the longer side.
    if (dst.x + reach < -reach * 0.5f || dst.y + reach < -reach * 0.5f || dst.x - reach > ctx.ScreenW ||
        dst.y - reach > ctx.ScreenH)
        return;
    auto to8 = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    if (ctx.Recording) {
        const struct {
            const void* Tex;
            SDL_Rect Src;
            SDL_FRect Dst;
            float Degrees, Det;
            Uint8 Tint[4];
            bool Flip;
        } call{tex, src, dst, m.Degrees(), det, {to8(tint.r), to8(tint.g), to8(tint.b), to8(tint.a)}, flipX};
        // Members are hashed one by one because padding bytes between them have no set value. The
        // texture counts by its address, not its contents.
        ctx.Mix(&call.Tex, sizeof(call.Tex));
        ctx.Mix(&call.Src, sizeof(call.Src));
        ctx.Mix(&call.Dst, sizeof(call.Dst));
        ctx.Mix(&call.Degrees, sizeof(float) * 2);
        ctx.Mix(call.Tint, 4);
        ctx.Mix(&call.Flip, 1);
        ++ctx.Quads;
        return;
    }
    SDL_SetTextureColorMod(tex, to8(tint.r), to8(tint.g), to8(tint.b));
    SDL_SetTextureAlphaMod(tex, to8(tint.a));
    const bool mirror = flipX != (det < 0);
    const float deg = m.Degrees();
    ++ctx.Quads;
    if (!mirror && std::fabs(deg) < 0.01f) {
        const SDL_Rect at = PixelRect(dst);
        if (at.w > 0 && at.h > 0) SDL_RenderCopy(ctx.Renderer, tex, &src, &at);
    } else {
        // Positive angles turn clockwise in SDL, hence the minus. With det below 0 and an angle of
        // 0, a sprite without flipX is flipped left to right and turned by 180 degrees, which
        // together make a top-to-bottom mirror.
        SDL_RenderCopyExF(ctx.Renderer, tex, &src, &dst, -(det < 0 ? deg + 180 : deg), nullptr,
                          mirror ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    }
}

// Stacks up to three layers over the same rectangle, the outline lowest. The tinted layer is drawn
// in its own colours and takes only the alpha of fill, so it fades with the text.
void DrawRenderedText(DrawContext& ctx, const RenderedText& text, Rect local, const Affine& m, Color fill, Color outline) {
    const SDL_Rect src{0, 0, text.Width, text.Height};
    if (text.Edge) DrawTexture(ctx, text.Edge->Raw(), src, local, m, outline);
    if (text.Fill) DrawTexture(ctx, text.Fill->Raw(), src, local, m, fill);
    if (text.Tinted) DrawTexture(ctx, text.Tinted->Raw(), src, local, m, Color::White().WithAlpha(fill.a));
}

void DrawSprite(DrawContext& ctx, const Sprite& sp, Rect local, const Affine& m, Color tint, float borderScale,
                bool flipX) {
    if (!sp.Tex) return;
    auto srcRect = [&](float x, float y, float w, float h) {
        return SDL_Rect{static_cast<int>(std::lround(sp.Src.x + x)), static_cast<int>(std::lround(sp.Src.y + y)),
                        static_cast<int>(std::lround(w)), static_cast<int>(std::lround(h))};
    };
    if (!sp.Sliced()) {
        DrawTexture(ctx, sp.Tex->Raw(), srcRect(0, 0, sp.Src.w, sp.Src.h), local, m, tint, flipX);
        return;
    }
    // Nine-slice: corners keep their size, edges and middle stretch.
    float l = sp.Border[0] * borderScale, b = sp.Border[1] * borderScale;
    float r = sp.Border[2] * borderScale, t = sp.Border[3] * borderScale;
    // A box smaller than its borders shrinks them to fit: 32 + 32 in a width of 40 gives kx 0.625,
    // so 20 each, and the empty middle is skipped below.
    const float kx = (l + r) > local.w ? local.w / (l + r) : 1, ky = (b + t) > local.h ? local.h / (b + t) : 1;
    l *= kx;
    r *= kx;
    b *= ky;
    t *= ky;
    float xs[4] = {local.x, local.x + l, local.x + local.w - r, local.x + local.w};
    float ys[4] = {local.y, local.y + b, local.y + local.h - t, local.y + local.h};
    // Unrotated (the interface): every piece edge on a whole screen pixel, shared exactly by its
    // neighbour, so nothing overlaps (a darker line through a see-through panel) and nothing gaps.
    const bool aligned = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
    if (aligned) {
        // Goes to screen pixels, rounds and comes back: with scale 1.5 and offset 10, x 5 lands on
        // 17.5, rounds to 18 and returns as 5.33.
        for (float& x : xs) x = (std::round(m.a * x + m.tx) - m.tx) / m.a;
        for (float& y : ys) y = (std::round(m.d * y + m.ty) - m.ty) / m.d;
    }
    const float sxs[4] = {0, sp.Border[0], sp.Src.w - sp.Border[2], sp.Src.w};
    // texture y runs down: the bottom row of the picture is at the texture's bottom
    const float sys[4] = {sp.Src.h, sp.Src.h - sp.Border[1], sp.Border[3], 0};
    for (int iy = 0; iy < 3; ++iy)
        for (int ix = 0; ix < 3; ++ix) {
            const Rect part{xs[ix], ys[iy], xs[ix + 1] - xs[ix], ys[iy + 1] - ys[iy]};
            // sys falls as iy rises, so the height is taken the other way round and sys[iy + 1] is
            // the top of the piece in the texture.
            const float sw = sxs[ix + 1] - sxs[ix], sh = sys[iy] - sys[iy + 1];
            if (part.w <= 0 || part.h <= 0 || sw <= 0 || sh <= 0) continue;
            if (aligned) {
                // FillRect makes the same alignment test, so from here it fills directly and never
                // comes back into DrawSprite.
                if (sp.SolidInside && (ix == 1 || iy == 1)) FillRect(ctx, part, m, tint);
                else DrawTexture(ctx, sp.Tex->Raw(), srcRect(sxs[ix], sys[iy + 1], sw, sh), part, m, tint);
                continue;
            }
            // Turned pieces overlap by about a pixel so rounding never leaves a gap.
            const float gx = 0.6f / std::max(1e-4f, m.ScaleX()), gy = 0.6f / std::max(1e-4f, m.ScaleY());
            // The 0.6 px per side is in local units: at scale 2 that is 0.3, and two neighbours
            // overlap by 1.2 px.
            const Rect grown{part.x - gx, part.y - gy, part.w + 2 * gx, part.h + 2 * gy};
            DrawTexture(ctx, sp.Tex->Raw(), srcRect(sxs[ix], sys[iy + 1], sw, sh), grown, m, tint);
        }
}

void DrawSpriteFilled(DrawContext& ctx, const Sprite& sp, Rect local, const Affine& m, Color tint, float amount) {
    amount = Clamp01(amount);
    if (amount <= 0 || !sp.Tex) return;
    // A sliced sprite is drawn narrower as a whole instead of being cropped, so its right end
    // keeps its border.
    if (sp.Sliced()) {
        Rect part = local;
        part.w *= amount;
        DrawSprite(ctx, sp, part, m, tint, 1);
        return;
    }
    // A plain sprite is cropped by the same share as its box, so the picture is uncovered, not
    // squeezed: at 0.25 a 200 px source shows its left 50 px over a quarter of the width. At least
    // one source pixel is taken, however small the amount.
    const SDL_Rect src{static_cast<int>(sp.Src.x), static_cast<int>(sp.Src.y),
                       std::max(1, static_cast<int>(std::lround(sp.Src.w * amount))), static_cast<int>(sp.Src.h)};
    DrawTexture(ctx, sp.Tex->Raw(), src, Rect{local.x, local.y, local.w * amount, local.h}, m, tint);
}

void FillRect(DrawContext& ctx, Rect local, const Affine& m, Color color) {
    const bool aligned = m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
    if (!aligned) {
        auto w = BuiltinSprites::WhitePixel();
        DrawSprite(ctx, *w, local, m, color);
        return;
    }
    // Unturned, the renderer fills the rectangle: a software renderer stretches a texture over
    // it several times slower. Same rectangle as a texture would cover.
    if (color.a <= 0.002f || local.w == 0 || local.h == 0) return;
    if (!ctx.Clips.empty() && (ctx.Clips.back().w <= 0 || ctx.Clips.back().h <= 0)) return;
    const Vec2 c = m.Apply(local.Center());
    const float w = local.w * m.ScaleX(), h = local.h * m.ScaleY();
    if (w < 0.01f || h < 0.01f) return;
    const SDL_FRect dst{c.x - w / 2, (ctx.ScreenH - c.y) - h / 2, w, h};
    if (dst.x + dst.w < 0 || dst.y + dst.h < 0 || dst.x > ctx.ScreenW || dst.y > ctx.ScreenH) return;
    auto to8 = [](float v) { return static_cast<Uint8>(std::lround(Clamp01(v) * 255)); };
    const Uint8 rgba[4] = {to8(color.r), to8(color.g), to8(color.b), to8(color.a)};
    ++ctx.Quads;
    if (ctx.Recording) {
        // The tag sets a fill apart from a texture call in the hash.
        ctx.Mix("fill", 4);
        ctx.Mix(&dst, sizeof(dst));
        ctx.Mix(rgba, 4);
        return;
    }
    SDL_SetRenderDrawColor(ctx.Renderer, rgba[0], rgba[1], rgba[2], rgba[3]);
    // Opaque needs no blending: a plain fill.
    SDL_SetRenderDrawBlendMode(ctx.Renderer, rgba[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    const SDL_Rect at = PixelRect(dst);
    if (at.w > 0 && at.h > 0) SDL_RenderFillRect(ctx.Renderer, &at);
    // Leaves blending on for whatever next draws with the renderer's own colour.
    SDL_SetRenderDrawBlendMode(ctx.Renderer, SDL_BLENDMODE_BLEND);
}

}  // namespace hex
