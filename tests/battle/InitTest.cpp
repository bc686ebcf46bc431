/*
 * Checks how a battle is set up: bad input is refused as a whole, seats can be shuffled from a
 * seed, and continuing or replaying returns false. A refused Init gives its reason both in the
 * error string and in the error log, and the running battle stays as it was. The shuffle is
 * checked by repeating it with separate dice.
 */
#include "BattleFixture.h"
#include "battle/GameHelper.h"
#include "base/Log.h"

namespace hex::test {
namespace {

TEST_F(BattleTest, SetUpRefusesWhatItCannotBuild) {
    struct Case {
        const char* name;
        // Damages a map and a seat list that are built anew for each case, so nothing carries over
        // to the next one.
        std::function<void(MapInfo&, std::vector<Player>&)> spoil;
        const char* message;  // a fragment of the error
    };
    const Case cases[] = {
        {"UnknownSeatInMap", [](MapInfo& m, auto&) { m.MapData[1] = Word("P3:1"); }, "seat 3"},
        {"MissingGenerator",
         [](MapInfo& m, auto&) {
             m.MapSeed = 77;
             m.Creator = 4711;
         },
         "generator 4711"},
        {"MissingGrade", [](MapInfo& m, auto&) { m.GameGrade = 9; }, "grade row 9"},
        {"NegativeBattleSeed", [](MapInfo& m, auto&) { m.BattleSeed = -5; }, "battle seed -5"},
        {"UnknownComputerPlayer", [](MapInfo&, auto& p) { p[1].Automator = 4; }, "computer player 4"},
        {"SameSeatTwice", [](MapInfo&, auto& p) { p[1].Seat = 1; }, "seat 1"},
        {"ReservedSeat", [](MapInfo&, auto& p) { p[1].Seat = Player::BLOCKS; }, "seat 255"},
        {"NoSeatOne", [](MapInfo&, auto& p) { p[0].Seat = 3; }, "seat 1"},
        {"NoParticipants", [](MapInfo&, auto& p) { p.clear(); }, "no participants"},
        {"ShortMapData", [](MapInfo& m, auto&) { m.MapData.pop_back(); }, "words"},
        {"BadTileType", [](MapInfo& m, auto&) { m.MapData[0] = 9; }, "tile type 9"},
        {"NoTiles",
         [](MapInfo& m, auto&) {
             // Zero columns and zero words agree with each other, so a check of the word count
             // alone would let this map through.
             m.MapCol = 0;
             m.MapData.clear();
         },
         "cannot be built"},
    };
    Start({"S1:3 P1:1 P M P2:2 S2:4"}, Seats(2));
    // A move is made first, so the digest stands for a battle under way and not for one fresh from
    // Init.
    ASSERT_TRUE(core.Expand(1, 1, 2));
    const std::uint64_t before = core.StateDigest();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MapInfo info = MakeMap({"S1:1 P M S2:1"});
        // The name is a marker: it must not turn up in the core's map info after the refusal.
        info.Name = "spoilt";
        std::vector<Player> players = Seats(2);
        c.spoil(info, players);
        std::string error;
        LogCapture capture;
        EXPECT_FALSE(core.Init(BattleMode::Tournament, info, players, 1, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(capture.Contains(LogLevel::Error, c.message));
        // The battle that was running is left as it was.
        EXPECT_EQ(core.StateDigest(), before);
        EXPECT_NE(core.TheMapInfo().Name, "spoilt");
    }
}

TEST_F(BattleTest, RandomSeatsShuffleAndFollowTheLocalPlayer) {
    MapInfo info = MakeMap({"S1:1 M S2:1 M S3:1 M S4:1"});
    info.RandomSeat = true;
    info.BattleSeed = 99;
    std::vector<Player> players = Seats(4);
    // Names A to D tell the players apart once the seat numbers are dealt out anew.
    for (int i = 0; i < 4; ++i) players[static_cast<std::size_t>(i)].Name = std::string(1, static_cast<char>('A' + i));
    std::string error;
    ASSERT_TRUE(core.Init(BattleMode::Tournament, info, players, 3, &error)) << error;
    // The same shuffle by hand, from the same seed.
    RandomX dice(99);
    const std::vector<Player> expected = GameHelper::ConfuseList(players, dice);
    for (int i = 0; i < 4; ++i) {
        const Player* p = core.GetParticipant(i);
        // Seats are numbered by position after the shuffle, so only the name shows who landed
        // where.
        EXPECT_EQ(p->Seat, i + 1);
        EXPECT_EQ(p->Name, expected[static_cast<std::size_t>(i)].Name);
    }
    // The local player is passed as seat 3 of the unshuffled list, which is C, and My() must
    // follow that player to the new seat.
    ASSERT_NE(core.My(), nullptr);
    EXPECT_EQ(core.My()->Name, "C");
    // The battle dice go on from where the shuffle left them.
    EXPECT_EQ(core.BattleDice().Seed(), dice.Seed());
}

TEST_F(BattleTest, ContinuingAndReplayingSayTheyAreNotAvailable) {
    std::string error;
    EXPECT_FALSE(core.InitContinue(Record{}, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(core.InitReplay(Record{}, &error));
}

}  // namespace
}  // namespace hex::test
