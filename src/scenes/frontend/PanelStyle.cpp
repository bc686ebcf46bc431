/*
 * Small builders that create a control under a parent, place it from the parent's centre and
 * return a plain pointer for further setup, while the node tree owns the control. Pictures are
 * looked up by name in the interface sheet, and a missing one leads to a fallback instead of an
 * error. The sizing helpers measure the canvas above a node and shrink panels that are too large
 * for it.
 */
#include "scenes/frontend/PanelStyle.h"

#include <algorithm>

#include "engine/Assets.h"
#include "scenes/battle/HudOverlays.h"

namespace hex {

SpritePtr UiSprite(const std::string& name) {
    if (name.empty() || !GlobalAsset::HasSheet(AssetName::UISheet)) return nullptr;
    return GlobalAsset::GetSpriteFromSheet(AssetName::UISheet, name);
}

std::unique_ptr<UiNode> MakePanel(const std::string& name, Vec2 size) {
    auto panel = std::make_unique<Image>(name);
    panel->Place({0.5f, 0.5f}, {0, 0}, size);
    panel->CornerRadius = PanelStyle::CORNER;
    panel->SetColor(PanelStyle::PAPER);
    panel->RaycastTarget = true;
    return panel;
}

Label* AddText(UiNode* parent, const std::string& name, Vec2 position, Vec2 size, float fontSize, Color color,
               bool bold, TextAlign align) {
    auto* l = parent->Create<Label>(std::string(), fontSize, name);
    l->Place({0.5f, 0.5f}, position, size);
    l->SetColor(color);
    l->Bold = bold;
    l->Align = align;
    return l;
}

Button* AddButton(UiNode* parent, const std::string& name, Vec2 position, Vec2 size, const std::string& text,
                  Color color, const std::string& icon) {
    auto* b = parent->Create<SunkenButton>(name);
    b->Place({0.5f, 0.5f}, position, size);
    // Half the height as radius gives fully round ends; a square button becomes a circle.
    b->CornerRadius = size.y / 2;
    b->SetColor(color);
    // The icon wins over the text, which is the fallback for a missing sprite. Both scale with the
    // height: 100 units give an icon of 60 or a font size of 40.
    if (SpritePtr s = UiSprite(icon)) {
        auto* i = b->Create<Image>("Icon");
        i->Place({0.5f, 0.5f}, {0, 0}, {size.y * 0.6f, size.y * 0.6f});
        i->Picture = s;
        i->PreserveAspect = true;
        // Lets taps on the icon reach the button beneath it.
        i->RaycastTarget = false;
    } else if (!text.empty()) {
        b->SetLabel(text, size.y * 0.4f);
    }
    return b;
}

Image* AddImage(UiNode* parent, const std::string& name, Vec2 position, Vec2 size, Color color,
                const std::string& sprite) {
    auto* i = parent->Create<Image>(name);
    i->Place({0.5f, 0.5f}, position, size);
    // The colour must be set before the sprite, because SetSprite reads it to decide whether an
    // image without a picture is hidden.
    i->SetColor(color);
    i->RaycastTarget = false;
    i->PreserveAspect = true;
    if (!sprite.empty()) SetSprite(i, sprite);
    return i;
}

// With a missing sprite, an image that already has a picture keeps it, and a tinted one without a
// picture stays as a coloured box; only a white, empty one is hidden. Success switches a hidden
// image on again.
bool SetSprite(Image* image, const std::string& sprite) {
    if (image == nullptr) return false;
    SpritePtr s = UiSprite(sprite);
    if (!s) {
        // An icon slot that never got a picture would show as a plain box.
        if (!image->Picture && image->GetColor() == Color::White()) image->SetActive(false);
        return false;
    }
    image->Picture = s;
    image->SetActive(true);
    return true;
}

Vec2 CanvasUnits(const Node* node) {
    for (const Node* n = node; n != nullptr; n = n->Parent()) {
        if (const auto* canvas = dynamic_cast<const Canvas*>(n)) {
            // A scale of zero or less counts as 1, which keeps the division valid.
            const float scale = canvas->Scale() > 0 ? canvas->Scale() : 1;
            return {canvas->ScreenSize().x / scale, canvas->ScreenSize().y / scale};
        }
    }
    return {1080, 1920};
}

// Call this once the panel hangs under its canvas, otherwise it is measured against the 1080 by
// 1920 default.
void FitPanel(UiNode* panel, Vec2 size) {
    if (panel == nullptr || size.x <= 0 || size.y <= 0) return;
    const Vec2 room = CanvasUnits(panel);
    const float margin = 40;
    // The margin is the total for both sides. A 1000 by 1300 panel on a 1920 by 1080 canvas gives
    // 1.88 across and 1040 / 1300 = 0.8 down, so it is scaled to 0.8. The 1 in the list prevents
    // enlarging.
    const float fit = std::min({1.0f, (room.x - margin) / size.x, (room.y - margin) / size.y});
    if (fit > 0 && fit < 1) panel->SetLocalScale(fit);
}

CoinCounter AddCoinCounter(UiNode* parent, Vec2 position, Vec2 size, float fontSize) {
    // For a box of 260 by 90 the icon is 70 wide and spans -130 to -60 from the centre; the
    // number's area starts at -55.
    const float icon = size.y - 20;
    auto* box = parent->Create<UiNode>("CoinBox");
    box->Place({0.5f, 0.5f}, position, size);
    AddImage(box, "Icon", {-size.x / 2 + icon / 2, 0}, {icon, icon}, Color::White(), "IconCoin");
    // The number has a node of its own so that a shake moves it while the icon stays still.
    auto* shaker = box->Create<UiNode>("Coin");
    shaker->Place({0.5f, 0.5f}, {40, 0}, {size.x - icon, size.y});
    auto* number = shaker->Create<Label>("0", fontSize, "Number");
    number->Stretch();
    number->Bold = true;
    number->Align = TextAlign::Left;
    number->SetColor(PanelStyle::GOLD);
    auto* animator = shaker->Add<NumberAnimator>();
    animator->Number = number;
    animator->Shaker = shaker;
    return {box, animator};
}

}  // namespace hex
