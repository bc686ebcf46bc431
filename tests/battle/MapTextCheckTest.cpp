/*
 * Feeds editor map texts to MapTextCheck::Read and checks which are accepted and what reason a
 * refused one gives. EditorMap builds a map that passes; most tests change something in it, turn
 * it into text with ToText, or with Plain and TextOf when the bytes themselves must be altered,
 * and read that text back. A text is the map's binary form, compressed with zlib and then written
 * as Base64, so each layer can be damaged on its own. The tile style rows sit in TableDataManager,
 * shared state that the fixture fills before each test and empties after it.
 */
#include <gtest/gtest.h>

#include <functional>

#include "base/Base64.h"
#include "base/Bytes.h"
#include "base/Zlib.h"
#include "battle/MapInfo.h"
#include "battle/MapInfoCheck.h"
#include "battle/MapTextCheck.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace hex {
namespace {

// An editor map as the form makes it: 9 x 7, three participants, a few owned cells.
MapInfo EditorMap() {
    MapInfo m;
    m.Name = "Delta";
    m.Author = "Ann";
    m.MaxPlayers = 3;
    m.MapCol = 9;
    m.MapRow = 7;
    // Each of the 63 cells (9 x 7) packs the tile type in its lowest byte, then the seat, then the
    // power. 0x00050102 is type 2, seat 1, power 5; a seat byte of 0x80 means unowned, 0 means
    // creeps and 0xFF blocks.
    m.MapData.assign(63, 0x00008001u);
    m.MapData[0] = 0x00050102u;   // seat 1 stronghold, 5
    m.MapData[10] = 0x00030202u;  // seat 2 stronghold, 3
    m.MapData[20] = 0x00010001u;  // creeps, 1
    m.MapData[30] = 0x0063FF04u;  // blocks on water, 99
    m.MapData[40] = 0x00008003u;  // unowned mountain
    m.MapData[41] = 0x00008000u;  // hollow
    const int styles[] = {1001, 1002, 1003};
    for (int i = 0; i < 3; ++i) {
        Player p;
        p.Seat = static_cast<std::uint8_t>(i + 1);
        // One bit per seat, giving masks 1, 2 and 4, so each participant is a team of one.
        p.Ally = 1u << i;
        p.Name = i == 0 ? "Ann" : "Player " + std::to_string(i);
        // Seat 1 has to be the person (0) and the others computer players, or the map would be
        // refused.
        p.Automator = i == 0 ? 0 : 1;
        p.Style = styles[i];
        m.Players.push_back(p);
    }
    return m;
}

// Takes raw bytes rather than a MapInfo, so a test can wrap a damaged binary form in sound zlib
// and Base64 layers and reach the checks behind them.
std::string TextOf(const Bytes& plain) { return Base64::Encode(Zlib::Compress(plain, 9)); }

// With withPlayers false the participant list is absent altogether, which differs from the empty
// list that ToText writes.
Bytes Plain(const MapInfo& m, bool withPlayers = true) {
    ByteWriter w;
    m.Write(w);
    if (withPlayers) m.WritePlayers(w);
    return w.Take();
}

class MapTextCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        TableDataManager::Reset();
        // Covers the three styles EditorMap uses; a style without a row here, such as 77, is
        // refused.
        for (int entry : {1001, 1002, 1003, 1004}) {
            TileStyleTableData::Fields f;
            f.entry = entry;
            f.image = "TileStyle" + std::to_string(entry);
            f.base = true;
            TableDataManager::AddRow(TableDataSheet::TileStyle, std::make_shared<TileStyleTableData>(TileStyleTableData::Make(f)));
        }
    }
    void TearDown() override { TableDataManager::Reset(); }
};

TEST_F(MapTextCheckTest, TheEditorsOwnTextPassesAndReadsBackEqual) {
    const MapInfo m = EditorMap();
    std::string reason;
    const auto back = MapTextCheck::Read(m.ToText(), reason);
    ASSERT_TRUE(back) << reason;
    // Comparing the texts covers whatever the writer puts in them, without naming the fields.
    EXPECT_EQ(back->ToText(), m.ToText());
}

