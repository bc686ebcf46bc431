#pragma once
#include <optional>

#include "battle/Instr.h"

namespace hex {

class BattleCore;
class Hub;

// A stand-in person for test runs that draws no dice: its choice follows from the battle's
// state alone, so copies that agree on the state make the same move. It attacks where it
// wins (the widest margin first), ends the expand step when no attack wins, pours every
// growth point into one front tile and ends the grow step.
namespace TestHand {

// The next move of the seat in turn; none when that seat is not in an expand or grow step.
std::optional<Instr> Choose(BattleCore& core);

// Plays one move of the local seat through the hub's shortcuts, as the taps do. Returns
// whether it played one.
bool Play(BattleCore& core, Hub& hub);

}  // namespace TestHand
}  // namespace hex
