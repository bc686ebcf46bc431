#pragma once
#include "battle/Modules.h"

namespace hex {

class BattleCore;

// The judge: marks seats without strongholds as defeated, decides the battle for the local
// side and settles its rewards in the profile.
class Balance final : public IBalance {
public:
    explicit Balance(BattleCore& core) : _core(core) {}
    int Judge() override;
    void Settle(bool winOrLose) override;

private:
    BattleCore& _core;
};

}  // namespace hex
