/*
 * Checks how the game's JSON configuration is parsed from text and loaded from a file. A full text
 * must fill each section without a warning, while a faulty one must give a single warning, both in
 * the caller's list and in the log, and leave the defaults standing. A missing file counts as no
 * fault and gives the defaults silently.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "base/Log.h"
#include "store/GameConfig.h"

namespace hex {
namespace {

TEST(GameConfigTest, ReadsEverySection) {
    std::vector<std::string> warnings;
    const GameConfig c = GameConfig::Parse(R"({
        "adverts": {"enabled": false, "testMode": false, "cooldownSeconds": 30, "dailyLimit": 3, "countdownSeconds": 20},
        "rooms": {"url": "wss://rooms.example.org/ws", "region": "eu"},
        "backend": {"url": "https://api.example.org", "titleId": "HX1", "platformLeaderboard": "ladder"}})",
                                           &warnings);
    EXPECT_TRUE(warnings.empty());
    // The default for TestMode is true, so the false below shows that the text was really read.
    EXPECT_FALSE(c.Adverts.Enabled);
    EXPECT_FALSE(c.Adverts.TestMode);
    EXPECT_EQ(c.Adverts.CooldownSeconds, 30);
    EXPECT_EQ(c.Adverts.DailyLimit, 3);
    EXPECT_EQ(c.Adverts.CountdownSeconds, 20);
    EXPECT_EQ(c.Rooms.Url, "wss://rooms.example.org/ws");
    EXPECT_EQ(c.Rooms.Region, "eu");
    EXPECT_EQ(c.Backend.Url, "https://api.example.org");
    EXPECT_EQ(c.Backend.TitleId, "HX1");
    EXPECT_EQ(c.Backend.PlatformLeaderboard, "ladder");
}

TEST(GameConfigTest, BadValuesAndUnknownKeysWarnAndKeepTheDefaults) {
    struct Case {
        const char* text;
        const char* warning;
    };
    // Each text has exactly one fault, since the loop demands exactly one warning. Covered are
    // values out of range or of the wrong type, malformed URLs, unknown names at both levels, and
    // texts that are no object or no JSON. The second string is only a part of the expected
    // warning.
    const Case cases[] = {
        {R"({"adverts": {"cooldownSeconds": -1}})", "adverts.cooldownSeconds"},
        {R"({"adverts": {"dailyLimit": 2.5}})", "adverts.dailyLimit"},
        {R"({"adverts": {"countdownSeconds": 0}})", "adverts.countdownSeconds"},
        {R"({"adverts": {"testMode": "no"}})", "adverts.testMode"},
        {R"({"adverts": {"volume": 3}})", "unknown key \"adverts.volume\""},
        {R"({"adverts": [1]})", "\"adverts\" is not an object"},
        {R"({"rooms": {"url": "rooms.example.org"}})", "rooms.url"},
        {R"({"rooms": {"url": "ws://a b"}})", "rooms.url"},
        {R"({"backend": {"titleId": 7}})", "backend.titleId"},
        {R"({"ads": {}})", "unknown section \"ads\""},
        {R"([1, 2])", "not a JSON object"},
        {R"({"adverts": )", "not JSON"},
    };
    const GameConfig defaults;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> warnings;
        // Made anew for each case, so a warning logged for an earlier text cannot satisfy this
        // one.
        LogCapture log;
        const GameConfig read = GameConfig::Parse(c.text, &warnings);
        // An assertion, not an expectation, because the next line reads warnings[0].
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.warning), std::string::npos) << warnings[0];
        EXPECT_TRUE(log.Contains(LogLevel::Warning, c.warning));
        // Compared with a default-built GameConfig, so these checks hold when a default changes;
        // those for TestMode and the two strings name their value outright.
        EXPECT_EQ(read.Adverts.CooldownSeconds, defaults.Adverts.CooldownSeconds);
        EXPECT_EQ(read.Adverts.DailyLimit, defaults.Adverts.DailyLimit);
        EXPECT_EQ(read.Adverts.CountdownSeconds, defaults.Adverts.CountdownSeconds);
        EXPECT_TRUE(read.Adverts.TestMode);
        EXPECT_TRUE(read.Rooms.Url.empty());
        EXPECT_TRUE(read.Backend.TitleId.empty());
    }
}

TEST(GameConfigTest, AMissingFileGivesTheDefaultsAndAFileIsRead) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hex-config-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::vector<std::string> warnings;
    EXPECT_TRUE(GameConfig::Load(dir / "missing.json", &warnings).Adverts.TestMode);
    EXPECT_TRUE(warnings.empty());
    // The temporary stream closes at the end of the statement, so the text is on disk before Load
    // opens it.
    std::ofstream(dir / GameConfig::FILE_NAME) << R"({"adverts": {"testMode": false}})";
    EXPECT_FALSE(GameConfig::Load(dir / GameConfig::FILE_NAME, &warnings).Adverts.TestMode);
    EXPECT_TRUE(warnings.empty());
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace hex
