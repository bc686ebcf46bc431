/*
 * Feeds hand-built table files to TableDataManager::Parse and checks what its static lookups
 * return: grouped and plain rows, texts by language, damaged input and the field order of the row
 * types. FileBuilder lays sheets end to end in the binary format, while Help and Text make short
 * rows for it. What Parse loads is static, so the fixture resets it after each test; within a
 * test, the next Parse replaces the last one's tables.
 */
#include <gtest/gtest.h>

#include "base/Log.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace hex {
namespace {

// Builds a table file sheet by sheet.
class FileBuilder {
public:
    // Writes a sheet head (name, grouped flag, 32-bit row count) and then each row through its own
    // Write. Nothing separates or counts the sheets, so chained calls simply continue the file.
    template <typename Row>
    FileBuilder& Sheet(const std::string& name, bool grouped, const std::vector<Row>& rows) {
        _w.WriteString(name);
        _w.WriteBool(grouped);
        _w.WriteInt32(static_cast<std::int32_t>(rows.size()));
        for (const Row& r : rows) r.Write(_w);
        return *this;
    }
    // Appends bytes with no head or length, which lets a test put a damaged tail behind intact
    // sheets.
    FileBuilder& Raw(const Bytes& bytes) {
        _w.WriteBytes(bytes);
        return *this;
    }
    Bytes Take() { return _w.Take(); }

private:
    ByteWriter _w;
};

// Without a name the text key comes from the entry: Help(3) carries "sk_help_3", which a Text row
// can then translate.
AssistantTableData Help(int entry, const std::string& name = "") {
    return AssistantTableData::Make({entry, name.empty() ? "sk_help_" + std::to_string(entry) : name, "sk_desc"});
}

// The texts stand in the order English, Simplified, Traditional, Japanese, German, French. Every
// row gets entry 0, so several of them load together only because texts are told apart by key, not
// by entry.
LocalizationTableData Text(const std::string& key, const std::string& english, const std::string& japanese = "ja") {
    return LocalizationTableData::Make({0, key, false, english, "zhs", "zht", japanese, "de", "fr"});
}

class Tables : public ::testing::Test {
protected:
    void TearDown() override { TableDataManager::Reset(); }
};

// Keeps the order of the rows, so comparing the result also checks their order within a group.
std::vector<int> Entries(const std::vector<std::shared_ptr<ITableData>>& rows) {
    std::vector<int> out;
    for (const auto& r : rows) out.push_back(r->GetEntry());
    return out;
}

// A positive entry opens a group; zero or a negative entry joins the group that is open. In 5, 0,
// 0, 7, -1 the two zeros fall under 5 and the -1 under 7. The first row opens a group whatever its
// entry, so 0, -3, 4 gives group 0 with two rows and group 4 with one.
TEST_F(Tables, GroupedSheetsCollectRowsUnderTheFirstEntry) {
    struct Case {
        std::vector<int> entries;
        std::map<int, std::vector<int>> groups;
    };
    const std::vector<Case> cases = {
        {{5, 0, 0, 7, -1}, {{5, {5, 0, 0}}, {7, {7, -1}}}},
        {{0, -3, 4}, {{0, {0, -3}}, {4, {4}}}},
        {{1, 2, 3}, {{1, {1}}, {2, {2}}, {3, {3}}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        std::vector<AssistantTableData> rows;
        for (int e : c.entries) rows.push_back(Help(e));
        ASSERT_TRUE(TableDataManager::Parse(FileBuilder().Sheet(TableDataSheet::Assistant, true, rows).Take()));
        const auto* table = TableDataManager::GetRawDataArrayTable(TableDataSheet::Assistant);
        // Holds for the case without rows too: the sheet was read, so its table exists and merely
        // has no groups.
        ASSERT_NE(table, nullptr);
        std::map<int, std::vector<int>> got;
        for (const auto& [entry, group] : *table) got[entry] = Entries(group);
        EXPECT_EQ(got, c.groups);
        // A grouped sheet is reached only through the array getter; the plain getter answers null
        // for it.
        EXPECT_EQ(TableDataManager::GetRawDataTable(TableDataSheet::Assistant), nullptr);
    }
}

// The two Assistant sheets are split by a Localization sheet, so rows must add up by sheet name
// even when the sheets are not neighbours: 2 + 1 = 3 entries.
TEST_F(Tables, PlainSheetsByEntrySheetsOfOneNameAddUpAndTextsGoToTheLanguageTable) {
    const Bytes file = FileBuilder()
                           .Sheet(TableDataSheet::Assistant, false, std::vector{Help(3), Help(1)})
                           .Sheet(TableDataSheet::Localization, false, std::vector{Text("sk_help_3", "Fog")})
                           .Sheet(TableDataSheet::Assistant, false, std::vector{Help(2)})
                           .Sheet(TableDataSheet::GameGrade, false, std::vector<GameGradeTableData>{})
                           .Take();
    ASSERT_TRUE(TableDataManager::Parse(file));
    const auto* help = TableDataManager::GetRawDataTable(TableDataSheet::Assistant);
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->size(), 3u);
    // Name() looks the key up in the language table, while NameKey() below gives the stored key.
    // "Fog" stands only in the English column, so this line also relies on English being the
    // current language.
    EXPECT_EQ(TableDataManager::Get<AssistantTableData>(TableDataSheet::Assistant, 3)->Name(), "Fog");
    EXPECT_EQ(TableDataManager::Get<AssistantTableData>(TableDataSheet::Assistant, 3)->NameKey(), "sk_help_3");
    EXPECT_EQ(TableDataManager::Get<AssistantTableData>(TableDataSheet::Assistant, 9), nullptr);
    // Texts are not rows; an empty sheet is present, a sheet never read is not.
    EXPECT_EQ(TableDataManager::GetRawDataTable(TableDataSheet::Localization), nullptr);
    ASSERT_NE(TableDataManager::GetRawDataTable(TableDataSheet::GameGrade), nullptr);
    EXPECT_TRUE(TableDataManager::GetRawDataTable(TableDataSheet::GameGrade)->empty());
    EXPECT_EQ(TableDataManager::GetRawDataTable(TableDataSheet::TileStyle), nullptr);

    // A new file replaces everything.
    ASSERT_TRUE(TableDataManager::Parse({}));
    // Empty input counts as a valid file without sheets: Parse succeeds, and both the rows and the
    // texts of the previous file are gone.
    EXPECT_EQ(TableDataManager::GetRawDataTable(TableDataSheet::Assistant), nullptr);
    EXPECT_EQ(TableDataManager::GetText("sk_help_3"), "");
}

// The Japanese column is left empty on purpose: the lookup must return that empty text and not
// fall back to English.
TEST_F(Tables, TextsByLanguageWithoutFallback) {
    const LocalizationTableData row = LocalizationTableData::Make(
        {1, "sk_settings", true, "Settings", "设置", "設定", "", "Einstellungen", "Paramètres"});
    ASSERT_TRUE(TableDataManager::Parse(FileBuilder().Sheet(TableDataSheet::Localization, false, std::vector{row}).Take()));
    const std::vector<std::pair<kLanguage, std::string>> expected = {
        {kLanguage::English, "Settings"}, {kLanguage::Deutsch, "Einstellungen"}, {kLanguage::French, "Paramètres"},
        {kLanguage::Japanese, ""},        {kLanguage::Simplified, "设置"},        {kLanguage::Traditional, "設定"},
    };
    for (const auto& [language, text] : expected) {
        EXPECT_EQ(TableDataManager::GetText("sk_settings", language), text);
        // LocalText::SETTINGS() takes no language, so the expectation below holds only if it
        // follows the language set here.
        TableDataManager::SetLanguage(language);
        EXPECT_EQ(TableDataManager::Language(), language);
        EXPECT_EQ(LocalText::SETTINGS(), text);  // read afresh on every call
    }
    EXPECT_EQ(TableDataManager::GetText("sk_unknown"), "");
    // Neither Count nor -1 is a language with a column of its own; both must yield empty text.
    EXPECT_EQ(TableDataManager::GetText("sk_settings", kLanguage::Count), "");
    EXPECT_EQ(TableDataManager::GetText("sk_settings", static_cast<kLanguage>(-1)), "");
    EXPECT_EQ(LocalText::IDLE(), "");  // no row, no failure
}

// A repeated text key is milder than a repeated row entry: Parse still returns true and the first
// text, "On", stays. A repeated row entry makes Parse fail, as the damage cases below show.
TEST_F(Tables, ARepeatedTextKeyIsLoggedAndTheLaterRowSkipped) {
    LogCapture log;
    ASSERT_TRUE(TableDataManager::Parse(FileBuilder()
                                            .Sheet(TableDataSheet::Localization, false,
                                                   std::vector{Text("sk_on", "On"), Text("sk_on", "Onward")})
                                            .Take()));
    EXPECT_EQ(TableDataManager::GetText("sk_on"), "On");
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "sk_on"));
}

