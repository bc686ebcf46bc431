#include "battle/Factory.h"
#include "battle/automators/Automators.h"

namespace hex {

// Computer players by number (the battle reaches them only through Factory); 255 and any unknown number play idle.
std::unique_ptr<IAutomator> Factory::CreateAutomator(BattleCore& core, int entry) {
    switch (entry) {
        case 1: return std::make_unique<Automator_1>(core);
        case 2: return std::make_unique<Automator_2>(core);
        case 3: return std::make_unique<Automator_3>(core);
        case 5: return std::make_unique<Automator_5>(core);
        default: return std::make_unique<Automator_255>();
    }
}

bool Factory::IsKnownAutomator(int entry) {
    return entry == 0 || entry == 1 || entry == 2 || entry == 3 || entry == 5 || entry == 255;
}

}  // namespace hex
