#pragma once
#include "battle/BattleTypes.h"

namespace hex {
class Battle;
}

namespace hex::GameHelper {

// Whether continuing the mode's stored current record is to be offered: a record of this
// version with at least one instruction whose battle is not over. The check sets the battle up
// (BattleCore.InitContinue); a record whose battle already ended during the catch-up (the game
// closed before its result was archived) is archived as it is, the profile stored, and false
// returned. False too when there is no readable record.
bool OfferContinue(Battle& battle, BattleMode mode);

}  // namespace hex::GameHelper
