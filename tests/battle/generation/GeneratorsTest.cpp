// The five generators with their own numbers, and the refusal of requests they cannot build.
#include <cmath>
#include <set>

#include "battle/Factory.h"
#include "battle/generation/Creator_1001.h"
#include "battle/generation/Creator_1002.h"
#include "battle/generation/Creator_1003.h"
#include "battle/generation/Creator_1004.h"
#include "battle/generation/Creator_1005.h"
#include "battle/generation/CreatorHelper.h"
#include "battle/generation/GenFixture.h"

namespace hex::test {
namespace {

// Shares one core between the map reference, geometry helpers that read positions back from tile
// centres, and a digest of a whole map. Tests either call one step of a generator after preparing
// the map and dice themselves, or run the whole generator through Generate, which seats players
// and seeds the dice first.
class GeneratorTest : public GenerationTest {
protected:
    // Bound once, before a test body has made a map. Each Init or Generate refills this same
    // object, so the reference follows the latest map while sizes and tiles read earlier do not.
    Map& map = core.TheMap();

    // Tiles are indexed row by row: on a map 31 columns wide, column 15 of row 10 is tile 10 * 31
    // + 15 = 325. The column is not checked against the width, so column 31 of row 10 would name
    // column 0 of row 11.
    Tile* At(int col, int row) { return map.GetTile(row * map.TotalCol() + col); }

    // A tile's position relative to the middle tile, as a fraction of the middle tile's own
    // coordinates (the ring generators' radius unit): its angle in degrees [0, 360) and radius.
    struct Polar {
        double angle;
        double radius;
    };
    // Index TileCount() / 2 is the central tile only when columns and rows are both odd: 41 x 41
    // gives 840, which is column 20 of row 20. Each axis is divided by the middle's own
    // coordinate, so a circle in these units is an oval on a map that is wider than high. atan2
    // answers from -180 to 180 degrees, hence the shift of negative angles.
    Polar PolarOf(const Tile* t) {
        const Vec2 m = map.GetTileCenter(map.TileCount() / 2);
        const Vec2 p = map.GetTileCenter(t->Index);
        const double x = (p.x - m.x) / m.x;
        const double y = (p.y - m.y) / m.y;
        double a = std::atan2(y, x) * 180.0 / 3.14159265358979;
        if (a < 0) a += 360.0;
        return {a, std::sqrt(x * x + y * y)};
    }
    // The shorter way round the circle: 350 and 10 differ by 340, and min(340, 20) gives 20.
    // Callers may pass angles beyond 360.
    static double AngleGap(double a, double b) {
        const double d = std::fmod(std::abs(a - b), 360.0);
        return std::min(d, 360.0 - d);
    }

    // Participant strongholds by seat; fails the test when a seat has none or several.
    std::map<int, Tile*> StartsBySeat(int participants) {
        std::map<int, Tile*> out;
        for (Tile& t : map.Tiles()) {
            // Tiles of other seats, creeps among them, are passed over. The type check runs on
            // each tile a participant owns, so a plain tile given to a seat fails as much as a
            // second stronghold does.
            if (t.Seat() >= 1 && t.Seat() <= participants) {
                EXPECT_EQ(t.Type, TileType::Stronghold) << "seat " << int(t.Seat()) << " owns tile " << t.Index;
                EXPECT_EQ(out.count(t.Seat()), 0u) << "seat " << int(t.Seat()) << " owns two tiles";
                out[t.Seat()] = &t;
            }
        }
        // A seat without a tile leaves the map short, which the checks inside the loop cannot
        // notice.
        EXPECT_EQ(static_cast<int>(out.size()), participants);
        return out;
    }

