#pragma once
#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "base/Vec2.h"
#include "battle/HexGeometry.h"
#include "battle/Tile.h"

namespace hex {

// The battle's grid of pointy-top hexagons in odd-r offset layout, flat or a cylinder whose
// left and right edges join. Owns the tiles. Neighbour lists come in a fixed order that
// generation and the computer players depend on.
class Map {
public:
    static constexpr double SIZE_X = 1.12;
    static constexpr double SIZE_Y = 1.12;
    static constexpr float TILE_W = 1.94f;
    static constexpr HexLayout LAYOUT{SIZE_X, SIZE_Y};

    void Init(int totalCol, int totalRow, bool cylinder);

    int TotalCol() const { return _totalCol; }
    int TotalRow() const { return _totalRow; }
    bool Cylinder() const { return _cylinder; }
    int TileCount() const { return static_cast<int>(_tiles.size()); }

    Tile* GetTile(int index);
    const Tile* GetTile(int index) const;
    Tile* GetTile(float x, float y);
    Vec2 GetTileCenter(int index) const;
    CubeCoord GetHex(int col, int row) const { return _hexs[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]; }

    // The centre, then the tiles within `range`. Ranges 1 and 2 (all the rules ask for) keep the
    // order of a walk into every neighbour (the fixed order) at every level: the neighbours of
    // the centre, then those of each neighbour in turn. Larger ranges go ring by ring outward,
    // each tile once, so any range costs the tiles within it.
    std::vector<Tile*> GetTiles(const Tile* center, int range);
    std::vector<Tile*> GetTilesAround(const Tile* center, int range);
    std::vector<Tile*> GetTiles(float x, float y, int range);
    void GetNeighbors(const Tile* center, int range, std::vector<Tile*>& tiles);
    void GetNeighborsX(const Tile* center, int range, std::vector<Tile*>& tiles);

    int GetHexDistance(const Tile* a, const Tile* b) const;
    std::vector<Tile*> HexLinedraw(const Tile* a, const Tile* b);
    int GetTileDock(const Tile* tile) const;

    // Indices of a tile's immediate neighbours in the fixed order, without building a list
    // (the supply spread runs after every expansion).
    std::span<const std::int32_t> AdjacentIndices(int index) const {
        const Neighbours& n = _neighbours[static_cast<std::size_t>(index)];
        return {n.index.data(), static_cast<std::size_t>(n.count)};
    }

    // Every tile in index order.
    std::vector<Tile>& Tiles() { return _tiles; }
    const std::vector<Tile>& Tiles() const { return _tiles; }

private:
    static constexpr int NO_TILE = -1;
    // Immediate neighbours of every tile, in the fixed order, built once per Init; the flat
    // and cylinder rules are applied here so the walk itself is a few array reads.
    struct Neighbours {
        std::array<std::int32_t, 6> index;
        int count;
    };

    void BuildNeighbours();
    // Starts a walk: every tile already in `tiles` counts as found.
    void BeginWalk(const std::vector<Tile*>& tiles);
    void Walk(int center, int range, std::vector<Tile*>& tiles);
    void Found(int index, std::vector<Tile*>& tiles);
    std::vector<Tile*> WalkFrom(int center, int range, bool withCentre);
    void BuildInteriorPatterns();
    bool IsInterior(int index) const;

    int _totalCol = 0;
    int _totalRow = 0;
    bool _cylinder = false;
    std::vector<std::vector<CubeCoord>> _hexs;
    std::vector<Tile> _tiles;
    std::vector<Neighbours> _neighbours;
    // "Already in the output list" marks: a tile is found in the current walk when its mark
    // equals the walk's stamp, which keeps the membership test O(1) without changing the order.
    std::vector<std::uint32_t> _marks;
    std::uint32_t _stamp = 0;
    // Away from the edges the walk's result is the same pattern of index offsets for every
    // tile of an even (or odd) row: [parity][range - 1], the centre's own offset 0 first.
    std::array<std::array<std::vector<int>, 2>, 2> _interior;
};

}  // namespace hex
