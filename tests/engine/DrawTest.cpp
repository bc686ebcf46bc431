#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <cstdlib>
#include <memory>

#include "engine/Draw.h"

namespace hex {
namespace {

// Two software canvases: the shortcuts (plain fills, a rounded box's solid inside) against the
// stretched textures they stand for. They must colour the same pixels the same way.
class DrawTest : public ::testing::Test {
protected:
    static constexpr int W = 96, H = 64;
    struct Target {
        SDL_Surface* Surface = nullptr;
        SDL_Renderer* Renderer = nullptr;
    };
    void SetUp() override {
        for (Target* t : {&fast, &slow}) {
            t->Surface = SDL_CreateRGBSurfaceWithFormat(0, W, H, 32, SDL_PIXELFORMAT_ARGB8888);
            ASSERT_NE(t->Surface, nullptr);
            t->Renderer = SDL_CreateSoftwareRenderer(t->Surface);
            ASSERT_NE(t->Renderer, nullptr);
        }
    }
    void TearDown() override {
        SetCurrentRenderer(nullptr);
        for (Target* t : {&fast, &slow}) {
            if (t->Renderer) SDL_DestroyRenderer(t->Renderer);
            if (t->Surface) SDL_FreeSurface(t->Surface);
        }
    }
    // Sprites belong to the renderer they were made on: the caller makes its own per target.
    template <typename F>
    void Paint(Target& t, F&& draw) {
        SetCurrentRenderer(t.Renderer);
        SDL_SetRenderDrawBlendMode(t.Renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(t.Renderer, 40, 90, 160, 255);
        SDL_RenderClear(t.Renderer);
        DrawContext ctx;
        ctx.Renderer = t.Renderer;
        ctx.ScreenW = W;
        ctx.ScreenH = H;
        draw(ctx);
        SDL_RenderPresent(t.Renderer);
    }
    // The largest difference of one channel between the two canvases.
    int Difference() const {
        int worst = 0;
        for (int y = 0; y < H; ++y) {
            const auto* a = static_cast<const std::uint8_t*>(fast.Surface->pixels) + y * fast.Surface->pitch;
            const auto* b = static_cast<const std::uint8_t*>(slow.Surface->pixels) + y * slow.Surface->pitch;
            for (int i = 0; i < W * 4; ++i) worst = std::max(worst, std::abs(int(a[i]) - int(b[i])));
        }
        return worst;
    }
    Target fast, slow;
};

TEST_F(DrawTest, FillsColourTheSamePixelsAsAStretchedTexture) {
    struct Case {
        const char* What;
        Rect Local;
        Affine M;
        Color Tint;
    };
    const Case cases[] = {
        {"opaque", {10, 10, 30, 20}, Affine{}, Color::Rgba8(250, 20, 20, 255)},
        {"see-through", {10, 10, 30, 20}, Affine{}, Color::Rgba8(250, 200, 20, 100)},
        {"fractional edges", {10.4f, 7.6f, 33.3f, 21.7f}, Affine{}, Color::Rgba8(0, 0, 0, 64)},
        {"scaled and moved", {-5, -5, 10, 10}, Affine{1.75f, 0, 0, 1.25f, 40.5f, 30.25f}, Color::Rgba8(20, 250, 90, 200)},
        {"past the edges", {-40, -30, 200, 150}, Affine{}, Color::Rgba8(0, 0, 0, 64)},
    };
    for (const Case& c : cases) {
        Paint(fast, [&](DrawContext& ctx) { FillRect(ctx, c.Local, c.M, c.Tint); });
        Paint(slow, [&](DrawContext& ctx) {
            auto white = BuiltinSprites::WhitePixel();
            DrawTexture(ctx, white->Tex->Raw(), SDL_Rect{1, 1, 2, 2}, c.Local, c.M, c.Tint);
        });
        EXPECT_LE(Difference(), 1) << c.What;
    }
}

TEST_F(DrawTest, ARoundedBoxDrawsItsSolidInsideAsFills) {
    for (const Color tint : {Color::Rgba8(255, 255, 255, 255), Color::Rgba8(30, 40, 50, 140)}) {
        Paint(fast, [&](DrawContext& ctx) {
            DrawSprite(ctx, *BuiltinSprites::RoundedRect(), {8, 6, 70, 44}, Affine{}, tint, 0.5f);
        });
        Paint(slow, [&](DrawContext& ctx) {
            Sprite textured = *BuiltinSprites::RoundedRect();
            textured.SolidInside = false;
            DrawSprite(ctx, textured, {8, 6, 70, 44}, Affine{}, tint, 0.5f);
        });
        EXPECT_LE(Difference(), 1) << "alpha " << tint.a;
    }
}

// A nine-slice box at any scale and position tiles without a gap or an overlap: along its middle
// row and its middle column every pixel inside is the box's colour (a gap shows the background,
// an overlap of a see-through box a darker line).
TEST_F(DrawTest, ANineSliceBoxHasNoSeamAtFractionalScales) {
    for (const int alpha : {255, 160}) {
        const Color tint = Color::Rgba8(220, 60, 60, static_cast<std::uint8_t>(alpha));
        Paint(slow, [&](DrawContext& ctx) { FillRect(ctx, {8, 8, 80, 48}, Affine{}, tint); });
        const std::uint32_t want = static_cast<const std::uint32_t*>(slow.Surface->pixels)[32 * slow.Surface->pitch / 4 + 48];
        for (int k = 0; k <= 40; ++k) {
            const float scale = 1 + 0.002f * static_cast<float>(k), x = 48.3f + 0.037f * static_cast<float>(k);
            // 80 x 44 around (x, 32.4), corners of 8 pixels
            Paint(fast, [&](DrawContext& ctx) {
                Sprite box = *BuiltinSprites::RoundedRect();
                box.SolidInside = false;  // every piece a stretched texture
                DrawSprite(ctx, box, {-40, -22, 80, 44}, Affine{scale, 0, 0, scale, x, 32.4f}, tint, 0.25f);
            });
            const auto* px = static_cast<const std::uint32_t*>(fast.Surface->pixels);
            const int stride = fast.Surface->pitch / 4;
            for (int col = 12; col < 86; ++col)
                ASSERT_EQ(px[32 * stride + col], want) << "scale " << scale << ", column " << col << ", alpha " << alpha;
            for (int row = 14; row < 52; ++row)
                ASSERT_EQ(px[row * stride + 48], want) << "scale " << scale << ", row " << row << ", alpha " << alpha;
        }
    }
}

}  // namespace
}  // namespace hex
