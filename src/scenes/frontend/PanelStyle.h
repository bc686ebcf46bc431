#pragma once
#include <memory>
#include <string>

#include "engine/Graphics.h"
#include "engine/Math.h"
#include "engine/Ui.h"

namespace hex {

class NumberAnimator;

// The look shared by the game's panels and the battle screen, and small builders for the
// controls that the panel templates are made of.
namespace PanelStyle {
inline constexpr Color PAPER = Color::Hex(0xF7F4EC);
inline constexpr Color INK = Color::Hex(0x2E3440);
inline constexpr Color INK_SOFT = Color::Hex(0x5B6373);
inline constexpr Color ACCENT = Color::Hex(0x3BA7E0);
inline constexpr Color POSITIVE = Color::Hex(0x2FA866);
inline constexpr Color NEGATIVE = Color::Hex(0xD9534F);
inline constexpr Color GOLD = Color::Hex(0xF0B43C);
inline constexpr Color BAR = Color::Hex(0x1B2838, 0.82f);
inline constexpr float CORNER = 36;
}  // namespace PanelStyle

// A sprite of the interface sheet, or none when the sheet is not loaded.
SpritePtr UiSprite(const std::string& name);

// A rounded paper panel of `size` at the centre of its parent.
std::unique_ptr<UiNode> MakePanel(const std::string& name, Vec2 size);
Label* AddText(UiNode* parent, const std::string& name, Vec2 position, Vec2 size, float fontSize, Color color,
               bool bold = false, TextAlign align = TextAlign::Center);
// A rounded button with a text, or the sheet's icon when `icon` names one that exists.
Button* AddButton(UiNode* parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
                  Color color, const std::string& icon = {});
Image* AddImage(UiNode* parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                const std::string& sprite = {});
// A page's coin counter: the coin icon and a gold number that counts and shakes, in a box of
// `size` at `position` (the icon as high as the box less twenty units).
struct CoinCounter {
    UiNode* Box = nullptr;
    NumberAnimator* Counter = nullptr;
};
CoinCounter AddCoinCounter(UiNode* parent, Vec2 position, Vec2 size, float fontSize);
// The canvas a node is drawn on, in canvas units (the reference portrait when it has none).
Vec2 CanvasUnits(const Node* node);
// Shrinks a panel of `size` that would not fit its canvas (a landscape screen), keeping a margin.
void FitPanel(UiNode* panel, Vec2 size);
// Shows the sheet's sprite on an image; false (image unchanged) when the sprite is missing.
bool SetSprite(Image* image, const std::string& sprite);

}  // namespace hex
