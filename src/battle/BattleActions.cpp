// The two actions of the game, expand and grow, the step ends and surrender; instructions,
// the checks after them and the computer players' ticks.
#include <algorithm>

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "battle/Electric.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "base/Log.h"

namespace hex {

// Checks the step, both tiles and the ownership of the source before anything changes, then leaves
// the rules to the pointer overload.
bool BattleCore::Expand(std::uint8_t seat, std::uint16_t source, std::uint16_t target) {
    if (_step != BattleStep::Expand) return false;
    Tile* s = _map.GetTile(source);
    Tile* t = _map.GetTile(target);
    if (s == nullptr || t == nullptr || s->Seat() != seat) return false;
    Player* player = GetPlayer(seat);
    if (player == nullptr) return false;
    Expand(player, s, t);
    return true;
}

// Once the step has moved on, a second call returns false and posts nothing.
bool BattleCore::ExpandEnd(std::uint8_t) {
    if (_step != BattleStep::Expand) return false;
    _step = BattleStep::Growup;
    Bus().Post(NotificationName::NotifyExpandEnd);
    return true;
}

bool BattleCore::Growup(std::uint8_t seat, std::uint16_t source, std::uint16_t value) {
    if (_step != BattleStep::Growup) return false;
    Player* player = GetPlayer(seat);
    Tile* tile = _map.GetTile(source);
    // The pointer overload subtracts value from Point without a test of its own, so the balance
    // has to be checked here.
    if (player == nullptr || tile == nullptr || player->Point < value) return false;
    Growup(player, tile, value);
    return true;
}

// Only announces the end; the step stays as it is, and the callers follow up with NextPlayer.
bool BattleCore::GrowupEnd(std::uint8_t) {
    if (_step != BattleStep::Growup) return false;
    Bus().Post(NotificationName::NotifyGrowupEnd);
    return true;
}

bool BattleCore::Surrender(std::uint8_t seat) {
    Player* player = GetPlayer(seat);
    if (player == nullptr || player->Defeated) return false;
    ClearTiles(seat);
    // Set before Judge runs, so the seat is reported as surrendered and not also as defeated.
    player->Defeated = true;
    Bus().Post(NotificationName::NotifyPlayerSurrender, player);
    return true;
}

void BattleCore::Expand(Player* /*player: the source's owner*/, Tile* source, Tile* target) {
    NotificationCenter& bus = Bus();
    TileExpand e;
    e.Source = source;
    e.Target = target;
    bus.Post(NotificationName::NotifyExpandStart, e);

    // A side without an owner (a free tile carrying power from the map data) fights, but
    // there is nobody to charge or credit.
    Player* sOwner = source->IsFree() ? nullptr : GetPlayer(source->Seat());
    const bool fight = target->Power >= 1;
    if (fight) {
        Player* tOwner = target->IsFree() ? nullptr : GetPlayer(target->Seat());
        // Read before either side takes losses, so the attack counts at its strength from the
        // start of the fight.
        const int attack = source->AttackPower();
        int sourceLoss = 0;
        // The target strikes back only while it has a defence point to spend. With source Power 5,
        // attack 5, target Power 3 and Defend 1, both sides lose 3: the source keeps 2 and the
        // target falls empty.
        if (target->Defend >= 1) {
            target->Defend -= 1;
            sourceLoss = std::min(source->Power, target->Power);
        }
        source->Power -= sourceLoss;
        if (sOwner != nullptr) sOwner->Power -= sourceLoss;
        e.SourceSub = sourceLoss;
        const int targetLoss = std::min(target->Power, attack);
        target->Power -= targetLoss;
        if (tOwner != nullptr) tOwner->Power -= targetLoss;
        e.TargetSub = targetLoss;
        if (sOwner != nullptr) {
            sOwner->Score += CalKillScore(targetLoss);
            sOwner->Kill += targetLoss;
        }
        if (tOwner != nullptr) {
            tOwner->Score += CalKillScore(sourceLoss);
            tOwner->Kill += sourceLoss;
        }
        if (source->Power == 0) SetTileSeat(source, Player::NONE);
        if (target->Power > 0) {
            // The target held out, so the source has no attack left.
            source->Attack = 0;
        } else {
            SetTileSeat(target, Player::NONE);
        }
    }

    const int power = source->Power;
    const bool supplied = source->Voltage > 0;
    // Units move in only when the target is empty and the source has some to send. A supplied
    // source keeps one unit behind, so with Power 1 it stays put; otherwise a fight may still have
    // freed a tile, and supply is worked out again.
    if (power - (supplied ? 1 : 0) <= 0 || target->Power > 0) {
        _battle.Supply().Calculate(*this);
    } else {
        SetTileSeat(target, source->Seat());
        int moved = 0;
        if (supplied) {
            // A supplied source of 4 sends 3 and keeps 1, so the owner's total does not change.
            target->Power = power - 1;
            target->Reset();
            source->Power = 1;
            moved = power - 1;
        } else {
            moved = power;
            // Only a march without a fight costs a unit, and a lone unit is spared: 5 arrive as 4,
            // 1 arrives as 1.
            if (!fight && power != 1) {
                // An unsupplied force loses one unit on the way.
                if (sOwner != nullptr) sOwner->Power -= 1;
                bus.Post(NotificationName::NotifySubPower, ShowValue{target, -1});
                moved = power - 1;
            }
            target->Power = moved;
            target->Reset();
            source->Power = 0;
            SetTileSeat(source, Player::NONE);
        }
        e.TargetAdd = moved;
        // Has to follow the seat and power changes above, because the Attack set below depends on
        // the target's new Voltage.
        _battle.Supply().Calculate(*this);
        if (target->Voltage > 0) {
            target->Attack = target->Power - 1;
        } else {
            // Here power is still the source's strength before the move. Out of supply, a force of
            // more than one that met no resistance may act once more; after a fight, or as a lone
            // unit, it may not.
            target->Attack = (!fight && power != 1) ? 1 : 0;
        }
        // Comes after Attack is set, since it may take it back to 0.
        Restrict(source, target);
    }
    // Posted on both branches, once the tiles and the supply are final.
    bus.Post(NotificationName::NotifyExpand, e);
}

void BattleCore::Growup(Player* player, Tile* source, std::uint16_t value) {
    // Leaves before anything is charged. Otherwise points become units one for one: with Point 5,
    // a value of 3 leaves 2 points and adds 3 to both the tile and the player's total.
    if (!source->Growable()) return;
    player->Point -= value;
    player->Power += value;
    source->Attack = 1;
    source->Power += value;
    Bus().Post(NotificationName::NotifyGrowup, TileGrowup{source, value});
}

void BattleCore::Restrict(const Tile* source, Tile* target) {
    if (source->Type == TileType::Water && target->Type != TileType::Water) {
        target->Attack = 0;  // a landing ends the move
        return;
    }
    // A hostile stronghold next to the target also ends the move, but only while it has power; an
    // empty one does not.
    for (const std::int32_t n : _map.AdjacentIndices(target->Index)) {
        const Tile* t = _map.GetTile(n);
        if (t->Type == TileType::Stronghold && t->Power > 0 && t->IsHostile(*target)) {
            target->Attack = 0;
            return;
        }
    }
}

// ---- instructions ----

bool BattleCore::Execute(const Instr& instr) {
    // A finished battle accepts nothing more (a queued surrender must not end it twice).
    if (_step == BattleStep::Finish || _operator == nullptr || _balance == nullptr) return false;
    bool accepted = false;
    switch (instr.Code()) {
        case Instr::CODE_SURRENDER: accepted = Surrender(instr.Seat()); break;
        case Instr::CODE_EXPAND: accepted = Expand(instr.Seat(), instr.Param0(), instr.Param1()); break;
        case Instr::CODE_EXPAND_END: accepted = ExpandEnd(instr.Seat()); break;
        case Instr::CODE_GROWUP: accepted = Growup(instr.Seat(), instr.Param0(), instr.Param1()); break;
        case Instr::CODE_GROWUP_END: accepted = GrowupEnd(instr.Seat()); break;
        default: return false;
    }
    // A refused instruction skips Examine, so it can neither end the battle nor pass the turn.
    if (!accepted) return false;
    Examine(instr);
    return true;
}

void BattleCore::Examine(const Instr& instr) {
    // Judge goes first because it may mark the operator as defeated, which the check further down
    // relies on.
    const int result = _balance->Judge();
    if (result != 0) {
        End(result == 1);
        return;
    }
    if (_operator->Defeated) {
        // With every seat out the walk comes back to the same operator; passing again would
        // never end.
        const bool anyLeft = std::any_of(_participants.begin(), _participants.end(),
                                         [](const Player* p) { return !p->Defeated; });
        if (anyLeft) NextPlayer();
        return;
    }
    switch (instr.Code()) {
        case Instr::CODE_ACTION:
        case Instr::CODE_EXPAND:
            // With no tile left to expand from, the step closes by itself. ExpandEnd is called
            // directly, so Examine does not run a second time.
            if (GetExpandableTiles(instr.Seat()).empty()) ExpandEnd(instr.Seat());
            return;
        case Instr::CODE_EXPAND_END:
        case Instr::CODE_GROWUP: {
            const Player* player = GetPlayer(instr.Seat());
            // Without points there is nothing to grow, so the turn passes without waiting for an
            // end instruction; spending the last point leads here too.
            if (player != nullptr && player->Point == 0) {
                GrowupEnd(instr.Seat());
                NextPlayer();
            }
            return;
        }
        case Instr::CODE_GROWUP_END: NextPlayer(); return;
        default: return;
    }
}

// Asks the operator's automator for at most one action per call. False from it means it is done
// with the step, which is then ended here. An operator with Automator 0 is left alone.
void BattleCore::AI_Tick() {
    if (_operator == nullptr || _operator->Automator == 0) return;
    auto it = _automatorDict.find(_operator->Automator);
    if (it == _automatorDict.end() || it->second == nullptr) {
        Log::Error("BattleCore.AI_Tick: no computer player " + std::to_string(_operator->Automator));
        return;
    }
    IAutomator& automator = *it->second;
    const std::uint8_t seat = _operator->Seat;
    switch (_step) {
        case BattleStep::Growup:
            if (!automator.Growup()) {
                GrowupEnd(seat);
                NextPlayer();
            }
            return;
        case BattleStep::Expand:
            if (!automator.Expand()) ExpandEnd(seat);
            return;
        case BattleStep::Finish: return;
    }
}

void BattleCore::Update(float deltaTime) {
    // Only counts down; the value may go below zero, and nothing here ends the turn when it does.
    if (_operator != nullptr) _operator->RoundRemainTime -= deltaTime;
}

}  // namespace hex
