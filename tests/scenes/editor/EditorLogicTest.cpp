// The editor's logic without views: strokes, supply, hold repeat, the form's numbers and
// participants, the paste check's use, slots and unlocks, the test guard.
#include <gtest/gtest.h>

#include "base/Log.h"
#include "base/Storage.h"
#include "battle/BattleCore.h"
#include "battle/Map.h"
#include "battle/Tile.h"
#include "content/LocalText.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "scenes/frontend/GameData.h"
#include "scenes/editor/EditorCanvas.h"
#include "scenes/editor/EditorSlots.h"
#include "scenes/editor/MapSettings.h"
#include "scenes/frontend/TextFormat.h"

namespace hex {
namespace {

// Packs a cell the way the stored words do: type in the low byte, seat in the next, power from bit
// 16 up, so seat 2 with power 7 adds 0x70200. A stored word equal to Cell(type) proves that owner
// and power are both gone.
constexpr std::uint32_t Cell(TileType type, int seat = Player::NONE, int power = 0) {
    return static_cast<std::uint32_t>(type) | (static_cast<std::uint32_t>(seat) << 8) | (static_cast<std::uint32_t>(power) << 16);
}

class EditorLogic : public ::testing::Test {
protected:
    // The store goes in first, so what the tests save lands in memory. The style table is rebuilt
    // because InitPlayers hands out its entries, and the styles expected further down depend on
    // these six rows.
    void SetUp() override {
        Storage::Install(&store);
        TableDataManager::Reset();
        for (int entry = 1001; entry <= 1006; ++entry) {
            TileStyleTableData::Fields f;
            f.entry = entry;
            f.image = "TileStyle" + std::to_string(entry);
            f.base = true;
            TableDataManager::AddRow(TableDataSheet::TileStyle, std::make_shared<TileStyleTableData>(TileStyleTableData::Make(f)));
        }
        GameData::Instance().TheProfile = Profile{};
    }
    // Storage holds a pointer to the fixture's own store, so it must be taken out before that
    // member is destroyed.
    void TearDown() override {
        TableDataManager::Reset();
        Storage::Install(nullptr);
    }

    // A flat 9 x 7 plain map with two participants.
    MapInfo Flat() {
        MapInfo m;
        m.MapCol = 9;
        m.MapRow = 7;
        m.Cylinder = false;
        m.MaxPlayers = 2;
        MapSettings::InitPlayers(m, 2, "Ann");
        m.MapData.assign(63, Cell(TileType::Plain));
        return m;
    }

    // Reads the slot back through the loader, so checks see what was written and not the canvas's
    // live map.
    MapInfo Stored(int slot) {
        MapInfo back;
        EXPECT_TRUE(MapInfo::Load(Storage::Instance(), slot, back));
        return back;
    }

    MemoryKeyValueStore store;
    // One core is shared by the whole process and SetUp leaves it alone; a test that reads the map
    // calls canvas.Init first to put its own there.
    BattleCore& core = BattleCore::Instance();
    EditorCanvas canvas;
};

TEST_F(EditorLogic, ANewMapIsBuiltFromTheDefaultTerrainAndSaved) {
    MapInfo m = Flat();
    m.MapData.clear();
    // An empty cell list asks Init for a new map: it fills the caller's MapInfo in place and saves
    // it to the slot at once, before a stroke is made.
    canvas.Init(core, m, TileType::Water, 4);
    ASSERT_EQ(m.MapData.size(), 63u);
    EXPECT_EQ(Stored(4).MapData, std::vector<std::uint32_t>(63, Cell(TileType::Water)));
    EXPECT_EQ(canvas.SeatList, (std::vector<std::uint8_t>{1, 2, 0, 255}));
}

TEST_F(EditorLogic, ACellOfASeatWithoutPlayerLoadsUnownedWithAWarning) {
    MapInfo m = Flat();
    m.MapData[5] = Cell(TileType::Plain, 7, 4);
    LogCapture log;
    canvas.Init(core, m, TileType::Plain, 0);
    EXPECT_TRUE(core.TheMap().GetTile(5)->IsFree());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "seat 7"));
}

