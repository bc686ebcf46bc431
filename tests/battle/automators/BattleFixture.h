#pragma once
// A running battle on a hand-drawn map, for the computer-player tests: every seat in the
// grid plays, seat 1 is in turn, and the expands and growths made are logged.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "base/Storage.h"
#include "records/Session.h"
#include "battle/Factory.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "battle/automators/Grid.h"
#include "base/Bytes.h"
#include "base/Sort.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"

namespace hex::testing {

class MoveLog final : public INotificationSubscriber {
public:
    std::vector<std::pair<int, int>> expands;  // (source, target)
    std::vector<std::pair<int, int>> growths;  // (tile, amount)

    std::vector<std::string> AttentionList() override {
        return {NotificationName::NotifyExpandStart, NotificationName::NotifyGrowup};
    }
    void Notify(const Notification& n) override {
        if (const auto* e = n.Data<TileExpand>()) expands.emplace_back(e->Source->Index, e->Target->Index);
        if (const auto* g = n.Data<TileGrowup>()) growths.emplace_back(g->Source->Index, g->SourceAdd);
    }
};

// One grade row is all a battle needs from the content tables.
inline void InstallGradeTable() {
    ByteWriter w;
    w.WriteString(TableDataSheet::GameGrade);
    w.WriteBool(false);
    w.WriteInt32(1);
    GameGradeTableData::Fields f;
    f.entry = 1;
    f.name = "grade";
    GameGradeTableData::Make(f).Write(w);
    ASSERT_TRUE(TableDataManager::Parse(w.Data()));
}

class BattleFixture : public ::testing::Test {
protected:
    void SetUp() override { InstallGradeTable(); }
    void TearDown() override { TableDataManager::Reset(); }

    // Sets up the battle; every seat named in the grid gets `automator`, unless listed in
    // `automators` (seat -> number).
    void Begin(const std::vector<std::string>& rows, int automator = 3, int battleSeed = 1,
               std::vector<std::pair<int, int>> automators = {}) {
        grid = Grid::Parse(rows);
        std::set<int> seats{1};
        for (const GridCell& c : grid.cells) {
            if (c.seat >= 1 && c.seat <= 12) seats.insert(c.seat);
        }
        std::vector<Player> players;
        for (int seat = 1; seat <= *seats.rbegin(); ++seat) {
            Player p;
            p.Seat = static_cast<std::uint8_t>(seat);
            p.Ally = Grid::AllyOf(p.Seat);
            p.Automator = automator;
            for (const auto& [s, a] : automators)
                if (s == seat) p.Automator = a;
            players.push_back(p);
        }
        MapInfo info = grid.Info();
        info.BattleSeed = battleSeed;
        std::string error;
        ASSERT_TRUE(Core().Init(BattleMode::Debugging, info, players, 1, &error)) << error;
        battle.Bus().AddSubscriber(&log);
    }

    BattleCore& Core() { return battle.Core(); }
    Tile* At(int col, int row) { return Core().TheMap().GetTile(grid.Index(col, row)); }
    int Idx(int col, int row) const { return grid.Index(col, row); }
    std::vector<Tile*> Sources() {
        std::vector<Tile*> s = Core().GetExpandableTiles(Core().Operator()->Seat);
        Sort(s, Factory::ThePowerDescend);
        return s;
    }

    MemoryKeyValueStore store;
    Session session;
    Battle battle{store, session};
    Grid grid;
    MoveLog log;
};

}  // namespace hex::testing
