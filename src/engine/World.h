#pragma once
#include <string>

#include "engine/Graphics.h"
#include "engine/Node.h"
#include "engine/Text.h"

namespace hex {

// A picture in the world, sized by its sprite (100 pixels per world unit).
class SpriteNode : public Node {
public:
    explicit SpriteNode(std::string name = "Sprite", SpritePtr sprite = nullptr)
        : Node(std::move(name)), Picture(std::move(sprite)) {}
    SpritePtr Picture;
    bool FlipX = false;
    void Draw(DrawContext& ctx, const Affine& world, float alpha) override;
    bool HasPicture() const override { return true; }
};

// Text placed in the world; FontSize is the height of a line in world units.
class TextLabel : public Node {
public:
    explicit TextLabel(std::string name = "TextLabel", std::string text = {}, float fontSize = 0.5f)
        : Node(std::move(name)), Text(std::move(text)), FontSize(fontSize) {}
    std::string Text;
    float FontSize;
    bool Bold = true;
    float Outline = 0;  // world units
    Color OutlineColor = Color::Black();
    void Draw(DrawContext& ctx, const Affine& world, float alpha) override;
    bool HasPicture() const override { return true; }

private:
    RenderedTextPtr _cache;
    TextStyle _style;
    std::string _cachedText;
};

// The orthographic camera of a scene: OrthographicSize is half the visible height in world units.
class Camera {
public:
    Vec3 Position{0, 0, -10};
    float OrthographicSize = 5;
    Color Background = Color::Hex(0x1B2838);
    Vec2 ScreenSize{1080, 1920};

    float PixelsPerUnit() const { return ScreenSize.y / (2 * OrthographicSize); }
    // Screen pixels (y up, origin bottom-left) <-> world.
    Vec3 ScreenToWorld(Vec2 screen) const;
    Vec2 WorldToScreen(Vec3 world) const;
    Affine ViewMatrix() const;  // world -> screen pixels (y up)
};

}  // namespace hex
