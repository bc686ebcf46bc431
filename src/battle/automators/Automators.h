#pragma once
#include <vector>

#include "battle/Modules.h"
#include "battle/Tile.h"

namespace hex {

class BattleCore;
struct Player;

// What sets the strengths apart. Everything else is shared, so the passes live here once.
struct AutomatorTraits {
    bool CombinedAttack = false;  // pass B1: join a siege the alliance can win
    bool Assist = false;          // pass B2: count what an inner neighbour can hand over
    bool SumThreat = false;       // grow: CalThreat instead of the strongest single neighbour
    bool FrontGrowth = false;     // grow: quiet turns feed the front nearest the middle
};

// The shared computer player. One action per call, read from the battle state each time;
// all randomness comes from the battle dice.
class AutomatorBase : public IAutomator {
public:
    AutomatorBase(BattleCore& core, AutomatorTraits traits) : _core(core), _traits(traits) {}

    bool Expand() override;
    bool Growup() override;

    // The expand passes, each over sources sorted strongest first; true when one expanded.
    // Public so each can be exercised on its own.
    bool SureAttack(std::vector<Tile*>& sources);
    bool CombinedAttack(std::vector<Tile*>& sources);
    bool March(std::vector<Tile*>& sources);
    bool Gamble(std::vector<Tile*>& sources);

protected:
    BattleCore& Core() const { return _core; }
    bool ExpandTo(Tile* source, Tile* target);
    bool GrowBy(Tile* tile, int value);

private:
    BattleCore& _core;
    AutomatorTraits _traits;
};

class Automator_1 final : public AutomatorBase {
public:
    explicit Automator_1(BattleCore& core) : AutomatorBase(core, {false, false, false, false}) {}
};

class Automator_2 final : public AutomatorBase {
public:
    explicit Automator_2(BattleCore& core) : AutomatorBase(core, {true, false, true, false}) {}
};

class Automator_3 : public AutomatorBase {
public:
    explicit Automator_3(BattleCore& core) : AutomatorBase(core, {true, true, true, false}) {}

protected:
    Automator_3(BattleCore& core, AutomatorTraits traits) : AutomatorBase(core, traits) {}
};

// Strength 3's attacks; on quiet turns it feeds the front instead of a random tile.
class Automator_5 final : public Automator_3 {
public:
    explicit Automator_5(BattleCore& core) : Automator_3(core, {true, true, true, true}) {}
};

}  // namespace hex
