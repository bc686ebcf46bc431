#pragma once
#include "battle/Tile.h"
#include "engine/Node.h"
#include "engine/World.h"

namespace hex {

// The view of one map cell: terrain, the owner's style, a building and the power number.
// It reads its Tile and never changes it.
class MonoTile final : public Behaviour {
public:
    // Cannot attack: a grey that still reads against its dark outline on any land or style
    // (a see-through white vanished over light land).
    static constexpr Color NON_ACTION_COLOR{0.66f, 0.70f, 0.76f, 1};
    static constexpr Vec2 POWER_OFF_SCALE{0.75f, 0.75f};
    // The supply animations.
    static constexpr float SPIN_DURATION = 0.27f;
    static constexpr float SCALE_DURATION = 0.3f;

    // Parts, wired by the "Tile" template.
    SpriteNode* Terrain = nullptr;
    SpriteNode* Style = nullptr;
    TextLabel* Power = nullptr;
    SpriteNode* Construct = nullptr;

    void Init(Tile* tile);
    void ReTerrain();
    void ReForce();
    void RePower();
    void SetPower(int value);
    void VirtualGrowup();
    bool Expandable() const { return _expandable; }
    void Pressed();
    void Released();
    void PowerUps();
    void PowerOff();
    void SetAlpha(float alpha);

    Tile* GetTile() const { return _tile; }
    int ShownPower() const { return _power; }
    bool VoltageAnimation() const { return _voltageAnimation; }
    Vec2 NormalScale() const { return _normalScale; }

private:
    void StopVoltageAnimation();
    void Layout();
    void SetNumberColor(bool expandable);

    Tile* _tile = nullptr;
    int _power = 0;
    Vec2 _normalScale{1, 1};
    bool _voltageAnimation = false;
    bool _expandable = false;
};

}  // namespace hex
