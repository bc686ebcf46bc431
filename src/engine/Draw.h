#pragma once
#include <cstddef>
#include <cstdint>
// Engine-internal drawing helpers (these files may include SDL; scenes never include this).
#include <SDL2/SDL.h>

#include <vector>

#include "engine/Graphics.h"
#include "engine/Math.h"
#include "engine/Text.h"

namespace hex {

struct DrawContext {
    SDL_Renderer* Renderer = nullptr;
    float ScreenW = 0, ScreenH = 0;
    float CanvasScale = 1;   // canvas units -> pixels
    float PixelsPerUnit = 1; // world units -> pixels, for the world pass
    std::vector<SDL_Rect> Clips;
    long long Quads = 0;
    // A pass that draws nothing: every draw call only folds its arguments into `Hash`, so a
    // frame that would look like the last one can be skipped.
    bool Recording = false;
    std::uint64_t Hash = 1469598103934665603ull;
    void Mix(const void* data, std::size_t size);

    void PushClip(Rect screenRectYUp);
    void PopClip();
};

// Draws `sprite` over the local rectangle `local` (units of the transform) mapped by `m`
// (to screen pixels, y up). Nine-slice sprites keep their borders at `borderScale` pixels each.
void DrawSprite(DrawContext& ctx, const Sprite& sprite, Rect local, const Affine& m, Color tint,
                float borderScale = 1, bool flipX = false);
// Part of a sprite, filled from the left up to `amount` (0..1) of its width.
void DrawSpriteFilled(DrawContext& ctx, const Sprite& sprite, Rect local, const Affine& m, Color tint, float amount);
void DrawTexture(DrawContext& ctx, SDL_Texture* tex, SDL_Rect src, Rect local, const Affine& m, Color tint,
                 bool flipX = false);
void FillRect(DrawContext& ctx, Rect local, const Affine& m, Color color);
// A rendered text block over `local`: its outline (when it has one) tinted `outline`, then its fill.
void DrawRenderedText(DrawContext& ctx, const RenderedText& text, Rect local, const Affine& m, Color fill, Color outline);
SDL_Renderer* CurrentRenderer();
void SetCurrentRenderer(SDL_Renderer* r);

}  // namespace hex
