/*
 * Checks how finished games are shown on the profile page, from the summary texts of one record,
 * through a single row with its score graph, to the whole page with its map statistics and recent
 * games. Records are built by hand or taken from a real battle, encoded into the store and listed
 * by key in the profile, and the page reads them from there. The last test presses a row's replay
 * button and follows it into the battle scene.
 */
#include <gtest/gtest.h>

#include "battle/GameConstant.h"
#include "scenes/frontend/UiNotificationName.h"
#include "content/LocalText.h"
#include "records/Recorder.h"
#include "scenes/battle/GameResultCtrl.h"
#include "scenes/frontend/PagesFixture.h"
#include "scenes/frontend/ProfilePage.h"
#include "scenes/frontend/RecordSummary.h"
#include "scenes/frontend/TextFormat.h"

namespace hex::test {
namespace {

// 2026-12-25 10:20:30 in record ticks.
constexpr std::int64_t CHRISTMAS = 639'337'908'300'000'000LL;
// A tick is 100 ns, so an hour is 3600 times 10,000,000 ticks. Ticks count from the start of year
// 1: CHRISTMAS is 739,974 whole days and 37,230 s, which is 10:20:30.
constexpr std::int64_t HOUR = 36'000'000'000LL;

// A record that can be replayed as it stands: current version, four seats and one instruction.
// Tests change just the part they are about.
Record MakeRecord(BattleMode mode, int version = GameConstant::BATTLE_VERSION, std::int64_t ticks = CHRISTMAS) {
    Record r;
    r.Version = version;
    r.Mode = mode;
    r.TheMapInfo.GameEntry = mode == BattleMode::Challenge ? 1001 : 1001;
    r.TheMapInfo.GameGrade = 2;
    r.TheMapInfo.MaxPlayers = 4;
    r.TheMapInfo.MapCol = 12;
    r.TheMapInfo.MapRow = 10;
    for (int s = 1; s <= 4; ++s) {
        Player p;
        p.Seat = static_cast<std::uint8_t>(s);
        // Seat 1 is the player and the other three have automator 2, so no seat is idle unless a
        // test makes it so.
        p.Automator = s == 1 ? 0 : 2;
        r.Players.push_back(p);
    }
    r.Score = 1234;
    r.Turns = 7;
    r.Ticks = ticks;
    // The middle section scores half of the last one, which the graph test relies on when it
    // compares bar heights.
    r.Sections = {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}};
    // One empty instruction is enough for the record to count as replayable; a record without any
    // hides the replay button.
    r.Instrs = {Instr(Instr::CODE_EMPTY, 0, 0, 0)};
    return r;
}

class ProfilePageTest : public PagesTest {
protected:
    // Both steps are needed: the page goes through the keys in the profile and looks up each one
    // in the store.
    void Archive(const std::string& key, const Record& r) {
        store.Set(key, Recorder::EncodeRecord(r));
        profile().RecordKeys.push_back(key);
    }
    RecordItemCtrl* Row(const Record& r) {
        auto node = BuildRecordItem();
        // Taken before the node is moved into the canvas. The move hands over ownership and leaves
        // the object where it is, so the pointer stays good.
        auto* row = node->Get<RecordItemCtrl>();
        canvas->AddChild(std::move(node));
        row->Init(r);
        return row;
    }
    ProfilePage* OpenProfile() { return profilePage = Open<ProfilePage>(BuildProfilePage()); }
    ProfilePage* profilePage = nullptr;
};

TEST_F(ProfilePageTest, TheSummaryNamesEachModeInItsOwnWay) {
    struct Case {
        const char* Name;
        BattleMode Mode;
        bool Idle;
        std::string ModeText, SizeText, GradeText;
        bool ModeShown;
    };
    // Expected names are read from the tables, so a change to their wording does not break the
    // test.
    const std::string grade2 = TableDataManager::Get<GameGradeTableData>(TableDataSheet::GameGrade, 2)->Name();
    const std::string size4 = TableDataManager::Get<MapSizeTableData>(TableDataSheet::MapSize, 2)->Name();
    // Without the gate's row the size text stays as it was.
    const auto* gateRow = TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, 1001);
    const std::string gate = gateRow != nullptr ? gateRow->Name() : "-";
    const std::string test = TableDataManager::GetText("sk_test");  // TEST is GoogleTest's macro
    const std::vector<Case> cases = {
        {"campaign", BattleMode::Challenge, false, LocalText::CHALLENGE(), gate, grade2, true},
        {"campaign, idle", BattleMode::Challenge, true, LocalText::CHALLENGE(), gate, LocalText::IDLE(), true},
        {"ladder", BattleMode::Tournament, false, "-", size4, grade2, false},
        {"online", BattleMode::Multiplayer, false, "-", size4, LocalText::ONLINE(), false},
        {"editor", BattleMode::Debugging, false, test, "12x10", grade2, true},
        {"editor, idle", BattleMode::Debugging, true, test, "12x10", LocalText::IDLE(), true},
    };
    for (const Case& c : cases) {
        Record r = MakeRecord(c.Mode);
        // A single idle seat is enough to replace the grade's name with the idle text.
        if (c.Idle) r.Players[1].Automator = Player::AUTOMATOR_IDLE;
        // The labels start with a dash so that one left untouched can be told from one that was
        // filled. The editor's size text is columns by rows, 12x10.
        Label mode("-"), size("-"), grade("-");
        Image icon;
        GameHelper::FillRecordSummary(&r, &icon, &mode, &size, &grade);
        EXPECT_EQ(mode.ActiveSelf(), c.ModeShown) << c.Name;
        if (c.ModeShown) {
            EXPECT_EQ(mode.Text, c.ModeText) << c.Name;
        }
        EXPECT_EQ(size.Text, c.SizeText) << c.Name;
        EXPECT_EQ(grade.Text, c.GradeText) << c.Name;
    }
    Label untouched("x");
    Record playback = MakeRecord(BattleMode::Playback);
    // One label stands in for all three texts, so a write to any of them would show. A playback
    // record and a null record both leave it alone, and the icon may be null.
    GameHelper::FillRecordSummary(&playback, nullptr, &untouched, &untouched, &untouched);
    GameHelper::FillRecordSummary(nullptr, nullptr, &untouched, &untouched, &untouched);
    EXPECT_EQ(untouched.Text, "x");
    EXPECT_EQ(TableDataManager::GetText("sk_online", kLanguage::Simplified), "联机");
}