// Each case puts one damaged tail behind the same intact sheet. Parse must return false and log an
// error, yet entry 1 of the intact sheet must still be found.
TEST_F(Tables, DamageStopsParsingAndKeepsTheSheetsReadBefore) {
    const Bytes good = FileBuilder().Sheet(TableDataSheet::Assistant, false, std::vector{Help(1)}).Take();
    // Well formed with zero rows, so the unknown name is the only thing Parse can object to.
    ByteWriter unknownSheet;
    unknownSheet.WriteString("NoSuchTableData");
    unknownSheet.WriteBool(false);
    unknownSheet.WriteInt32(0);
    ByteWriter negativeCount;
    negativeCount.WriteString(TableDataSheet::TileStyle);
    negativeCount.WriteBool(false);
    negativeCount.WriteInt32(-1);
    // The largest 32-bit count with no row behind it: Parse has to stop at the missing data.
    ByteWriter hugeCount;
    hugeCount.WriteString(TableDataSheet::TileStyle);
    hugeCount.WriteBool(false);
    hugeCount.WriteInt32(0x7FFFFFFF);
    // Uses entry 2 twice, not entry 1, so the clash lies within this sheet and not with the intact
    // one before it.
    const Bytes repeated =
        FileBuilder().Sheet(TableDataSheet::Assistant, false, std::vector{Help(2), Help(2)}).Take();
    // Both rows have the positive entry 4, so each would open a group of its own, and the second
    // repeats the first.
    const Bytes repeatedGroup =
        FileBuilder().Sheet(TableDataSheet::MapSize, true, std::vector{MapSizeTableData::Make({4, 4, 9, 9, "a"}),
                                                                        MapSizeTableData::Make({4, 6, 9, 9, "b"})})
            .Take();
    Bytes cutRow = FileBuilder().Sheet(TableDataSheet::Assistant, false, std::vector{Help(5)}).Take();
    // The head still promises one row, but the last two bytes of that row are gone.
    cutRow.resize(cutRow.size() - 2);

    // In the last case the length byte announces a name of three bytes and only two follow.
    const std::vector<std::pair<const char*, Bytes>> cases = {
        {"a name that is not a row type", unknownSheet.Take()},
        {"a negative row count", negativeCount.Take()},
        {"more rows than data", hugeCount.Take()},
        {"a repeated entry", repeated},
        {"a repeated group entry", repeatedGroup},
        {"data ending inside a row", cutRow},
        {"data ending inside a sheet head", Bytes{3, 'A', 'b'}},
    };
    for (const auto& [what, tail] : cases) {
        // A new capture for each case, so an error logged by one cannot satisfy the check of the
        // next.
        LogCapture log;
        EXPECT_FALSE(TableDataManager::Parse(FileBuilder().Raw(good).Raw(tail).Take())) << what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, "TableDataManager")) << what;
        EXPECT_NE(TableDataManager::Get<AssistantTableData>(TableDataSheet::Assistant, 1), nullptr) << what;
    }
}

