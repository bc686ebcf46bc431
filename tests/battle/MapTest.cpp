/*
 * Checks the tile grid against results worked out by hand and against two reference walks. Tiles
 * are numbered row by row, so columns and rows are turned into indices and whole index lists are
 * compared, order included. On a cylinder the columns wrap and the rows do not. Ranges 1 and 2
 * must match PlainWalk, which works out neighbours by itself; longer ranges must match RingWalk,
 * which asks the map for them, and on maps that are not too thin they must also find the same set
 * as PlainWalk.
 */
#include "battle/Map.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace hex {
namespace {

std::vector<int> Indices(const std::vector<Tile*>& tiles) {
    std::vector<int> out;
    for (const Tile* t : tiles) out.push_back(t->Index);
    return out;
}

struct MapFixture : ::testing::Test {
    Map map;
    // Uses the width of the fixture's map, so it is meaningful only after Init, and fits another
    // map only if that one is equally wide.
    int At(int col, int row) const { return row * map.TotalCol() + col; }
    std::vector<int> Around(int col, int row, int range = 1) {
        return Indices(map.GetTilesAround(map.GetTile(At(col, row)), range));
    }
};

TEST_F(MapFixture, NeighbourOrderOnEvenAndOddRows) {
    map.Init(25, 25, false);
    // Order: right, left, up, down, then the two diagonals (left ones on even rows, right ones on odd).
    EXPECT_EQ(Around(5, 4), (std::vector<int>{At(6, 4), At(4, 4), At(5, 5), At(5, 3), At(4, 5), At(4, 3)}));
    EXPECT_EQ(Around(5, 5), (std::vector<int>{At(6, 5), At(4, 5), At(5, 6), At(5, 4), At(6, 6), At(6, 4)}));
    // Column 0: three neighbours on an even row, five on an odd one.
    EXPECT_EQ(Around(0, 4), (std::vector<int>{At(1, 4), At(0, 5), At(0, 3)}));
    // Only the left neighbour is lost, since an odd row's diagonals lean right; row 4 above loses
    // the left one and both diagonals.
    EXPECT_EQ(Around(0, 5).size(), 5u);
    // Row -1 is missing as well, which leaves two.
    EXPECT_EQ(Around(0, 0), (std::vector<int>{At(1, 0), At(0, 1)}));
}

TEST_F(MapFixture, CylinderWrapsColumnsButNotRows) {
    map.Init(10, 6, true);
    // Column -1 becomes 9 for the left neighbour and, as this row is even, for both diagonals.
    EXPECT_EQ(Around(0, 2), (std::vector<int>{At(1, 2), At(9, 2), At(0, 3), At(0, 1), At(9, 3), At(9, 1)}));
    EXPECT_EQ(Around(9, 3), (std::vector<int>{At(0, 3), At(8, 3), At(9, 4), At(9, 2), At(0, 4), At(0, 2)}));
    EXPECT_EQ(Around(4, 0).size(), 4u) << "row -1 does not exist";
    EXPECT_EQ(map.GetTileDock(map.GetTile(At(0, 0))), 4) << "no left/right edge on a cylinder";
}

TEST_F(MapFixture, DistancesAcrossTheSeam) {
    map.Init(10, 6, true);
    struct Case {
        int a, b, want;
    };
    // The seam is used when twice the column difference exceeds the 10 columns. For (1, 3) and (8,
    // 1) it is 14, so column 8 counts as -2: the cube coordinates are (0, 3, -3) and (-2, 1, 1),
    // which lie 4 apart.
    const Case cases[] = {
        {At(0, 2), At(9, 2), 1},  // neighbours across the seam
        {At(0, 2), At(5, 2), 5},  // 2 x 5 is not more than 10: measured directly
        {At(1, 3), At(8, 1), 4},  // seam, different rows
        {At(9, 1), At(0, 0), 1},
        {At(2, 0), At(2, 5), 5},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(map.GetHexDistance(map.GetTile(c.a), map.GetTile(c.b)), c.want) << c.a << "-" << c.b;
        EXPECT_EQ(map.GetHexDistance(map.GetTile(c.b), map.GetTile(c.a)), c.want) << "symmetric";
    }
    Map flat;
    flat.Init(10, 6, false);
    // At still goes by the fixture's map, which is also 10 wide. Without the wrap the same pair is
    // 9 apart.
    EXPECT_EQ(flat.GetHexDistance(flat.GetTile(At(0, 2)), flat.GetTile(At(9, 2))), 9);
}

TEST_F(MapFixture, RangeTwoWalkKeepsItsOrderOfFirstDiscovery) {
    map.Init(9, 9, false);
    const Tile* c = map.GetTile(At(4, 4));
    std::vector<int> tiles = Indices(map.GetTiles(c, 2));
    // The centre, 6 tiles around it and 12 in the second ring.
    ASSERT_EQ(tiles.size(), 19u);
    EXPECT_EQ(tiles[0], At(4, 4)) << "centre first, and only once";
    // The walk from the right neighbour (5, 4) finds (6, 4) before anything else new.
    EXPECT_EQ(tiles[1], At(6, 4));
    auto pos = [&](int idx) { return std::find(tiles.begin(), tiles.end(), idx) - tiles.begin(); };
    // Tiles are listed as the second step reaches them, so (3, 4), though adjacent to the centre,
    // turns up only when a later branch steps onto it.
    EXPECT_LT(pos(At(6, 4)), pos(At(3, 4))) << "(c+2, r) comes before (c-1, r)";
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), At(4, 4)), 1);

    std::vector<int> around = Indices(map.GetTilesAround(c, 2));
    std::vector<int> withoutCentre(tiles.begin() + 1, tiles.end());
    EXPECT_EQ(around, withoutCentre);

    EXPECT_TRUE(map.GetTilesAround(c, 0).empty());
    EXPECT_EQ(Indices(map.GetTiles(c, 0)), (std::vector<int>{At(4, 4)}));
}

