/*
 * Draws sprites and text placed in the world and converts between world units and screen pixels.
 * Both kinds of node work out a rectangle in local units and pass it on with the world transform
 * and a colour faded by the inherited alpha. Text is first rendered to a cached texture, which is
 * kept until its wording or style changes. The camera's conversions share one scale, so a change
 * to one must be matched in the others.
 */
#include "engine/World.h"

#include <cmath>

#include "engine/Draw.h"

namespace hex {

void SpriteNode::Draw(DrawContext& ctx, const Affine& world, float alpha) {
    if (!Picture || !Picture->Tex) return;
    const Sprite& sp = *Picture;
    const Vec2 size = sp.WorldSize();
    const Rect local{-size.x * sp.Pivot.x, -size.y * sp.Pivot.y, size.x, size.y};
    Color c = GetColor();
    c.a *= alpha;
    const SDL_Rect src{static_cast<int>(sp.Src.x), static_cast<int>(sp.Src.y), static_cast<int>(sp.Src.w),
                       static_cast<int>(sp.Src.h)};
    DrawTexture(ctx, sp.Tex->Raw(), src, local, world, c, FlipX);
}

namespace {
// Text is drawn from a size of a few fixed steps so zooming does not render it every frame.
int QuantisedPixels(float px) {
    // Snaps to the nearest power of 1.15: 30 pixels gives exponent 24.3, rounded to 24, and
    // 1.15^24 = 28.6 becomes 29.
    if (px <= 8) return 8;
    const float step = std::pow(1.15f, std::round(std::log(px) / std::log(1.15f)));
    return static_cast<int>(std::lround(step));
}
}  // namespace

void TextLabel::Draw(DrawContext& ctx, const Affine& world, float alpha) {
    if (Text.empty()) return;
    const float unitPx = world.ScaleY();  // pixels per local unit
    if (unitPx * FontSize < 2) return;
    TextStyle st;
    st.PixelSize = QuantisedPixels(FontSize * unitPx);
    st.Bold = Bold;
    // Dividing the texture size by this scale undoes the snapping, so the text keeps its world
    // size when the step changes.
    const float rendered = static_cast<float>(st.PixelSize) / FontSize;  // texture pixels per unit
    st.Outline = Outline > 0 ? std::max(1, static_cast<int>(std::lround(Outline * rendered))) : 0;
    if (!_cache || st != _style || Text != _cachedText) {
        _cache = Fonts::Render(Text, st);
        _style = st;
        _cachedText = Text;
    }
    if (!_cache || !_cache->Fill) return;
    const float w = static_cast<float>(_cache->Width) / rendered, h = static_cast<float>(_cache->Height) / rendered;
    const Rect at{-w / 2, -h / 2, w, h};
    Color outline = OutlineColor;
    outline.a *= alpha * GetColor().a;
    Color fill = GetColor();
    fill.a *= alpha;
    DrawRenderedText(ctx, *_cache, at, world, fill, outline);
}

Affine Camera::ViewMatrix() const {
    const float k = PixelsPerUnit();
    // Position lands at the screen centre. With the default camera k = 1920 / 10 = 192, so world x
    // = 1 falls at 540 + 192 = 732.
    return Affine{k, 0, 0, k, ScreenSize.x / 2 - Position.x * k, ScreenSize.y / 2 - Position.y * k};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const float k = PixelsPerUnit();
    return {Position.x + (screen.x - ScreenSize.x / 2) / k, Position.y + (screen.y - ScreenSize.y / 2) / k, 0};
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const float k = PixelsPerUnit();
    return {(world.x - Position.x) * k + ScreenSize.x / 2, (world.y - Position.y) * k + ScreenSize.y / 2};
}

}  // namespace hex
