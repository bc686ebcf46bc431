#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "content/TableSource.h"

namespace hex {
namespace {

using nlohmann::json;

// Empty bytes stand for a refusal, as a sheet that compiles has at least its head. The reason is
// passed on only when the caller asks for it.
Bytes Compile(const json& sheet, std::string* error = nullptr) {
    ByteWriter out;
    std::string fault;
    const bool ok = TableSource::CompileSheet(sheet, out, &fault);
    if (error != nullptr) *error = fault;
    return ok ? out.Take() : Bytes{};
}

TEST(TableSource, CompilesRowsAsTheRowTypesReadThem) {
    const json ladder = json::parse(R"({"sheet": "LadderMapTableData", "rows": [
        {"Entry": 1004, "Cylinder": true, "Creator": 1004, "Icon": "MapIcon1004", "Color": [40, 170, 150, 255],
         "Name": "sk_n", "Description": "sk_d", "Author": "Team", "RequireMap": 1003, "RequireCoin": 1000}]})");
    const json texts = json::parse(R"({"sheet": "LocalizationTableData", "rows": [
        {"Key": "sk_a", "English": "A", "Deutsch": "A-de", "French": "A-fr", "Japanese": "A-ja", "Simplified": "A-zhs", "Traditional": "A-zht"},
        {"Entry": 7, "Key": "sk_b", "English": "B"}]})");
    Bytes file = Compile(ladder);
    const Bytes more = Compile(texts);
    // Compiled sheets can be joined byte for byte, because the format has no file header and no
    // sheet count.
    file.insert(file.end(), more.begin(), more.end());
    ASSERT_TRUE(TableDataManager::Parse(file));
    const auto* row = TableDataManager::Get<LadderMapTableData>(TableDataSheet::LadderMap, 1004);
    ASSERT_NE(row, nullptr);
    ByteWriter got;
    row->Write(got);
    ByteWriter want;
    // Fields left out of the JSON must build as zero or false: here the third, fourth and sixth
    // values and the last flag.
    LadderMapTableData::Make({1004, true, 0, 0, 1004, 0, "MapIcon1004", {40, 170, 150, 255}, "sk_n", "sk_d", "Team", 1003,
                              1000, false})
        .Write(want);
    EXPECT_EQ(got.Data(), want.Data());
    EXPECT_EQ(TableDataManager::GetText("sk_a", kLanguage::Traditional), "A-zht");
    // The row has only an English text, so the missing German one stays empty.
    EXPECT_EQ(TableDataManager::GetText("sk_b", kLanguage::Deutsch), "");
    // There is no fixture here, so the test clears the static tables itself.
    TableDataManager::Reset();
}

TEST(TableSource, DumpAndBuildRoundTrip) {
    const json sheet = json::parse(R"({"sheet": "AssistantTableData", "grouped": true, "rows": [
        {"Entry": 5, "Name": "sk_x"}, {"Entry": 0, "Description": "sk_y"}]})");
    const Bytes file = Compile(sheet);
    std::string error;
    const auto dumped = TableSource::Decompile(file, &error);
    ASSERT_TRUE(dumped) << error;
    ASSERT_EQ((*dumped)["sheets"].size(), 1u);
    EXPECT_EQ((*dumped)["sheets"][0]["grouped"], true);
    EXPECT_EQ((*dumped)["sheets"][0]["rows"][1]["Description"], "sk_y");
    // Goes through printed text and back, so it also shows that a saved dump can be compiled
    // again. Fields the first source left out must not change the bytes.
    EXPECT_EQ(Compile(json::parse((*dumped)["sheets"][0].dump())), file);

    Bytes cut = file;
    // One byte short, so the file ends inside its last row.
    cut.pop_back();
    EXPECT_FALSE(TableSource::Decompile(cut, &error));
    EXPECT_FALSE(error.empty());
    // Otherwise well formed: length 2, the name "No", a false flag and a zero count. Only the
    // unknown name is wrong.
    EXPECT_FALSE(TableSource::Decompile(Bytes{2, 'N', 'o', 0, 0, 0, 0, 0}, &error));

    // Text that is not UTF-8 cannot be shown as JSON: a clean refusal, not a half dump.
    for (const char* text : {"sk_\xC3", "sk_\xED\xA0\x80", "sk_\xC0\xAF"}) {  // cut off, surrogate, overlong
        // Written through the row type and not through Compile, because the JSON parser would
        // already turn such text away.
        ByteWriter damaged;
        damaged.WriteString("AssistantTableData");
        damaged.WriteBool(false);
        damaged.WriteInt32(1);
        AssistantTableData::Make({1, text, "sk_d"}).Write(damaged);
        EXPECT_FALSE(TableSource::Decompile(damaged.Data(), &error)) << text;
    }
}

TEST(TableSource, RejectsSourcesThatWouldBuildAWrongFile) {
    // Each source has one fault. The numbers lie just past the limit: 2147483648 is one above the
    // largest 32-bit integer, and 256 one above a byte. Misspelt keys such as "row" or "MaxPlayer"
    // must be refused, or the build would silently lack the data meant for them.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"unknown sheet", R"({"sheet": "FooTableData", "rows": []})"},
        {"no sheet name", R"({"rows": []})"},
        {"unknown sheet key", R"({"sheet": "MapSizeTableData", "row": []})"},
        {"unknown field", R"({"sheet": "MapSizeTableData", "rows": [{"Entry": 1, "MaxPlayer": 2}]})"},
        {"no entry", R"({"sheet": "MapSizeTableData", "rows": [{"MaxPlayers": 2}]})"},
        {"text for a number", R"({"sheet": "MapSizeTableData", "rows": [{"Entry": "1"}]})"},
        {"number beyond 32 bits", R"({"sheet": "MapSizeTableData", "rows": [{"Entry": 2147483648}]})"},
        {"number for a flag", R"({"sheet": "TileStyleTableData", "rows": [{"Entry": 1, "Base": 1}]})"},
        {"colour value beyond a byte", R"({"sheet": "LadderMapTableData", "rows": [{"Entry": 1, "Color": [256]}]})"},
        {"rows not a list", R"({"sheet": "MapSizeTableData", "rows": {}})"},
    };
    for (const auto& [what, source] : cases) {
        std::string error;
        EXPECT_TRUE(Compile(json::parse(source), &error).empty()) << what;
        EXPECT_FALSE(error.empty()) << what;
    }
}

}  // namespace
}  // namespace hex