TEST_F(MapFixture, WorldPositions) {
    map.Init(9, 9, false);
    const Vec2 odd = map.GetTileCenter(At(2, 1));
    // 2.5 is column 2 plus the half-column shift of odd rows.
    EXPECT_FLOAT_EQ(odd.x, static_cast<float>(1.12 * std::sqrt(3.0) * 2.5));
    EXPECT_FLOAT_EQ(odd.y, static_cast<float>(1.68));
    // 81 is the first index past 9 x 9. The fallback (0, 0) is also the centre of tile 0, so a
    // caller cannot recognise a bad index by the result.
    for (int i : {-1, 81, 1000}) {
        const Vec2 none = map.GetTileCenter(i);
        EXPECT_EQ(none.x, 0.0f);
        EXPECT_EQ(none.y, 0.0f);
    }
    for (int i = 0; i < map.TileCount(); ++i) {
        const Vec2 p = map.GetTileCenter(i);
        ASSERT_EQ(map.GetTile(p.x, p.y), map.GetTile(i));
        // The point lies about 0.58 from the centre, within the inner radius of about 0.97.
        ASSERT_EQ(map.GetTile(p.x + 0.5f, p.y + 0.3f), map.GetTile(i)) << "inside the hex";
    }
    EXPECT_EQ(map.GetTile(-1.0f, 0.0f), nullptr) << "left of column 0 on a flat map";
    EXPECT_EQ(map.GetTile(0.0f, -5.0f), nullptr);

    Map cyl;
    cyl.Init(9, 9, true);
    // Columns are about 1.94 apart, so x = -1.2 falls in column -1, centred near -1.94, and wraps
    // to column 8.
    EXPECT_EQ(cyl.GetTile(-1.2f, 0.0f), cyl.GetTile(8)) << "wraps to the last column";
}

TEST_F(MapFixture, HexLines) {
    map.Init(9, 9, false);
    const Tile* a = map.GetTile(At(0, 0));
    EXPECT_EQ(Indices(map.HexLinedraw(a, a)), (std::vector<int>{0}));
    EXPECT_EQ(Indices(map.HexLinedraw(a, map.GetTile(At(3, 0)))), (std::vector<int>{0, 1, 2, 3}));
    std::vector<int> diag = Indices(map.HexLinedraw(a, map.GetTile(At(8, 8))));
    // (8, 8) is cube (4, 8, -12), 12 steps from the origin, so the line has 13 tiles counting both
    // ends.
    ASSERT_EQ(diag.size(), static_cast<std::size_t>(map.GetHexDistance(a, map.GetTile(At(8, 8))) + 1));
    EXPECT_EQ(diag.front(), 0);
    EXPECT_EQ(diag.back(), At(8, 8));
    for (std::size_t i = 1; i < diag.size(); ++i) {
        EXPECT_EQ(map.GetHexDistance(map.GetTile(diag[i - 1]), map.GetTile(diag[i])), 1) << "each step is adjacent";
    }
}

