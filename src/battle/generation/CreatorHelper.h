#pragma once
#include <string>
#include <vector>

#include "battle/Map.h"
#include "battle/MapInfo.h"
#include "battle/Tile.h"
#include "battle/generation/TileFilters.h"

namespace hex {

class BattleCore;

// What the map generators share: region growth, start placement with its reachability
// repair, the opening around a start, the territory log line and the check that a request
// can be built at all.
class CreatorHelper {
public:
    // Grows one region from `origin`: the origin first, then the tiles in the order picked.
    // Empty when the origin fails the filter.
    static std::vector<Tile*> TileExtend(Map& map, Tile* origin, int area, ITileFilter& filter);
    // Grows an island from each seed (its size is drawn for a missing seed too, which then
    // grows nothing), then makes every island plain land with a stronghold on its seed.
    static void RaiseIslands(Map& map, RandomX& dice, const std::vector<Tile*>& seeds, int maxPlayers);
    // Makes the bulges mountains, then grows a range from each, the budget shared evenly.
    static void RaiseMountains(Map& map, RandomX& dice, const std::vector<Tile*>& bulges, int budget);
    // Opens the blocked ring around a start, leaving at most two blocked neighbours.
    static void ModifyOriginAround(Map& map, Tile* origin);
    // The first starts become the participants' strongholds; starts that cannot reach their
    // farthest placed start get a line carved to the middle tile.
    static void SetSpawns(BattleCore& core, Map& map, const MapInfo& info, const std::vector<Tile*>& spawns);
    // Logs the land tiles of the map.
    static void Report(const Map& map, int maxPlayers);

    // Whether the generator of `info` can build a map for `participants` seats at this size,
    // whatever the seed turns out; when not, `error` tells why. Meant to be asked before any
    // part of a battle is set up: a refused request has no generated map at all.
    static bool CanBuild(const MapInfo& info, int participants, std::string* error);

    static Tile* MiddleTile(Map& map) { return map.GetTile(map.TotalCol() * map.TotalRow() / 2); }
};

// Ring points around the middle tile: a radius factor is a fraction of the middle tile's own
// world coordinates, separately for x and y.
class RingPoints {
public:
    explicit RingPoints(Map& map);
    float CenterX() const { return _cx; }
    float CenterY() const { return _cy; }
    // The tile under (cx + cos(angle) * (factor * cx), cy + sin(angle) * (factor * cy)).
    Tile* At(float factor, float angle) const { return Point(factor * _cx, factor * _cy, angle); }
    // As above with the radius ((factor * cx) * sub, (factor * cy) * sub).
    Tile* At(float factor, float sub, float angle) const { return Point((factor * _cx) * sub, (factor * _cy) * sub, angle); }

private:
    Tile* Point(float rx, float ry, float angle) const;

    Map& _map;
    float _cx;
    float _cy;
};

}  // namespace hex
