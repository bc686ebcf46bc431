#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "battle/BattleFixture.h"
#include "base/Log.h"

namespace hex::test {

// A battle core with seated participants and nothing else set up, which is all a generator
// needs: seat 1 is the person, the others computer players, each with its own alliance bit.
class GenerationTest : public BattleTest {
protected:
    void SeatPlayers(int count) {
        core.ClearPlayers();
        std::vector<int> automators(static_cast<std::size_t>(count), 1);
        if (count > 0) automators[0] = 0;
        for (const Player& p : Seats(count, {}, automators)) core.AddPlayer(p);
    }

    static MapInfo Info(int creator, int players, int cols, int rows, int seed, bool cylinder = false) {
        MapInfo info;
        info.Creator = creator;
        info.MaxPlayers = players;
        info.MapCol = cols;
        info.MapRow = rows;
        info.MapSeed = seed;
        info.Cylinder = cylinder;
        info.MyStart = 5;
        info.AIStart = 3;
        return info;
    }

    // Seats the players, seeds the map dice as the battle set-up does, and generates.
    void Generate(ICreator& creator, const MapInfo& info, int participants) {
        SeatPlayers(participants);
        core.MapDice().SetSeed(info.MapSeed);
        creator.Generate(info);
    }

    std::vector<Tile*> TilesOfType(TileType type) {
        std::vector<Tile*> out;
        for (Tile& t : core.TheMap().Tiles()) {
            if (t.Type == type) out.push_back(&t);
        }
        return out;
    }

    LogCapture log;  // keeps the territory lines out of the test output
};

// Whether `dice` has made exactly `draws` draws since it held `seed`.
inline bool DrewTimes(const RandomX& dice, std::int32_t seed, int draws) {
    RandomX probe(seed);
    for (int i = 0; i < draws; ++i) probe.Next();
    return probe.Seed() == dice.Seed();
}

}  // namespace hex::test
