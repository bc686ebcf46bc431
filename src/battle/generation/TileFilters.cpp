/*
 * Steers tile-by-tile growth: Pass says whether a tile may join, and Pick draws one of the
 * candidates and marks it as taken. The marks live on the tiles themselves, in Voltage for
 * continents and islands and in Attack for mountains and wedges, so they outlast the filter until
 * something resets them. Init must come first, since it sets the dice and map the other calls use.
 */
#include "battle/generation/TileFilters.h"

#include <cmath>

namespace hex {
namespace {

// The upper bound of Range is exclusive, so the list must hold at least one tile.
Tile* PickOne(RandomX& rand, const std::vector<Tile*>& tiles) {
    return tiles[static_cast<std::size_t>(rand.Range(0, static_cast<int>(tiles.size())))];
}

}  // namespace

void ContinentTileFilter::Init(RandomX& rand, RectInt rect) {
    _rand = &rand;
    _rect = rect;
}

bool ContinentTileFilter::Pass(const Tile*, Tile* target) {
    const int col = target->Attack;
    const int row = target->Defend;
    // The bounds are half-open: X = 2 with Width = 17 admits columns 2 to 18.
    return target->Voltage == 0 && _rect.X <= col && col < _rect.X + _rect.Width && _rect.Y <= row &&
           row < _rect.Y + _rect.Height;
}

Tile* ContinentTileFilter::Pick(const std::vector<Tile*>& tiles) {
    Tile* t = PickOne(*_rand, tiles);
    t->Voltage = 1;
    return t;
}

void IslandTileFilter::Init(RandomX& rand, Map& map) {
    _rand = &rand;
    _map = &map;
}

bool IslandTileFilter::Pass(const Tile*, Tile* target) {
    if (target->Type != TileType::Water || target->Voltage != 0) return false;
    for (const Tile* n : _map->GetTilesAround(target, 1)) {
        if (n->Type != TileType::Water) return false;
    }
    return true;
}

Tile* IslandTileFilter::Pick(const std::vector<Tile*>& tiles) {
    Tile* t = PickOne(*_rand, tiles);
    t->Voltage = 1;
    return t;
}

void MountainTileFilter::Init(RandomX& rand, Map& map, Tile* origin) {
    _rand = &rand;
    _map = &map;
    _origin = origin;
    _count = 0;
}

bool MountainTileFilter::Pass(const Tile* parent, Tile* target) {
    // A null parent stands for the first tile of a growth, which is counted and accepted without
    // tests.
    if (parent == nullptr) {
        ++_count;
        return true;
    }
    if (target->Voltage != 0) return false;
    int a = -1;  // the target's distance from the origin, measured when first needed
    for (const Tile* n : _map->GetTilesAround(target, 1)) {
        if (n == parent) continue;
        if (n->Voltage == 1) return false;
        if (!NeighbourAllowed(n)) return false;
        // Once the count passes 5, a tile must wait until its neighbours nearer the origin are
        // taken, the parent aside. This keeps the growth compact: a tile at distance 3 is refused
        // while another neighbour at distance 2 is free.
        if (_count > 5 && n->Attack == 0) {
            if (a < 0) a = _map->GetHexDistance(_origin, target);
            if (_map->GetHexDistance(_origin, n) < a) return false;
        }
    }
    return true;
}

Tile* MountainTileFilter::Pick(const std::vector<Tile*>& tiles) {
    Tile* t = PickOne(*_rand, tiles);
    // Marked in Attack because a Voltage of 1 would make Pass refuse tiles beside this growth's
    // own.
    t->Attack = 1;
    ++_count;
    return t;
}

void PizzaTileFilter::Init(RandomX& rand, Map& map, Tile* origin, float degree) {
    MountainTileFilter::Init(rand, map, origin);
    _degree = degree;
    _centerPos = map.GetTileCenter(map.TotalCol() * map.TotalRow() / 2);
    const Vec2 o = map.GetTileCenter(origin->Index);
    _v1 = {o.x - _centerPos.x, o.y - _centerPos.y};
    // Cached answers: -1 not yet worked out, 0 outside the angle, 1 inside. They depend on origin
    // and degree, so each Init clears them.
    _inside.assign(static_cast<std::size_t>(map.TileCount()), -1);
}

bool PizzaTileFilter::NeighbourAllowed(const Tile* n) {
    signed char& inside = _inside[n->Index];
    if (inside < 0) {
        const Vec2 p = _map->GetTileCenter(n->Index);
        const Vec2 w{p.x - _centerPos.x, p.y - _centerPos.y};
        // A not-a-number cosine (one zero vector) is never below the bound, so it passes.
        inside = CalIncludedAngleCos(_v1, w) < _degree ? 0 : 1;
    }
    return inside == 1;
}

float PizzaTileFilter::CalIncludedAngleCos(Vec2 a, Vec2 b) {
    const float sa = a.x * a.x + a.y * a.y;
    const float sb = b.x * b.x + b.y * b.y;
    // Two zero vectors count as a right angle, which is outside for a positive bound. For (1, 0)
    // and (1, 1) the result is about 0.707, outside a bound of 0.866.
    if (sa == 0.0f && sb == 0.0f) return 0.0f;
    const float dot = a.x * b.x + a.y * b.y;
    return dot / (std::sqrt(sa) * std::sqrt(sb));
}

}  // namespace hex
