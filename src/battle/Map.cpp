/*
 * Builds the hex grid and answers questions of position on it: the tile under a world point, the
 * tiles around a tile, distances and lines. Init must run first; it fills the cube coordinates,
 * the tiles and a neighbour table, and the walks read that table instead of testing edges and the
 * seam again. Walks over the table share one mark array and one stamp, so one must finish before
 * the next begins. The tile pointers handed out point into the map's own vector and do not survive
 * another Init.
 */
#include "battle/Map.h"

#include <algorithm>
#include <cstdlib>

namespace hex {

using namespace hexgeo;

void Map::Init(int totalCol, int totalRow, bool cylinder) {
    // Negative sizes become 0, which gives an empty map.
    _totalCol = std::max(totalCol, 0);
    _totalRow = std::max(totalRow, 0);
    _cylinder = cylinder;
    _hexs.assign(static_cast<std::size_t>(_totalRow), std::vector<CubeCoord>(static_cast<std::size_t>(_totalCol)));
    for (int row = 0; row < _totalRow; ++row) {
        for (int col = 0; col < _totalCol; ++col)
            _hexs[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = OffsetToCube({col, row});
    }
    _tiles.assign(static_cast<std::size_t>(_totalCol) * static_cast<std::size_t>(_totalRow), Tile{});
    // An index is row * _totalCol + col. The cast keeps 16 bits, so indices are unique only up to
    // 65,536 tiles.
    for (std::size_t i = 0; i < _tiles.size(); ++i) _tiles[i].Index = static_cast<std::uint16_t>(i);
    _marks.assign(_tiles.size(), 0u);
    _stamp = 0;
    // The interior patterns are recorded by real walks, which need the tiles, the cleared marks
    // and the neighbour table, so they are built last.
    BuildNeighbours();
    BuildInteriorPatterns();
}

void Map::BuildNeighbours() {
    _neighbours.assign(_tiles.size(), Neighbours{});
    for (int row = 0; row < _totalRow; ++row) {
        for (int col = 0; col < _totalCol; ++col) {
            Neighbours& n = _neighbours[static_cast<std::size_t>(row * _totalCol + col)];
            n.count = 0;
            // Cells off the map are skipped without leaving a gap, so an edge tile has fewer
            // entries in the same relative order. Tile 0 of a flat map with 10 columns and several
            // rows gets 1 (right), then 10 (up).
            for (const OffsetCoord near : OffsetNeighbors({col, row})) {
                int c = near.col;
                const int r = near.row;
                if (r < 0 || r >= _totalRow) continue;
                if (_cylinder) {
                    // Columns here run from -1 to _totalCol. Adding the width first keeps % from
                    // giving a negative result: with 10 columns, -1 becomes 9 and 10 becomes 0.
                    // Rows do not wrap.
                    c = (c + _totalCol) % _totalCol;
                } else if (c < 0 || c >= _totalCol) {
                    continue;
                }
                n.index[static_cast<std::size_t>(n.count++)] = r * _totalCol + c;
            }
        }
    }
}

Tile* Map::GetTile(int index) {
    if (index < 0 || index >= TileCount()) return nullptr;
    return &_tiles[static_cast<std::size_t>(index)];
}

const Tile* Map::GetTile(int index) const {
    if (index < 0 || index >= TileCount()) return nullptr;
    return &_tiles[static_cast<std::size_t>(index)];
}

Vec2 Map::GetTileCenter(int index) const {
    // An index outside the map gives the origin, which is also the centre of tile 0, so the result
    // alone does not tell the two apart.
    if (index < 0 || _totalCol <= 0 || index / _totalCol >= _totalRow) return {0, 0};
    const int row = index / _totalCol;
    const int col = index % _totalCol;
    const WorldPoint p = CubeToWorld(GetHex(col, row), LAYOUT);
    return {static_cast<float>(p.x), static_cast<float>(p.y)};
}

Tile* Map::GetTile(float x, float y) {
    const FracCube f = WorldToCube({x, y}, LAYOUT);
    // Must come before CubeRound, because casting a double beyond the range of int is undefined.
    // The negated form matters: comparisons with NaN are false, so NaN is turned away too.
    if (!(Abs(f.q) < 1e9 && Abs(f.r) < 1e9)) return nullptr;  // far off any map (or not a number)
    const OffsetCoord cell = CubeToOffset(CubeRound(f));
    int col = cell.col;
    const int row = cell.row;
    if (_cylinder && _totalCol > 0) col = (col + _totalCol) % _totalCol;
    if (col < 0 || col >= _totalCol || row < 0 || row >= _totalRow) return nullptr;
    return &_tiles[static_cast<std::size_t>(row * _totalCol + col)];
}

// Marks of earlier walks hold other stamps, so raising the stamp forgets them without clearing the
// array. No walk uses stamp 0, since fresh marks are 0 and would count as found.
void Map::BeginWalk(const std::vector<Tile*>& tiles) {
    // A new stamp forgets the previous walk; on wrap-around the marks start over.
    if (++_stamp == 0) {
        std::fill(_marks.begin(), _marks.end(), 0u);
        _stamp = 1;
    }
    for (const Tile* t : tiles) _marks[t->Index] = _stamp;
}

void Map::Found(int index, std::vector<Tile*>& tiles) {
    std::uint32_t& mark = _marks[static_cast<std::size_t>(index)];
    if (mark == _stamp) return;
    mark = _stamp;
    tiles.push_back(&_tiles[static_cast<std::size_t>(index)]);
}

// Appends what it finds to `tiles`. BeginWalk must have set the stamp, and the centre is left out
// only if it is already marked.
void Map::Walk(int center, int range, std::vector<Tile*>& tiles) {
    if (range > 2) {
        // Past the ranges the rules use: ring by ring outward from the centre, each tile found
        // once, so a call costs the tiles within range whatever the range.
        std::vector<int> ring{center};
        std::vector<int> next;
        for (int k = 0; k < range && !ring.empty(); ++k) {
            next.clear();
            for (const int t : ring) {
                const Neighbours& n = _neighbours[static_cast<std::size_t>(t)];
                for (int j = 0; j < n.count; ++j) {
                    const int found = n.index[static_cast<std::size_t>(j)];
                    const std::size_t before = tiles.size();
                    Found(found, tiles);
                    // A longer list is the sign that Found met a new tile. Only new tiles form the
                    // next ring, so the walk does not turn back, and it ends early when a ring is
                    // empty.
                    if (tiles.size() != before) next.push_back(found);
                }
            }
            ring.swap(next);
        }
        return;
    }
    // Ranges 1 and 2 keep the order of a recursion into every neighbour at every level: the
    // neighbours of the centre, then those of each neighbour in turn.
    if (range == 1) {
        const Neighbours& n = _neighbours[static_cast<std::size_t>(center)];
        for (int j = 0; j < n.count; ++j) Found(n.index[static_cast<std::size_t>(j)], tiles);
        return;
    }
    // Range 2 adds only neighbours of neighbours: a tile next to the centre enters the list when
    // the walk reaches it from another neighbour.
    const Neighbours& n = _neighbours[static_cast<std::size_t>(center)];
    for (int j = 0; j < n.count; ++j) {
        const Neighbours& m = _neighbours[static_cast<std::size_t>(n.index[static_cast<std::size_t>(j)])];
        for (int i = 0; i < m.count; ++i) Found(m.index[static_cast<std::size_t>(i)], tiles);
    }
}

// Appends to the caller's list without repeating tiles already in it. The centre is not marked
// here, so from range 2 on it can be appended as a neighbour of its own neighbour.
void Map::GetNeighbors(const Tile* center, int range, std::vector<Tile*>& tiles) {
    // The flat and cylinder rules are baked into the neighbour table at Init.
    if (center == nullptr || range < 1) return;
    BeginWalk(tiles);
    Walk(center->Index, range, tiles);
}

void Map::GetNeighborsX(const Tile* center, int range, std::vector<Tile*>& tiles) {
    GetNeighbors(center, range, tiles);
}

std::vector<Tile*> Map::GetTiles(const Tile* center, int range) {
    if (center == nullptr) return {};
    if (range <= 0) return {&_tiles[center->Index]};
    return WalkFrom(center->Index, range, true);
}

std::vector<Tile*> Map::GetTilesAround(const Tile* center, int range) {
    if (center == nullptr || range <= 0) return {};
    return WalkFrom(center->Index, range, false);
}

void Map::BuildInteriorPatterns() {
    for (auto& byRange : _interior) {
        for (auto& pattern : byRange) pattern.clear();
    }
    // The sample tiles sit in column 2 of rows 2 and 3, and a range 2 walk reaches two cells each
    // way: columns 0 to 4, rows 0 to 5. On a smaller map the patterns stay empty and IsInterior
    // answers false.
    if (_totalCol < 5 || _totalRow < 6) return;
    // Walk from one interior tile of each row parity and keep the offsets it found.
    for (int parity = 0; parity < 2; ++parity) {
        const int center = (2 + parity) * _totalCol + 2;
        for (int range = 1; range <= 2; ++range) {
            std::vector<Tile*> tiles{&_tiles[static_cast<std::size_t>(center)]};
            BeginWalk(tiles);
            Walk(center, range, tiles);
            std::vector<int>& pattern = _interior[static_cast<std::size_t>(parity)][static_cast<std::size_t>(range - 1)];
            // With 10 columns, the range 1 pattern of an even row is 0, 1, -1, 10, -10, 9, -11.
            for (const Tile* t : tiles) pattern.push_back(static_cast<int>(t->Index) - center);
        }
    }
}

bool Map::IsInterior(int index) const {
    const int col = index % _totalCol;
    const int row = index / _totalCol;
    // A margin of two cells keeps the offsets from crossing an edge or the seam. On a map of 10
    // columns and 8 rows, columns 2 to 7 and rows 2 to 5 are interior.
    return !_interior[0][0].empty() && col >= 2 && col <= _totalCol - 3 && row >= 2 && row <= _totalRow - 3;
}

// Needs a range of at least 1, since range - 1 picks the pattern; both callers see to that.
std::vector<Tile*> Map::WalkFrom(int center, int range, bool withCentre) {
    if (range <= 2 && IsInterior(center)) {
        const std::vector<int>& pattern =
            _interior[static_cast<std::size_t>((center / _totalCol) & 1)][static_cast<std::size_t>(range - 1)];
        // The centre's offset is the first in the pattern, so skipping one entry leaves it out.
        const std::size_t skip = withCentre ? 0 : 1;
        std::vector<Tile*> tiles(pattern.size() - skip);
        Tile* base = &_tiles[static_cast<std::size_t>(center)];
        for (std::size_t i = skip; i < pattern.size(); ++i) tiles[i - skip] = base + pattern[i];
        return tiles;
    }
    // Marking the centre as found up front gives exactly the walk's order without it, so
    // GetTilesAround needs no removal afterwards.
    BeginWalk({});
    _marks[static_cast<std::size_t>(center)] = _stamp;
    if (range > 2) {
        std::vector<Tile*> tiles;
        if (withCentre) tiles.push_back(&_tiles[static_cast<std::size_t>(center)]);
        Walk(center, range, tiles);
        return tiles;
    }
    // Ranges 1 and 2 (all the rules ask for) find at most 1 + 6 + 36 tiles: collect them on
    // the stack and build the caller's list in one go.
    Tile* found[64];
    int count = 0;
    if (withCentre) found[count++] = &_tiles[static_cast<std::size_t>(center)];
    auto visit = [&](int index) {
        std::uint32_t& mark = _marks[static_cast<std::size_t>(index)];
        if (mark == _stamp) return;
        mark = _stamp;
        found[count++] = &_tiles[static_cast<std::size_t>(index)];
    };
    const Neighbours& n = _neighbours[static_cast<std::size_t>(center)];
    for (int k = 0; k < n.count; ++k) {
        const int near = n.index[static_cast<std::size_t>(k)];
        if (range == 1) {
            visit(near);
            continue;
        }
        const Neighbours& m = _neighbours[static_cast<std::size_t>(near)];
        for (int j = 0; j < m.count; ++j) visit(m.index[static_cast<std::size_t>(j)]);
    }
    return std::vector<Tile*>(found, found + count);
}

std::vector<Tile*> Map::GetTiles(float x, float y, int range) {
    Tile* t = GetTile(x, y);
    if (t == nullptr) return {};
    return GetTiles(t, range);
}

int Map::GetHexDistance(const Tile* a, const Tile* b) const {
    int ca = a->Index % _totalCol;
    int ra = a->Index / _totalCol;
    int cb = b->Index % _totalCol;
    int rb = b->Index / _totalCol;
    // More than half the width apart, the way over the seam is shorter. With 10 columns, columns 1
    // and 9 of one row are 8 apart directly; column 1 moved to 11 gives a distance of 2.
    if (_cylinder && 2 * std::abs(ca - cb) > _totalCol) {
        if (ca > cb) {
            std::swap(ca, cb);
            std::swap(ra, rb);
        }
        // (ca, ra) is the lower column; it is moved one map width right, past the seam.
        return CubeDistance(OffsetToCube({ca + _totalCol, ra}), OffsetToCube({cb, rb}));
    }
    return CubeDistance(GetHex(ca, ra), GetHex(cb, rb));
}

std::vector<Tile*> Map::HexLinedraw(const Tile* a, const Tile* b) {
    const CubeCoord A = GetHex(a->Index % _totalCol, a->Index / _totalCol);
    const CubeCoord B = GetHex(b->Index % _totalCol, b->Index / _totalCol);
    const int n = CubeDistance(A, B);
    // Both ends nudged off the cell edges, so a line along an edge rounds the same way throughout.
    auto nudge = [](CubeCoord h) { return FracCube{h.q + 0.000001, h.r + 0.000001, h.s - 0.000002}; };
    // The three nudges add up to 0, so the shifted points still satisfy q + r + s = 0.
    const FracCube a0 = nudge(A);
    const FracCube b0 = nudge(B);
    // When both ends are the same tile, n is 0; max avoids a division by zero and the loop gives
    // that one tile.
    const double step = 1.0 / std::max(n, 1);
    std::vector<Tile*> out;
    out.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const OffsetCoord cell = CubeToOffset(CubeRound(CubeLerp(a0, b0, i * step)));
        const int col = cell.col;
        const int row = cell.row;
        if (col < 0 || col >= _totalCol || row < 0 || row >= _totalRow) continue;
        out.push_back(&_tiles[static_cast<std::size_t>(row * _totalCol + col)]);
    }
    return out;
}

// Returns the map edges a tile touches as bits: 1 first column, 2 last column, 4 row 0, 8 last
// row. On a flat map of 10 columns and 8 rows, tile 0 gives 5 and tile 79 gives 10. A cylinder has
// no column edges, so only the row bits can be set.
int Map::GetTileDock(const Tile* tile) const {
    const int col = tile->Index % _totalCol;
    const int row = tile->Index / _totalCol;
    int dock = 0;
    if (!_cylinder && col == 0) dock |= 1;
    if (!_cylinder && col == _totalCol - 1) dock |= 2;
    if (row == 0) dock |= 4;
    if (row == _totalRow - 1) dock |= 8;
    return dock;
}

}  // namespace hex
