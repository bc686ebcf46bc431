#pragma once
#include <memory>

#include "battle/Player.h"
#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

// One participant row of the battle's pause panel: style icon, name, power and score.
class PlayerItemCtrl final : public Behaviour {
public:
    static constexpr Color GREYED{0.6f, 0.6f, 0.6f, 1};

    Image* Icon = nullptr;
    Label* Name = nullptr;
    Label* Power = nullptr;
    Label* Score = nullptr;
    Color TextColor{0.18f, 0.2f, 0.25f, 1};

    void Init(const Player* player);
};

std::unique_ptr<UiNode> BuildPlayerItem(float width, float height);

}  // namespace hex
