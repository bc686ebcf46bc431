// The room's values, its name, its teams and seats, as every copy must read them alike.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "online/CreateRoomPage.h"
#include "online/RoomRules.h"

namespace hex {
namespace {

// Checks the pure rules that turn a room's name, properties and slots into a battle's map and
// players. Slots are made from a list of states, Participants gives them seats and returns the
// players, and ReadRoomValues followed by RoomMapInfo turns properties into a checked map
// description. The content tables are parsed once for the suite, because the map and size checks
// look rows up in them. Refusals are tested by changing one value of a good set, often together
// with the reason given.
class RoomRulesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::ifstream in(std::string(HEX_BINARY_DIR) + "/content/AllTables.bytes", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        ASSERT_TRUE(TableDataManager::Parse(Bytes(bytes.begin(), bytes.end())));
    }
    static std::vector<std::shared_ptr<Multiplayer>> Slots(std::vector<MultiplayerState> states) {
        std::vector<std::shared_ptr<Multiplayer>> out;
        for (std::size_t k = 0; k < states.size(); ++k) {
            // The style is 100 plus the index, so a player can be traced back to its slot: style
            // 103 is slot 3.
            auto slot = std::make_shared<Multiplayer>(static_cast<std::uint8_t>(k), 100 + static_cast<int>(k));
            slot->State = states[k];
            out.push_back(slot);
        }
        return out;
    }
    static int AnyMapEntry() {
        const auto* table = TableDataManager::GetRawDataTable(TableDataSheet::LadderMap);
        // Zero means there is no table or it is empty.
        return table && !table->empty() ? table->begin()->first : 0;
    }
};

TEST_F(RoomRulesTest, RoomNamesGiveTitleAndMap) {
    const struct {
        const char* name;
        const char* title;
        int map;
    } cases[] = {{"Ann 4821-1007", "Ann 4821", 1007}, {"Lonely room", "Lonely room", 1001},
                 {"a-b 12-1003", "a-b 12", 1003},    {"Bob 1234-x7", "Bob 1234", 1001},
                 {"trailing-", "trailing", 1001},    {"Big-99999999999", "Big", 1001}};
    // The last hyphen splits the name, so "a-b 12-1003" keeps its first one in the title. The map
    // falls back to 1001 when the hyphen is missing or is followed by nothing, by a non-number or
    // by a number too large for an int; the title is cut at the hyphen even then.
    for (const auto& c : cases) {
        const RoomRules::RoomTitle t = RoomRules::ParseRoomName(c.name);
        EXPECT_EQ(t.title, c.title) << c.name;
        EXPECT_EQ(t.mapEntry, c.map) << c.name;
    }
}

TEST_F(RoomRulesTest, TeamSplitsPerSeatCount) {
    EXPECT_EQ(RoomRules::GroupsOptions(2), (std::vector<GroupsItem>{{2, "SOLO"}}));
    EXPECT_EQ(RoomRules::GroupsOptions(9), (std::vector<GroupsItem>{{3, "3v3v3"}, {9, "FFA"}}));
    // Twelve seats split evenly into 2, 3, 4, 6 or 12 groups, which agrees with the five options
    // expected. Seven has no split but the free-for-all.
    EXPECT_EQ(RoomRules::GroupsOptions(12).size(), 5u);
    EXPECT_EQ(RoomRules::GroupsOptions(3), (std::vector<GroupsItem>{{3, "FFA"}}));
    EXPECT_EQ(RoomRules::GroupsOptions(7), (std::vector<GroupsItem>{{7, "FFA"}}));
    EXPECT_TRUE(RoomRules::GroupsOffered(12, 3));
    // Four seats cannot be shared evenly by three teams.
    EXPECT_FALSE(RoomRules::GroupsOffered(4, 3));
}

TEST_F(RoomRulesTest, SeatsAlternateBetweenTeams) {
    // 4v4v4: team 1 takes 1, 4, 7, 10.
    auto slots = Slots(std::vector<MultiplayerState>(12, MultiplayerState::Human));
    // The call also writes the seats into the slots, which is why they are read after it.
    const std::vector<Player> players = RoomRules::Participants(slots, 3);
    // Slots of a team are neighbours, its seats are not. Slot 5 is the second of team 2 (slots 4
    // to 7): one full round of three seats, then the second seat, gives 5.
    const int seats[] = {1, 4, 7, 10, 2, 5, 8, 11, 3, 6, 9, 12};
    for (int k = 0; k < 12; ++k) EXPECT_EQ(slots[static_cast<std::size_t>(k)]->Seat, seats[k]) << "slot " << k;
    ASSERT_EQ(players.size(), 12u);
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(players[static_cast<std::size_t>(k)].Seat, k + 1);  // sorted by seat
        // A team is one bit, repeating every three seats: seat 5 has k = 4, 4 % 3 = 1, so its mask
        // is 2, the same as for seats 2, 8 and 11.
        EXPECT_EQ(players[static_cast<std::size_t>(k)].Ally, 1u << (k % 3));
    }
    // 3v3 and a free-for-all.
    const int six[] = {1, 3, 5, 2, 4, 6};
    // With two teams of three, slot 4 is the second of team 2 and gets seat 4. With six teams of
    // one the seat is simply the index plus one.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(RoomRules::SeatOfSlot(k, 6, 2), six[k]);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(RoomRules::SeatOfSlot(k, 6, 6), k + 1);
}

