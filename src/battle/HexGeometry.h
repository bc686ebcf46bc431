#pragma once
// Hex grid geometry as plain functions with the formulas in view: pointy-top hexagons, rows in
// the odd-r offset layout (odd rows shifted half a tile right), cube coordinates q + r + s = 0.
// Everything the map computes about positions goes through here, so each formula is written
// once. All of it is constexpr and exact: the battle replays bit for bit on every device.

#include <array>
#include <cstddef>

namespace hex {

struct CubeCoord {
    int q = 0;
    int r = 0;
    int s = 0;
    friend constexpr bool operator==(const CubeCoord&, const CubeCoord&) = default;
};

// A cube coordinate between cells (world positions, lines).
struct FracCube {
    double q = 0;
    double r = 0;
    double s = 0;
};

struct OffsetCoord {
    int col = 0;
    int row = 0;
    friend constexpr bool operator==(const OffsetCoord&, const OffsetCoord&) = default;
};

struct WorldPoint {
    double x = 0;
    double y = 0;
};

// Hex size in world units along x and y; the origin is (0, 0).
struct HexLayout {
    double sizeX = 1;
    double sizeY = 1;
};

namespace hexgeo {

// The nearest double to the square root of 3, the same value std::sqrt(3.0) gives.
inline constexpr double SQRT3 = 1.7320508075688772;

// Pointy-top layout: forward matrix (cube to world) and its inverse.
inline constexpr double F0 = SQRT3, F1 = SQRT3 / 2.0, F2 = 0.0, F3 = 3.0 / 2.0;
inline constexpr double B0 = SQRT3 / 3.0, B1 = -1.0 / 3.0, B2 = 0.0, B3 = 2.0 / 3.0;

constexpr int Abs(int v) { return v < 0 ? -v : v; }
constexpr double Abs(double v) { return v < 0 ? -v : v; }

// Halves go to the even neighbour, as std::nearbyint does in the default rounding mode (never
// std::round). Exact: x minus its truncation is always representable.
constexpr double RoundHalfEven(double x) {
    if (!(Abs(x) < 4503599627370496.0)) return x;  // from 2^52 on every double is whole (or NaN)
    const double whole = static_cast<double>(static_cast<long long>(x));
    const double frac = x - whole;
    const double away = x < 0 ? whole - 1 : whole + 1;
    if (Abs(frac) > 0.5) return away;
    if (Abs(frac) < 0.5) return whole;
    return static_cast<long long>(whole) % 2 == 0 ? whole : away;
}

// Odd-r offset to cube: r = row, q = col - floor(row / 2), s = -q - r.
// (row - (row & 1)) / 2 is floor(row / 2) for negative rows too.
constexpr CubeCoord OffsetToCube(OffsetCoord c) {
    const int q = c.col - (c.row - (c.row & 1)) / 2;
    return {q, c.row, -q - c.row};
}

// Cube to odd-r offset: row = r, col = q + floor(r / 2).
constexpr OffsetCoord CubeToOffset(CubeCoord h) { return {h.q + (h.r - (h.r & 1)) / 2, h.r}; }

// Steps between two cells: (|dq| + |dr| + |ds|) / 2.
constexpr int CubeDistance(CubeCoord a, CubeCoord b) {
    return (Abs(a.q - b.q) + Abs(a.r - b.r) + Abs(a.s - b.s)) / 2;
}

// The six neighbours of an odd-r cell by direction, in the order the rules rely on (the
// first of a list is taken by generation and the computer players): right, left, up, down,
// then the two diagonals, which lean right on odd rows and left on even rows.
inline constexpr int DIRECTIONS = 6;
inline constexpr int ODD_R_STEPS[2][DIRECTIONS][2] = {
    // even rows: {dcol, drow}
    {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}, {-1, +1}, {-1, -1}},
    // odd rows
    {{+1, 0}, {-1, 0}, {0, +1}, {0, -1}, {+1, +1}, {+1, -1}},
};

constexpr OffsetCoord OffsetNeighbor(OffsetCoord c, int direction) {
    const auto& step = ODD_R_STEPS[c.row & 1][direction];
    return {c.col + step[0], c.row + step[1]};
}

constexpr std::array<OffsetCoord, DIRECTIONS> OffsetNeighbors(OffsetCoord c) {
    std::array<OffsetCoord, DIRECTIONS> out{};
    for (int d = 0; d < DIRECTIONS; ++d) out[static_cast<std::size_t>(d)] = OffsetNeighbor(c, d);
    return out;
}

// Cube to world (the cell's centre): x = (f0·q + f1·r)·sizeX, y = (f2·q + f3·r)·sizeY.
constexpr WorldPoint CubeToWorld(CubeCoord h, HexLayout layout) {
    return {(F0 * h.q + F1 * h.r) * layout.sizeX, (F2 * h.q + F3 * h.r) * layout.sizeY};
}

// World to fractional cube: p = (x / sizeX, y / sizeY), q = b0·px + b1·py, r = b2·px + b3·py.
constexpr FracCube WorldToCube(WorldPoint p, HexLayout layout) {
    const double px = p.x / layout.sizeX;
    const double py = p.y / layout.sizeY;
    const double q = B0 * px + B1 * py;
    const double r = B2 * px + B3 * py;
    return {q, r, -q - r};
}

// The cell holding a fractional cube coordinate: round each part, then recompute the one that
// rounded worst from the other two so that q + r + s stays 0.
constexpr CubeCoord CubeRound(FracCube f) {
    double q = RoundHalfEven(f.q);
    double r = RoundHalfEven(f.r);
    double s = RoundHalfEven(f.s);
    const double dq = Abs(q - f.q);
    const double dr = Abs(r - f.r);
    const double ds = Abs(s - f.s);
    if (dq > dr && dq > ds) {
        q = -r - s;
    } else if (dr > ds) {
        r = -q - s;
    } else {
        s = -q - r;
    }
    return {static_cast<int>(q), static_cast<int>(r), static_cast<int>(s)};
}

// The point t of the way from a to b: a·(1 - t) + b·t in each part.
constexpr FracCube CubeLerp(FracCube a, FracCube b, double t) {
    return {a.q * (1 - t) + b.q * t, a.r * (1 - t) + b.r * t, a.s * (1 - t) + b.s * t};
}

constexpr FracCube ToFrac(CubeCoord h) { return {static_cast<double>(h.q), static_cast<double>(h.r), static_cast<double>(h.s)}; }

}  // namespace hexgeo
}  // namespace hex