    // Mixes type, seat and power of the tiles in index order by xor and multiply, so moving a
    // stronghold changes the result as well as altering one. The numeric values of TileType go in,
    // so renumbering that enum changes the digests even when the maps stay the same.
    static std::uint64_t Digest(const Map& m) {
        std::uint64_t h = 1469598103934665603ull;
        for (const Tile& t : m.Tiles()) {
            for (int v : {static_cast<int>(t.Type), static_cast<int>(t.Seat()), t.Power}) {
                // Going through 32 unsigned bits first keeps a negative value from being
                // sign-extended over the upper half of the hash.
                h ^= static_cast<std::uint64_t>(static_cast<std::uint32_t>(v));
                h *= 1099511628211ull;
            }
        }
        return h;
    }
};

TEST_F(GeneratorTest, Ring1001OnePlayerMakesOneDrawOneStartAndTwoSeeds) {
    // A large map keeps the error of snapping to tile centres small: half a column is about 0.025
    // of the radius unit. On the 0.36 ring that is already some 4 degrees, which is why the angle
    // tolerance below is as wide as 6.
    map.Init(41, 41, false);
    core.MapDice().SetSeed(2024);
    Creator_1001 gen(core);
    std::vector<Tile*> starts;
    std::vector<Tile*> seeds;
    gen.DistributeOrigins(1, starts, seeds);
    EXPECT_TRUE(DrewTimes(core.MapDice(), 2024, 1));
    // A second dice with the same seed repeats the generator's single draw, so the test learns the
    // angle without asking the generator. This holds only while the generator draws with the same
    // range.
    RandomX probe(2024);
    const double e = probe.Range(30, 60);
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(seeds.size(), 2u);
    // Start at angle e on the 0.8 ring; one seed opposite on 0.8 x 0.9, one at e on 0.8 x 0.45.
    const struct {
        Tile* tile;
        double angle;
        double radius;
    } expected[] = {{starts[0], e, 0.8}, {seeds[0], 180.0 + e, 0.72}, {seeds[1], e, 0.36}};
    for (const auto& x : expected) {
        const Polar p = PolarOf(x.tile);
        EXPECT_LT(AngleGap(p.angle, x.angle), 6.0) << x.tile->Index;
        EXPECT_NEAR(p.radius, x.radius, 0.06) << x.tile->Index;
    }
}

TEST_F(GeneratorTest, Ring1001ThirteenPlayersDrawNothingAndLeaveTheOvalPlain) {
    Creator_1001 gen(core);
    // Thirteen is one more than the largest count with a start layout. The generator is run
    // directly, without asking CanBuild, to pin down what it does then: the land is still shaped,
    // but no start is placed and no dice are used.
    Generate(gen, Info(1001, 13, 25, 21, 99), 13);
    EXPECT_TRUE(DrewTimes(core.MapDice(), 99, 0));
    EXPECT_TRUE(TilesOfType(TileType::Stronghold).empty());
    // Plain and mountain together fill all 525 tiles, so no third type can be present.
    EXPECT_EQ(TilesOfType(TileType::Plain).size() + TilesOfType(TileType::Mountain).size(), 25u * 21u);
    EXPECT_EQ(CreatorHelper::MiddleTile(map)->Type, TileType::Plain);
    for (int col = 0; col < 25; ++col) EXPECT_EQ(At(col, 0)->Type, TileType::Mountain);
}

TEST_F(GeneratorTest, Ring1001NinePlayersMakeTenStartsOneInTheMiddleOneLeftOver) {
    Creator_1001 gen(core);
    for (int seed : {7, 8, 9}) {
        SCOPED_TRACE(seed);
        Generate(gen, Info(1001, 9, 29, 25, seed), 9);
        StartsBySeat(9);
        const std::vector<Tile*> strongholds = TilesOfType(TileType::Stronghold);
        // Nine seats take nine of the ten strongholds, which must leave exactly one free.
        EXPECT_EQ(strongholds.size(), 10u);
        EXPECT_EQ(std::count_if(strongholds.begin(), strongholds.end(), [](const Tile* t) { return t->IsFree(); }), 1);
        EXPECT_EQ(CreatorHelper::MiddleTile(map)->Type, TileType::Stronghold);
    }
}

TEST_F(GeneratorTest, Sea1002HasAnIslandStrongholdRingedByPlainInTheMiddle) {
    Creator_1002 gen(core);
    for (int seed : {1, 2, 3, 4}) {
        SCOPED_TRACE(seed);
        Generate(gen, Info(1002, 6, 25, 21, seed), 6);
        StartsBySeat(6);
        Tile* middle = CreatorHelper::MiddleTile(map);
        EXPECT_EQ(middle->Type, TileType::Stronghold);
        EXPECT_TRUE(middle->IsFree());
        for (Tile* t : map.GetTilesAround(middle, 1)) EXPECT_EQ(t->Type, TileType::Plain);
        // Two steps out there is only the island's water and at most n - 1 island tiles.
        int island = 0;
        for (Tile* t : map.GetTilesAround(middle, 2)) {
            // Tiles nearer than two steps were judged by the loop above; only the outer ring
            // counts here.
            if (map.GetHexDistance(t, middle) != 2) continue;
            EXPECT_TRUE(t->Type == TileType::Water || t->Type == TileType::Plain) << t->Index;
            island += t->Type == TileType::Plain ? 1 : 0;
        }
        // Six players allow n - 1 = 5 island tiles.
        EXPECT_LE(island, 5);
        EXPECT_FALSE(TilesOfType(TileType::Water).empty());
    }
}

TEST_F(GeneratorTest, Creeps1005EightPlayersHoldSixRingStrongholdsAndTheMiddle) {
    map.Init(31, 21, false);
    core.MapDice().SetSeed(11);
    Creator_1005 gen(core);
    std::vector<Tile*> starts;
    std::vector<Tile*> creeps;
    std::vector<Tile*> seeds;
    // Only the placing of origins runs here, so the order of the creep list can be checked: four
    // on the outer ring, two on a ring of half that radius, the middle last.
    gen.DistributeOrigins(8, starts, creeps, seeds);
    EXPECT_TRUE(DrewTimes(core.MapDice(), 11, 2));  // the angle, then the inner ring's turn
    ASSERT_EQ(creeps.size(), 7u);
    EXPECT_EQ(creeps.back(), CreatorHelper::MiddleTile(map));
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(PolarOf(creeps[static_cast<std::size_t>(i)]).radius, 0.56, 0.08);
    for (int i = 4; i < 6; ++i) EXPECT_NEAR(PolarOf(creeps[static_cast<std::size_t>(i)]).radius, 0.28, 0.08);

    // A complete run from the same seed, this time to check seats and powers. It reseeds the dice,
    // so the two draws made above do not shift it.
    Generate(gen, Info(1005, 8, 31, 21, 11), 8);
    StartsBySeat(8);
    Tile* middle = CreatorHelper::MiddleTile(map);
    EXPECT_EQ(middle->Type, TileType::Stronghold);
    EXPECT_EQ(middle->Seat(), Player::CREEPS);
    // 31 div 2 is 15, and 225 / pi is 71.6.
    EXPECT_EQ(middle->Power, 72);  // (31 div 2)^2 / pi, rounded
    int creepStrongholds = 0;
    for (Tile& t : map.Tiles()) {
        if (t.Seat() != Player::CREEPS || t.Type != TileType::Stronghold) continue;
        ++creepStrongholds;
        EXPECT_EQ(t.Ally(), 0u);
        EXPECT_LE(t.Power, 72);
    }
    EXPECT_EQ(creepStrongholds, 7);
}

TEST_F(GeneratorTest, Continents1003TwoPlayersStartOnTheQuartersWithIslandsInTheStraits) {
    Creator_1003 gen(core);
    Generate(gen, Info(1003, 2, 31, 21, 5, true), 2);
    // Collected as a set because either seat may get either quarter; only the two tiles are fixed.
    std::set<int> starts;
    for (auto [seat, t] : StartsBySeat(2)) starts.insert(t->Index);
    EXPECT_EQ(starts, (std::set<int>{7 + 10 * 31, 23 + 10 * 31}));
    // Islands at (15, 10) and at column 31 of row 10, that is column 0 of row 11.
    for (int index : {15 + 10 * 31, 11 * 31}) {
        EXPECT_EQ(map.GetTile(index)->Type, TileType::Stronghold) << index;
        EXPECT_TRUE(map.GetTile(index)->IsFree());
    }
    // Two starts and two islands, so no further stronghold may appear.
    EXPECT_EQ(TilesOfType(TileType::Stronghold).size(), 4u);
}

TEST_F(GeneratorTest, Continents1003TwelvePlayersStartInPairsOnTheTableRows) {
    Creator_1003 gen(core);
    Generate(gen, Info(1003, 12, 35, 29, 77, true), 12);
    std::map<int, int> perRow;
    for (auto [seat, t] : StartsBySeat(12)) {
        const int col = t->Index % 35;
        const int row = t->Index / 35;
        ++perRow[row];
        // Shifted by at most 12 div 5 = 2 columns from a quarter.
        EXPECT_TRUE(std::abs(col - 8) <= 2 || std::abs(col - 26) <= 2) << col;
    }
    // The rows lie 3, 8 and 13 away from middle row 14 on both sides: 14 - 13 = 1 and 14 + 13 =
    // 27.
    EXPECT_EQ(perRow, (std::map<int, int>{{1, 2}, {6, 2}, {11, 2}, {17, 2}, {22, 2}, {27, 2}}));
}

TEST_F(GeneratorTest, Islands1004PositionsRoundIntoTheNextRow) {
    std::vector<int> starts;
    std::vector<int> islands;
    // Positions works from the numbers alone, without a map. 0.99 x 41 is 40.59 and rounds to 41,
    // and column 41 of row 4 has index 4 * 41 + 41 = 205, the first tile of row 5.
    Creator_1004::Positions(10, 41, 21, starts, islands);
    ASSERT_EQ(starts.size(), 10u);
    // x = 0.99 and x = 1.0 both name column 41: column 0 of the row above.
    EXPECT_EQ(starts[2], 5 * 41);
    EXPECT_EQ(starts[6], 11 * 41);
    EXPECT_EQ(starts[9], 18 * 41);
    EXPECT_EQ(islands.size(), 4u);

    starts.clear();
    islands.clear();
    Creator_1004::Positions(4, 21, 21, starts, islands);
    std::vector<int> rows;
    for (int s : starts) rows.push_back(s / 21);
    EXPECT_EQ(rows, (std::vector<int>{5, 16, 5, 16}));  // 5.25 and 15.75
    ASSERT_EQ(islands.size(), 2u);
    for (int s : islands) EXPECT_EQ(s / 21, 10);  // 10.5 rounds to even
}

TEST_F(GeneratorTest, Islands1004StartsOnPlainLandNextToTheirPositions) {
    Creator_1004 gen(core);
    for (int n : {3, 8, 12}) {
        SCOPED_TRACE(n);
        Generate(gen, Info(1004, n, 35, 29, 600 + n, true), n);
        std::vector<int> at;
        std::vector<int> islands;
        // The same player count and size as the generated map, so these are the positions the
        // generator aimed at. A start may sit one step off its position, which is why the
        // neighbours are gathered too.
        Creator_1004::Positions(n, 35, 29, at, islands);
        std::set<int> near;
        for (int index : at) {
            for (Tile* t : map.GetTiles(map.GetTile(index), 1)) near.insert(t->Index);
        }
        for (auto [seat, t] : StartsBySeat(n)) EXPECT_EQ(near.count(t->Index), 1u) << "seat " << seat;
    }
}

TEST_F(GeneratorTest, RandomInRangePicksAPlainTileAtOrNextToThePosition) {
    Creator_1004 gen(core);
    struct Case {
        std::vector<std::pair<int, int>> plain;
        int draws;
    };
    // Centre (3, 3); every other tile is water.
    const Case cases[] = {{{}, 0}, {{{3, 3}}, 0}, {{{4, 3}, {3, 4}}, 1}, {{{3, 3}, {2, 3}, {3, 2}, {3, 4}}, 3}};
    for (const Case& c : cases) {
        map.Init(7, 7, false);
        for (Tile& t : map.Tiles()) t.Type = TileType::Water;
        At(5, 5)->Type = TileType::Plain;  // plain, but not next to the centre
        for (auto [col, row] : c.plain) At(col, row)->Type = TileType::Plain;
        // Reseeded for each case, so draws of the case before are not counted.
        core.MapDice().SetSeed(321);
        Tile* got = gen.RandomInRange(At(3, 3));
        EXPECT_TRUE(DrewTimes(core.MapDice(), 321, c.draws));
        if (c.plain.empty()) {
            EXPECT_EQ(got, nullptr);
            continue;
        }
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(got->Type, TileType::Plain);
        EXPECT_LE(map.GetHexDistance(got, At(3, 3)), 1);
    }
}

// The same request gives the same map; a golden digest per generator catches a compiler or
// platform that computes a float formula differently.
TEST_F(GeneratorTest, SameSeedSameMapOnEveryBuild) {
    // The digests hold for this exact request of 8 players on 29 x 25 with seed 12345. A
    // deliberate change to a generator's rules needs its digest replaced here.
    const struct {
        int creator;
        std::uint64_t digest;
    } cases[] = {
        {1001, 7302220648426316682ull}, {1002, 9817574932240163138ull}, {1003, 16388760409859656642ull},
        {1004, 1610918448087618281ull}, {1005, 8771954032481152795ull},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.creator);
        const MapInfo info = Info(c.creator, 8, 29, 25, 12345, c.creator == 1003 || c.creator == 1004);
        std::unique_ptr<ICreator> gen = Factory::CreateCreator(core, c.creator);
        ASSERT_NE(gen, nullptr);
        Generate(*gen, info, 8);
        const std::uint64_t first = Digest(map);
        // The same generator object runs again over the used map, so anything left behind by the
        // first run would show as a different digest.
        Generate(*gen, info, 8);
        EXPECT_EQ(Digest(map), first);
        EXPECT_EQ(first, c.digest) << std::hex << first;
    }
}

TEST_F(GeneratorTest, FactoryKnowsTheFiveGeneratorsOnly) {
    for (int entry : {1001, 1002, 1003, 1004, 1005}) EXPECT_NE(Factory::CreateCreator(core, entry), nullptr) << entry;
    // An unknown number gives a null pointer; 1000 and 1006 sit directly beside the known range.
    for (int entry : {0, 1000, 1006}) EXPECT_EQ(Factory::CreateCreator(core, entry), nullptr) << entry;
}

TEST_F(GeneratorTest, RequestsTheGeneratorsCannotBuildAreRefused) {
    struct Case {
        int creator;
        int players;
        int cols;
        int rows;
        int participants;
        int seed;
        const char* error;  // empty: buildable
    };
    // Players and participants are separate: a map for 7 players makes 8 starts, which seats 8 but
    // not 9. Some rows differ from a buildable one in a single value, such as 25 rows instead of
    // 29 for 1003, or seed 36 instead of 1036 for 1004, which shows that the answer can depend on
    // the seed as well as the size.
    const Case cases[] = {
        {1001, 8, 29, 25, 8, 1, ""},
        {1003, 12, 35, 29, 12, 1, ""},
        {1004, 5, 6, 15, 5, 1036, ""},
        {1000, 8, 29, 25, 8, 1, "does not exist"},
        {1003, 5, 29, 25, 5, 1, "supports 2, 4, 6, 8, 10 or 12"},
        {1005, 3, 29, 25, 3, 1, "supports 2, 4, 6, 8, 10 or 12"},
        {1002, 0, 29, 25, 1, 1, "does not lay out 0 players"},
        {1001, 13, 29, 25, 13, 1, "cannot seat 13 participants"},
        {1001, 7, 29, 25, 9, 1, "makes 8 starts for 7 players, too few for 9"},
        {1003, 12, 35, 25, 12, 1, "its start rows need at least 27 rows"},
        {1001, 12, 5, 5, 12, 1, "too small"},
        {1002, 4, 7, 7, 4, 1, "too small"},
        {1004, 5, 6, 15, 5, 36, "finds no plain tile next to a start"},
        {1001, 2, 300, 300, 2, 1, "up to 65536 tiles"},
        {1002, 2, 17, 15, 2, -8, "negative map seed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.creator << " " << c.players << " players " << c.cols << "x" << c.rows);
        std::string error;
        MapInfo info = Info(c.creator, c.players, c.cols, c.rows, c.seed, c.creator == 1003 || c.creator == 1004);
        const bool ok = CreatorHelper::CanBuild(info, c.participants, &error);
        if (*c.error == '\0') {
            EXPECT_TRUE(ok) << error;
        } else {
            EXPECT_FALSE(ok);
            // Only a fragment of the message is compared, so its wording around the fragment may
            // change.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

// Set-up asks first, so a refused request leaves the battle that was running as it was.
TEST_F(GeneratorTest, BattleSetupRefusesBeforeTouchingTheRunningBattle) {
    MapInfo good = Info(1001, 2, 17, 15, 3);
    std::string error;
    // Without a running battle there would be nothing to preserve, so a failure here ends the
    // test.
    ASSERT_TRUE(core.Init(BattleMode::Tournament, good, Seats(2), 1, &error)) << error;
    const std::uint64_t before = core.StateDigest();
    MapInfo bad = Info(1003, 12, 35, 25, 3, true);
    EXPECT_FALSE(core.Init(BattleMode::Tournament, bad, Seats(12), 1, &error));
    EXPECT_NE(error.find("27 rows"), std::string::npos) << error;
    EXPECT_EQ(core.StateDigest(), before);
    // The first map's width; the refused request asked for 35 columns.
    EXPECT_EQ(core.TheMapInfo().MapCol, 17);
}

}  // namespace
}  // namespace hex::test
