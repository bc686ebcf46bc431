#pragma once
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "battle/Tile.h"
#include "battle/base/Vec2.h"

namespace hex {

struct CubeCoord {
    int q = 0;
    int r = 0;
    int s = 0;
};


// The battle's grid of pointy-top hexagons in odd-r offset layout, flat or a cylinder whose
// left and right edges join. Owns the tiles. Neighbour lists come in a fixed order that
// generation and the computer players depend on.
class Map {
public:
    static constexpr double SIZE_X = 1.12;
    static constexpr double SIZE_Y = 1.12;
    static constexpr float TILE_W = 1.94f;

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

    std::vector<Tile*> GetTiles(const Tile* center, int range);
    std::vector<Tile*> GetTilesAround(const Tile* center, int range);
    std::vector<Tile*> GetTiles(float x, float y, int range);
    void GetNeighbors(const Tile* center, int range, std::vector<Tile*>& tiles);
    void GetNeighborsX(const Tile* center, int range, std::vector<Tile*>& tiles);

    int GetHexDistance(const Tile* a, const Tile* b) const;
    std::vector<Tile*> HexLinedraw(const Tile* a, const Tile* b);
    int GetTileDock(const Tile* tile) const;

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
    void Walk(int center, int range, std::vector<Tile*>& tiles);

    int _totalCol = 0;
    int _totalRow = 0;
    bool _cylinder = false;
    std::vector<std::vector<CubeCoord>> _hexs;
    std::vector<Tile> _tiles;
    std::vector<Neighbours> _neighbours;
};

}  // namespace hex
