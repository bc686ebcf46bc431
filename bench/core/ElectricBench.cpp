// Supply recomputation on a full-size map against a plain breadth-first search over the same
// tiles, in the same run: the ratio of the two is what matters.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "battle/BattleCore.h"
#include "battle/Electric.h"
#include "battle/NotificationCenter.h"
#include "base/Log.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace {

using namespace hex;

constexpr int SIZE = 41;
constexpr int SEATS = 12;

// 41 x 41, twelve seats: each tile belongs to the nearest of twelve strongholds (two per seat,
// so supply also meets itself), with mountains and water scattered as on a generated map.
BattleCore& Battle() {
    static bool ready = false;
    BattleCore& core = BattleCore::Instance();
    if (ready) return core;
    Log::SetSink([](LogLevel, std::string_view) {});
    GameGradeTableData::Fields grade;
    grade.entry = 1;
    grade.scoreBonus = 100;
    TableDataManager::AddRow(TableDataSheet::GameGrade, std::make_shared<GameGradeTableData>(GameGradeTableData::Make(grade)));
    NotificationCenter::Instance().SetEnabled(false);

    std::vector<std::pair<int, int>> keeps;
    for (int i = 0; i < SEATS * 2; ++i) keeps.emplace_back(3 + (i % 6) * 7, 3 + (i / 6) * 10);
    MapInfo info;
    info.MapCol = SIZE;
    info.MapRow = SIZE;
    info.Cylinder = false;
    for (int r = 0; r < SIZE; ++r) {
        for (int c = 0; c < SIZE; ++c) {
            int best = 0;
            int bestDistance = 1 << 30;
            for (int k = 0; k < static_cast<int>(keeps.size()); ++k) {
                const int dc = keeps[k].first - c;
                const int dr = keeps[k].second - r;
                const int d = dc * dc + dr * dr;
                if (d < bestDistance) {
                    bestDistance = d;
                    best = k;
                }
            }
            const std::uint32_t seat = static_cast<std::uint32_t>(best % SEATS + 1);
            std::uint32_t type = 1;
            if (bestDistance == 0) type = 2;
            else if ((r * 7 + c * 13) % 23 == 0) type = 3;
            else if ((r * 11 + c * 5) % 31 == 0) type = 4;
            info.MapData.push_back(type | (type == 3 ? 128u << 8 : seat << 8) | (3u << 16));
        }
    }
    std::vector<Player> players;
    for (int s = 1; s <= SEATS; ++s) {
        Player p;
        p.Seat = static_cast<std::uint8_t>(s);
        p.Ally = 1u << (s - 1);
        players.push_back(p);
    }
    if (!core.Init(BattleMode::Tournament, info, players, 1)) std::abort();
    ready = true;
    return core;
}

void BM_ElectricCalculate(benchmark::State& state) {
    BattleCore& core = Battle();
    Electric& electric = Electric::Instance();
    for (auto _ : state) {
        electric.Calculate(core);
        benchmark::DoNotOptimize(core.TheMap().Tiles().data());
    }
}
BENCHMARK(BM_ElectricCalculate);

// The baseline: one breadth-first search from the same strongholds over every Plain tile,
// ignoring owners, with a distance per tile.
void BM_PlainBreadthFirst(benchmark::State& state) {
    BattleCore& core = Battle();
    const Map& map = core.TheMap();
    const std::vector<Tile>& tiles = map.Tiles();
    std::vector<int> distance(tiles.size());
    std::vector<std::int32_t> queue;
    queue.reserve(tiles.size());
    for (auto _ : state) {
        queue.clear();
        for (std::size_t i = 0; i < tiles.size(); ++i) {
            const bool source = tiles[i].Type == TileType::Stronghold && !tiles[i].IsFree();
            distance[i] = source ? 0 : -1;
            if (source) queue.push_back(static_cast<std::int32_t>(i));
        }
        for (std::size_t head = 0; head < queue.size(); ++head) {
            const int d = distance[static_cast<std::size_t>(queue[head])] + 1;
            for (const std::int32_t n : map.AdjacentIndices(queue[head])) {
                if (tiles[static_cast<std::size_t>(n)].Type == TileType::Plain && distance[static_cast<std::size_t>(n)] < 0) {
                    distance[static_cast<std::size_t>(n)] = d;
                    queue.push_back(n);
                }
            }
        }
        benchmark::DoNotOptimize(distance.data());
    }
}
BENCHMARK(BM_PlainBreadthFirst);

}  // namespace
