/*
 * Tests the text form of campaign gates from source to game data. Parse turns a head of key =
 * value lines and a drawn grid into map words and marks, or names the file, line and column of a
 * fault. Check then judges a whole list of gates against the tables it is given, and Sheet writes
 * the list as JSON rows whose map data is read back here. The last test runs the gate files in the
 * source tree through Parse and Check and looks at the tiles under their marks.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>
#include <sstream>

#include "battle/Tile.h"
#include "battle/GateSource.h"

namespace hex {
namespace {

const char* kHead =
    "entry = 1001\n"
    "chapter = 1\n"
    "reward = 20\n"
    "automator = 255\n"
    "perfect = 4\n"
    "good = 7\n";

// A 3 x 2 grid: row 1 (odd, indented) on top.
std::string Source(const std::string& head, const std::string& grid) { return head + "grid:\n" + grid; }

TEST(GateSource, ReadsCellsBottomRowFirstWithOwnersPowerAndMarks) {
    std::string error;
    const auto g = GateSources::Parse(Source(kHead + std::string("cylinder = true\nfog = true\ngrade = 2\n"),
                                             "   ~   ^   S2:5@B\n"
                                             "S1:3@A oc  ob:7\n"),
                                      "t.gate", &error);
    ASSERT_TRUE(g) << error;
    EXPECT_EQ(g->Info.MapCol, 3);
    EXPECT_EQ(g->Info.MapRow, 2);
    EXPECT_TRUE(g->Info.Cylinder);
    EXPECT_TRUE(g->Info.HasFog);
    EXPECT_EQ(g->Info.GameGrade, 2);
    EXPECT_EQ(g->Info.MaxPlayers, 2);
    ASSERT_EQ(g->Info.MapData.size(), 6u);
    // The low byte is the type, the next the owner, the rest the power: S1:3 is 2 | 1 << 8 | 3 <<
    // 16. In the owner byte creeps are 0, block is 0xFF and free is 0x80.
    EXPECT_EQ(g->Info.MapData[0], 0x00030102u);  // stronghold of seat 1, power 3
    EXPECT_EQ(g->Info.MapData[1], 0x00010001u);  // creep plain, power 1 by default
    EXPECT_EQ(g->Info.MapData[2], 0x0007FF01u);  // block plain, power 7
    EXPECT_EQ(g->Info.MapData[3], 0x00008004u);  // free water
    EXPECT_EQ(g->Info.MapData[4], 0x00008003u);  // mountain
    EXPECT_EQ(g->Info.MapData[5], 0x00050202u);
    // A mark holds a tile index counted from the bottom left: B stands in row 1, column 2, so 1 *
    // 3 + 2 = 5.
    EXPECT_EQ(g->Marks.at('A'), 0);
    EXPECT_EQ(g->Marks.at('B'), 5);
    // Drawn back, the grid reads the same.
    const auto again = GateSources::Parse(Source(kHead, GateSources::DrawGrid(g->Info, false)), "t.gate", &error);
    ASSERT_TRUE(again) << error;
    // Only the words are compared, since the second source is built on kHead alone, without the
    // cylinder, fog and grade lines.
    EXPECT_EQ(again->Info.MapData, g->Info.MapData);
}

TEST(GateSource, FaultsNameFileLineAndColumn) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // A well-formed grid for the cases whose fault is in the head.
    const std::string grid = "  o  S2\nS1 o\n";
    // Columns count from 1 and point at the faulty part, not at the start of the cell: in "S1
    // o1:100" the cell begins at column 4 but the bad power at column 7.
    const std::vector<Case> cases = {
        {Source(kHead, "  o  S2\nS1 x\n"), "t.gate:9:4: 'x' is not a cell type"},
        {Source(kHead, "  o  S2\nS1 o13\n"), "t.gate:9:5: an owner is 1 to 12"},
        {Source(kHead, "  o  S2\nS1 o:4\n"), "t.gate:9:5: only an owned cell carries power"},
        {Source(kHead, "  o  S2\nS1 o1:100\n"), "t.gate:9:7: power is 1 to 99"},
        {Source(kHead, "  o  ^2\nS1 o\n"), "t.gate:8:7: a hollow or mountain cell has no owner"},
        {Source(kHead, "  o  S2@a\nS1 o\n"), "t.gate:8:8: a mark is @ and one capital letter"},
        {Source(kHead, "  o@A  S2\nS1@A o\n"), "t.gate:9:1: mark A is used twice"},
        {Source(kHead, "  o  S2 o\nS1 o\n"), "t.gate:9:1: row has 2 cells, the top row 3"},
        {Source(kHead, "o  S2\nS1 o\n"), "t.gate:8:1: odd rows (counted from 0 at the bottom) are indented"},
        {Source(kHead + std::string("colour = red\n"), grid), "t.gate:7:1: unknown key 'colour'"},
        {Source(kHead + std::string("entry = 1002\n"), grid), "t.gate:7:1: 'entry' is given twice"},
        {Source(kHead + std::string("fog = maybe\n"), grid), "t.gate:7:7: fog is true or false"},
        {Source(kHead + std::string("player = 1 1 0\n"), grid), "t.gate:7:10: player is: seat ally automator style"},
        {Source("entry = 1001\nchapter = 1\n", grid), "t.gate:3:1: 'automator' is missing"},
        {std::string(kHead), "t.gate:6:1: no 'grid:' line"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(GateSources::Parse(c.text, "t.gate", &error)) << c.expected;
        // Only the beginning has to match, so a message may go on after the expected text.
        EXPECT_EQ(error.substr(0, c.expected.size()), c.expected) << c.text;
    }
}

// A campaign that passes every check; each case breaks one thing.
struct Campaign {
    std::vector<GateSource> gates;
    Campaign() {
        // Twenty-three gates in chapters of 12, 4, 4 and 3, each ending with its boss.
        for (int entry = 1001; entry <= 1023; ++entry) {
            const int chapter = entry <= 1012 ? 1 : entry <= 1016 ? 2 : entry <= 1020 ? 3 : 4;
            const bool boss = entry == 1012 || entry == 1016 || entry == 1020 || entry == 1023;
            std::ostringstream text;
            text << "entry = " << entry << "\nchapter = " << chapter << "\nboss = " << (boss ? "true" : "false")
                 << "\nreward = 10\nautomator = 1\nperfect = 5\ngood = 9\ngrid:\n";
            if (entry <= 1007) {
                // 7 wide, marks where the tutorial looks for them.
                std::vector<std::string> cells(7 * 7, "o");
                cells[0] = "S1";
                cells[48] = "S2";
                for (const auto& [mark, index] : GateSources::TutorialMarks().at(entry))
                    cells[static_cast<std::size_t>(index)] += std::string("@") + mark;
                // Cells are indexed from the bottom left but the source is drawn from the top, so
                // rows are written from 6 down to 0, with the odd ones indented as Parse demands.
                for (int r = 6; r >= 0; --r) {
                    text << (r % 2 ? "   " : "");
                    for (int c = 0; c < 7; ++c) text << cells[static_cast<std::size_t>(r * 7 + c)] << "     ";
                    text << "\n";
                }
            } else {
                text << "  o  S2\nS1 o\n";
            }
            std::string error;
            auto g = GateSources::Parse(text.str(), std::to_string(entry) + ".gate", &error);
            EXPECT_TRUE(g) << error;
            // A gate that failed to parse is left out, after the failure is recorded, rather than
            // dereferenced.
            if (g) gates.push_back(*g);
        }
    }
    // Finds a gate by position, which holds only while no earlier gate has been removed; the case
    // that erases 1005 must not use it for later entries.
    GateSource& Gate(int entry) { return gates[static_cast<std::size_t>(entry - 1001)]; }
};

GateCheckContext Tables() {
    GateCheckContext c;
    c.Known = true;
    c.Grades = {1, 2, 3, 4};
    // One fewer than the five participants in the "styles" case, which is what makes that case
    // fail.
    c.BaseStyles = 4;
    c.Styles = {1001, 1002, 1003, 1004, 1005};
    return c;
}

TEST(GateSource, ChecksTheWholeCampaign) {
    std::string error;
    {
        // The untouched campaign has to pass first; otherwise a failure below would not show that
        // the one broken thing caused it.
        Campaign ok;
        EXPECT_TRUE(GateSources::Check(ok.gates, Tables(), &error)) << error;
    }
    struct Case {
        std::string name;
        std::function<void(Campaign&)> breakIt;
        std::string expected;
    };
    // The gate named in a message is the one where the fault shows, not always the one changed:
    // without 1005 it is 1006, and with 1011 made a boss it is 1012, the chapter's second. The
    // "twice" case changes Entry yet still expects 1009.gate, so the name must come from the file.
    // Removing 1023 also takes chapter 4's boss, so 1022 is made one to leave a single fault.
    const std::vector<Case> cases = {
        {"gap", [](Campaign& c) { c.gates.erase(c.gates.begin() + 4); }, "1006.gate:1:1: entries run from 1001 without gaps: 1005"},
        {"twice", [](Campaign& c) { c.Gate(1009).Entry = 1008; }, "1009.gate:1:1: entry 1008 is used twice"},
        {"chapter 5", [](Campaign& c) { c.Gate(1023).Chapter = 5; }, "1023.gate:2:1: chapters are 1 to 4"},
        {"two bosses", [](Campaign& c) { c.Gate(1011).Boss = true; }, "1012.gate:3:1: chapter 1 has a second boss"},
        {"no boss", [](Campaign& c) { c.Gate(1023).Boss = false; }, "chapter 4 has no boss gate"},
        {"no 1023", [](Campaign& c) { c.gates.pop_back(); c.Gate(1022).Boss = true; }, "gate 1023 must exist"},
        {"perfect above good", [](Campaign& c) { c.Gate(1010).Perfect = 10; }, "1010.gate:6:1: 1 <= perfect <= good"},
        {"perfect 0", [](Campaign& c) { c.Gate(1010).Perfect = 0; }, "1010.gate:6:1: 1 <= perfect <= good"},
        {"computer 4", [](Campaign& c) { c.Gate(1010).Automator = 4; }, "1010.gate:5:1: computer numbers are"},
        {"grade", [](Campaign& c) { c.Gate(1010).Info.GameGrade = 9; }, "grade 9 is not in the grade table"},
        {"styles", [](Campaign& c) { c.Gate(1010).Info.MaxPlayers = 5; }, "5 participants need as many base styles"},
        {"seat", [](Campaign& c) { c.Gate(1010).Info.MapData[1] = 0x00010301u; }, "1010.gate:10:4: seat 3 is not a participant"},
        {"stronghold", [](Campaign& c) { c.Gate(1010).Info.MapData[0] = 0x00030101u; }, "participant 1 has no stronghold"},
        {"mark", [](Campaign& c) { c.Gate(1003).Marks['B'] = 19; }, "mark B is at tile 19, the tutorial points at 18"},
        {"person", [](Campaign& c) {
             // These players are set in code and have no source line, so KeyLine supplies the one
             // to report. Seat 1 is given a computer number here, which is the fault.
             Player p1, p2;
             p1.Seat = 1, p1.Ally = 1, p1.Automator = 2, p1.Style = 1001;
             p2.Seat = 2, p2.Ally = 2, p2.Automator = 1, p2.Style = 1002;
             c.Gate(1010).Info.Players = {p1, p2};
             c.Gate(1010).KeyLine["player"] = 8;
         }, "1010.gate:8:1: the person plays seat 1"},
        {"list style", [](Campaign& c) {
             // Seat 1 has Automator 0 this time, which gets past the rule on the person and lets
             // the style be judged. The fault is in the second player, so the line is 8 + 1 = 9.
             Player p1, p2;
             p1.Seat = 1, p1.Ally = 1, p1.Automator = 0, p1.Style = 1001;
             p2.Seat = 2, p2.Ally = 2, p2.Automator = 1, p2.Style = 77;
             c.Gate(1010).Info.Players = {p1, p2};
             c.Gate(1010).KeyLine["player"] = 8;
         }, "1010.gate:9:1: style 77 is not in the style table"},
    };
    for (const Case& c : cases) {
        Campaign broken;
        c.breakIt(broken);
        error.clear();
        EXPECT_FALSE(GateSources::Check(broken.gates, Tables(), &error)) << c.name;
        // Searched for anywhere in the message, because some expected texts leave out the file
        // position in front.
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.name << ": " << error;
    }
}

TEST(GateSource, SheetHasRowZeroAndNamesByChapterPlace) {
    Campaign c;
    const auto sheet = nlohmann::json::parse(GateSources::Sheet(c.gates));
    const auto& rows = sheet.at("rows");
    // Row zero plus the 23 gates, so row n is gate 1000 + n: row 13 is 1013, the first of chapter
    // 2, and row 23 is 1023, the third of chapter 4.
    ASSERT_EQ(rows.size(), 24u);
    EXPECT_EQ(rows[0].at("Entry"), 0);
    EXPECT_EQ(rows[0].at("Chapter"), 0);
    EXPECT_EQ(rows[1].at("Name"), "1-1");
    EXPECT_EQ(rows[13].at("Name"), "2-1");
    EXPECT_EQ(rows[23].at("Name"), "4-3");
    const auto map = GameHelper::ParseMapData(rows[13].at("Data").get<std::string>());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->Name, "2-1");
    EXPECT_EQ(map->DateTime, 0);
}

// The shipped sources pass the checks, and the tutorial marks stand on the tiles its lessons need.
TEST(GateSource, ShippedGatesPassAndTeachOnTheRightTiles) {
    namespace fs = std::filesystem;
    std::vector<GateSource> gates;
    // Directory order is unspecified, so the gates may arrive in any order; the lookup below
    // therefore searches by Entry. Each entry in the folder is parsed as a gate, so a stray file
    // fails the test.
    for (const auto& entry : fs::directory_iterator(fs::path(HEX_SOURCE_DIR) / "content/gates")) {
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        std::string error;
        auto g = GateSources::Parse(text.str(), entry.path().filename().string(), &error);
        ASSERT_TRUE(g) << error;
        gates.push_back(*g);
    }
    // Adding or removing a gate file means changing this number.
    ASSERT_EQ(gates.size(), 48u);
    GateCheckContext tables = Tables();
    // The small tables used above are widened to twelve base styles, with style numbers 1001 to
    // 1012 to go with them.
    tables.BaseStyles = 12;
    for (int s = 1001; s <= 1012; ++s) tables.Styles.insert(s);
    std::string error;
    EXPECT_TRUE(GateSources::Check(gates, tables, &error)) << error;

    auto gate = [&](int entry) -> const GateSource& {
        for (const GateSource& g : gates)
            if (g.Entry == entry) return g;
        // An ASSERT cannot be used in a lambda that returns a value; the exception ends the test
        // as a failure instead.
        throw std::runtime_error("missing gate");
    };
    auto type = [&](int entry, char mark) {
        const GateSource& g = gate(entry);
        // A mark that is absent makes at() throw, which also fails the test.
        return static_cast<TileType>(g.Info.MapData[static_cast<std::size_t>(g.Marks.at(mark))] & 0xFFu);
    };
    auto seat = [&](int entry, char mark) {
        const GateSource& g = gate(entry);
        return static_cast<int>((g.Info.MapData[static_cast<std::size_t>(g.Marks.at(mark))] >> 8) & 0xFFu);
    };
    auto owned = [&](int entry) {
        int n = 0;
        // Counts the tiles whose owner byte is 1, so a result of 1 means seat 1 starts with a
        // single tile.
        for (std::uint32_t w : gate(entry).Info.MapData) n += ((w >> 8) & 0xFFu) == 1;
        return n;
    };
    EXPECT_EQ(type(1001, 'A'), TileType::Stronghold);
    EXPECT_EQ(seat(1001, 'A'), 1);
    EXPECT_EQ(seat(1001, 'B'), Player::NONE);
    EXPECT_EQ(type(1002, 'B'), TileType::Plain);
    EXPECT_EQ(seat(1002, 'B'), Player::CREEPS);
    EXPECT_EQ(owned(1003), 1);
    EXPECT_EQ(type(1003, 'B'), TileType::Mountain);
    EXPECT_EQ(type(1004, 'B'), TileType::Water);
    EXPECT_EQ(type(1005, 'A'), TileType::Stronghold);
    EXPECT_EQ(seat(1005, 'A'), Player::NONE);
    EXPECT_EQ(owned(1005), 1);
    EXPECT_EQ(owned(1006), 1);
    EXPECT_TRUE(gate(1006).Info.HasFog);
    EXPECT_EQ(type(1007, 'A'), TileType::Plain);
    EXPECT_EQ(seat(1007, 'A'), Player::CREEPS);
}

}  // namespace
}  // namespace hex
