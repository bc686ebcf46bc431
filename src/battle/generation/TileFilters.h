#pragma once
#include <vector>

#include "battle/Map.h"
#include "battle/RandomX.h"
#include "battle/Tile.h"

namespace hex {

// The policy of one region growth (CreatorHelper::TileExtend).
class ITileFilter {
public:
    virtual ~ITileFilter() = default;
    // May `target` join the region, reached from the region tile `parent`? `parent` is null
    // exactly once, for the origin.
    virtual bool Pass(const Tile* parent, Tile* target) = 0;
    // Chooses one of the candidates (never empty), marks it and returns it.
    virtual Tile* Pick(const std::vector<Tile*>& tiles) = 0;
};

// An integer rectangle in column/row coordinates.
struct RectInt {
    int X = 0;
    int Y = 0;
    int Width = 0;
    int Height = 0;
};

// Free tiles inside a rectangle; the tile's column and row are read from Attack and Defend.
class ContinentTileFilter final : public ITileFilter {
public:
    void Init(RandomX& rand, RectInt rect);
    bool Pass(const Tile* parent, Tile* target) override;
    Tile* Pick(const std::vector<Tile*>& tiles) override;

private:
    RandomX* _rand = nullptr;
    RectInt _rect;
};

// Free water tiles whose whole neighbourhood is water.
class IslandTileFilter final : public ITileFilter {
public:
    void Init(RandomX& rand, Map& map);
    bool Pass(const Tile* parent, Tile* target) override;
    Tile* Pick(const std::vector<Tile*>& tiles) override;

private:
    RandomX* _rand = nullptr;
    Map* _map = nullptr;
};

// A mountain range that touches nothing already taken and, once six tiles long, only grows
// away from its origin.
class MountainTileFilter : public ITileFilter {
public:
    void Init(RandomX& rand, Map& map, Tile* origin);
    bool Pass(const Tile* parent, Tile* target) override;
    Tile* Pick(const std::vector<Tile*>& tiles) override;
    int Count() const { return _count; }

protected:
    // One more test per neighbour, between the taken test and the distance test.
    virtual bool NeighbourAllowed(const Tile*) { return true; }

    RandomX* _rand = nullptr;
    Map* _map = nullptr;
    Tile* _origin = nullptr;
    int _count = 0;
};

// A mountain range held inside the angular sector around the origin's direction from the
// map's middle tile.
class PizzaTileFilter final : public MountainTileFilter {
public:
    void Init(RandomX& rand, Map& map, Tile* origin, float degree);
    // Cosine of the angle between two vectors; 0 when both are zero, not a number when one is.
    static float CalIncludedAngleCos(Vec2 a, Vec2 b);

private:
    bool NeighbourAllowed(const Tile* n) override;

    float _degree = 0;
    Vec2 _centerPos;
    Vec2 _v1;
    // The angle test depends on the tile alone, and growth asks it again every round:
    // -1 not yet known, 0 outside the sector, 1 inside.
    std::vector<signed char> _inside;
};

}  // namespace hex
