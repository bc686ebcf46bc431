/*
 * Pins the conversions between offset cells, cube coordinates and world points, a few of them at
 * compile time and the rest against formulas written out in the tests. Round trips carry a cell to
 * cube or world form and back, so an error in one direction shows up as a different cell. The
 * neighbour test fixes the order of the directions as well as the cells they lead to.
 */
#include "battle/HexGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

namespace hex {
namespace {

using namespace hexgeo;

// The functions are usable at compile time.
static_assert(OffsetToCube({3, 5}) == CubeCoord{1, 5, -6});
static_assert(CubeToOffset({1, 5, -6}) == OffsetCoord{3, 5});
// (4, 3) becomes cube (3, 3, -6), and the largest absolute component of its difference from the
// origin is 6.
static_assert(CubeDistance(OffsetToCube({0, 0}), OffsetToCube({4, 3})) == 6);
static_assert(OffsetNeighbor({2, 3}, 4) == OffsetCoord{3, 4});
static_assert(CubeRound(WorldToCube(CubeToWorld({2, 1, -3}, {1.12, 1.12}), {1.12, 1.12})) == CubeCoord{2, 1, -3});

// The layout constants are the same doubles the formulas gave when written with std::sqrt,
// so world positions and every battle built on them are unchanged.
TEST(HexGeometry, LayoutConstantsAreTheRuntimeSquareRoots) {
    EXPECT_EQ(SQRT3, std::sqrt(3.0));
    EXPECT_EQ(F1, std::sqrt(3.0) / 2.0);
    EXPECT_EQ(B0, std::sqrt(3.0) / 3.0);
}

TEST(HexGeometry, RoundHalfEvenAgreesWithNearbyint) {
    // 0.49999999999999994 is the largest double below one half; adding 0.5 and taking the floor
    // would give 1 instead of 0. From 2^52 on, as in 4503599627370497, doubles have no fraction
    // and must come back unchanged.
    std::vector<double> values = {0.0, 0.5, 1.5, 2.5, -0.5, -1.5, -2.5, 3.7, -3.7, 1e15 + 0.5, 4503599627370497.0,
                                  1e300, -1e300, 0.49999999999999994, -0.49999999999999994};
    for (int i = -64; i <= 64; ++i) {
        const double half = i + 0.5;
        values.insert(values.end(), {i / 8.0, half, std::nextafter(half, 1e9), std::nextafter(half, -1e9)});
    }
    for (double v : values) EXPECT_EQ(RoundHalfEven(v), std::nearbyint(v)) << v;
}

TEST(HexGeometry, OffsetAndCubeRoundTripAndKeepTheOddRLayout) {
    for (int row = -5; row <= 12; ++row) {
        for (int col = -3; col <= 12; ++col) {
            const CubeCoord h = OffsetToCube({col, row});
            EXPECT_EQ(h.q + h.r + h.s, 0);
            // The floor matters for negative rows: row -1 gives -1, so q is col + 1, whereas
            // integer division would give 0.
            EXPECT_EQ(h.q, col - static_cast<int>(std::floor(row / 2.0))) << col << "," << row;
            EXPECT_EQ(CubeToOffset(h), (OffsetCoord{col, row}));
        }
    }
}

TEST(HexGeometry, NeighboursComeInTheFixedOrderOneStepAway) {
    const std::vector<std::pair<OffsetCoord, std::vector<OffsetCoord>>> cases = {
        {{5, 2}, {{6, 2}, {4, 2}, {5, 3}, {5, 1}, {4, 3}, {4, 1}}},  // even row leans left
        {{5, 3}, {{6, 3}, {4, 3}, {5, 4}, {5, 2}, {6, 4}, {6, 2}}},  // odd row leans right
        {{0, -1}, {{1, -1}, {-1, -1}, {0, 0}, {0, -2}, {1, 0}, {1, -2}}},
    };
    for (const auto& [cell, want] : cases) {
        const auto got = OffsetNeighbors(cell);
        std::set<std::pair<int, int>> seen;
        for (int d = 0; d < DIRECTIONS; ++d) {
            const OffsetCoord n = got[static_cast<std::size_t>(d)];
            EXPECT_EQ(n, want[static_cast<std::size_t>(d)]) << "direction " << d;
            EXPECT_EQ(CubeDistance(OffsetToCube(cell), OffsetToCube(n)), 1);
            seen.insert({n.col, n.row});
        }
        EXPECT_EQ(seen.size(), 6u);
    }
}

TEST(HexGeometry, WorldCentresAndPointsInsideACellRoundToThatCell) {
    const HexLayout layout{1.12, 1.12};
    // The inner radius is 1.12 * sqrt(3) / 2, about 0.97. The farthest points here are 0.9 away,
    // and (0.5, -0.7) is about 0.86 away.
    const std::vector<std::pair<double, double>> offsets = {{0.0, 0.0}, {0.9, 0.0}, {-0.9, 0.0}, {0.0, 0.9}, {0.5, -0.7}};
    for (int row = 0; row < 8; ++row) {
        for (int col = 0; col < 8; ++col) {
            const WorldPoint c = CubeToWorld(OffsetToCube({col, row}), layout);
            EXPECT_NEAR(c.x, 1.12 * std::sqrt(3.0) * (col + 0.5 * (row & 1)), 1e-12);
            EXPECT_NEAR(c.y, 1.68 * row, 1e-12);
            // Points a little less than the inner radius away stay in the cell.
            for (const auto& [dx, dy] : offsets) {
                const CubeCoord h = CubeRound(WorldToCube({c.x + dx, c.y + dy}, layout));
                EXPECT_EQ(CubeToOffset(h), (OffsetCoord{col, row})) << col << "," << row << " +" << dx << "," << dy;
            }
        }
    }
}

}  // namespace
}  // namespace hex
