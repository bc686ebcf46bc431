// What stands around a tile, as the computer players weigh it. Read-only over the map.
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "battle/BattleCore.h"
#include "battle/Factory.h"
#include "base/Sort.h"

namespace hex {
namespace {

// The tiles of GetTilesAround(center, 1) in the same order, without building the list: these
// measures run for every owned tile on every computer-player growth. A narrow cylinder can
// name a tile twice or the centre itself; like GetTilesAround, each counts once and the
// centre not at all.
template <typename F>
void ForEachAround(Map& map, const Tile* center, F&& visit) {
    const std::span<const std::int32_t> around = map.AdjacentIndices(center->Index);
    for (std::size_t k = 0; k < around.size(); ++k) {
        const std::int32_t n = around[k];
        if (n == center->Index) continue;
        bool seen = false;
        for (std::size_t j = 0; j < k; ++j) seen = seen || around[j] == n;
        if (!seen) visit(map.GetTile(n));
    }
}

}  // namespace

int BattleCore::CalThreat(const Tile* center, std::uint32_t& ally) {
    // Attack power per hostile alliance, in the order the alliances are first met.
    std::array<std::pair<std::uint32_t, int>, 6> sums{};
    std::size_t count = 0;
    ForEachAround(_map, center, [&](const Tile* t) {
        if (t->Power <= 0 || !t->IsHostile(*center)) return;
        std::size_t i = 0;
        while (i < count && sums[i].first != t->Ally()) ++i;
        if (i == count) sums[count++] = {t->Ally(), 0};
        sums[i].second += t->AttackPower();
    });
    if (count == 0) return 0;
    int best = 0;
    std::uint32_t bestAlly = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (sums[i].second > best) {  // ties keep the alliance met first
            best = sums[i].second;
            bestAlly = sums[i].first;
        }
    }
    ally = bestAlly;
    return best;
}

int BattleCore::CalSiege(const Tile* center, std::uint32_t ally) {
    int sum = 0;
    ForEachAround(_map, center, [&](const Tile* t) {
        if (t->Ally() == ally && t->Active()) sum += t->AttackPower();
    });
    return sum;
}

int BattleCore::CalAssist(const Tile* center) {
    // Inner friendly tiles (nothing of their own to attack) that could still move this turn.
    std::vector<Tile*> inner;
    ForEachAround(_map, center, [&](Tile* t) {
        if (t->IsFriendly(*center) && t->Active() && GetTargets(t).empty()) inner.push_back(t);
    });
    if (inner.empty()) return 0;
    Sort(inner, Factory::ThePowerDescend);
    const int attack = inner.front()->AttackPower();
    return attack <= 1 ? 0 : attack - 1;  // it keeps one unit at home
}

}  // namespace hex
