// Computer players and path search on a 41 x 41 map with 12 seats, each against a baseline
// measured in the same run:
//   BM_AiTickStrength3 vs BM_ElectricOnArenaMap (one supply pass over the same battle);
//   BM_Pathfinding vs BM_BoostAstar (Boost Graph Library A* over the same hex graph, costs
//   and heuristic). Run with --benchmark_repetitions=9 for medians.
#include <benchmark/benchmark.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/astar_search.hpp>

#include <memory>
#include <string>
#include <vector>

#include "battle/BattleCore.h"
#include "battle/Electric.h"
#include "battle/NotificationCenter.h"
#include "battle/automators/AutomatorHelper.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace {

using namespace hex;

constexpr int SIDE = 41;
constexpr int SEATS = 12;

// Open land with lakes and ridges; 12 strongholds on a 4 x 3 lattice, each with a ring of
// its own plain.
MapInfo ArenaMap() {
    MapInfo info;
    info.MapCol = SIDE;
    info.MapRow = SIDE;
    info.Cylinder = false;
    info.MapSeed = 0;
    info.BattleSeed = 4242;
    RandomX dice(97);
    std::vector<std::uint32_t> words(SIDE * SIDE);
    for (auto& w : words) {
        const int r = dice.Range(0, 100);
        w = static_cast<std::uint32_t>(r < 12 ? TileType::Water : r < 20 ? TileType::Mountain : TileType::Plain) |
            (static_cast<std::uint32_t>(Player::NONE) << 8);
    }
    Map geometry;
    geometry.Init(SIDE, SIDE, false);
    for (int s = 0; s < SEATS; ++s) {
        const int col = 5 + (s % 4) * 10;
        const int row = 6 + (s / 4) * 14;
        const int index = row * SIDE + col;
        const auto seat = static_cast<std::uint32_t>(s + 1);
        words[static_cast<std::size_t>(index)] = static_cast<std::uint32_t>(TileType::Stronghold) | (seat << 8) | (6u << 16);
        for (Tile* t : geometry.GetTilesAround(geometry.GetTile(index), 1))
            words[t->Index] = static_cast<std::uint32_t>(TileType::Plain) | (seat << 8) | (3u << 16);
    }
    info.MapData = std::move(words);
    return info;
}

// Nothing listens to the bus here; other benchmarks of this program get it back afterwards.
struct QuietBus {
    QuietBus() { NotificationCenter::Instance().SetEnabled(false); }
    ~QuietBus() { NotificationCenter::Instance().SetEnabled(true); }
};

void SetUpBattle() {
    GameGradeTableData::Fields f;
    f.entry = 1;
    f.name = "bench";
    TableDataManager::AddRow(TableDataSheet::GameGrade, std::make_shared<GameGradeTableData>(GameGradeTableData::Make(f)));
    std::vector<Player> players;
    for (int s = 1; s <= SEATS; ++s) {
        Player p;
        p.Seat = static_cast<std::uint8_t>(s);
        p.Ally = 1u << (s - 1);
        p.Automator = 3;
        players.push_back(p);
    }
    std::string error;
    if (!BattleCore::Instance().Init(BattleMode::Debugging, ArenaMap(), players, 1, &error)) {
        throw std::runtime_error("bench set-up: " + error);
    }
}

// One computer-player action per iteration, over a whole battle from its start; a finished
// battle is set up again outside the timing.
void BM_AiTickStrength3(benchmark::State& state) {
    const QuietBus quiet;
    SetUpBattle();
    BattleCore& core = BattleCore::Instance();
    for (auto _ : state) {
        if (core.Step() == BattleStep::Finish || core.Round() > 60) {
            state.PauseTiming();
            SetUpBattle();
            state.ResumeTiming();
        }
        core.AI_Tick();
    }
}
BENCHMARK(BM_AiTickStrength3);