// Compares bytes for all fields at once: a row made in memory is written, parsed and written
// again, and both outputs must match. A field read out of turn would come back in the wrong place
// or break the parse.
TEST_F(Tables, RowTypesReadTheirFieldsInFileOrder) {
    const auto ladder = LadderMapTableData::Make({1003, true, 2, 0, 1003, 1005, "MapIcon1003", {1, 2, 3, 4},
                                                  "sk_map_name", "sk_map_desc", "Team", 1002, 600, true});
    const auto grade = GameGradeTableData::Make({4, 2, 3, 5, 200, 60, true, "sk_grade"});
    const auto ach = AchievementTableData::Make({9003, "id", "icon", "sk_a", "sk_b", 1, 100, 15, 7, 8, 400});
    const auto style = TileStyleTableData::Make({1006, "TileStyle1006", 200, true, true});
    const auto gate = GateMapTableData::Make({1013, 2, "Gate", "data", 5, 9, 3, true, 150});
    const auto size = MapSizeTableData::Make({6, 12, 35, 29, "sk_size"});
    const Bytes file = FileBuilder()
                           .Sheet(TableDataSheet::LadderMap, false, std::vector{ladder})
                           .Sheet(TableDataSheet::GameGrade, false, std::vector{grade})
                           .Sheet(TableDataSheet::Achievement, false, std::vector{ach})
                           .Sheet(TableDataSheet::TileStyle, false, std::vector{style})
                           .Sheet(TableDataSheet::GateMap, false, std::vector{gate})
                           .Sheet(TableDataSheet::MapSize, false, std::vector{size})
                           .Sheet(TableDataSheet::Localization, false,
                                  std::vector{Text("sk_map_name", "Twin Continents"), Text("sk_grade", "Expert")})
                           .Take();
    ASSERT_TRUE(TableDataManager::Parse(file));
    // Each row writes back exactly what it read.
    auto rewrite = [](const auto* row) {
        ByteWriter w;
        row->Write(w);
        return w.Take();
    };
    auto written = [](const auto& row) {
        ByteWriter w;
        row.Write(w);
        return w.Take();
    };
    const auto* l = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, 1003);
    ASSERT_NE(l, nullptr);
    // Equal bytes prove the reading but not the accessors. The checks below cover those, since a
    // getter tied to the wrong field would leave the bytes unchanged.
    EXPECT_EQ(rewrite(l), written(ladder));
    EXPECT_EQ(l->Name(), "Twin Continents");
    EXPECT_EQ(l->Description(), "");  // a key without text
    EXPECT_EQ(l->Color(), (std::vector<std::uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(l->RequireCoin(), 600);
    EXPECT_TRUE(l->Test());
    const auto* g = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, 4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(rewrite(g), written(grade));
    EXPECT_EQ(g->Name(), "Expert");
    // The values beside it differ (2, 3, 5), so a getter one field off would show. The same goes
    // for Param1 below, where 15 stands between 100 and 7.
    EXPECT_EQ(g->AiStart(), 3);
    EXPECT_EQ(g->CoinBonus(), 60);
    const auto* a = TableDataManager::Get<AchievementTableData>(TableDataSheet::Achievement, 9003);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(rewrite(a), written(ach));
    EXPECT_EQ(a->Param1(), 15);
    EXPECT_EQ(a->Reward(), 400);
    EXPECT_EQ(rewrite(TableDataManager::Get<TileStyleTableData>(TableDataSheet::TileStyle, 1006)), written(style));
    EXPECT_EQ(rewrite(TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, 1013)), written(gate));
    EXPECT_EQ(rewrite(TableDataManager::Get<MapSizeTableData>(TableDataSheet::MapSize, 6)), written(size));
}

}  // namespace
}  // namespace hex