TEST_F(MapTextCheckTest, WhitespaceAnywhereIsIgnored) {
    const std::string text = EditorMap().ToText();
    std::string spread = " \t";
    for (std::size_t i = 0; i < text.size(); ++i) {
        spread += text[i];
        // i = 0 and 14 add a space, i = 7 and 21 a line break, so both kinds fall inside the
        // Base64 text.
        if (i % 7 == 0) spread += i % 2 ? "\r\n" : " ";
    }
    std::string reason;
    EXPECT_TRUE(MapTextCheck::Read(spread + "\n\f\v", reason)) << reason;
}

TEST_F(MapTextCheckTest, HighBitsOfCellsAreClearedAndATextWithoutPlayersGetsNone) {
    MapInfo m = EditorMap();
    // Cell 5 keeps its lower three bytes and loses the 0xAB, so stray high bits do not cause a
    // refusal.
    m.MapData[5] = 0xAB008001u;
    // MaxPlayers stays 3: a map with no participants at all passes, while a list of two is refused
    // in the table below.
    m.Players.clear();
    std::string reason;
    auto back = MapTextCheck::Read(TextOf(Plain(m, false)), reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_EQ(back->MapData[5], 0x00008001u);
    EXPECT_TRUE(back->Players.empty());
    // The game's own writer puts an empty list on a map without participants: the same.
    back = MapTextCheck::Read(m.ToText(), reason);
    ASSERT_TRUE(back) << reason;
    EXPECT_TRUE(back->Players.empty());
}

// One refused text per rule; each must name its rule in the reason.
TEST_F(MapTextCheckTest, EachRuleRefusesItsText) {
    using Edit = std::function<void(MapInfo&)>;
    struct Case {
        const char* what;
        Edit edit;
        const char* reason;
    };
    const std::string long33(33, 'a');
    // Where an edit changes the size to 6 columns or 65 rows it also refills the cells, 42 for 6 x
    // 7, and MaxPlayers 1 cuts the list to one, so that a count mismatch is not a second reason to
    // refuse. In the cell values the bytes read power, seat, type: 0x00010401 is power 1 on seat
    // 4, one past the three participants. 1u << 12 is a single bit, yet 4096 is still refused as a
    // team mask.
    const Case cases[] = {
        {"6 columns", [](MapInfo& m) { m.MapCol = 6; m.MapData.assign(42, 0x8001); }, "MapCol"},
        {"65 rows", [](MapInfo& m) { m.MapRow = 65; m.MapData.assign(9 * 65, 0x8001); }, "MapRow"},
        {"1000 x 1000", [](MapInfo& m) { m.MapCol = m.MapRow = 1000; m.MapData.clear(); }, "MapCol"},
        {"cells for another size", [](MapInfo& m) { m.MapData.pop_back(); }, "cells for 9 x 7"},
        {"cell type 5", [](MapInfo& m) { m.MapData[3] = 0x00008005u; }, "tile type 5"},
        {"unowned with power", [](MapInfo& m) { m.MapData[3] = 0x00018001u; }, "unowned with power 1"},
        {"owned mountain", [](MapInfo& m) { m.MapData[3] = 0x00010103u; }, "has an owner"},
        {"owned hollow", [](MapInfo& m) { m.MapData[3] = 0x00010100u; }, "has an owner"},
        {"seat past the participants", [](MapInfo& m) { m.MapData[3] = 0x00010401u; }, "seat 4"},
        {"seat 129", [](MapInfo& m) { m.MapData[3] = 0x00018101u; }, "seat 129"},
        {"owned with power 0", [](MapInfo& m) { m.MapData[3] = 0x00000101u; }, "power 0"},
        {"owned with power 100", [](MapInfo& m) { m.MapData[3] = 0x00640101u; }, "power 100"},
        {"MaxPlayers 1", [](MapInfo& m) { m.MaxPlayers = 1; m.Players.resize(1); }, "MaxPlayers 1"},
        {"MaxPlayers 14", [](MapInfo& m) { m.MaxPlayers = 14; }, "MaxPlayers 14"},
        {"fewer participants than MaxPlayers", [](MapInfo& m) { m.Players.pop_back(); }, "lists 2 participants"},
        {"seats out of order", [](MapInfo& m) { std::swap(m.Players[1].Seat, m.Players[2].Seat); }, "sits on seat 3"},
        {"participant 1 a computer", [](MapInfo& m) { m.Players[0].Automator = 1; }, "must be the person"},
        {"computer player 5", [](MapInfo& m) { m.Players[1].Automator = 5; }, "computer player 5"},
        {"a second person", [](MapInfo& m) { m.Players[2].Automator = 0; }, "computer player 0"},
        {"two-bit team mask", [](MapInfo& m) { m.Players[1].Ally = 3; }, "team mask 3"},
        {"team mask 0", [](MapInfo& m) { m.Players[1].Ally = 0; }, "team mask 0"},
        {"team mask 1 << 12", [](MapInfo& m) { m.Players[1].Ally = 1u << 12; }, "team mask 4096"},
        {"style not in the table", [](MapInfo& m) { m.Players[2].Style = 77; }, "tile style 77"},
        {"map name of 33 characters", [long33](MapInfo& m) { m.Name = long33; }, "map name is longer"},
        {"author with a control character", [](MapInfo& m) { m.Author = "A\tn"; }, "author holds a control"},
        {"participant name not UTF-8", [](MapInfo& m) { m.Players[1].Name = "ab\xC3"; }, "not valid UTF-8"},
        {"participant name overlong UTF-8", [](MapInfo& m) { m.Players[1].Name = "\xC0\xAF"; }, "not valid UTF-8"},
        {"participant name with C1 control", [](MapInfo& m) { m.Players[2].Name = "x\xC2\x85"; }, "control character"},
        // What any map must be holds for the editor's too.
        {"start power past a byte", [](MapInfo& m) { m.MyStart = 2147483647; }, "MyStart 2147483647"},
        {"negative battle seed", [](MapInfo& m) { m.BattleSeed = -1; }, "BattleSeed -1"},
    };
    for (const Case& c : cases) {
        // A fresh map per case, so that no edit carries over into the next.
        MapInfo m = EditorMap();
        c.edit(m);
        std::string reason;
        EXPECT_FALSE(MapTextCheck::Read(m.ToText(), reason)) << c.what;
        // A refusal for some other reason would satisfy the line above, so the reason is checked
        // too.
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
}

TEST_F(MapTextCheckTest, DamagedAndOversizedTextsAreRefused) {
    const MapInfo m = EditorMap();
    const std::string good = m.ToText();
    const Bytes plain = Plain(m);
    // One byte after a complete binary form. TextOf packs it properly, so Base64 and zlib have
    // nothing to object to and the left-over check must catch it.
    Bytes extra = plain;
    extra.push_back(0);
    // A zlib bomb: a small text that inflates far past the cap.
    const std::string bomb = Base64::Encode(Zlib::Compress(Bytes(1 << 20, 0), 9));
    // Shows that the bomb slips under the text length limit, so the refusal has to come from
    // inflating its 1 MiB of zeros.
    ASSERT_LT(bomb.size(), MapTextCheck::MAX_TEXT);
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // The truncated text is cut to a multiple of four characters, for example 150 / 2 = 75 down to
    // 72, so it stays whole Base64 and fails in zlib. Dropping just the last character breaks that
    // multiple and fails in Base64 instead.
    const Case cases[] = {
        {"empty", "", "not one complete zlib stream"},
        {"over 64 KiB", std::string(MapTextCheck::MAX_TEXT + 1, 'A'), "longer than"},
        {"unpadded or short Base64", good.substr(0, good.size() - 1), "Base64"},
        {"a character outside the alphabet", "*" + good.substr(1), "Base64"},
        {"truncated", good.substr(0, (good.size() / 2) & ~std::size_t{3}), "zlib"},
        {"zlib bomb", bomb, "zlib"},
        {"byte left over", TextOf(extra), "left over"},
        {"binary form cut off", TextOf(Bytes(plain.begin(), plain.begin() + 40)), "binary form"},
    };
    for (const Case& c : cases) {
        std::string reason;
        EXPECT_FALSE(MapTextCheck::Read(c.text, reason)) << c.what;
        EXPECT_NE(reason.find(c.reason), std::string::npos) << c.what << ": " << reason;
    }
}

TEST_F(MapTextCheckTest, TheEditorMapCheckAcceptsAMapWithoutParticipants) {
    MapInfo m = EditorMap();
    m.Players.clear();
    std::string reason;
    EXPECT_TRUE(MapInfoCheck::CheckEditorMap(m, &reason)) << reason;
    m.MapData.clear();  // a new map before the editor fills it
    // MapCol and MapRow still say 9 x 7: zero cells pass here, although Read refuses 62 cells for
    // that size.
    EXPECT_TRUE(MapInfoCheck::CheckEditorMap(m, &reason)) << reason;
}

}  // namespace
}  // namespace hex
