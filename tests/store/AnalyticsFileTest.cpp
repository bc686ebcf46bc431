/*
 * Checks the analytics sink by reading back the files it writes. Events reach it either through
 * the game's helper functions, with the sink installed process-wide, or by calling Send directly.
 * Each test works in a folder named after itself, which is cleared before and after, so line
 * counts and file sizes depend on that test alone.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "battle/BattleSetup.h"
#include "store/AnalyticsFile.h"

namespace hex {
namespace {

std::vector<std::string> Lines(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

class AnalyticsFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = std::filesystem::path(HEX_BINARY_DIR) / "test-data" /
                 ::testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an interrupted run may have left; old lines would upset the counts.
        std::filesystem::remove_all(folder);
    }
    void TearDown() override {
        // The sink is a local of the test body and is already gone here, so the process-wide
        // pointer to it must not stay for the next test.
        Analytics::Install(nullptr);
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(AnalyticsFileTest, OneJsonLinePerEventWithItsFieldsInOrder) {
    AnalyticsFile sink(folder / "new");  // the folder is made on first use
    Analytics::Install(&sink);
    GameHelper::AnalyticsGameStart(BattleMode::Tournament, 1002, 1001, 25, 6, 3);
    GameHelper::AnalyticsGameOver(BattleMode::Challenge, 2, 1013, 12, 4, 1);
    const std::vector<std::string> lines = Lines(sink.Path());
    ASSERT_EQ(lines.size(), 2u);
    // ordered_json keeps the keys as they stand in the line; plain json would sort them and hide a
    // wrong order.
    const auto start = nlohmann::ordered_json::parse(lines[0]);
    EXPECT_EQ(start["event"], "game_over");
    std::vector<std::string> keys;
    for (const auto& [k, v] : start.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"event", "time", "mode", "style", "map", "size", "player", "grade"}));
    EXPECT_EQ(start["mode"], 1);
    EXPECT_EQ(start["style"], 1002);
    const auto over = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(over["result"], 2);
    EXPECT_FALSE(over.contains("style"));
}

TEST_F(AnalyticsFileTest, RotatesBeforeTheLimitIsPassed) {
    AnalyticsFile sink(folder, 400);
    // Ten events overrun 400 bytes, so at least one rotation happens, and both files must still
    // keep to the limit.
    for (int i = 0; i < 10; ++i) sink.Send("game_over", {{"n", i}});
    ASSERT_TRUE(std::filesystem::exists(sink.RotatedPath()));
    EXPECT_LE(std::filesystem::file_size(sink.Path()), 400u);
    EXPECT_LE(std::filesystem::file_size(sink.RotatedPath()), 400u);
    const auto last = Lines(sink.Path());
    EXPECT_EQ(nlohmann::json::parse(last.back())["n"], 9);
    // Nothing is lost between the two files except what an older rotation replaced.
    const auto rotated = Lines(sink.RotatedPath());
    // The two files must join without a gap: if the rotated one ends with n = 6, the current one
    // has to begin with 7.
    EXPECT_EQ(nlohmann::json::parse(rotated.back())["n"].get<int>() + 1, nlohmann::json::parse(last.front())["n"]);
}

}  // namespace
}  // namespace hex