TEST_F(EditorLogic, MountainOverOwnedTilesClearsThemPlainKeepsThem) {
    MapInfo m = Flat();
    m.MapData[0] = Cell(TileType::Stronghold, 1, 5);
    m.MapData[1] = Cell(TileType::Plain, 1, 3);
    m.MapData[30] = Cell(TileType::Plain, 2, 4);
    canvas.Init(core, m, TileType::Plain, 0);
    canvas.Mode = EditorMode::Terrain;
    canvas.CurrentType = TileType::Plain;
    EXPECT_TRUE(canvas.Apply(core.TheMap().GetTile(30)).Changed);
    EXPECT_EQ(core.TheMap().GetTile(30)->Seat(), 2);
    canvas.CurrentType = TileType::Mountain;
    canvas.Apply(core.TheMap().GetTile(30));
    const Tile* t = core.TheMap().GetTile(30);
    EXPECT_TRUE(t->IsFree());
    EXPECT_EQ(t->Power, 0);
    // The test saves nothing itself: Apply writes the map to the slot, and the word holds neither
    // seat nor power.
    EXPECT_EQ(Stored(0).MapData[30], Cell(TileType::Mountain));
}

TEST_F(EditorLogic, ErasingAStrongholdCutsItsTilesOffAndIsSavedSo) {
    MapInfo m = Flat();
    m.MapData[0] = Cell(TileType::Stronghold, 2, 5);
    m.MapData[1] = Cell(TileType::Plain, 2, 1);
    m.MapData[2] = Cell(TileType::Plain, 2, 4);
    canvas.Init(core, m, TileType::Plain, 1);
    // Tile 2 must be fed at the start, or losing its supply further down would prove nothing.
    ASSERT_GT(core.TheMap().GetTile(2)->Voltage, 0);
    canvas.Mode = EditorMode::Force;
    canvas.ClearForce = true;
    // Erasing takes the owner off tile 0 but leaves the terrain. Tiles 1 and 2 then have no
    // stronghold to feed them and lose one unit: 1 becomes 0, which frees the tile, and 4 becomes
    // 3.
    const EditorCanvas::Stroke s = canvas.Apply(core.TheMap().GetTile(0));
    EXPECT_TRUE(s.Changed);
    EXPECT_EQ(s.SupplyMoved.size(), 2u);
    const std::vector<std::uint32_t> cells = Stored(1).MapData;
    EXPECT_EQ(cells[0], Cell(TileType::Stronghold));
    EXPECT_EQ(cells[1], Cell(TileType::Plain));        // its last unit: free
    EXPECT_EQ(cells[2], Cell(TileType::Plain, 2, 3));  // one unit less
}

TEST_F(EditorLogic, PlacingKeepsThePowerPlacedEvenWhereTheOldOwnerWasFed) {
    MapInfo m = Flat();
    m.MapData[0] = Cell(TileType::Stronghold, 1, 5);
    m.MapData[1] = Cell(TileType::Plain, 1, 3);
    canvas.Init(core, m, TileType::Plain, 0);
    canvas.Mode = EditorMode::Force;
    canvas.CurrentSeat = 2;
    canvas.CurrentPower = 7;
    // Tile 1 was fed by seat 1 and now goes to seat 2, which has no stronghold. The unit that a
    // lost supply costs in the erasing test must not come off here, so 7 is stored and not 6.
    canvas.Apply(core.TheMap().GetTile(1));
    EXPECT_EQ(Stored(0).MapData[1], Cell(TileType::Plain, 2, 7));
}