TEST_F(RoomRulesTest, ParticipantsTakeComputersNamesAndStyles) {
    auto slots = Slots({MultiplayerState::Human, MultiplayerState::Easy, MultiplayerState::Crazy, MultiplayerState::Close});
    slots[0]->Name = "Ann";
    const std::vector<Player> players = RoomRules::Participants(slots, 4);
    ASSERT_EQ(players.size(), 4u);
    EXPECT_EQ(players[0].Automator, 0);
    EXPECT_EQ(players[0].Name, "Ann");
    EXPECT_EQ(players[1].Automator, 255);
    EXPECT_EQ(players[2].Automator, 3);
    // A closed slot still yields a player, with no automator, just like a person's. What tells it
    // apart is EmptySeats, which lists seats counted from 1: slot 3 is seat 4.
    EXPECT_EQ(players[3].Automator, 0);
    EXPECT_EQ(players[3].Style, 103);
    EXPECT_EQ(RoomRules::EmptySeats(slots), (std::vector<std::uint8_t>{4}));
}

TEST_F(RoomRulesTest, StartNeedsTwoTeamsWithSomebody) {
    using S = MultiplayerState;
    // A person or a computer makes a team count; open and closed slots do not. At least two teams
    // have to count, so the last case, with nobody at all, is refused too.
    const struct {
        std::vector<S> states;
        int groups;
        bool allowed;
    } cases[] = {
        {{S::Human, S::Open, S::Open, S::Open}, 2, false},    // alone
        {{S::Human, S::Easy, S::Open, S::Close}, 2, false},   // 2v2: slots 0 and 1 are one team
        {{S::Human, S::Open, S::Hard, S::Open}, 2, true},     // a computer on the other team
        {{S::Human, S::Close, S::Close, S::Human}, 4, true},  // free-for-all of two people
        {{S::Open, S::Close}, 2, false},
    };
    for (const auto& c : cases) EXPECT_EQ(RoomRules::StartAllowed(Slots(c.states), c.groups), c.allowed);
}

