#include "battle/automators/AutomatorHelper.h"

#include <cstdint>
#include <span>

#include "battle/BattleCore.h"
#include "battle/Factory.h"
#include "battle/automators/BinaryHeaps.h"
#include "base/Sort.h"

namespace hex {

int AutomatorHelper::StepCost(TileType type) {
    switch (type) {
        case TileType::Plain:
        case TileType::Stronghold: return 1;
        case TileType::Water: return 3;
        default: return -1;
    }
}

template <bool PlainOnly>
bool AutomatorHelper::Search(BattleCore& core, Tile* start, Tile* end) {
    Map& map = core.TheMap();
    SearchMarks& marks = core.PathMarks();
    marks.Begin(map.TileCount());
    BinaryHeaps<Tile*, CostAscend> open(Factory::TheCostAscend);

    open.Add(start);
    marks.Add(start);
    while (open.Count() > 0) {
        Tile* c = open.Poll();
        marks.Close(c);
        if (c == end) return true;
        // The accessible tiles around c in the map's neighbour order, as BattleCore::GetNeighbors
        // lists them, read from the neighbour table instead of a fresh list per step. On a
        // narrow cylinder the table can repeat a tile or name c itself; both fall through the
        // tests below (c is closed, a repeat is already open at the same cost).
        for (const std::int32_t n : map.AdjacentIndices(c->Index)) {
            Tile* t = map.GetTile(n);
            if (!t->Accessible()) continue;
            if constexpr (PlainOnly) {
                if (t->Type != TileType::Plain) continue;
            } else {
                if (t->IsFriendly(*start)) continue;
            }
            if (marks.Closed(t)) continue;
            const int g = c->G_Cost + StepCost(t->Type);
            if (g < t->G_Cost || !marks.InOpen(t)) {
                // A tile already waiting is added once more; its old entry keeps its slot.
                t->G_Cost = g;
                t->H_Cost = map.GetHexDistance(t, end);
                t->Parent = c->Index;
                open.Add(t);
                marks.Add(t);
            }
        }
    }
    return false;
}

std::optional<TilePath> AutomatorHelper::Pathfinding(BattleCore& core, Tile* start, Tile* end) {
    if (start == nullptr || end == nullptr) return std::nullopt;
    if (!Search<false>(core, start, end)) return std::nullopt;
    return GeneratePath(core, start, end);
}

TilePath AutomatorHelper::GeneratePath(BattleCore& core, Tile* start, Tile* end) {
    Map& map = core.TheMap();
    TilePath reversed;
    Tile* t = end;
    // A chain longer than the map comes from stale fields, not from a search: give up on it.
    while (t != nullptr && t != start && static_cast<int>(reversed.size()) <= map.TileCount()) {
        reversed.push_back(t);
        t = map.GetTile(t->Parent);
    }
    if (t != start) return {};
    return TilePath(reversed.rbegin(), reversed.rend());
}

bool AutomatorHelper::PathfindingPlain(BattleCore& core, Tile* start, Tile* end) {
    if (start == nullptr || end == nullptr) return false;
    return Search<true>(core, start, end);
}

Tile* AutomatorHelper::ToHostileStronghold(BattleCore& core, Tile* start) {
    if (start == nullptr) return nullptr;
    Map& map = core.TheMap();
    std::vector<Tile*> strongholds;
    for (Tile& t : map.Tiles()) {
        t.G_Cost = 0;
        if (t.Type == TileType::Stronghold && t.IsHostile(*start)) strongholds.push_back(&t);
    }
    if (strongholds.empty()) return nullptr;
    Sort(strongholds, DistanceAscend(map, start));
    const std::optional<TilePath> path = Pathfinding(core, start, strongholds.front());
    if (!path || path->empty()) return nullptr;
    return path->front();
}

int AutomatorHelper::CalSeaThreshold(const BattleCore& core) { return core.Round() / 3 + 6; }

}  // namespace hex
