#include "battle/Map.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>

namespace hex {
namespace {

// Pointy-top layout matrices.
const double F0 = std::sqrt(3.0);
const double F1 = std::sqrt(3.0) / 2.0;
constexpr double F2 = 0.0;
constexpr double F3 = 3.0 / 2.0;
const double B0 = std::sqrt(3.0) / 3.0;
constexpr double B1 = -1.0 / 3.0;
constexpr double B2 = 0.0;
constexpr double B3 = 2.0 / 3.0;

CubeCoord CubeRound(double fq, double fr, double fs) {
    double q = std::nearbyint(fq);
    double r = std::nearbyint(fr);
    double s = std::nearbyint(fs);
    const double dq = std::abs(q - fq);
    const double dr = std::abs(r - fr);
    const double ds = std::abs(s - fs);
    if (dq > dr && dq > ds) {
        q = -r - s;
    } else if (dr > ds) {
        r = -q - s;
    } else {
        s = -q - r;
    }
    return {static_cast<int>(q), static_cast<int>(r), static_cast<int>(s)};
}

int CubeDistance(const CubeCoord& a, const CubeCoord& b) {
    return (std::abs(a.q - b.q) + std::abs(a.r - b.r) + std::abs(a.s - b.s)) / 2;
}

}  // namespace

void Map::Init(int totalCol, int totalRow, bool cylinder) {
    _totalCol = std::max(totalCol, 0);
    _totalRow = std::max(totalRow, 0);
    _cylinder = cylinder;
    _hexs.assign(static_cast<std::size_t>(_totalRow), std::vector<CubeCoord>(static_cast<std::size_t>(_totalCol)));
    for (int row = 0; row < _totalRow; ++row) {
        for (int col = 0; col < _totalCol; ++col) {
            const int q = col - row / 2;  // rows are never negative, so this is floor(row / 2)
            _hexs[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = {q, row, -q - row};
        }
    }
    _tiles.assign(static_cast<std::size_t>(_totalCol) * static_cast<std::size_t>(_totalRow), Tile{});
    for (std::size_t i = 0; i < _tiles.size(); ++i) _tiles[i].Index = static_cast<std::uint16_t>(i);
    _marks.assign(_tiles.size(), 0u);
    _stamp = 0;
    BuildNeighbours();
    BuildInteriorPatterns();
}

void Map::BuildNeighbours() {
    _neighbours.assign(_tiles.size(), Neighbours{});
    for (int row = 0; row < _totalRow; ++row) {
        const bool odd = (row & 1) != 0;
        for (int col = 0; col < _totalCol; ++col) {
            const int cand[6][2] = {
                {col + 1, row},
                {col - 1, row},
                {col, row + 1},
                {col, row - 1},
                {odd ? col + 1 : col - 1, row + 1},
                {odd ? col + 1 : col - 1, row - 1},
            };
            Neighbours& n = _neighbours[static_cast<std::size_t>(row * _totalCol + col)];
            n.count = 0;
            for (const auto& cr : cand) {
                int c = cr[0];
                const int r = cr[1];
                if (r < 0 || r >= _totalRow) continue;
                if (_cylinder) {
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
    if (index < 0 || _totalCol <= 0 || index / _totalCol >= _totalRow) return {0, 0};
    const int row = index / _totalCol;
    const int col = index % _totalCol;
    const CubeCoord& h = _hexs[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    const double x = (F0 * h.q + F1 * h.r) * SIZE_X;
    const double y = (F2 * h.q + F3 * h.r) * SIZE_Y;
    return {static_cast<float>(x), static_cast<float>(y)};
}

Tile* Map::GetTile(float x, float y) {
    // Far outside any map (or not a number): the cube rounding would not fit an int.
    constexpr float FAR = 1.0e7f;
    if (!(std::abs(x) < FAR && std::abs(y) < FAR)) return nullptr;
    const double px = static_cast<double>(x) / SIZE_X;
    const double py = static_cast<double>(y) / SIZE_Y;
    const double fq = B0 * px + B1 * py;
    const double fr = B2 * px + B3 * py;
    const CubeCoord h = CubeRound(fq, fr, -fq - fr);
    int col = h.q + h.r / 2;
    const int row = h.r;
    if (_cylinder && _totalCol > 0) col = (col + _totalCol) % _totalCol;
    if (col < 0 || col >= _totalCol || row < 0 || row >= _totalRow) return nullptr;
    return &_tiles[static_cast<std::size_t>(row * _totalCol + col)];
}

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

void Map::Walk(int center, int range, std::vector<Tile*>& tiles) {
    // The walk's order is that of a recursion into every neighbour at every level (6^range
    // branches). Level 0 is the centre and level k lists, in order of first discovery, the
    // neighbours of level k-1's tiles: a tile the recursion reaches again finds nothing new, so
    // the levels give the same order while each level holds a tile once. The last level's
    // neighbours are found through the marks of the call. Each level follows from the one
    // before, so once a level comes back the levels cycle, and any range costs the levels up
    // to the first repeat (a few times the map's width) of at most the whole map each.
    std::vector<int> level{center};
    if (range > 1) {
        std::vector<int> seen(_tiles.size(), 0);
        int stamp = 0;
        auto advance = [&](const std::vector<int>& from) {
            ++stamp;
            std::vector<int> next;
            for (const int t : from) {
                const Neighbours& n = _neighbours[static_cast<std::size_t>(t)];
                for (int j = 0; j < n.count; ++j) {
                    const int found = n.index[static_cast<std::size_t>(j)];
                    if (seen[static_cast<std::size_t>(found)] == stamp) continue;
                    seen[static_cast<std::size_t>(found)] = stamp;
                    next.push_back(found);
                }
            }
            return next;
        };
        auto digest = [](const std::vector<int>& list) {
            std::uint64_t h = 14695981039346656037ull;
            for (const int t : list) h = (h ^ static_cast<std::uint32_t>(t)) * 1099511628211ull;
            return h;
        };
        std::map<std::uint64_t, int> levelAt;  // a level's digest -> its number
        for (int k = 0; k < range - 1; ++k) {  // `level` is level k here
            const auto [at, fresh] = levelAt.emplace(digest(level), k);
            if (!fresh) {
                std::vector<int> earlier{center};
                for (int j = 0; j < at->second; ++j) earlier = advance(earlier);
                if (earlier == level) {
                    const int period = k - at->second;
                    for (int j = 0; j < (range - 1 - k) % period; ++j) level = advance(level);
                    break;
                }
            }
            level = advance(level);
        }
    }
    for (const int t : level) {
        const Neighbours& n = _neighbours[static_cast<std::size_t>(t)];
        for (int j = 0; j < n.count; ++j) Found(n.index[static_cast<std::size_t>(j)], tiles);
    }
}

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
    if (_totalCol < 5 || _totalRow < 6) return;
    // Walk from one interior tile of each row parity and keep the offsets it found.
    for (int parity = 0; parity < 2; ++parity) {
        const int center = (2 + parity) * _totalCol + 2;
        for (int range = 1; range <= 2; ++range) {
            std::vector<Tile*> tiles{&_tiles[static_cast<std::size_t>(center)]};
            BeginWalk(tiles);
            Walk(center, range, tiles);
            std::vector<int>& pattern = _interior[static_cast<std::size_t>(parity)][static_cast<std::size_t>(range - 1)];
            for (const Tile* t : tiles) pattern.push_back(static_cast<int>(t->Index) - center);
        }
    }
}

bool Map::IsInterior(int index) const {
    const int col = index % _totalCol;
    const int row = index / _totalCol;
    return !_interior[0][0].empty() && col >= 2 && col <= _totalCol - 3 && row >= 2 && row <= _totalRow - 3;
}

std::vector<Tile*> Map::WalkFrom(int center, int range, bool withCentre) {
    if (range <= 2 && IsInterior(center)) {
        const std::vector<int>& pattern =
            _interior[static_cast<std::size_t>((center / _totalCol) & 1)][static_cast<std::size_t>(range - 1)];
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
    if (_cylinder && 2 * std::abs(ca - cb) > _totalCol) {
        if (ca > cb) {
            std::swap(ca, cb);
            std::swap(ra, rb);
        }
        // (ca, ra) is the lower column L, (cb, rb) the higher H; L is moved past the seam.
        const int qL = ca + _totalCol - ra / 2;
        const int qH = cb - rb / 2;
        const int dq = qL - qH;
        const int dr = ra - rb;
        const int ds = -dq - dr;
        return (std::abs(dq) + std::abs(dr) + std::abs(ds)) / 2;
    }
    return CubeDistance(GetHex(ca, ra), GetHex(cb, rb));
}

std::vector<Tile*> Map::HexLinedraw(const Tile* a, const Tile* b) {
    const CubeCoord A = GetHex(a->Index % _totalCol, a->Index / _totalCol);
    const CubeCoord B = GetHex(b->Index % _totalCol, b->Index / _totalCol);
    const int n = CubeDistance(A, B);
    const double aq = A.q + 0.000001, ar = A.r + 0.000001, as = A.s - 0.000002;
    const double bq = B.q + 0.000001, br = B.r + 0.000001, bs = B.s - 0.000002;
    const double step = 1.0 / std::max(n, 1);
    std::vector<Tile*> out;
    out.reserve(static_cast<std::size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const double t = i * step;
        const CubeCoord h = CubeRound(aq * (1 - t) + bq * t, ar * (1 - t) + br * t, as * (1 - t) + bs * t);
        const int col = h.q + h.r / 2;
        const int row = h.r;
        if (col < 0 || col >= _totalCol || row < 0 || row >= _totalRow) continue;
        out.push_back(&_tiles[static_cast<std::size_t>(row * _totalCol + col)]);
    }
    return out;
}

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
