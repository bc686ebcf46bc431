// Every ladder map of the content tables at every size of the tables, over many seeds: the
// map builds, every participant holds one stronghold with its start power, and every start
// can reach another participant's start.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "battle/Factory.h"
#include "battle/automators/AutomatorHelper.h"
#include "base/Sort.h"
#include "battle/generation/CreatorHelper.h"
#include "battle/generation/GenFixture.h"

namespace hex::test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
#define HEX_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
// GCC announces the address sanitizer by a macro, Clang through __has_feature. The test is nested
// because a preprocessor without __has_feature could not parse the call in a shared condition.
#define HEX_SANITIZED 1
#endif
#endif

// 500 seeds per map and size; sanitizer builds, some twenty times slower, check fewer unless
// HEX_LADDER_SEEDS asks for more.
int Seeds() {
    // The variable wins in every build and may also lower the count. Text that is not a number
    // reads as 0 and is raised to 1, so at least one seed runs.
    if (const char* v = std::getenv("HEX_LADDER_SEEDS")) return std::max(1, std::atoi(v));
#ifdef HEX_SANITIZED
    return 50;
#else
    return 500;
#endif
}

// One ladder map paired with one size: generator and cylinder come from the map, the rest from the
// size.
struct LadderCase {
    int creator;
    bool cylinder;
    int players;
    int cols;
    int rows;
};

// Empty only when the file cannot be opened. A file that opens but is not valid JSON throws from
// parse instead of falling back to the built-in rows.
std::optional<nlohmann::json> Sheet(const std::string& name) {
    const std::filesystem::path path = std::filesystem::path(HEX_SOURCE_DIR) / "content" / "tables" / (name + ".json");
    std::ifstream in(path);
    if (!in) return std::nullopt;
    return nlohmann::json::parse(in);
}

// The ladder maps and sizes of the content sheets; the same rows built in while the sheets
// are not in the tree.
std::vector<LadderCase> LadderCases() {
    // The two lists are replaced independently, so one sheet can be read while the other still
    // uses its built-in rows. These give 5 x 6 = 30 cases.
    std::vector<std::pair<int, bool>> maps = {{1001, false}, {1002, false}, {1003, true}, {1004, true}, {1005, false}};
    std::vector<std::array<int, 3>> sizes = {{2, 17, 15}, {4, 21, 17}, {6, 25, 21}, {8, 29, 25}, {10, 33, 27}, {12, 35, 29}};
    if (auto ladder = Sheet("LadderMapTableData")) {
        maps.clear();
        for (const auto& row : (*ladder)["rows"]) maps.emplace_back(row["Creator"].get<int>(), row["Cylinder"].get<bool>());
    }
    if (auto size = Sheet("MapSizeTableData")) {
        sizes.clear();
        for (const auto& row : (*size)["rows"]) {
            sizes.push_back({row["MaxPlayers"].get<int>(), row["MapCol"].get<int>(), row["MapRow"].get<int>()});
        }
    }
    std::vector<LadderCase> out;
    for (auto [creator, cylinder] : maps) {
        for (auto [players, cols, rows] : sizes) out.push_back({creator, cylinder, players, cols, rows});
    }
    return out;
}

class LadderMapsTest : public GenerationTest, public ::testing::WithParamInterface<LadderCase> {};

TEST_P(LadderMapsTest, EverySeedBuildsAPlayableMap) {
    const LadderCase& c = GetParam();
    Map& map = core.TheMap();
    // Seated once for all seeds. The loop does not use the fixture's Generate, so that CanBuild
    // can be asked before each map is made.
    SeatPlayers(c.players);
    std::unique_ptr<ICreator> creator = Factory::CreateCreator(core, c.creator);
    ASSERT_NE(creator, nullptr);
    const int seeds = Seeds();
    for (int k = 0; k < seeds; ++k) {
        // Scatters the seeds by unsigned multiplication that wraps at 32 bits: k = 0 gives 1, k =
        // 1 gives 654435762, k = 2 gives 1013904227. The remainder keeps them from 1 to
        // 2000000000, which fits an int and is never negative.
        const int seed = 1 + static_cast<int>((static_cast<std::uint32_t>(k) * 2654435761u) % 2000000000u);
        SCOPED_TRACE(seed);
        MapInfo info = Info(c.creator, c.players, c.cols, c.rows, seed, c.cylinder);
        std::string error;
        ASSERT_TRUE(CreatorHelper::CanBuild(info, c.players, &error)) << error;
        core.MapDice().SetSeed(seed);
        creator->Generate(info);

        std::vector<Tile*> starts(static_cast<std::size_t>(c.players), nullptr);
        for (Tile& t : map.Tiles()) {
            if (t.IsFree()) continue;
            ASSERT_EQ(t.Type, TileType::Stronghold) << "owned tile " << t.Index << " of seat " << int(t.Seat());
            // Creeps may own strongholds but are no participants, so they must be left out before
            // the seat is used as an index.
            if (t.Seat() == Player::CREEPS) continue;
            ASSERT_TRUE(t.Seat() >= 1 && t.Seat() <= c.players) << int(t.Seat());
            ASSERT_EQ(starts[t.Seat() - 1u], nullptr) << "seat " << int(t.Seat()) << " holds two strongholds";
            starts[t.Seat() - 1u] = &t;
            EXPECT_EQ(t.Power, t.Seat() == 1 ? info.MyStart : info.AIStart);
        }
        // Has to pass before the search below, which dereferences every start.
        for (int s = 0; s < c.players; ++s) ASSERT_NE(starts[static_cast<std::size_t>(s)], nullptr) << "seat " << s + 1;

        for (Tile* from : starts) {
            std::vector<Tile*> others;
            for (Tile* t : starts) {
                if (t != from) others.push_back(t);
            }
            // Nearest first, since the search stops at the first start it reaches.
            Sort(others, DistanceAscend(map, from));
            // A lone participant has nobody to reach and passes.
            bool reached = others.empty();
            for (Tile* to : others) {
                const std::optional<TilePath> path = AutomatorHelper::Pathfinding(core, from, to);
                // A path counts only when it ends on the target itself.
                if (path && !path->empty() && path->back() == to) {
                    reached = true;
                    break;
                }
            }
            ASSERT_TRUE(reached) << "seat " << int(from->Seat()) << " reaches no other start";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Ladder, LadderMapsTest, ::testing::ValuesIn(LadderCases()),
                         [](const ::testing::TestParamInfo<LadderCase>& p) {
                             // The name is built from generator and size, such as 1001_8p_29x25,
                             // and must be unique within the suite. It leaves out the cylinder
                             // flag, so two ladder rows that differ only there would clash.
                             const LadderCase& c = p.param;
                             return std::to_string(c.creator) + "_" + std::to_string(c.players) + "p_" +
                                    std::to_string(c.cols) + "x" + std::to_string(c.rows);
                         });

}  // namespace
}  // namespace hex::test
