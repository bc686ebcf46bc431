// Generating each ladder map at the largest ladder size, against one supply computation
// (Electric::Calculate) on the same map in the same run. Compare the medians:
//   hexcore_bench --benchmark_filter='Generate|ElectricOnGenerated' --benchmark_repetitions=5 --benchmark_report_aggregates_only
#include <benchmark/benchmark.h>

#include "battle/BattleCore.h"
#include "battle/Electric.h"
#include "battle/Factory.h"
#include "base/Log.h"

namespace {

// The largest row of the ladder size table: 12 participants on 35 x 29.
constexpr int PLAYERS = 12;
constexpr int COLS = 35;
constexpr int ROWS = 29;

hex::MapInfo LadderInfo(int creator, int seed) {
    hex::MapInfo info;
    info.Creator = creator;
    info.MaxPlayers = PLAYERS;
    info.MapCol = COLS;
    info.MapRow = ROWS;
    info.Cylinder = creator == 1003 || creator == 1004;  // as the ladder table has them
    info.MapSeed = seed;
    return info;
}

hex::BattleCore& Seated() {
    hex::Log::SetSink([](hex::LogLevel, std::string_view) {});  // one territory line per map otherwise
    hex::BattleCore& core = hex::BattleCore::Instance();
    core.Reset();
    for (int s = 1; s <= PLAYERS; ++s) {
        hex::Player p;
        p.Seat = static_cast<std::uint8_t>(s);
        p.Ally = 1u << (s - 1);
        p.Automator = s == 1 ? 0 : 1;
        core.AddPlayer(p);
    }
    return core;
}

void BM_Generate(benchmark::State& state) {
    const int creator = static_cast<int>(state.range(0));
    hex::BattleCore& core = Seated();
    std::unique_ptr<hex::ICreator> gen = hex::Factory::CreateCreator(core, creator);
    int seed = 1;
    for (auto _ : state) {
        const hex::MapInfo info = LadderInfo(creator, seed++);
        core.MapDice().SetSeed(info.MapSeed);
        gen->Generate(info);
        benchmark::DoNotOptimize(core.TheMap().Tiles().data());
    }
}

void BM_ElectricOnGeneratedMap(benchmark::State& state) {
    const int creator = static_cast<int>(state.range(0));
    hex::BattleCore& core = Seated();
    const hex::MapInfo info = LadderInfo(creator, 1);
    core.MapDice().SetSeed(info.MapSeed);
    hex::Factory::CreateCreator(core, creator)->Generate(info);
    hex::Electric& electric = hex::Electric::Instance();
    electric.CalConductivityTile(core.TheMap());
    electric.Calculate(core);
    for (auto _ : state) {
        electric.Calculate(core);
        benchmark::DoNotOptimize(core.TheMap().Tiles().data());
    }
}

BENCHMARK(BM_Generate)->DenseRange(1001, 1005)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ElectricOnGeneratedMap)->DenseRange(1001, 1005)->Unit(benchmark::kMicrosecond);

}  // namespace
