// What stands around a tile, as the computer players weigh it. Read-only over the map.
#include <utility>
#include <vector>

#include "battle/BattleCore.h"
#include "battle/Factory.h"
#include "battle/base/Sort.h"

namespace hex {

int BattleCore::CalThreat(const Tile* center, std::uint32_t& ally) {
    // Attack power per hostile alliance, in the order the alliances are first met.
    std::vector<std::pair<std::uint32_t, int>> sums;
    for (const Tile* t : _map.GetTilesAround(center, 1)) {
        if (t->Power <= 0 || !t->IsHostile(*center)) continue;
        auto it = sums.begin();
        while (it != sums.end() && it->first != t->Ally()) ++it;
        if (it == sums.end()) {
            sums.emplace_back(t->Ally(), t->AttackPower());
        } else {
            it->second += t->AttackPower();
        }
    }
    if (sums.empty()) return 0;
    int best = 0;
    std::uint32_t bestAlly = 0;
    for (const auto& [mask, sum] : sums) {
        if (sum > best) {  // ties keep the alliance met first
            best = sum;
            bestAlly = mask;
        }
    }
    ally = bestAlly;
    return best;
}

int BattleCore::CalSiege(const Tile* center, std::uint32_t ally) {
    int sum = 0;
    for (const Tile* t : _map.GetTilesAround(center, 1)) {
        if (t->Ally() == ally && t->Active()) sum += t->AttackPower();
    }
    return sum;
}

int BattleCore::CalAssist(const Tile* center) {
    // Inner friendly tiles (nothing of their own to attack) that could still move this turn.
    std::vector<Tile*> inner;
    for (Tile* t : _map.GetTilesAround(center, 1)) {
        if (t->IsFriendly(*center) && t->Active() && GetTargets(t).empty()) inner.push_back(t);
    }
    if (inner.empty()) return 0;
    Sort(inner, Factory::ThePowerDescend);
    const int attack = inner.front()->AttackPower();
    return attack <= 1 ? 0 : attack - 1;  // it keeps one unit at home
}

}  // namespace hex