void BM_ElectricOnArenaMap(benchmark::State& state) {
    const QuietBus quiet;
    SetUpBattle();
    BattleCore& core = BattleCore::Instance();
    // A battle a few rounds in, so the supply network has grown.
    while (core.Round() < 6 && core.Step() != BattleStep::Finish) core.AI_Tick();
    for (auto _ : state) Electric::Instance().Calculate(core);
}
BENCHMARK(BM_ElectricOnArenaMap);

// The search from the top-left corner to a hostile stronghold in the bottom-right corner.
struct Crossing {
    Tile* start;
    Tile* goal;
};

Crossing SetUpCrossing() {
    SetUpBattle();
    Map& map = BattleCore::Instance().TheMap();
    Tile* start = map.GetTile(0);
    Tile* goal = map.GetTile(SIDE * SIDE - 1);
    start->Type = TileType::Plain;
    start->SetOwner(1, 1u);
    goal->Type = TileType::Stronghold;
    goal->SetOwner(12, 1u << 11);
    return {start, goal};
}

void BM_Pathfinding(benchmark::State& state) {
    const QuietBus quiet;
    const Crossing c = SetUpCrossing();
    BattleCore& core = BattleCore::Instance();
    std::size_t steps = 0;
    for (auto _ : state) {
        auto path = AutomatorHelper::Pathfinding(core, c.start, c.goal);
        steps = path ? path->size() : 0;
        benchmark::DoNotOptimize(path);
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_Pathfinding);

using Graph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                    boost::property<boost::edge_weight_t, int>>;
using Vertex = boost::graph_traits<Graph>::vertex_descriptor;

struct FoundGoal {};

class GoalVisitor : public boost::default_astar_visitor {
public:
    explicit GoalVisitor(Vertex goal) : _goal(goal) {}
    void examine_vertex(Vertex u, const Graph&) const {
        if (u == _goal) throw FoundGoal{};
    }

private:
    Vertex _goal;
};

class HexDistance : public boost::astar_heuristic<Graph, int> {
public:
    HexDistance(const Map& map, const Tile* goal) : _map(&map), _goal(goal) {}
    int operator()(Vertex v) const { return _map->GetHexDistance(_map->GetTile(static_cast<int>(v)), _goal); }

private:
    const Map* _map;
    const Tile* _goal;
};

void BM_BoostAstar(benchmark::State& state) {
    const QuietBus quiet;
    const Crossing c = SetUpCrossing();
    Map& map = BattleCore::Instance().TheMap();
    // Vertices are tile indices; an edge into every accessible neighbour that is not the
    // start's own, weighted with the cost of entering it.
    Graph graph(static_cast<std::size_t>(map.TileCount()));
    for (const Tile& from : map.Tiles()) {
        for (const std::int32_t n : map.AdjacentIndices(from.Index)) {
            const Tile* to = map.GetTile(n);
            if (!to->Accessible() || to->IsFriendly(*c.start)) continue;
            boost::add_edge(from.Index, static_cast<Vertex>(n), AutomatorHelper::StepCost(to->Type), graph);
        }
    }
    std::vector<Vertex> predecessor(boost::num_vertices(graph));
    std::vector<int> distance(boost::num_vertices(graph));
    const Vertex goal = c.goal->Index;
    std::size_t steps = 0;
    for (auto _ : state) {
        try {
            boost::astar_search(graph, c.start->Index, HexDistance(map, c.goal),
                                boost::predecessor_map(predecessor.data()).distance_map(distance.data()).visitor(GoalVisitor(goal)));
        } catch (const FoundGoal&) {
        }
        steps = 0;
        for (Vertex v = goal; v != c.start->Index && steps <= predecessor.size(); v = predecessor[v]) ++steps;
        benchmark::DoNotOptimize(predecessor.data());
    }
    state.counters["steps"] = static_cast<double>(steps);
}
BENCHMARK(BM_BoostAstar);

}  // namespace