TEST_F(EditorLogic, ForceStrokesSkipTilesThatCannotBeOwned) {
    MapInfo m = Flat();
    const int centre = 3 * 9 + 4;
    m.MapData[centre] = Cell(TileType::Mountain);
    canvas.Init(core, m, TileType::Plain, 0);
    canvas.Mode = EditorMode::Force;
    const Vec2 at = core.TheMap().GetTileCenter(centre);
    EXPECT_EQ(canvas.Pick(at), nullptr);  // a stroke cannot start on a mountain
    canvas.Mode = EditorMode::Terrain;
    EXPECT_NE(canvas.Pick(at), nullptr);

    // A seven-tile brush on a plain beside the mountain and a hollow.
    const int start = centre + 1;
    Map& map = core.TheMap();
    std::vector<Tile*> ring = map.GetTiles(map.GetTile(start), 1);
    ASSERT_EQ(ring.size(), 7u);
    // Takes a neighbour that is not the mountain, so the ring holds two different tiles that
    // cannot be owned.
    Tile* hollow = ring[1]->Index == centre ? ring[2] : ring[1];
    hollow->Type = TileType::Hollow;
    canvas.Mode = EditorMode::Force;
    canvas.CurrentBrush = 1;
    canvas.CurrentSeat = 1;
    const EditorCanvas::Stroke s = canvas.Apply(map.GetTile(start));
    // Seven tiles less the mountain and the hollow leave five; the stroke goes on around them.
    EXPECT_EQ(s.Touched.size(), 5u);
    EXPECT_TRUE(map.GetTile(centre)->IsFree());
    EXPECT_TRUE(hollow->IsFree());
}

TEST_F(EditorLogic, TouchesFartherThanATileFromItsCentreOrOffTheMapPickNothing) {
    MapInfo m = Flat();
    canvas.Init(core, m, TileType::Plain, 0);
    const Vec2 c = core.TheMap().GetTileCenter(0);
    EXPECT_NE(canvas.Pick({c.x + 1.0f, c.y}), nullptr);
    // Tile 0 is in the first column of a flat map, so no neighbour to the left can take this touch
    // and distance alone decides.
    EXPECT_EQ(canvas.Pick({c.x - 1.13f, c.y}), nullptr);
    EXPECT_EQ(canvas.Pick({-50.0f, -50.0f}), nullptr);
}

TEST_F(EditorLogic, OnACylinderATouchOnAnyCopyPicksTheTile) {
    MapInfo m = Flat();
    m.Cylinder = true;
    canvas.Init(core, m, TileType::Plain, 0);
    const float w = canvas.WrapWidth();
    const Vec2 c = core.TheMap().GetTileCenter(4);
    // Shifts of several whole widths to both sides show that the wrap is not a single correction
    // by one width.
    for (float k : {-3.0f, -1.0f, 1.0f, 2.0f, 5.0f}) {
        Tile* t = canvas.Pick({c.x + k * w + 0.3f, c.y});
        ASSERT_NE(t, nullptr) << k;
        EXPECT_EQ(t->Index, 4) << k;
    }
    // The first column's left half on the copy to the right of the map.
    const Vec2 first = core.TheMap().GetTileCenter(9);
    // Tile 9 is column 0 of row 1. Half a unit short of a full turn lies by the seam, where the
    // touch must go to the next copy's first column and not to the last column.
    Tile* t = canvas.Pick({first.x + w - 0.5f, first.y});
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Index, 9);
}

TEST_F(EditorLogic, HoldingRepeatsAfterHalfASecondWithinOneTo99) {
    canvas.CurrentPower = 2;
    canvas.Press(true);
    int moved = 0;
    // FixedStep tells whether the power changed, so the sum counts the changes. In 26 steps there
    // are none; the 27th takes 2 to 3.
    for (int step = 0; step < 26; ++step) moved += canvas.FixedStep();
    EXPECT_EQ(moved, 0);  // held for exactly half a second (25 steps) is not past it
    EXPECT_TRUE(canvas.FixedStep());
    EXPECT_EQ(canvas.CurrentPower, 3);
    for (int step = 0; step < 200; ++step) canvas.FixedStep();
    EXPECT_EQ(canvas.CurrentPower, 99);
    canvas.Release(true);
    canvas.Press(false);
    for (int step = 0; step < 300; ++step) canvas.FixedStep();
    EXPECT_EQ(canvas.CurrentPower, 1);
    EXPECT_FALSE(canvas.DecreasePower());
    canvas.Release(false);
    canvas.CurrentPower = 99;
    EXPECT_FALSE(canvas.IncreasePower());
}

