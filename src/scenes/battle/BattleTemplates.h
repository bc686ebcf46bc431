#pragma once
#include "engine/World.h"

namespace hex {

// Draw orders of the battle's world objects (lower first).
namespace BattleLayer {
inline constexpr int TERRAIN = 0, STYLE = 10, CONSTRUCT = 20, RIPPLE = 30, POWER = 40, TARGET = 50, FOG = 60,
                     FLOATING = 80, BUBBLE = 90, VISOR = 100;
}

// A sprite drawn in a fixed base colour times its own colour, so fading its colour's alpha
// keeps the base (fog, visors, ripples).
class TintedSprite final : public SpriteNode {
public:
    TintedSprite(std::string name, SpritePtr sprite, Color base) : SpriteNode(std::move(name), std::move(sprite)), Base(base) {}
    Color Base;
    float Size = 1;  // drawn this much larger than the node's scale says (a ripple beyond its cell)
    void Draw(DrawContext& ctx, const Affine& world, float alpha) override;
};

// Registers the battle scene's object templates: "Tile", "Fog", "Target", "Ripple",
// "HudFloating", "HudBubble".
void RegisterBattleTemplates();

}  // namespace hex
