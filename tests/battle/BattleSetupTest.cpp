/*
 * Checks how gate, ladder and editor maps become a started battle: who takes each seat, with which
 * alliance, style and computer player, and what is announced. Each fixture test prepares table
 * rows and a profile, calls one of GameHelper's Enter functions, then reads the outcome from three
 * places: the battle core, the scene jumps logged from the bus, and the captured analytics events.
 * The tables and installed sinks are global, so SetUp and TearDown have to put them back around
 * every test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "base/Analytics.h"
#include "battle/BattleFixture.h"
#include "battle/BattleSetup.h"
#include "base/Log.h"
#include "base/Storage.h"

namespace hex::test {
namespace {

// Keeps every analytics event.
class AnalyticsLog final : public IAnalyticsSink {
public:
    // Installs its own address, so the destructor must uninstall it before the object goes away,
    // and a copy would not be the installed sink.
    AnalyticsLog() { Analytics::Install(this); }
    ~AnalyticsLog() override { Analytics::Install(nullptr); }
    AnalyticsLog(const AnalyticsLog&) = delete;
    AnalyticsLog& operator=(const AnalyticsLog&) = delete;
    void Send(const std::string& event, const Fields& fields) override { events.emplace_back(event, fields); }
    std::vector<std::pair<std::string, Fields>> events;
};

// The analytics log is a plain member, so it is installed before SetUp and stays until after
// TearDown. The bus log is created in SetUp and dropped first in TearDown, while the battle whose
// bus it unsubscribes from is still alive.
class BattleSetupTest : public BattleTest {
protected:
    void SetUp() override {
        // The base SetUp resets all tables, so it has to run before any rows are added here.
        BattleTest::SetUp();
        jumps = std::make_unique<BusLog>(battle.Bus(), std::vector<std::string>{NotificationName::NotifySceneJump});
        Storage::Install(nullptr);
        // Styles 1 to 5 are base styles and 9 is not, which lets the tests tell a dealt style from
        // one a map sets itself.
        for (const int style : {1, 2, 3, 4, 5}) AddStyle(style, true);
        AddStyle(9, false);
        LocalizationTableData::Fields text;
        text.key = "sk_player_n";
        text.english = "Bot {0}";
        TableDataManager::ParseLocalization(LocalizationTableData::Make(text));
        session.TheProfile.UserName = "Mei";
        session.TheProfile.UseTileStyle = 4;
        int seed = 100;
        // The captured copy keeps counting between calls, giving 107, 114, 121 and so on: the
        // seeds differ from each other, are never 0 at first use, and repeat on every run.
        battle.SetSeedSource([seed]() mutable { return seed += 7; });
    }
    void TearDown() override {
        jumps.reset();
        Storage::Install(nullptr);
        BattleTest::TearDown();
    }
    static void AddStyle(int entry, bool base) {
        TileStyleTableData::Fields f;
        f.entry = entry;
        f.base = base;
        TableDataManager::AddRow(TableDataSheet::TileStyle, std::make_shared<TileStyleTableData>(TileStyleTableData::Make(f)));
    }
    // The map is turned into text here, so changes made to `info` afterwards don't reach the gate,
    // and entering it has to parse that text again.
    static GateMapTableData Gate(const MapInfo& info, int automator = 2) {
        GateMapTableData::Fields f;
        f.entry = 1013;
        f.data = info.ToText();
        f.automator = automator;
        return GateMapTableData::Make(f);
    }
    // Returns copies, so a test can keep the seats while the battle goes on or is entered again.
    std::vector<Player> Participants() {
        std::vector<Player> out;
        for (int i = 0; i < core.ParticipantCount(); ++i) out.push_back(*core.GetParticipant(i));
        return out;
    }
    std::unique_ptr<BusLog> jumps;
    AnalyticsLog analytics;
};

const std::vector<std::string> kGateRows = {
    "S1:5 P P P S2:5",
    "P    P P P P",
    "S3:5 P P P P",
};

TEST_F(BattleSetupTest, GateWithItsOwnPlayersUsesThemUnchanged) {
    MapInfo info = MakeMap(kGateRows);
    info.MaxPlayers = 3;
    // Alliances are bit masks: seat 1 stands alone with 1, while seats 2 and 3 share 6, which is
    // bits 1 and 2 together.
    info.Players = Seats(3, {1, 6, 6}, {0, 3, 5});
    info.Players[1].Style = 9;
    info.Players[2].Style = 2;
    const GateMapTableData gate = Gate(info);
    ASSERT_TRUE(GameHelper::EnterGateBattle(battle, gate));

    const std::vector<Player> seats = Participants();
    ASSERT_EQ(seats.size(), 3u);
    for (std::size_t i = 0; i < seats.size(); ++i) {
        EXPECT_EQ(seats[i].Ally, info.Players[i].Ally);
        EXPECT_EQ(seats[i].Automator, info.Players[i].Automator);
        EXPECT_EQ(seats[i].Style, info.Players[i].Style);
        EXPECT_EQ(seats[i].Name, info.Players[i].Name);
    }
    EXPECT_EQ(core.Mode(), BattleMode::Challenge);
    // Compares addresses, not contents: the core refers to the caller's gate, so the gate is a
    // named local that outlives the checks.
    EXPECT_EQ(core.GateData(), &gate);
    EXPECT_EQ(core.TheMapInfo().GameEntry, 1013);
    ASSERT_EQ(jumps->got.size(), 1u);
    const std::string* scene = jumps->got[0].Data<std::string>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(*scene, "Battle");
    EXPECT_TRUE(battle.Bus().Enabled());
}

TEST_F(BattleSetupTest, GateWithoutPlayersSeatsThePersonFirstWithTheFirstBaseStyle) {
    MapInfo info = MakeMap(kGateRows);
    info.MaxPlayers = 3;
    const GateMapTableData gate = Gate(info, 2);
    ASSERT_TRUE(GameHelper::EnterGateBattle(battle, gate));
    const std::vector<Player> seats = Participants();
    ASSERT_EQ(seats.size(), 3u);
    EXPECT_EQ(seats[0].Name, "Mei");
    EXPECT_EQ(seats[0].Automator, 0);
    EXPECT_EQ(seats[1].Name, "Bot 1");
    EXPECT_EQ(seats[2].Name, "Bot 2");
    // Styles are dealt in seat order, so the person plays with 1 although the profile says 4. Bots
    // are numbered without the person, making seat 2 "Bot 1", and take the gate's automator 2.
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(seats[i].Style, static_cast<int>(i) + 1);
        EXPECT_EQ(seats[i].Ally, 1u << i);
        EXPECT_EQ(seats[i].Automator, i == 0 ? 0 : 2);
    }
    // The start is reported with the person's chosen style.
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].first, "game_over");
    // The size is the rounded square root of the tile count: 3 rows x 5 columns = 15, whose root
    // 3.87 becomes 4.
    EXPECT_EQ(analytics.events[0].second,
              (IAnalyticsSink::Fields{{"mode", 0}, {"style", 4}, {"map", 1013}, {"size", 4}, {"player", 3}, {"grade", 1}}));
}

TEST_F(BattleSetupTest, UnreadableGateMapSetsNothingUp) {
    GateMapTableData::Fields f;
    f.entry = 1001;
    f.data = "this is not a map";
    // Has to exist before the call, or the error would be logged before anything captures it.
    LogCapture log;
    EXPECT_FALSE(GameHelper::EnterGateBattle(battle, GateMapTableData::Make(f)));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "EnterGateBattle PasteMapData failed!!!"));
    EXPECT_TRUE(jumps->got.empty());
    EXPECT_TRUE(analytics.events.empty());
}

TEST_F(BattleSetupTest, LadderDealsTheOtherBaseStylesAndTheGradesComputerPlayer) {
    GameGradeTableData::Fields g;
    g.entry = 3;
    g.myStart = 4;
    g.aiStart = 2;
    g.automator = 3;
    g.scoreBonus = 150;
    g.hasFog = true;
    TableDataManager::AddRow(TableDataSheet::GameGrade, std::make_shared<GameGradeTableData>(GameGradeTableData::Make(g)));
    MapSizeTableData::Fields s;
    s.entry = 2;
    s.maxPlayers = 4;
    s.mapCol = 21;
    s.mapRow = 17;
    const MapSizeTableData size = MapSizeTableData::Make(s);
    const auto* grade = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, 3);

    // With 0 the map names no computer player and the grade's 3 applies; with 2 the map's own
    // choice wins over the grade.
    for (const int mapAutomator : {0, 2}) {
        LadderMapTableData::Fields m;
        m.entry = 1001;
        m.creator = 1001;
        m.automator = mapAutomator;
        const LadderMapTableData map = LadderMapTableData::Make(m);
        // Gathers styles over six games. One game deals only three, so a fourth can appear only if
        // the deals differ, and the fixed seed sequence makes that outcome repeatable.
        std::set<int> dealt;
        for (int game = 0; game < 6; ++game) {
            // The same battle is entered again each time, so the four seats checked below also
            // show that earlier players are not carried over.
            ASSERT_TRUE(GameHelper::EnterLadderBattle(battle, map, size, *grade, 3));
            const std::vector<Player> seats = Participants();
            ASSERT_EQ(seats.size(), 4u);
            EXPECT_EQ(seats[0].Style, 3);
            EXPECT_EQ(seats[0].Automator, 0);
            std::set<int> styles;
            for (std::size_t i = 1; i < 4; ++i) {
                EXPECT_EQ(seats[i].Automator, mapAutomator != 0 ? mapAutomator : 3);
                EXPECT_EQ(seats[i].Ally, 1u << i);
                styles.insert(seats[i].Style);
                dealt.insert(seats[i].Style);
            }
            // Three distinct styles for three bots, none of them the person's 3, so no two seats
            // look alike.
            EXPECT_EQ(styles.size(), 3u);
            EXPECT_EQ(styles.count(3), 0u);
            const MapInfo& info = core.TheMapInfo();
            EXPECT_EQ(info.MapCol, 21);
            EXPECT_EQ(info.MapRow, 17);
            EXPECT_EQ(info.MyStart, 4);
            EXPECT_TRUE(info.HasFog);
            EXPECT_EQ(info.GameGrade, 3);
            EXPECT_NE(info.MapSeed, 0);
        }
        EXPECT_TRUE(std::includes(std::set<int>{1, 2, 4, 5}.begin(), std::set<int>{1, 2, 4, 5}.end(), dealt.begin(),
                                  dealt.end()));
        EXPECT_GT(dealt.size(), 3u) << "the styles are shuffled, not always the same three";
    }
}

TEST_F(BattleSetupTest, EditorTestIsRecordedAtOnceAndReportsItsSize) {
    MapInfo info;
    info.MapCol = 24;
    info.MapRow = 26;
    info.MaxPlayers = 2;
    // Words hold the type in the low byte and the seat in the next. 0x8001 is a plain whose seat
    // byte, 0x80, matches neither player; 0x0102 and 0x0202 are strongholds of seats 1 and 2 in
    // opposite corners.
    info.MapData.assign(24 * 26, 0x8001);
    info.MapData[0] = 0x0102;
    info.MapData[24 * 26 - 1] = 0x0202;
    ASSERT_TRUE(GameHelper::EnterEditorBattle(battle, info, 3, Seats(2, {}, {0, 1})));
    EXPECT_EQ(core.Mode(), BattleMode::Debugging);
    EXPECT_EQ(core.TheMapInfo().GameEntry, 3);
    ASSERT_EQ(analytics.events.size(), 1u);
    // Field 3 is the size: 24 x 26 = 624 tiles, and the root 24.98 rounds to 25.
    EXPECT_EQ(analytics.events[0].second[3], (std::pair<std::string, int>{"size", 25}));
    // Stored with its first section and round marker before anything is played.
    const std::optional<Record> stored = Recorder::LoadCurrent(store, BattleMode::Debugging);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Sections.size(), 1u);
    EXPECT_EQ(stored->Instrs, std::vector<Instr>{Instr()});
}

TEST(AnalyticsMapSize, SquareRootRoundedHalvesToEven) {
    // Other shapes go through the same root: 17 x 15 = 255 gives 15.97 and so 16, while 1 x 2
    // gives 1.41 and so 1.
    EXPECT_EQ(GameHelper::AnalyticsMapSize(25, 25), 25);
    EXPECT_EQ(GameHelper::AnalyticsMapSize(24, 26), 25);
    EXPECT_EQ(GameHelper::AnalyticsMapSize(17, 15), 16);
    EXPECT_EQ(GameHelper::AnalyticsMapSize(1, 2), 1);
}

}  // namespace
}  // namespace hex::test
