// Neighbour queries against a baseline that copies precomputed neighbour lists into a fresh
// list per call (what any caching scheme would cost at best). Compare the ratios.
#include <benchmark/benchmark.h>

#include "battle/Map.h"

namespace {

// Times neighbour queries of radius 1 and 2 over a whole 41 x 41 map, each against copying the
// same answer from a stored list. One shared grid holds the map and both sets of lists, filled by
// the very queries being measured. An iteration sweeps every tile, so a reported time is for the
// full map, not one query.
struct Grid {
    hex::Map map;
    std::vector<std::vector<hex::Tile*>> around1;
    std::vector<std::vector<hex::Tile*>> tiles2;
    Grid() {
        map.Init(41, 41, false);
        for (int i = 0; i < map.TileCount(); ++i) {
            around1.push_back(map.GetTilesAround(map.GetTile(i), 1));
            tiles2.push_back(map.GetTiles(map.GetTile(i), 2));
        }
    }
};

// Built on the first call, which each benchmark makes before its timed loop. It is handed out by
// reference because the stored lists point at tiles of this grid's own map.
Grid& TheGrid() {
    static Grid grid;
    return grid;
}

void BM_GetTilesAround1(benchmark::State& state) {
    Grid& g = TheGrid();
    for (auto _ : state) {
        for (int i = 0; i < g.map.TileCount(); ++i) benchmark::DoNotOptimize(g.map.GetTilesAround(g.map.GetTile(i), 1));
    }
}

void BM_Baseline_Around1(benchmark::State& state) {
    Grid& g = TheGrid();
    for (auto _ : state) {
        for (int i = 0; i < g.map.TileCount(); ++i) {
            // Lists were pushed in tile order, so the tile index finds its list.
            std::vector<hex::Tile*> copy(g.around1[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(copy);
        }
    }
}

void BM_GetTiles2(benchmark::State& state) {
    Grid& g = TheGrid();
    for (auto _ : state) {
        for (int i = 0; i < g.map.TileCount(); ++i) benchmark::DoNotOptimize(g.map.GetTiles(g.map.GetTile(i), 2));
    }
}

void BM_Baseline_Tiles2(benchmark::State& state) {
    Grid& g = TheGrid();
    for (auto _ : state) {
        for (int i = 0; i < g.map.TileCount(); ++i) {
            std::vector<hex::Tile*> copy(g.tiles2[static_cast<std::size_t>(i)]);
            benchmark::DoNotOptimize(copy);
        }
    }
}

BENCHMARK(BM_GetTilesAround1);
BENCHMARK(BM_Baseline_Around1);
BENCHMARK(BM_GetTiles2);
BENCHMARK(BM_Baseline_Tiles2);

}  // namespace
