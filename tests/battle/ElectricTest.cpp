/*
 * Checks how supply, kept in each tile's Voltage, spreads from owned strongholds over plains of
 * the same seat, and what a cut or a rejoined line does to units and scores. Most tests draw a
 * one-row map, change who owns a tile and then compare the voltages, the lists the supply step
 * reports and the players' totals. The last one runs random maps against a second, simpler spread
 * written here, so the two must agree tile by tile.
 */
#include "BattleFixture.h"
#include "battle/RandomX.h"

namespace hex::test {
namespace {

// Values come in map index order, so for a one-row map the expected list reads left to right like
// the drawn line.
std::vector<int> Voltages(BattleCore& core) {
    std::vector<int> v;
    for (const Tile& t : core.TheMap().Tiles()) v.push_back(t.Voltage);
    return v;
}

std::vector<int> Indices(const std::vector<Tile*>& tiles) {
    std::vector<int> v;
    for (const Tile* t : tiles) v.push_back(t->Index);
    return v;
}

TEST_F(BattleTest, SupplyFollowsTheOwnersPlainTiles) {
    struct Case {
        const char* name;
        std::string line;
        std::vector<std::uint32_t> allies;
        std::vector<int> voltages;
    };
    // An owned stronghold holds 9999 and each step away costs one, with the nearer stronghold
    // winning. In NearerStronghold tile 3 is three steps from tile 0 but two from tile 5, so it
    // gets 9999 - 2 = 9997.
    const Case cases[] = {
        {"Line", "S1:1 P1:1 P1:1 P2:1 S2:1", {}, {9999, 9998, 9997, 9998, 9999}},
        {"NearerStronghold", "S1:1 P1:1 P1:1 P1:1 P1:1 S1:1 S2:1", {}, {9999, 9998, 9997, 9997, 9998, 9999, 9999}},
        {"FreeStrongholdFeedsNothing", "S P1:1 S1:1 S2:1", {}, {0, 9998, 9999, 9999}},
        {"AlliesDoNotShare", "S1:1 P1:1 P2:1 P2:1 M S2:1", {1, 1}, {9999, 9998, 0, 0, 0, 9999}},
        {"OnlyPlainCarries", "S1:1 W1:1 P1:1 M P1:1 S2:1", {}, {9999, 0, 0, 0, 0, 9999}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        core.Reset();
        Start({c.line}, Seats(2, c.allies));
        EXPECT_EQ(Voltages(core), c.voltages);
    }
}

TEST_F(BattleTest, UnownedStrongholdIsConductive) {
    Start({"S P M P1:1 S1:1 P P2:1 S2:1"}, Seats(2));
    std::vector<bool> conductive;
    for (const Tile& t : core.TheMap().Tiles()) conductive.push_back(t.Conductivity);
    // Strongholds and every Plain tile connected to one, whoever owns them.
    EXPECT_EQ(conductive, (std::vector<bool>{true, true, false, true, true, true, true, true}));
}

TEST_F(BattleTest, CutLineLosesAUnitAndItsScore) {
    Start({"S1:1 P1:1 P1:3 M S2:1"}, Seats(2));
    ASSERT_EQ(Voltages(core), (std::vector<int>{9999, 9998, 9997, 0, 9999}));
    Tile* last = At(2);
    // Both worths are read while the two tiles are still supplied; the totals expected after the
    // cut subtract them.
    const int middleWorth = core.CalTileScore(At(1), false);
    const int worth = core.CalTileScore(last, false);
    ASSERT_GT(worth, 0);
    const int score = P(1)->Score;
    const int tileScore = P(1)->TileScore;
    const int power = P(1)->Power;

    // The middle tile changes hands.
    core.FreeTile(At(1));
    core.SetTileSeat(At(1), 2);
    // Power is written straight to the tile, so the seat's total has to be raised by hand as well
    // or the books no longer match the map.
    At(1)->Power = 1;
    P(2)->Power += 1;
    battle.Supply().Calculate(core);

    // Tile 1 is not reported although it was supplied before: it had already left seat 1 when
    // Calculate ran.
    EXPECT_EQ(Indices(battle.Supply().Off()), std::vector<int>{2});
    EXPECT_EQ(last->Voltage, 0);
    EXPECT_EQ(last->Power, 2);
    EXPECT_EQ(last->Seat(), 1);
    // The cut tile's worth is taken back (its Voltage is already 0 when that happens).
    EXPECT_EQ(P(1)->TileScore, tileScore - middleWorth - worth);
    EXPECT_EQ(P(1)->Score, score - middleWorth - worth);
    // Two units are gone: the one that stood on the middle tile and the one the cut tile loses
    // when it drops from 3 to 2.
    EXPECT_EQ(P(1)->Power, power - 2);
    ExpectBooksBalanced();
    ExpectTileScoreMatchesSupply();
}

// The loss is one unit here too, but it is the last: Power goes from 1 to 0, so the tile must also
// lose its owner.
TEST_F(BattleTest, CutTileOfOneUnitIsFreed) {
    Start({"S1:1 P1:1 P1:1 M S2:1"}, Seats(2));
    core.FreeTile(At(1));
    battle.Supply().Calculate(core);
    EXPECT_TRUE(At(2)->IsFree());
    EXPECT_EQ(At(2)->Power, 0);
    ExpectBooksBalanced();
    ExpectTileScoreMatchesSupply();
}

TEST_F(BattleTest, CapturedStrongholdReconnectsLand) {
    // Seat 1's plains 3 and 4 are cut off until it takes the free stronghold between.
    Start({"S1:1 P1:9 S:1 P1:2 P1:2 M S2:1"}, Seats(2));
    ASSERT_EQ(At(3)->Voltage, 0);
    BusLog log(battle.Bus(), {NotificationName::NotifyAddScore});
    ASSERT_TRUE(core.Expand(1, 1, 2));
    EXPECT_EQ(Indices(battle.Supply().Ups()), (std::vector<int>{2, 3, 4}));
    // The captured stronghold is a source of its own at 9999, which makes tile 3 9998 and tile 4
    // 9997.
    EXPECT_EQ(At(4)->Voltage, 9997);
    // The local seat sees one score per newly supplied tile, converted.
    ASSERT_EQ(log.got.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        const ShowValue* v = log.got[i].Data<ShowValue>();
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Source->Index, 2 + i);
        EXPECT_EQ(v->Value, core.ConvertScore(core.CalTileScore(v->Source, false)));
    }
    ExpectBooksBalanced();
    ExpectTileScoreMatchesSupply();
}

// The spread done the slow way: one stronghold at a time, in waves over the neighbour lists.
std::vector<int> ReferenceVoltages(Map& map) {
    std::vector<int> v(static_cast<std::size_t>(map.TileCount()), 0);
    for (Tile& origin : map.Tiles()) {
        if (origin.Type != TileType::Stronghold || origin.IsFree()) continue;
        v[origin.Index] = 9999;
    }
    for (Tile& origin : map.Tiles()) {
        if (origin.Type != TileType::Stronghold || origin.IsFree()) continue;
        std::vector<Tile*> wave{&origin};
        while (!wave.empty()) {
            std::vector<Tile*> next;
            for (Tile* f : wave) {
                for (Tile* n : map.GetTilesAround(f, 1)) {
                    // A tile is updated only when this path offers more than it has, so the result
                    // is the best over all strongholds whatever their order, and the waves must
                    // run out. A tile at 9998 reached from another at 9998 is offered 9997 and
                    // stays as it is.
                    if (n->Type == TileType::Plain && n->Seat() == origin.Seat() && v[n->Index] < v[f->Index] - 1) {
                        v[n->Index] = v[f->Index] - 1;
                        next.push_back(n);
                    }
                }
            }
            wave = std::move(next);
        }
    }
    return v;
}

TEST_F(BattleTest, SupplyMatchesStrongholdByStrongholdSpread) {
    for (const bool cylinder : {false, true}) {
        for (const int seed : {3, 17, 4242}) {
            SCOPED_TRACE(testing::Message() << "seed " << seed << " cylinder " << cylinder);
            // Seeding inside both loops gives the flat and the cylinder run of a seed the same
            // tiles; only the joined edges differ.
            RandomX dice(seed);
            MapInfo info;
            info.MapCol = 17;
            info.MapRow = 13;
            info.Cylinder = cylinder;
            for (int i = 0; i < info.MapCol * info.MapRow; ++i) {
                const int roll = dice.Range(0, 20);
                const std::uint32_t type = roll < 1 ? 2 : roll < 3 ? 3 : roll < 4 ? 4 : 1;
                const std::uint32_t seat = static_cast<std::uint32_t>(dice.Range(0, 4));  // 0 creeps, 1-3
                // Type sits in the low byte, owner in the next, power from bit 16. A roll of 0
                // with seat 2 gives 2 | 2 << 8 | 1 << 16 = 0x00010202. Plains that rolled above 15
                // with seat 0 become free (128) instead of creeps, so both kinds of unseated land
                // occur.
                info.MapData.push_back(type | ((seat == 0 && roll > 15 ? 128u : seat) << 8) | (1u << 16));
            }
            core.Reset();
            std::string error;
            ASSERT_TRUE(core.Init(BattleMode::Tournament, info, Seats(3), 1, &error)) << error;
            EXPECT_EQ(Voltages(core), ReferenceVoltages(core.TheMap()));
        }
    }
}

}  // namespace
}  // namespace hex::test
