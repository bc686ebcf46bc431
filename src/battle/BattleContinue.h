#pragma once
#include <string>

#include "battle/BattleTypes.h"

namespace hex {
class Battle;
class BattleCore;
class GateMapTableData;
struct Record;
}

namespace hex::GameHelper {

// The campaign gate a record was played on (its content-table row), none outside the campaign.
const GateMapTableData* GateOf(const Record& record);
// Sets the mode's stored battle up again to be played on: its gate first (a catch-up that ends
// the battle settles it), then the catch-up. False with a message when it cannot be continued.
bool SetUpContinue(BattleCore& core, BattleMode mode, std::string* error = nullptr);

// Whether continuing the mode's stored current record is to be offered: a record of this
// version with at least one instruction whose battle is not over. The check sets the battle up
// (BattleCore.InitContinue); a record whose battle already ended during the catch-up (the game
// closed before its result was archived) is archived as it is, the profile stored, and false
// returned. False too when there is no readable record.
bool OfferContinue(Battle& battle, BattleMode mode);

}  // namespace hex::GameHelper