TEST_F(EditorLogic, TheTestGuardWantsAllCellsKnownSeatsAndTwoStrongholds) {
    MapInfo m = Flat();
    m.MapData[0] = Cell(TileType::Stronghold, 1, 2);
    m.MapData[10] = Cell(TileType::Stronghold, 2, 2);
    // Seat 0 has no participant and still passes; seat 3 in the cases below does not.
    m.MapData[20] = Cell(TileType::Plain, 0, 3);
    // The unedited map has to pass, so that a refusal below can be put down to its one edit.
    EXPECT_TRUE(EditorMapTestReady(m, m.Players));
    struct Case {
        const char* what;
        std::function<void(MapInfo&)> edit;
    };
    const Case cases[] = {
        {"no cells", [](MapInfo& x) { x.MapData.clear(); }},
        {"a cell missing", [](MapInfo& x) { x.MapData.pop_back(); }},
        {"a seat without participant", [](MapInfo& x) { x.MapData[30] = Cell(TileType::Plain, 3, 1); }},
        {"participant 1 without stronghold", [](MapInfo& x) { x.MapData[0] = Cell(TileType::Plain, 1, 2); }},
        {"nobody else with a stronghold", [](MapInfo& x) { x.MapData[10] = Cell(TileType::Plain, 2, 2); }},
    };
    for (const Case& c : cases) {
        MapInfo x = m;
        c.edit(x);
        EXPECT_FALSE(EditorMapTestReady(x, x.Players)) << c.what;
    }
}

TEST(MapSettingsNumbers, FieldsAreCorrectedAsTyped) {
    struct Case {
        const char* input;
        MapSettings::IntField field;
        int want;
    };
    // An empty field gives the default, 25 columns or 6 participants. Sizes stay within 7 to 63,
    // and an even one drops to the odd number below: 8 to 7, 10 to 9. Participants are held within
    // 2 to 12, and an even number such as 4 is kept.
    const Case cases[] = {
        {"", MapSettings::MAP_COL, 25},   {"8", MapSettings::MAP_COL, 7},    {"2", MapSettings::MAP_ROW, 7},
        {"70", MapSettings::MAP_ROW, 63}, {"64", MapSettings::MAP_COL, 63},  {"6", MapSettings::MAP_COL, 7},
        {"100", MapSettings::MAP_COL, 63}, {"10", MapSettings::MAP_COL, 9}, {"", MapSettings::MAX_PLAYERS, 6},
        {"1", MapSettings::MAX_PLAYERS, 2}, {"13", MapSettings::MAX_PLAYERS, 12}, {"4", MapSettings::MAX_PLAYERS, 4},
    };
    for (const Case& c : cases) EXPECT_EQ(MapSettings::OnInputInteger(c.input, c.field), c.want) << c.input;
    // Letters go before the cut to three digits: 1a2345 becomes 12345 and then 123. Cutting first
    // would leave 12.
    EXPECT_EQ(MapSettings::LimitDigits("1a2345"), "123");
    EXPECT_EQ(MapSettings::LimitName(std::string(40, 'x') ), std::string(32, 'x'));
    EXPECT_EQ(MapSettings::LimitName("A\tnn 海"), "Ann 海");
}

