/*
 * Closes the map in around its middle tile by comparing each tile's distance with four radii that
 * shrink every round. Ready measures the distances and the starting radius and must run before
 * Action, which otherwise has no tiles to go through. Action posts the new opacities first and
 * destroys tiles afterwards.
 */
#include "battle/generation/Director_1005.h"

#include <cmath>

#include "battle/BattleCore.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"

namespace hex {
namespace {

float Distance(Vec2 a, Vec2 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

Director_1005::Director_1005(BattleCore& core) : _core(core), _map(core.TheMap()) {}

void Director_1005::Ready() {
    const int count = _map.TileCount();
    const Vec2 middle = _map.GetTileCenter(count / 2);
    _dict.assign(static_cast<std::size_t>(count), 0.0f);
    for (int k = 0; k < count; ++k) {
        _dict[static_cast<std::size_t>(k)] = Distance(_map.GetTileCenter(k), middle);
        // emplace keeps an entry that already exists, so a second Ready would not reset opacities.
        _alpha.emplace(k, 1.0f);
    }
    _shrink = 1.732f;
    _radius = Distance(middle, _map.GetTileCenter(0)) + 3.0f * _shrink;
}

void Director_1005::Action(int round) {
    // Each radius trails the one before by a round. The tile at index 0 fades to 0.75, 0.5 and
    // 0.25 in rounds 5, 6 and 7 and is destroyed in round 8.
    _radius1 = _radius - _shrink * static_cast<float>(round - 1);
    _radius2 = _radius - _shrink * static_cast<float>(round - 2);
    _radius3 = _radius - _shrink * static_cast<float>(round - 3);
    _radius4 = _radius - _shrink * static_cast<float>(round - 4);

    std::vector<Tile*> destroy;
    for (std::size_t k = 0; k < _dict.size(); ++k) {
        const float d = _dict[k];
        float alpha = 1.0f;
        // The largest radius is tested first, because a tile beyond it is beyond the other three
        // too.
        if (d > _radius4) {
            alpha = 0.0f;
            Tile* t = _map.GetTile(static_cast<int>(k));
            if (t != nullptr && t->Type != TileType::Hollow) destroy.push_back(t);
        } else if (d > _radius3) {
            alpha = 0.25f;
        } else if (d > _radius2) {
            alpha = 0.5f;
        } else if (d > _radius1) {
            alpha = 0.75f;
        }
        _alpha[static_cast<int>(k)] = alpha;
    }
    _core.Bus().Post(NotificationName::NotifyTileAlpha, _alpha);
    if (!destroy.empty()) _core.DestroyTiles(destroy);
}

}  // namespace hex