TEST_F(ProfilePageTest, ARowShowsTheGraphTheDateAndReplaysOnlyACurrentRecord) {
    RecordItemCtrl* row = Row(MakeRecord(BattleMode::Tournament));
    EXPECT_EQ(row->Date->Text, "2026.12.25 10:20:30");
    EXPECT_EQ(row->Score->Text, "1234");
    EXPECT_EQ(row->Round->Text, Format(LocalText::S_ROUND(), 7));
    ASSERT_EQ(row->Bars().size(), 3u);
    // The best round fills the graph inside its margin; the others follow it.
    EXPECT_LT(row->Bars()[2]->SizeDelta.y, RecordItemCtrl::GRAPH_HEIGHT);
    EXPECT_GT(row->Bars()[2]->SizeDelta.y, RecordItemCtrl::GRAPH_HEIGHT * 0.7f);
    // The sections score 0, 50 and 100, so the middle bar is half the height of the last, give or
    // take one unit for rounding.
    EXPECT_NEAR(row->Bars()[1]->SizeDelta.y, row->Bars()[2]->SizeDelta.y / 2, 1);
    EXPECT_EQ(row->GraphItem->GetColor(), Color::Rgba8(92, 164, 74, 255)) << "the ladder map's colour";
    EXPECT_TRUE(row->Replay->ActiveSelf());
    EXPECT_FALSE(row->OldVersion->ActiveSelf());

    Record old = MakeRecord(BattleMode::Challenge, 16);
    // With zeros only there is no best round to scale by; the bars are still made, with height 0.
    old.Sections = {{0, 0, 0}, {0, 0, 0}};
    RecordItemCtrl* oldRow = Row(old);
    EXPECT_FALSE(oldRow->Replay->ActiveSelf());
    EXPECT_TRUE(oldRow->OldVersion->ActiveSelf());
    EXPECT_EQ(oldRow->OldVersion->Text, LocalText::OLD_VERSION());
    ASSERT_EQ(oldRow->Bars().size(), 2u);
    EXPECT_FLOAT_EQ(oldRow->Bars()[0]->SizeDelta.y, 0) << "all-zero sections draw flat bars";
    EXPECT_EQ(oldRow->GraphItem->GetColor(), Color::Rgba8(240, 180, 60, 128));

    Record empty = MakeRecord(BattleMode::Debugging);
    // The version is current here, so the missing instructions alone must hide the button.
    empty.Instrs.clear();
    EXPECT_FALSE(Row(empty)->Replay->ActiveSelf()) << "nothing to replay";
}

