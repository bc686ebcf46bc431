/*
 * Builds the balance object for a battle core, ignoring the integer argument.
 */
#include "battle/Balance.h"
#include "battle/BattleCore.h"
#include "battle/Factory.h"

namespace hex {

std::unique_ptr<IBalance> Factory::CreateBalance(BattleCore& core, int) { return std::make_unique<Balance>(core); }

}  // namespace hex
