/*
 * Builds the map in layers that overwrite one another: water, plain wedges grown from the starts,
 * a mountain rim with a plain band inside it, mountain spurs, then the central island. Layout
 * supplies the starts and the spur seeds, and Generate grows both through PizzaTileFilter. The
 * random steps share the core's map dice, so reordering them changes the map a seed gives.
 */
#include "battle/generation/Creator_1002.h"

#include "battle/BattleCore.h"
#include "battle/GameHelper.h"
#include "battle/generation/CreatorHelper.h"

namespace hex {

Creator_1002::Creator_1002(BattleCore& core) : _core(core), _map(core.TheMap()) {}

void Creator_1002::Layout(Map& map, int n, int draw, std::vector<Tile*>& spawns, std::vector<Tile*>& seeds) {
    if (n < 1) return;
    const RingPoints ring(map);
    const float step = 360.0f / static_cast<float>(n);
    for (int i = 0; i < n; ++i) {
        // With n = 4 and draw = 30 the starts stand at 30, 120, 210 and 300 degrees, and the seeds
        // half a step on at 75, 165, 255 and 345.
        const float angle = step * static_cast<float>(i) + static_cast<float>(draw);
        Tile* start = ring.At(0.66f, angle);
        Tile* seed = ring.At(0.66f, step * 0.5f + angle);
        if (start != nullptr) spawns.push_back(start);
        if (seed != nullptr) seeds.push_back(seed);
    }
}

void Creator_1002::Generate(const MapInfo& info) {
    const int n = info.MaxPlayers;
    _map.Init(info.MapCol, info.MapRow, info.Cylinder);
    for (Tile& t : _map.Tiles()) t.Type = TileType::Water;
    // Every area below divides by the player count; CanBuild refuses n < 1 up front.
    if (n < 1) return;

    RandomX& dice = _core.MapDice();
    std::vector<Tile*> starts;
    std::vector<Tile*> seeds;
    Layout(_map, n, dice.Range(30, 60), starts, seeds);

    const int count = _map.TileCount();
    // 1000 tiles and 4 players give 125 tiles a wedge and, further down, 25 a spur.
    const int area = static_cast<int>(static_cast<float>(count) * 0.5f) / n;
    std::vector<Tile*> land;
    for (Tile* start : starts) {
        PizzaTileFilter pizzaFilter;
        // The last argument is a cosine: 0.866 allows about 30 degrees either side of the start's
        // direction, and the spurs' 0.978 about 12.
        pizzaFilter.Init(dice, _map, start, 0.866f);
        const std::vector<Tile*> wedge = CreatorHelper::TileExtend(_map, start, area, pizzaFilter);
        land.insert(land.end(), wedge.begin(), wedge.end());
    }
    for (Tile* t : land) {
        if (t->Type == TileType::Water) t->Type = TileType::Plain;
    }

    const Vec2 c = _map.GetTileCenter(count / 2);
    const float ax = c.x + 0.56f;
    const float ay = c.y + 0.56f;
    for (Tile& t : _map.Tiles()) {
        const Vec2 p = _map.GetTileCenter(t.Index);
        const float dx = p.x - c.x;
        const float dy = p.y - c.y;
        // A squared ratio, so 0.78 is reached at about 0.88 of the semi-axis and 0.35 at about
        // 0.59.
        const float q = dx * dx / (ax * ax) + dy * dy / (ay * ay);
        if (q > 0.78f) {
            t.Type = TileType::Mountain;
            // MountainTileFilter refuses tiles beside this mark, which keeps spurs from growing
            // against the rim.
            t.Voltage = 1;
        } else if (q > 0.35f && t.Type == TileType::Water) {
            t.Type = TileType::Plain;
        }
    }

    const int seedArea = area / 5;
    std::vector<Tile*> spurs;
    for (Tile* seed : seeds) {
        PizzaTileFilter pizzaFilter;
        pizzaFilter.Init(dice, _map, seed, 0.978f);
        const std::vector<Tile*> spur = CreatorHelper::TileExtend(_map, seed, seedArea, pizzaFilter);
        spurs.insert(spurs.end(), spur.begin(), spur.end());
    }
    for (Tile* t : spurs) t->Type = TileType::Mountain;

    CreatorHelper::SetSpawns(_core, _map, info, GameHelper::ConfuseList(starts, dice));

    Tile* middle = CreatorHelper::MiddleTile(_map);
    // IslandTileFilter accepts only water with water all round it, so this flooding has to precede
    // the growth.
    for (Tile* t : _map.GetTilesAround(middle, 2)) t->Type = TileType::Water;
    IslandTileFilter islandFilter;
    islandFilter.Init(dice, _map);
    for (Tile* t : CreatorHelper::TileExtend(_map, middle, n, islandFilter)) t->Type = TileType::Plain;
    middle->Type = TileType::Stronghold;
    for (Tile* t : _map.GetTilesAround(middle, 1)) t->Type = TileType::Plain;

    CreatorHelper::Report(_map, n);
}

}  // namespace hex