TEST_F(ProfilePageTest, StatisticsListTheOwnedMapsInOrderAndRecentGamesNewestFirst) {
    // Listed out of order on purpose. 1002 is not owned and 7777 is not in the tables, which
    // leaves 1001 and 1003, in that order.
    profile().Maps = {{1003, true}, {1001, true}, {7777, true}, {1002, false}};
    profile().Subtotals[1001].HighestScore = 100;
    profile().Subtotals[1001].TotalWins = 2;
    profile().Subtotals[1003].HighestScore = 50;
    profile().Subtotals[1003].TotalWins = 1;
    // Stored in neither rising nor falling order of time: ar1 is the newest, ar0 an hour older and
    // ar4 two hours older, so the expected order is ar1, ar0, ar4.
    Archive("ar0", MakeRecord(BattleMode::Tournament, 17, CHRISTMAS - HOUR));
    Archive("ar1", MakeRecord(BattleMode::Debugging, 17, CHRISTMAS));
    profile().RecordKeys.push_back("ar2");  // never stored
    store.Set("ar3", "not a record");
    profile().RecordKeys.push_back("ar3");
    Archive("ar4", MakeRecord(BattleMode::Challenge, 16, CHRISTMAS - 2 * HOUR));
    OpenProfile();
    ASSERT_NE(profilePage, nullptr);
    EXPECT_EQ(profilePage->Title->Text, LocalText::PROFILE());

    ASSERT_EQ(profilePage->MapBlocks().size(), 2u) << "a map the tables lack has no block";
    EXPECT_EQ(profilePage->MapBlocks()[0]->RowTexts()[0].second, "2") << "1001 first";
    EXPECT_EQ(profilePage->MapBlocks()[1]->RowTexts()[0].second, "1");
    // The overall block adds up the maps: 100 and 50 give a score of 150, and 2 and 1 give 3 wins.
    EXPECT_EQ(profilePage->Overall->Value->Text, "150");
    EXPECT_EQ(profilePage->Overall->RowTexts()[0].second, "3");

    ASSERT_EQ(profilePage->Records().size(), 3u) << "the missing and the damaged keys are skipped";
    EXPECT_EQ(profilePage->Records()[0]->TheRecord().Mode, BattleMode::Debugging);
    EXPECT_EQ(profilePage->Records()[1]->TheRecord().Mode, BattleMode::Tournament);
    // A record of an older version stays in the list, although it cannot be replayed.
    EXPECT_EQ(profilePage->Records()[2]->TheRecord().Version, 16);
    EXPECT_TRUE(store.Has("ar3")) << "a damaged record is left as it is";
}

TEST_F(ProfilePageTest, ReplayingARecentGameOpensTheBattle) {
    Record r;
    {
        // A real record: a short ladder battle between computer players set up by the core.
        MapInfo info = MakeMap({"S1:9 P P P S2:3", "P P P P P"});
        std::string error;
        ASSERT_TRUE(core.InitNew(BattleMode::Tournament, info, Seats(2), 1, &error)) << error;
        // A copy, so it survives the reset below. The reset also makes sure that the playback mode
        // seen at the end comes from the button.
        r = Recorder::Instance().TheRecord();
        core.Reset();
    }
    // Gives the graph one round to draw, as the battle was only set up and not played.
    r.Sections = {{10, 0, 0}};
    BusLog log({NotificationName::NotifySceneJump});
    RecordItemCtrl* row = Row(r);
    ASSERT_TRUE(row->Replay->ActiveSelf());
    row->Replay->Press();
    ASSERT_EQ(log.got.size(), 1u);
    const std::string* scene = log.got[0].Data<std::string>();
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(*scene, "Battle");
    // The press has to load the record into the shared core before the battle scene opens, since
    // the jump itself carries only the scene's name.
    EXPECT_EQ(core.Mode(), BattleMode::Playback);
}

}  // namespace
}  // namespace hex::test