TEST_F(RoomRulesTest, RoomValuesAreReadAndChecked) {
    const int map = AnyMapEntry();
    ASSERT_NE(map, 0);
    // The order is version, map seed, battle seed, map, groups, round time and fog; the checks
    // below read these values back.
    const net::Properties good = RoomRules::MakeRoomProperties("1.0", 77, 88, map, 2, 15, true, false);
    std::string why;
    auto values = RoomRules::ReadRoomValues(good, &why);
    ASSERT_TRUE(values) << why;
    auto info = RoomRules::RoomMapInfo(*values, 4, &why);
    ASSERT_TRUE(info) << why;
    EXPECT_EQ(info->MaxPlayers, 4);
    EXPECT_EQ(info->MapSeed, 77);
    EXPECT_EQ(info->BattleSeed, 88);
    EXPECT_EQ(info->RoundTime, 15);
    EXPECT_TRUE(info->HasFog);
    EXPECT_EQ(info->GameEntry, map);

    // A key missing or of the wrong type.
    net::Properties missing = good;
    // The index relies on the order in which the properties are made: 3 is "m" and 4 is "g". The
    // expected reason would expose a change of that order.
    missing.erase(missing.begin() + 3);
    EXPECT_FALSE(RoomRules::ReadRoomValues(missing, &why));
    EXPECT_NE(why.find("\"m\""), std::string::npos) << why;
    net::Properties mistyped = good;
    // The text holds the right number, yet it is refused: a value of another type is not
    // converted.
    mistyped[4].second = net::PropertyValue::Of(std::string("2"));
    EXPECT_FALSE(RoomRules::ReadRoomValues(mistyped, &why));
    EXPECT_NE(why.find("\"g\""), std::string::npos) << why;

    // Values the tables cannot play.
    RoomRules::RoomValues bad = *values;
    bad.mapEntry = 999999;
    EXPECT_FALSE(RoomRules::RoomMapInfo(bad, 4, &why));
    EXPECT_FALSE(RoomRules::RoomMapInfo(*values, 7, &why)) << "no size row has 7 seats";
    bad = *values;
    // Three groups do not divide four seats.
    bad.groups = 3;
    EXPECT_FALSE(RoomRules::RoomMapInfo(bad, 4, &why));
    bad = *values;
    bad.roundTime = 0;
    EXPECT_FALSE(RoomRules::RoomMapInfo(bad, 4, &why));

    // Values that would give a map out of its ranges.
    const std::pair<void (*)(RoomRules::RoomValues&), const char*> outOfRange[] = {
        {[](RoomRules::RoomValues& v) { v.mapSeed = -5; }, "MapSeed -5"},
        {[](RoomRules::RoomValues& v) { v.battleSeed = INT32_MIN; }, "BattleSeed"},
        {[](RoomRules::RoomValues& v) { v.roundTime = 86401; }, "RoundTime 86401"},
    };
    for (const auto& [edit, field] : outOfRange) {
        bad = *values;
        edit(bad);
        // The old reason is cleared, so the field's name can only come from this call.
        why.clear();
        EXPECT_FALSE(RoomRules::RoomMapInfo(bad, 4, &why)) << field;
        EXPECT_NE(why.find(field), std::string::npos) << why;
    }
}

// Content: the form offers one size per seat count, and every offered size has a battle.
TEST_F(RoomRulesTest, OfferedSizesAreOnePerSeatCount) {
    const std::vector<int> sizes = CreateRoomPage::OfferedSizes();
    ASSERT_FALSE(sizes.empty());
    std::vector<int> seats;
    for (const int entry : sizes) {
        const auto* row = TableDataManager::Get<MapSizeTableData>(TableDataSheet::MapSize, entry);
        ASSERT_NE(row, nullptr);
        // No earlier row may have the same number of seats, or the form would offer that size
        // twice.
        EXPECT_EQ(std::count(seats.begin(), seats.end(), row->MaxPlayers()), 0) << row->MaxPlayers();
        seats.push_back(row->MaxPlayers());
        RoomRules::RoomValues v;
        v.mapEntry = AnyMapEntry();
        // Only the map and the groups are set. The other values keep their defaults, which
        // therefore have to pass the checks as well.
        v.groups = RoomRules::GroupsOptions(row->MaxPlayers()).front().groups;
        std::string why;
        EXPECT_TRUE(RoomRules::RoomMapInfo(v, row->MaxPlayers(), &why)) << why;
    }
}

}  // namespace
}  // namespace hex