TEST_F(EditorLogic, RaisingParticipantsAddsFreeStylesAndLoweringDropsTheLast) {
    MapInfo m;
    MapSettings::InitPlayers(m, 2, "Ann");
    m.Players[1].Style = 1003;  // the second took a later style
    MapSettings::InitPlayers(m, 4, "Ann");
    ASSERT_EQ(m.Players.size(), 4u);
    EXPECT_EQ(m.Players[2].Name, Format(LocalText::PLAYER_N(), 2));
    EXPECT_EQ(m.Players[3].Name, Format(LocalText::PLAYER_N(), 3));
    EXPECT_EQ(m.Players[2].Automator, 1);
    // Ally is one bit placed by index: 1 << 2 is 4 and 1 << 3 is 8. EntryOfAlly turns the bit back
    // into the index.
    EXPECT_EQ(m.Players[2].Ally, 4u);
    EXPECT_EQ(m.Players[3].Ally, 8u);
    // The second participant's move to 1003 left 1002 free, so the third gets 1002 and the fourth
    // skips 1003 for 1004.
    EXPECT_EQ(m.Players[2].Style, 1002);
    EXPECT_EQ(m.Players[3].Style, 1004);
    EXPECT_EQ(MapSettings::EntryOfAlly(m.Players[3].Ally, 4), 3);
    MapSettings::InitPlayers(m, 3, "Ann");
    ASSERT_EQ(m.Players.size(), 3u);
    EXPECT_EQ(m.Players[0].Name, "Ann");
    EXPECT_EQ(m.Players[2].Style, 1002);
}

TEST_F(EditorLogic, APasteWithoutParticipantsGetsDefaultsAndARefusalLogsItsReason) {
    MapInfo m = Flat();
    m.Players.clear();
    m.MaxPlayers = 3;
    // The text states three participants but lists none, so the parser fills in three defaults and
    // gives the first the name passed in.
    const auto pasted = MapSettings::ParsePasted(m.ToText(), "Bea");
    ASSERT_TRUE(pasted);
    ASSERT_EQ(pasted->Players.size(), 3u);
    EXPECT_EQ(pasted->Players[0].Name, "Bea");
    LogCapture log;
    EXPECT_FALSE(MapSettings::ParsePasted("AAAA", "Bea"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Map text refused"));
}

TEST_F(EditorLogic, UnlockingCostsExactly1000CoinsAndDeletingLeavesTheSlotEmpty) {
    Profile& profile = GameData::Instance().TheProfile;
    EXPECT_EQ(EditorSlots::Of(profile, 3), EditorSlots::State::Locked);
    profile.Coin = 999;
    EXPECT_FALSE(EditorSlots::UnlockWithCoins(3));
    EXPECT_EQ(profile.Coin, 999);
    EXPECT_EQ(EditorSlots::Of(profile, 3), EditorSlots::State::Locked);
    profile.Coin = 1000;
    EXPECT_TRUE(EditorSlots::UnlockWithCoins(3));
    EXPECT_EQ(profile.Coin, 0);
    EXPECT_EQ(EditorSlots::Of(profile, 3), EditorSlots::State::Empty);
    EXPECT_TRUE(store.Get("Archive_Profile").has_value());

    // MapInfo::Save is given just the storage, the slot and the map, so the profile's entry is set
    // by hand. Delete has to undo both the entry and the stored map.
    profile.EditorSlots[3] = 1;
    ASSERT_TRUE(MapInfo::Save(Storage::Instance(), 3, Flat()));
    EditorSlots::Delete(3);
    EXPECT_EQ(EditorSlots::Of(profile, 3), EditorSlots::State::Empty);
    EXPECT_FALSE(store.Get("cm3").has_value());
}

TEST_F(EditorLogic, ASlotThatFailsTheCheckShowsAFreshMapAndKeepsItsValue) {
    MapInfo big = Flat();
    big.MapCol = 200;
    // The 1400 cells match 200 x 7, so the refusal comes from the size itself and not from missing
    // cells. Save lets such a map through; Load does not.
    big.MapData.assign(200 * 7, Cell(TileType::Plain));
    ASSERT_TRUE(MapInfo::Save(Storage::Instance(), 2, big));
    const std::string before = *store.Get("cm2");
    // Starts true, so the false below must have been written by Load.
    bool loaded = true;
    LogCapture log;
    const MapInfo shown = EditorSlots::Load(2, &loaded);
    EXPECT_FALSE(loaded);
    EXPECT_EQ(shown.Name, MapInfo{}.Name);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "slot 2"));
    EXPECT_EQ(*store.Get("cm2"), before);
}

}  // namespace
}  // namespace hex
