// Battles are objects: 64 seeded ladder battles played at once on 8 threads end exactly as the
// same battles played one after another, and as the checked-in golden digests say.
#include <gtest/gtest.h>

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "base/Storage.h"
#include "battle/Battle.h"
#include "battle/BattleDrive.h"
#include "battle/BattleSetup.h"
#include "battle/BuiltTablesFixture.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "records/Session.h"

namespace hex {
namespace {

constexpr int BATTLES = 64;
constexpr int THREADS = 8;
constexpr int MAX_ROUNDS = 200;

// Ladder battle i of the determinism suite: map, size and grade by i, seeds from i. Its own
// store, session and battle; the content tables are shared read-only. Returns the final digest
// as the suite writes it, or a line saying what went wrong.
std::string PlayLadderBattle(int i) {
    static const int maps[] = {1001, 1002, 1003, 1004, 1005};
    const auto* map = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, maps[i % 5]);
    const auto* size = TableDataManager::Get<MapSizeTableData>(TableDataSheet::MapSize, (i / 5) % 6 + 1);
    const auto* grade = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, (i / 30) % 4 + 1);
    if (map == nullptr || size == nullptr || grade == nullptr) return "battle " + std::to_string(i) + ": no table rows";

    MemoryKeyValueStore store;
    Session session;
    Battle battle(store, session);
    auto seeds = std::make_shared<RandomX>(i * 7919 + 13);
    battle.SetSeedSource([seeds] {
        const std::int32_t v = seeds->Next();
        return v != 0 ? v : 1;
    });
    if (!GameHelper::EnterLadderBattle(battle, *map, *size, *grade, session.TheProfile.UseTileStyle))
        return "battle " + std::to_string(i) + ": cannot be set up";

    // The headless tool's stand-in person, seeded as its ladder runs seed it: the golden digests
    // are those runs'.
    if (!BattleDrive::PlayAtRandom(battle, i + 1, MAX_ROUNDS)) return "battle " + std::to_string(i) + ": does not end";
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016" PRIx64, battle.Core().StateDigest());
    return hash;
}

class ParallelBattlesTest : public test::BuiltTablesTest {};

TEST_F(ParallelBattlesTest, BattlesOnEightThreadsEndAsTheSameBattlesOneAfterAnother) {
    std::vector<std::string> alone(BATTLES);
    for (int i = 0; i < BATTLES; ++i) alone[static_cast<std::size_t>(i)] = PlayLadderBattle(i);

    std::vector<std::string> together(BATTLES);
    std::atomic<int> next{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < THREADS; ++t) {
        threads.emplace_back([&] {
            for (int i = next++; i < BATTLES; i = next++) together[static_cast<std::size_t>(i)] = PlayLadderBattle(i);
        });
    }
    for (std::thread& t : threads) t.join();

    std::ifstream golden(std::string(HEX_SOURCE_DIR) + "/tests/records/golden-digests.txt");
    ASSERT_TRUE(golden);
    for (int i = 0; i < BATTLES; ++i) {
        std::string line;
        ASSERT_TRUE(std::getline(golden, line));
        std::istringstream fields(line);
        std::string index, map, size, grade, final;
        fields >> index >> map >> size >> grade >> final;
        EXPECT_EQ(alone[static_cast<std::size_t>(i)], final) << "battle " << i << " against the golden digests";
        EXPECT_EQ(together[static_cast<std::size_t>(i)], alone[static_cast<std::size_t>(i)]) << "battle " << i;
    }
}

}  // namespace
}  // namespace hex
