/*
 * Chooses and plays the moves of the computer player in turn. Expand sorts the seat's usable tiles
 * by power and hands them to SureAttack, CombinedAttack, March and Gamble in that order; the first
 * to find a move plays it and ends the call. Growup sorts its tiles into defence, attack, water
 * and front lists and spends points on one tile from the first list that is not empty. False means
 * no move was made. Choices draw from the battle's shared dice, so the number and order of draws
 * must stay the same on every device.
 */
#include "battle/automators/Automators.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "battle/BattleCore.h"
#include "battle/Factory.h"
#include "battle/GameHelper.h"
#include "battle/automators/AutomatorHelper.h"
#include "base/Sort.h"

namespace hex {
namespace {

// A target list strongest first; shuffled before the sort when equal powers should land at random.
std::vector<Tile*> Strongest(BattleCore& core, std::vector<Tile*> targets, bool shuffle) {
    // The shuffle must come before the sort, or it would undo the order. The flag also decides
    // whether the battle dice are used, so changing it for one caller shifts later draws.
    if (shuffle) targets = GameHelper::ConfuseList(targets, core.BattleDice());
    Sort(targets, Factory::ThePowerDescend);
    return targets;
}

std::vector<Tile*> SortedTargets(BattleCore& core, const Tile* tile, bool shuffle) {
    return Strongest(core, core.GetTargets(tile), shuffle);
}

}  // namespace

// Returns true once the order is given, so callers can play a move and report it in one statement.
bool AutomatorBase::ExpandTo(Tile* source, Tile* target) {
    Core().Expand(Core().Operator(), source, target);
    return true;
}

bool AutomatorBase::GrowBy(Tile* tile, int value) {
    Core().Growup(Core().Operator(), tile, static_cast<std::uint16_t>(value));
    return true;
}

bool AutomatorBase::Expand() {
    BattleCore& core = Core();
    const Player* op = core.Operator();
    if (op == nullptr) return false;
    std::vector<Tile*> sources = core.GetExpandableTiles(op->Seat);
    if (sources.empty()) return false;
    Sort(sources, Factory::ThePowerDescend);
    // Even when this finds no attack, its shuffles have already used the dice for the steps after
    // it.
    if (SureAttack(sources)) return true;
    if (_traits.CombinedAttack && CombinedAttack(sources)) return true;
    if (March(sources)) return true;
    return Gamble(sources);
}

bool AutomatorBase::SureAttack(std::vector<Tile*>& sources) {
    BattleCore& core = Core();
    for (Tile* s : sources) {
        const std::vector<Tile*> targets = SortedTargets(core, s, true);
        if (targets.empty()) continue;
        const int attack = s->AttackPower();
        // A stronghold it can take comes before anything else.
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
            // Walking backwards tries the weakest stronghold first, and equal power is enough:
            // attack 4 takes a stronghold of 4.
            if ((*it)->Type == TileType::Stronghold && (*it)->Power <= attack) return ExpandTo(s, *it);
        }
        // A tile that has already struck back this turn costs nothing to hit.
        for (Tile* t : targets) {
            // Power is not compared with the attack here; the strongest such tile is hit first.
            if (t->Power > 0 && t->Defend <= 0) return ExpandTo(s, t);
        }
        // Weakest first, so empty land comes before occupied tiles. With targets 5, 3 and 0 and
        // attack 4, a supplied source claims the 0 if it is land, while an unsupplied one attacks
        // the 3.
        for (auto it = targets.rbegin(); it != targets.rend(); ++it) {
            Tile* t = *it;
            if (t->Power > 0 && t->Power <= attack) return ExpandTo(s, t);
            if (t->Power <= 0 && s->Voltage > 0 && t->Type != TileType::Water) return ExpandTo(s, t);
        }
    }
    return false;
}

bool AutomatorBase::CombinedAttack(std::vector<Tile*>& sources) {
    BattleCore& core = Core();
    const std::uint32_t ally = core.Operator()->Ally;
    // Weakest source first, the reverse of the other steps.
    for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
        Tile* s = *it;
        // Strongholds stay home; nothing below draws from the dice, so skipping early is exact.
        if (s->Type == TileType::Stronghold) continue;
        const std::vector<Tile*> targets = SortedTargets(core, s, false);
        for (Tile* t : targets) {
            // The source need not win alone: the alliance's siege figure only has to reach the
            // target's power.
            if (t->Power > 0 && core.CalSiege(t, ally) >= t->Power) return ExpandTo(s, t);
        }
        if (_traits.Assist) {
            // Tried only after no target passed the siege test. An assist of 3 with an attack of 4
            // reaches targets up to power 7.
            const int reach = core.CalAssist(s) + s->AttackPower();
            for (Tile* t : targets) {
                if (t->Power > 0 && reach >= t->Power) return ExpandTo(s, t);
            }
        }
    }
    return false;
}

bool AutomatorBase::March(std::vector<Tile*>& sources) {
    BattleCore& core = Core();
    for (Tile* s : sources) {
        const std::vector<Tile*> targets = SortedTargets(core, s, false);
        // The list is strongest first, so an empty front element means that all targets are empty.
        if (targets.empty() || targets.front()->Power > 0) continue;
        // Only empty land and sea around: an unsupplied force moves on, a strong supplied
        // one sets out now and then.
        const bool marches = s->Voltage <= 0 ||
                             (s->Power > AutomatorHelper::CalSeaThreshold(core) && core.BattleDice().Range(0, 100) < 50);
        // The dice are drawn only for a supplied tile above the threshold. In round 9 that is 9 /
        // 3 + 6 = 9, so Power 10 draws and marches on 0 to 49.
        if (!marches) continue;
        // Null means no hostile stronghold or no path to the nearest; the next source is then
        // tried.
        if (Tile* step = AutomatorHelper::ToHostileStronghold(core, s)) return ExpandTo(s, step);
    }
    return false;
}

