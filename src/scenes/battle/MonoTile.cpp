/*
 * Draws one map cell from its Tile: the land, the owner's style, a building and the number. Init
 * stores the tile, then runs Layout, ReTerrain and ReForce; ReForce ends in RePower, which sets
 * the number through SetPower and its colour through SetNumberColor. Pressing, ReForce and the two
 * supply animations all change the scale of Style, so they share _normalScale, the size at rest,
 * and _voltageAnimation, which is true while the tweens own that node. Init has to come before the
 * methods that read the tile.
 */
#include "scenes/battle/MonoTile.h"

#include <string>

#include "battle/BattleCore.h"
#include "base/Log.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "engine/Assets.h"
#include "engine/Tween.h"
#include "scenes/frontend/GameData.h"

namespace hex {
namespace {

SpritePtr SheetSprite(const std::string& name) { return GlobalAsset::GetSpriteFromSheet(AssetName::UISheet, name); }

void Show(SpriteNode* part, const std::string& sprite) {
    part->Picture = SheetSprite(sprite);
    part->SetActive(true);
}

}  // namespace

void MonoTile::Init(Tile* tile) {
    _tile = tile;
    Layout();
    ReTerrain();
    ReForce();
}

void MonoTile::ReTerrain() {
    switch (_tile->Type) {
    case TileType::Hollow:
        Terrain->SetActive(false);
        Construct->SetActive(false);
        break;
    case TileType::Plain:
        Show(Terrain, SpriteName::Tile0);
        Construct->SetActive(false);
        break;
    case TileType::Stronghold:
        Show(Terrain, SpriteName::Tile0);
        Show(Construct, SpriteName::TileStronghold);
        break;
    case TileType::Mountain:
        Show(Terrain, SpriteName::TileMountain);
        Construct->SetActive(false);
        break;
    case TileType::Water:
        Show(Terrain, SpriteName::TileWater);
        Construct->SetActive(false);
        break;
    }
}

void MonoTile::Layout() {
    // A stronghold shows its building above the number; other cells centre the number.
    const bool building = _tile->Type == TileType::Stronghold;
    Power->SetLocalPosition(Vec3{0, building ? -0.42f : 0.0f, 0});
    Construct->SetLocalPosition(Vec3{0, 0.3f, 0});
    Construct->SetLocalScale(0.62f);
}

void MonoTile::ReForce() {
    if (_tile->IsFree()) {
        // A running PowerOff spin still needs the style on screen; its completion hides it once
        // the tile is free.
        if (!_voltageAnimation) Style->SetActive(false);
        RePower();
        return;
    }
    const Player* owner = BattleCore::Instance().GetPlayer(_tile->Seat());
    // With no owner the style is -1, which matches neither of the two fallbacks, 0 and 255.
    const int style = owner != nullptr ? owner->Style : -1;
    std::string sprite;
    if (const auto* row = TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, style)) sprite = row->Image();
    else if (style == 0) sprite = SpriteName::Creep;
    else if (style == 255) sprite = SpriteName::Neutral;
    if (sprite.empty()) {
        Style->SetActive(false);
        Log::Warning("MonoTile.ReForce no style found!");
    } else {
        Show(Style, sprite);
    }
    // During an animation the tween drives the scale, and PowerUps or PowerOff has already stored
    // the size it ends at.
    if (!_voltageAnimation) {
        _normalScale = _tile->Voltage <= 0 ? POWER_OFF_SCALE : Vec2{1, 1};
        Style->SetLocalScale(_normalScale);
    }
    RePower();
}

void MonoTile::SetNumberColor(bool expandable) {
    _expandable = expandable;
    Power->SetColor(expandable ? Color::White() : NON_ACTION_COLOR);
}

void MonoTile::RePower() {
    SetPower(_tile->Power);
    SetNumberColor(_tile->Active() && !BattleCore::Instance().GetTargets(_tile).empty());
}

// Changes the displayed number alone, not the tile. With ShowNumber1 off, an accessible cell whose
// attack power is 0 shows no number.
void MonoTile::SetPower(int value) {
    _power = value;
    Power->Text = std::to_string(value);
    // Cells nobody can stand on (mountains, holes) carry no number.
    Power->SetActive(_tile->Accessible() &&
                     (GameData::Instance().TheOptions.ShowNumber1 || _tile->AttackPower() > 0));
}

// Adds to the shown number, so calls add up: a tile at 3 reads 4, then 5, until RePower copies the
// tile's own value back.
void MonoTile::VirtualGrowup() {
    SetPower(_power + 1);
    // The held point is not applied yet, so Active is not asked.
    SetNumberColor(!BattleCore::Instance().GetTargets(_tile).empty());
}

// Relative to the resting size, so a cell without supply goes from 0.75 to 0.675 and returns to
// 0.75 on release.
void MonoTile::Pressed() { Style->SetLocalScale(_normalScale * 0.9f); }

void MonoTile::Released() { Style->SetLocalScale(_normalScale); }

// Jumps to the end state of the animation. Callers set _normalScale first, because that is the
// size the style lands on.
void MonoTile::StopVoltageAnimation() {
    Tweens::Kill(Style);
    Style->SetLocalRotation(0);
    Style->SetLocalScale(_normalScale);
    _voltageAnimation = false;
}

// A call during a running animation starts no second one; it snaps the style to full size and
// stops there.
void MonoTile::PowerUps() {
    _normalScale = {1, 1};
    if (_voltageAnimation) {
        StopVoltageAnimation();
        return;
    }
    _voltageAnimation = true;
    Style->SetLocalScale(POWER_OFF_SCALE);
    Tweens::RotateBy(Style, 360, SPIN_DURATION)->SetRealTime().SetEase(Ease::OutQuad);
    // The completion hangs on the scale tween because it lasts longer, 0.3 s against 0.27 s for
    // the spin, so the turn is over when the rotation is reset.
    Tweens::Scale(Style, Vec2{1, 1}, SCALE_DURATION)->SetRealTime().SetEase(Ease::OutBack).OnComplete([this] {
        Style->SetLocalRotation(0);
        _voltageAnimation = false;
    });
}

void MonoTile::PowerOff() {
    _normalScale = POWER_OFF_SCALE;
    if (_voltageAnimation) {
        StopVoltageAnimation();
        // ReForce leaves a freed tile's style visible while an animation runs, so cutting the
        // animation short must hide it here.
        if (_tile->IsFree()) Style->SetActive(false);
        return;
    }
    _voltageAnimation = true;
    Style->SetLocalScale(Vec2{1, 1});
    Tweens::RotateBy(Style, -360, SPIN_DURATION)->SetRealTime().SetEase(Ease::OutQuad);
    Tweens::Scale(Style, POWER_OFF_SCALE, SCALE_DURATION)->SetRealTime().SetEase(Ease::OutQuad).OnComplete([this] {
        Style->SetLocalRotation(0);
        _voltageAnimation = false;
        if (_tile->IsFree()) Style->SetActive(false);
    });
}

void MonoTile::SetAlpha(float alpha) {
    const Color c{1, 1, 1, alpha};
    Terrain->SetColor(c);
    Style->SetColor(c);
    Construct->SetColor(c);
}

}  // namespace hex
