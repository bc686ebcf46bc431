/*
 * Takes the real JSON sheets through compile, parse and content check: first as they stand,
 * expecting no log line and no problem, then once per deliberate breakage, expecting at least one
 * problem. Sources reads the sheets into a map, Load compiles them into one buffer and parses it,
 * and test::CheckContent judges the tables that TableDataManager then holds. Those tables are
 * static and outlive a test, so they are reset after each test and after each broken case.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "content/ContentCheck.h"
#include "content/TableDataManager.h"
#include "content/TableSource.h"

namespace hex {
namespace {

using nlohmann::json;

// The game's own sheets, as the build compiles them.
std::map<std::string, json> Sources() {
    std::map<std::string, json> sheets;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(HEX_SOURCE_DIR) / "content" / "tables")) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const json sheet = json::parse(in);
        // The key is the name inside the sheet, not the file name.
        sheets[sheet["sheet"].get<std::string>()] = sheet;
    }
    return sheets;
}

// Compiles and loads the sheets; the log lines of the load.
std::vector<std::string> Load(const std::map<std::string, json>& sheets) {
    ByteWriter out;
    for (const auto& [name, sheet] : sheets) {
        std::string error;
        EXPECT_TRUE(TableSource::CompileSheet(sheet, out, &error)) << error;
    }
    // Created after the compile loop, so the lines returned come from the parse alone.
    LogCapture log;
    EXPECT_TRUE(TableDataManager::Parse(out.Take()));
    std::vector<std::string> lines;
    for (const auto& l : log.Lines()) lines.push_back(l.text);
    return lines;
}

class Content : public ::testing::Test {
protected:
    void TearDown() override { TableDataManager::Reset(); }
};

TEST_F(Content, TheGameContentIsCompleteInEveryLanguage) {
    // Compared with an empty list instead of asking empty(), so a failure prints the logged lines.
    EXPECT_EQ(Load(Sources()), std::vector<std::string>{});
    const auto problems = test::CheckContent();
    for (const auto& p : problems) ADD_FAILURE() << p;
}

// Returns a reference into the sheet, so assigning to the result edits it in place. The first
// match wins; no match throws, so a case whose row has left the content fails instead of testing
// nothing.
json& Row(json& sheet, const std::string& field, const json& value) {
    for (json& row : sheet["rows"]) {
        if (row[field] == value) return row;
    }
    throw std::runtime_error("no row with " + field + " = " + value.dump());
}

// The check must catch what would break the game; each case breaks one thing.
TEST_F(Content, TheCheckCatchesBrokenContent) {
    using Edit = std::function<void(std::map<std::string, json>&)>;
    const std::vector<std::pair<std::string, Edit>> cases = {
        {"a catalogue text without a row",
         [](auto& s) {
             auto& rows = s["LocalizationTableData"]["rows"];
             rows.erase(std::remove_if(rows.begin(), rows.end(), [](const json& r) { return r["Key"] == "sk_idle"; }), rows.end());
         }},
        {"a row text without a row", [](auto& s) { Row(s["MapSizeTableData"], "Entry", 1)["Name"] = "sk_no_such_text"; }},
        {"an empty language column", [](auto& s) { Row(s["LocalizationTableData"], "Key", "sk_start")["Japanese"] = ""; }},
        {"a lost placeholder", [](auto& s) { Row(s["LocalizationTableData"], "Key", "sk_player_n")["French"] = "Joueur"; }},
        {"eleven base styles", [](auto& s) { Row(s["TileStyleTableData"], "Entry", 1012)["Base"] = false; }},
        {"a missing grade", [](auto& s) { s["GameGradeTableData"]["rows"].erase(3); }},
        {"a size generator 1003 cannot build", [](auto& s) { Row(s["MapSizeTableData"], "MaxPlayers", 12)["MapRow"] = 25; }},
        {"an odd participant count", [](auto& s) { Row(s["MapSizeTableData"], "MaxPlayers", 4)["MaxPlayers"] = 5; }},
        {"an even row count", [](auto& s) { Row(s["MapSizeTableData"], "MaxPlayers", 4)["MapRow"] = 18; }},
        {"a broken unlock chain", [](auto& s) { Row(s["LadderMapTableData"], "Entry", 1003)["RequireMap"] = 4242; }},
        {"a missing achievement", [](auto& s) { s["AchievementTableData"]["rows"].erase(0); }},
    };
    for (const auto& [what, edit] : cases) {
        // Read afresh for each case, so one edit cannot carry over into the next.
        auto sheets = Sources();
        edit(sheets);
        // The log lines are dropped, but Load still expects the edited sheets to compile and
        // parse. An edit must therefore break the content, not the format.
        Load(sheets);
        EXPECT_FALSE(test::CheckContent().empty()) << what;
        TableDataManager::Reset();
    }
}

}  // namespace
}  // namespace hex