bool AutomatorBase::Gamble(std::vector<Tile*>& sources) {
    BattleCore& core = Core();
    for (Tile* s : sources) {
        if (s->Type == TileType::Stronghold) continue;
        const std::vector<Tile*> targets = SortedTargets(core, s, false);
        if (targets.empty()) continue;
        Tile* weakest = targets.back();
        // An empty weakest target rules out the whole source, even if stronger neighbours are
        // occupied.
        if (weakest->Power <= 0) continue;
        const float a = static_cast<float>(s->AttackPower());
        const float w = static_cast<float>(weakest->Power);
        // Equal strength would give 20. SureAttack has already taken targets within the attack, so
        // odds here are lower: 5 against 6 gives about 10.9, which wins on draws 0 to 10.
        const float chance = (a - w) * 100.0f / (a + w) + 20.0f;
        // Drawn even when the chance is zero or less; skipping it would shift every later draw.
        const int draw = core.BattleDice().Range(0, 100);
        if (chance > static_cast<float>(draw)) return ExpandTo(s, weakest);
    }
    return false;
}

bool AutomatorBase::Growup() {
    BattleCore& core = Core();
    Player* op = core.Operator();
    if (op == nullptr || op->Point <= 0) return false;
    const std::vector<Tile*> growable = core.GetGrowableTiles(op->Seat);
    if (growable.empty()) return false;
    RandomX& dice = core.BattleDice();
    const int point = op->Point;

    std::vector<Tile*> defend, attack, water, front;
    for (Tile* g : growable) {
        std::vector<Tile*> targets = core.GetTargets(g);
        int threat = 0;
        bool measured = false;
        if (_traits.SumThreat) {
            // The largest summed attack of one hostile alliance, whether g has targets or not.
            std::uint32_t ally = 0;
            threat = core.CalThreat(g, ally);
            measured = true;
        } else if (!targets.empty()) {
            // Only the strongest single neighbour, and only where g touches the enemy.
            targets = Strongest(core, std::move(targets), true);
            threat = targets.front()->AttackPower();
            measured = true;
        }
        if (measured && threat >= g->Power) {
            // One more than the threat: threat 5 against Power 3 needs 3 points, which makes Power
            // 6.
            const int need = threat + 1 - g->Power;
            if (g->Type == TileType::Stronghold) {
                // A stronghold is reinforced even when the points fall short; other tiles are
                // listed only if the full need can be paid.
                g->Param1 = std::min(need, point);
                defend.push_back(g);
            } else if (point >= need) {
                g->Param1 = need;
                defend.push_back(g);
            }
        }

        if (targets.empty()) continue;
        // The other branch above has already shuffled and sorted, so each tile with targets is
        // shuffled once either way.
        if (_traits.SumThreat) targets = Strongest(core, std::move(targets), true);
        if (_traits.FrontGrowth) front.push_back(g);
        int sea = 0;
        for (const Tile* t : targets) {
            if (t->Type == TileType::Water) {
                ++sea;
            } else if (t->Power >= g->AttackPower()) {
                // Power 6 against attack 4 needs 3, giving attack 7. As targets run strongest
                // first, the last need written is the smallest.
                const int need = t->Power - g->AttackPower() + 1;
                if (point >= need) {
                    g->Param1 = need;
                    attack.push_back(g);  // once per such target
                }
            }
        }
        if (sea > 0) {
            // The upper bound is excluded: a minimum of 3 gives 1 or 2, while a minimum of 1 gives
            // 1 without a draw.
            g->Param1 = dice.Range(1, std::min(sea, point));
            water.push_back(g);
        }
    }

    // Param1 is one field per tile: every choice below reads the value written last.
    if (!defend.empty()) {
        std::vector<Tile*> list = GameHelper::ConfuseList(defend, dice);
        Sort(list, Factory::TheParam1Ascend);
        auto it = std::find_if(list.begin(), list.end(), [](const Tile* t) { return t->Type == TileType::Stronghold; });
        // A stronghold goes before cheaper tiles; among several, the sort puts the one with the
        // lowest Param1 first.
        Tile* chosen = it != list.end() ? *it : list.front();
        return GrowBy(chosen, chosen->Param1);
    }
    if (!attack.empty()) {
        std::vector<Tile*> list = GameHelper::ConfuseList(attack, dice);
        Sort(list, Factory::TheParam1Ascend);
        return GrowBy(list.front(), list.front()->Param1);
    }
    if (!water.empty()) {
        Tile* chosen = water[static_cast<std::size_t>(dice.Range(0, static_cast<int>(water.size())))];
        return GrowBy(chosen, chosen->Param1);
    }
    if (!front.empty()) {
        Map& map = core.TheMap();
        // Orders the front by distance from the tile at the middle index of the map.
        Sort(front, DistanceAscend(map, map.GetTile(map.TotalCol() * map.TotalRow() / 2)));
        const int candidates = std::min(3, static_cast<int>(front.size()));
        const int i = dice.Range(0, candidates);
        // The amount stays below half of the points, rounded up: 5 points give 1 or 2, and 1 or 2
        // points give 1 without a draw.
        const int amount = dice.Range(1, (point + 1) / 2);
        return GrowBy(front[static_cast<std::size_t>(i)], amount);
    }
    // Reached when all four lists are empty. Index and amount are drawn in separate statements
    // because the evaluation order of function arguments is not fixed.
    const int i = dice.Range(0, static_cast<int>(growable.size()));
    const int amount = dice.Range(1, (point + 1) / 2);
    return GrowBy(growable[static_cast<std::size_t>(i)], amount);
}

}  // namespace hex
