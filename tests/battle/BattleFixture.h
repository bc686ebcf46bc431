#pragma once
// Hand-made battles for the rules tests: maps written as rows of tile tokens, a battle of its
// own per test, and a recorder of posted notifications.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "base/Storage.h"
#include "battle/Electric.h"
#include "battle/Hub.h"
#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "records/Session.h"
#include "records/Recorder.h"

namespace hex::test {

// One token per tile: a type letter (H hollow, P plain, S stronghold, M mountain, W water),
// then an optional seat, then an optional ":power". Without a seat the tile is free.
// Examples: "S1:5" stronghold of seat 1 with 5 units, "P" free plain, "P0:2" creeps.
inline std::uint32_t Word(const std::string& token) {
    std::uint32_t type = 1;
    switch (token.at(0)) {
        case 'H': type = 0; break;
        case 'P': type = 1; break;
        case 'S': type = 2; break;
        case 'M': type = 3; break;
        case 'W': type = 4; break;
        default: ADD_FAILURE() << "bad token " << token;
    }
    std::uint32_t seat = Player::NONE;
    std::uint32_t power = 0;
    const std::size_t colon = token.find(':');
    const std::string seatText = token.substr(1, colon == std::string::npos ? std::string::npos : colon - 1);
    if (!seatText.empty()) seat = static_cast<std::uint32_t>(std::stoi(seatText));
    if (colon != std::string::npos) power = static_cast<std::uint32_t>(std::stoi(token.substr(colon + 1)));
    return type | (seat << 8) | (power << 16);
}

// A flat map from rows of tokens (all rows the same length).
inline MapInfo MakeMap(const std::vector<std::string>& rows, bool cylinder = false) {
    MapInfo info;
    info.Cylinder = cylinder;
    info.MapRow = static_cast<int>(rows.size());
    info.MapCol = 0;
    for (const std::string& row : rows) {
        std::istringstream in(row);
        std::string token;
        int cols = 0;
        while (in >> token) {
            info.MapData.push_back(Word(token));
            ++cols;
        }
        info.MapCol = cols;
    }
    return info;
}

// Seats 1..n, each its own alliance unless `allies` gives the masks.
inline std::vector<Player> Seats(int n, std::vector<std::uint32_t> allies = {}, std::vector<int> automators = {}) {
    std::vector<Player> list;
    for (int i = 0; i < n; ++i) {
        Player p;
        p.Seat = static_cast<std::uint8_t>(i + 1);
        p.Ally = i < static_cast<int>(allies.size()) ? allies[static_cast<std::size_t>(i)] : 1u << i;
        p.Name = "P" + std::to_string(i + 1);
        p.Automator = i < static_cast<int>(automators.size()) ? automators[static_cast<std::size_t>(i)] : 0;
        list.push_back(p);
    }
    return list;
}

inline void AddGrade(int entry, int scoreBonus, int coinBonus) {
    GameGradeTableData::Fields f;
    f.entry = entry;
    f.scoreBonus = scoreBonus;
    f.coinBonus = coinBonus;
    TableDataManager::AddRow(TableDataSheet::GameGrade, std::make_shared<GameGradeTableData>(GameGradeTableData::Make(f)));
}

// Keeps every notification of the names it was given, in order.
class BusLog final : public INotificationSubscriber {
public:
    // On the current battle's bus (scene tests).
    explicit BusLog(std::vector<std::string> names) : BusLog(Battle::Current().Bus(), std::move(names)) {}
    BusLog(NotificationCenter& bus, std::vector<std::string> names) : _bus(bus), _names(std::move(names)) {
        _bus.AddSubscriber(this);
    }
    ~BusLog() override { _bus.RemoveSubscriber(this); }
    BusLog(const BusLog&) = delete;
    BusLog& operator=(const BusLog&) = delete;

    std::vector<std::string> AttentionList() override { return _names; }
    void Notify(const Notification& n) override { got.push_back(n); }

    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const auto& n : got) out.push_back(n.name);
        return out;
    }
    int Count(const std::string& name) const {
        int c = 0;
        for (const auto& n : got) c += n.name == name ? 1 : 0;
        return c;
    }

    std::vector<Notification> got;

private:
    NotificationCenter& _bus;
    std::vector<std::string> _names;
};

class BattleTest : public ::testing::Test {
protected:
    BattleTest() : BattleTest(ownSession) {}
    // A battle on the given session (scene tests hand in the game's).
    explicit BattleTest(Session& s) : battle(store, s), core(battle.Core()), session(s) {}

    void SetUp() override {
        TableDataManager::Reset();
        AddGrade(1, 100, 25);
    }
    void TearDown() override { TableDataManager::Reset(); }

    void Start(const std::vector<std::string>& rows, std::vector<Player> players, std::uint8_t mySeat = 1,
               BattleMode mode = BattleMode::Tournament) {
        std::string error;
        ASSERT_TRUE(core.InitNew(mode, MakeMap(rows), players, mySeat, &error)) << error;
    }

    Tile* At(int index) { return core.TheMap().GetTile(index); }
    Player* P(std::uint8_t seat) { return core.GetPlayer(seat); }

    // Power and tile score kept on the participants must match their tiles: the bookkeeping
    // of every action is checked against this.
    void ExpectBooksBalanced() {
        for (int i = 0; i < core.ParticipantCount(); ++i) {
            Player* p = core.GetParticipant(i);
            int power = 0;
            for (Tile* t : core.GetTiles(p->Seat)) power += t->Power;
            EXPECT_EQ(p->Power, power) << "seat " << int(p->Seat);
        }
    }
    // Within one round the tile score equals the worth of the seat's supplied tiles.
    void ExpectTileScoreMatchesSupply() {
        for (int i = 0; i < core.ParticipantCount(); ++i) {
            Player* p = core.GetParticipant(i);
            int score = 0;
            for (Tile* t : core.GetTaxableTiles(p->Seat)) score += core.CalTileScore(t, false);
            EXPECT_EQ(p->TileScore, score) << "seat " << int(p->Seat);
        }
    }

    MemoryKeyValueStore store;
    Session ownSession;
    Battle battle;
    BattleCore& core;
    Session& session;
};

}  // namespace hex::test
