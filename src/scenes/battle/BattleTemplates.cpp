/*
 * Builds the nodes that the battle's visuals load by asset name, from tiles and fog to floating
 * texts. RegisterBattleTemplates ties each name to a builder, and a builder returns a new node
 * tree that belongs to its caller. Builders that add a component also store the child nodes in its
 * fields, so the component need not search for them.
 */
#include "scenes/battle/BattleTemplates.h"

#include "engine/Assets.h"
#include "scenes/battle/HudOverlays.h"
#include "scenes/battle/MonoTile.h"

namespace hex {
namespace {

constexpr Color FOG_COLOR = Color::Hex(0x263445);
constexpr Color RIPPLE_COLOR{1, 1, 1, 0.9f};
constexpr Color INK = Color::Hex(0x16202B);

SpritePtr Sheet(const std::string& name) { return GlobalAsset::GetSpriteFromSheet(AssetName::UISheet, name); }

// Ownership moves to the parent, and the plain pointer that comes back is for wiring only: it is
// good as long as the parent keeps the child.
template <typename T>
T* Layered(Node& parent, std::unique_ptr<T> child, int layer) {
    child->SetSortingOrder(layer);
    return static_cast<T*>(parent.AddChild(std::move(child)));
}

std::unique_ptr<Node> BuildTile() {
    auto root = std::make_unique<Node>("Tile");
    auto* view = root->Add<MonoTile>();
    view->Terrain = Layered(*root, std::make_unique<SpriteNode>("Terrain", Sheet(SpriteName::Tile0)), BattleLayer::TERRAIN);
    // Style and Construct start without a sprite; only the terrain has one from the beginning.
    view->Style = Layered(*root, std::make_unique<SpriteNode>("Style"), BattleLayer::STYLE);
    view->Construct = Layered(*root, std::make_unique<SpriteNode>("Construct"), BattleLayer::CONSTRUCT);
    auto power = std::make_unique<TextLabel>("Power", "0", 0.78f);
    power->Bold = true;
    power->Outline = 0.09f;  // two pixels or more on the smallest phone
    power->OutlineColor = INK;
    view->Power = Layered(*root, std::move(power), BattleLayer::POWER);
    return root;
}

std::unique_ptr<Node> BuildFog() {
    auto fog = std::make_unique<TintedSprite>("Fog", Sheet(SpriteName::Tile), FOG_COLOR);
    fog->SetSortingOrder(BattleLayer::FOG);
    return fog;
}

std::unique_ptr<Node> BuildTarget() {
    auto marker = std::make_unique<SpriteNode>("Target", Sheet(SpriteName::TileTarget));
    marker->SetSortingOrder(BattleLayer::TARGET);
    return marker;
}

std::unique_ptr<Node> BuildRipple() {
    auto ripple = std::make_unique<TintedSprite>("Ripple", Sheet(SpriteName::TileTarget), RIPPLE_COLOR);
    // This multiplies the node's own scale when drawing: a wave that BurstWave grows to scale 2 is
    // drawn at 2.7.
    ripple->Size = 1.35f;
    ripple->SetSortingOrder(BattleLayer::RIPPLE);
    return ripple;
}

std::unique_ptr<Node> BuildFloating() {
    auto root = std::make_unique<Node>("HudFloating");
    auto* ctrl = root->Add<HudFloatingCtrl>();
    auto label = std::make_unique<TextLabel>("Label", "", HudFloatingCtrl::NUMBER_SIZE);
    label->Bold = true;
    label->Outline = 5;
    label->OutlineColor = INK;
    ctrl->Label = Layered(*root, std::move(label), BattleLayer::FLOATING);
    return root;
}

std::unique_ptr<Node> BuildBubble() {
    auto root = std::make_unique<Node>("HudBubble");
    auto* ctrl = root->Add<HudBubbleCtrl>();
    ctrl->Back = Layered(*root, std::make_unique<TintedSprite>("Back", BuiltinSprites::RoundedRect(), Color::White()),
                         BattleLayer::BUBBLE);
    auto tips = std::make_unique<TextLabel>("Tips", "", 40);
    tips->Bold = false;
    tips->SetColor(INK);
    // One layer above the back, so the text is drawn over its panel and still below VISOR.
    ctrl->Tips = Layered(*root, std::move(tips), BattleLayer::BUBBLE + 1);
    return root;
}

}  // namespace

// The product is in the node only during the call. Without putting the own colour back, the base
// would be multiplied in again at every draw. A ripple whose own alpha is 0.5 is drawn at 0.45, as
// its base has 0.9. Size scales about the node's origin, so the sprite does not shift.
void TintedSprite::Draw(DrawContext& ctx, const Affine& world, float alpha) {
    const Color own = GetColor();
    SetColor(own * Base);
    SpriteNode::Draw(ctx, Size == 1 ? world : world * Affine{Size, 0, 0, Size, 0, 0}, alpha);
    SetColor(own);
}

void RegisterBattleTemplates() {
    Templates::Register(AssetName::Tile, BuildTile);
    Templates::Register(AssetName::Fog, BuildFog);
    Templates::Register(AssetName::Target, BuildTarget);
    Templates::Register(AssetName::Ripple, BuildRipple);
    Templates::Register(AssetName::HudFloating, BuildFloating);
    Templates::Register(AssetName::HudBubble, BuildBubble);
}

}  // namespace hex
