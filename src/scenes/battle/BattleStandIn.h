#pragma once
#include "engine/Node.h"
#include "engine/Ui.h"

namespace hex {

// A plain status line, two counters and a next-step button, so the battle can be played
// before the battle page (HUD) exists. The battle page replaces it. Keys: Space or Return
// press the button.
class BattleStandIn final : public Behaviour {
public:
    Label* Status = nullptr;
    Label* Score = nullptr;
    Label* Points = nullptr;
    Button* Next = nullptr;

    void Update(float dt) override;
    // Ends the person's current step, or skips the computer players' pauses.
    static void NextStep();
    // Builds the stand-in into the canvas.
    static BattleStandIn* Build(Canvas& canvas);
};

}  // namespace hex