TEST_F(MapFixture, InitResetsTiles) {
    map.Init(4, 3, false);
    map.GetTile(5)->Power = 9;
    map.GetTile(5)->SetOwner(2, 4);
    // The size is the same again, so a map that kept its old tiles would still show the power and
    // owner set above.
    map.Init(4, 3, false);
    const Tile* t = map.GetTile(5);
    EXPECT_EQ(t->Index, 5);
    EXPECT_EQ(t->Type, TileType::Plain);
    EXPECT_EQ(t->Seat(), Player::NONE);
    EXPECT_EQ(t->Ally(), 0u);
    EXPECT_EQ(t->Power, 0);
    EXPECT_EQ(map.GetTile(12), nullptr);
    EXPECT_EQ(map.GetTile(-1), nullptr);
}

}  // namespace
}  // namespace hex

namespace hex {
namespace {

// The neighbour walk written out plainly: immediate neighbours in the fixed order, recursion
// for larger ranges, and a linear "already in the list" test.
std::vector<int> PlainWalk(const Map& map, int center, int range, bool withCentre) {
    const int cols = map.TotalCol();
    const int rows = map.TotalRow();
    std::vector<int> out;
    if (withCentre) out.push_back(center);
    // With r above 1 a step only recurses and records nothing, so a tile is listed only if it can
    // be reached in exactly `range` steps.
    std::function<void(int, int)> walk = [&](int c, int r) {
        const int col = c % cols;
        const int row = c / cols;
        const bool odd = row % 2 == 1;
        const int cand[6][2] = {{col + 1, row}, {col - 1, row}, {col, row + 1}, {col, row - 1},
                                {odd ? col + 1 : col - 1, row + 1}, {odd ? col + 1 : col - 1, row - 1}};
        for (const auto& cr : cand) {
            int nc = cr[0];
            const int nr = cr[1];
            if (nr < 0 || nr >= rows) continue;
            if (map.Cylinder()) {
                // Adding cols first keeps the remainder from going negative: with 10 columns, -1
                // becomes 9 and 10 becomes 0.
                nc = (nc + cols) % cols;
            } else if (nc < 0 || nc >= cols) {
                continue;
            }
            const int idx = nr * cols + nc;
            if (r == 1) {
                // The first discovery fixes a tile's position in the list; later hits are ignored.
                if (std::find(out.begin(), out.end(), idx) == out.end()) out.push_back(idx);
            } else {
                walk(idx, r - 1);
            }
        }
    };
    walk(center, range);
    if (!withCentre) {
        // Stepping out and back can find the centre again even though it was not put in at the
        // start. The duplicate test lets it in once at most, so one erase is enough.
        auto it = std::find(out.begin(), out.end(), center);
        if (it != out.end()) out.erase(it);
    }
    return out;
}

TEST(MapWalkTest, EveryTileMatchesThePlainWalk) {
    struct Shape {
        int cols, rows;
        bool cylinder;
    };
    // The narrow shapes fold the wrap onto itself: with one column on a cylinder, the left and
    // right neighbours are the tile itself.
    for (const Shape& s : {Shape{9, 9, false}, Shape{9, 9, true}, Shape{10, 7, true}, Shape{5, 6, false}, Shape{3, 4, true},
                           Shape{1, 5, true}, Shape{2, 2, false}, Shape{41, 41, false}}) {
        Map map;
        map.Init(s.cols, s.rows, s.cylinder);
        // The ranges the rules use keep the plain walk's order.
        for (int i = 0; i < map.TileCount(); ++i) {
            for (int range = 1; range <= 2; ++range) {
                ASSERT_EQ(Indices(map.GetTiles(map.GetTile(i), range)), PlainWalk(map, i, range, true))
                    << s.cols << "x" << s.rows << (s.cylinder ? " cylinder" : "") << " tile " << i << " range " << range;
                ASSERT_EQ(Indices(map.GetTilesAround(map.GetTile(i), range)), PlainWalk(map, i, range, false))
                    << s.cols << "x" << s.rows << " tile " << i << " range " << range;
            }
        }
    }
}

// Ring by ring outward from the centre, each tile once, written out plainly.
std::vector<int> RingWalk(Map& map, int center, int range) {
    // Neighbours come from the map's own GetNeighbors, so this checks the order and extent of a
    // walk but not adjacency, which PlainWalk covers.
    std::vector<int> out{center};
    std::vector<int> ring{center};
    // An empty ring means the last round found nothing new, so a range beyond the map ends early.
    for (int k = 1; k <= range && !ring.empty(); ++k) {
        std::vector<int> next;
        for (const int t : ring) {
            std::vector<Tile*> around;  // a tile can be its own neighbour on a narrow cylinder
            map.GetNeighbors(map.GetTile(t), 1, around);
            for (const Tile* n : around) {
                // Tested against everything found so far, so a ring cannot turn back inward or
                // list a tile twice.
                if (std::find(out.begin(), out.end(), n->Index) != out.end()) continue;
                out.push_back(n->Index);
                next.push_back(n->Index);
            }
        }
        ring = std::move(next);
    }
    return out;
}

// Past range 2 the walk goes ring by ring; on maps of three rows and columns or more it finds the
// same tiles the plain walk does (on thinner ones the plain walk can miss a tile it cannot reach
// in exactly `range` steps).
TEST(MapWalkTest, RangesPastTwoGoRingByRingOverTheSameTiles) {
    struct Shape {
        int cols, rows;
        bool cylinder;
    };
    for (const Shape& s : {Shape{9, 9, false}, Shape{9, 9, true}, Shape{10, 7, true}, Shape{5, 6, false}, Shape{3, 4, true},
                           Shape{1, 5, true}, Shape{2, 2, false}}) {
        Map map;
        map.Init(s.cols, s.rows, s.cylinder);
        for (int i = 0; i < map.TileCount(); ++i) {
            // PlainWalk branches up to six ways at each step, which makes as many as 6^5 = 7776
            // final steps per tile at range 5.
            for (int range = 3; range <= 5; ++range) {
                std::vector<int> walked = Indices(map.GetTiles(map.GetTile(i), range));
                ASSERT_EQ(walked, RingWalk(map, i, range))
                    << s.cols << "x" << s.rows << (s.cylinder ? " cylinder" : "") << " tile " << i << " range " << range;
                std::vector<int> around = Indices(map.GetTilesAround(map.GetTile(i), range));
                // The centre comes first in `walked`, so skipping one entry gives the expected
                // list without it.
                ASSERT_EQ(around, std::vector<int>(walked.begin() + 1, walked.end()));
                if (s.cols < 3 || s.rows < 3) continue;
                std::vector<int> plain = PlainWalk(map, i, range, true);
                // Past range 2 the two walks list tiles in different orders, so only the sets are
                // compared.
                std::sort(walked.begin(), walked.end());
                std::sort(plain.begin(), plain.end());
                ASSERT_EQ(walked, plain) << s.cols << "x" << s.rows << " tile " << i << " range " << range;
            }
        }
    }
}

TEST(MapWalkTest, FarRangesFinishRingByRing) {
    struct Shape {
        int cols, rows;
        bool cylinder;
    };
    for (const Shape& s : {Shape{9, 9, true}, Shape{10, 7, true}, Shape{12, 9, false}, Shape{3, 4, true}, Shape{1, 5, true},
                           Shape{2, 2, false}, Shape{1, 1, false}}) {
        Map map;
        map.Init(s.cols, s.rows, s.cylinder);
        // The first, middle and last tile; on the 1 x 1 map all three are tile 0.
        for (const int center : {0, map.TileCount() / 2, map.TileCount() - 1}) {
            const Tile* c = map.GetTile(center);
            // From 17 on the range is longer than the greatest distance on these maps, the 15
            // steps across 12 x 9, so more range must add nothing.
            for (const int range : {6, 17, 40, 41, 119, 120}) {
                ASSERT_EQ(Indices(map.GetTiles(c, range)), RingWalk(map, center, range))
                    << s.cols << "x" << s.rows << (s.cylinder ? " cylinder" : "") << " tile " << center << " range " << range;
            }
            // A range that would take 6^range branches, or overflow a recursion, finds the whole map.
            if (map.TileCount() > 1) {
                // This is the largest 32-bit int, so the walk must stop by itself once a ring adds
                // nothing. Each of these maps is connected, so all its tiles are found.
                EXPECT_EQ(static_cast<int>(map.GetTiles(c, 2147483647).size()), map.TileCount());
                EXPECT_EQ(static_cast<int>(map.GetTilesAround(c, 2147483646).size()), map.TileCount() - 1);
            }
        }
    }
}

}  // namespace
}  // namespace hex
