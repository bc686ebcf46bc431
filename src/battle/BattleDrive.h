#pragma once
// Playing a battle without a screen: computer players tick by themselves, a person's seat is
// played by a stand-in. The headless tool and the tests drive their battles through these, so
// a battle seeded alike is played alike everywhere.
#include <cstdint>
#include <functional>
#include <vector>

#include "battle/Instr.h"
#include "battle/RandomX.h"

namespace hex {

class Battle;
class BattleCore;

namespace BattleDrive {

// A person who plays at random from its own dice: one instruction per call.
Instr RandomMove(BattleCore& core, RandomX& dice);

// Plays until the battle is finished, round `maxRounds` is passed, or `person` (called while a
// person is in turn, to make one move) says it has no move. Returns false when the step limit
// was hit.
bool PlayOut(Battle& battle, int maxRounds, const std::function<bool(Battle&)>& person);

// A moment a person was about to act: the record's length and the state's digest then.
struct Moment {
    int instrs;
    std::uint64_t digest;
};

// PlayOut with every person's seat playing RandomMove through the hub, from dice seeded with
// `personSeed`. With `trace`, each moment a person is about to act is added to it.
bool PlayAtRandom(Battle& battle, int personSeed, int maxRounds, std::vector<Moment>* trace = nullptr);

// Feeds a replay: recorded instructions while a person is in turn, until the battle is
// finished, the record ends in a person's turn, or `maxRounds` is passed.
bool PlayRecord(Battle& battle, int maxRounds);

}  // namespace BattleDrive
}  // namespace hex
