/*
 * Checks the stored byte forms of a battle record and the Recorder that keeps them in a key-value
 * store. The first tests take the fixed Record from Sample, read its bytes back by hand or through
 * Recorder, and also feed in damaged bytes that must be refused. The later ones drive a Recorder
 * over an in-memory store: Begin opens a battle, AddSection, AddInstr and AddResult change it, and
 * LoadCurrent or LoadArchived reads back what was stored. Archiving moves the current record to a
 * key listed in the session's profile, so the archive tests begin a new battle for the next game.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "battle/GameConstant.h"
#include "base/Base64.h"
#include "base/Log.h"
#include "base/Storage.h"
#include "records/Session.h"
#include "records/Recorder.h"

namespace hex {
namespace {

// A wrong width, sign or byte order shows up in these values: the battle seed is negative, Ticks
// needs 64 bits, 65535 fills a 16-bit parameter and 300 (0x012C) needs both of its bytes. Changing
// the number of sections or instructions moves the sizes and offsets that the layout and
// damaged-count tests rely on.
Record Sample() {
    Record r;
    r.Version = GameConstant::BATTLE_VERSION;
    r.Mode = BattleMode::Challenge;
    r.TheMapInfo.Name = "Gate 7";
    r.TheMapInfo.MapSeed = 0;
    r.TheMapInfo.MapCol = 3;
    r.TheMapInfo.MapRow = 2;
    // One entry for each cell: 3 columns x 2 rows = 6.
    r.TheMapInfo.MapData = {0x0201, 0x1, 0x80'0002, 0x0, 0x4, 0x0302};
    r.TheMapInfo.BattleSeed = -77;
    for (int s = 1; s <= 3; ++s) {
        Player p;
        p.Seat = static_cast<std::uint8_t>(s);
        // One bit per seat, giving 1, 2 and 4, so no two players share a value.
        p.Ally = 1u << (s - 1);
        // Seat 1's name takes more bytes than it has characters, so a length counted in characters
        // would cut it short.
        p.Name = s == 1 ? "ヒト" : "PLAYER " + std::to_string(s - 1);
        p.Automator = s == 1 ? 0 : 3;
        p.Style = 1000 + s;
        r.Players.push_back(p);
    }
    r.MySeat = 2;
    r.Score = 4321;
    r.Turns = 12;
    r.Ticks = 638000000000000123;
    r.Sections = {{0, 4, 2}, {30, 9, 5}, {70, 15, 8}};
    r.Instrs = {Instr(), Instr(11, 1, 3, 65535), Instr(12, 1, 0, 0), Instr(13, 1, 300, 2), Instr(14, 1, 0, 0)};
    return r;
}

// Compares field by field so that a failure names the field. The ASSERT lines leave only this
// helper, not the test that called it, so the caller carries on after a size mismatch.
void ExpectSameRecord(const Record& a, const Record& b) {
    EXPECT_EQ(a.Version, b.Version);
    EXPECT_EQ(a.Mode, b.Mode);
    EXPECT_EQ(a.TheMapInfo.Name, b.TheMapInfo.Name);
    EXPECT_EQ(a.TheMapInfo.MapData, b.TheMapInfo.MapData);
    EXPECT_EQ(a.TheMapInfo.BattleSeed, b.TheMapInfo.BattleSeed);
    // Checked before the loop because the loop indexes both lists by the size of the first.
    ASSERT_EQ(a.Players.size(), b.Players.size());
    for (std::size_t i = 0; i < a.Players.size(); ++i) {
        EXPECT_EQ(a.Players[i].Seat, b.Players[i].Seat);
        EXPECT_EQ(a.Players[i].Ally, b.Players[i].Ally);
        EXPECT_EQ(a.Players[i].Name, b.Players[i].Name);
        EXPECT_EQ(a.Players[i].Automator, b.Players[i].Automator);
        EXPECT_EQ(a.Players[i].Style, b.Players[i].Style);
    }
    EXPECT_EQ(a.MySeat, b.MySeat);
    EXPECT_EQ(a.Score, b.Score);
    EXPECT_EQ(a.Turns, b.Turns);
    EXPECT_EQ(a.Ticks, b.Ticks);
    ASSERT_EQ(a.Sections.size(), b.Sections.size());
    for (std::size_t i = 0; i < a.Sections.size(); ++i) {
        EXPECT_EQ(a.Sections[i].Score, b.Sections[i].Score);
        EXPECT_EQ(a.Sections[i].Power, b.Sections[i].Power);
        EXPECT_EQ(a.Sections[i].Tiles, b.Sections[i].Tiles);
    }
    EXPECT_EQ(a.Instrs, b.Instrs);
}

TEST(RecordForms, BodyLayout) {
    const Record r = Sample();
    const Bytes body = Recorder::SerializeRecordBody(r);
    // 3 sections and 5 instructions: 4 + 4 + 8 + 4 + 3 x 12 + 4 + 5 x 6.
    ASSERT_EQ(body.size(), 90u);
    ByteReader read(body);
    EXPECT_EQ(read.ReadInt32(), 4321);
    EXPECT_EQ(read.ReadInt32(), 12);
    EXPECT_EQ(read.ReadInt64(), 638000000000000123);
    EXPECT_EQ(read.ReadInt32(), 3);
    // Steps over the 3 sections of 3 integers each, 36 bytes.
    for (int i = 0; i < 9; ++i) read.ReadInt32();
    EXPECT_EQ(read.ReadInt32(), 5);
    // Skips the blank instruction that Sample puts first, so the next six bytes are Instr(11, 1,
    // 3, 65535).
    read.ReadBytes(6);
    // code, seat, then the two parameters little-endian
    EXPECT_EQ(read.ReadBytes(6), (Bytes{11, 1, 3, 0, 0xFF, 0xFF}));
}

TEST(RecordForms, HeadLayoutEndsWithPlayersAndTheLocalSeat) {
    const Record r = Sample();
    const Bytes head = Recorder::SerializeRecordHead(r);
    ByteWriter map;
    // The expected map bytes come from the map's own Write, so this test fixes where the map sits
    // in the head and not how it is laid out inside.
    r.TheMapInfo.Write(map);
    ByteReader read(head);
    EXPECT_EQ(read.ReadInt32(), 17);
    EXPECT_EQ(read.ReadInt32(), 0);
    EXPECT_EQ(read.ReadBytes(map.Data().size()), map.Data());
    EXPECT_EQ(read.ReadInt32(), 3);
    EXPECT_EQ(read.ReadByte(), 1);
    EXPECT_EQ(read.ReadUInt32(), 1u);
    EXPECT_EQ(read.ReadString(), "ヒト");
    EXPECT_EQ(read.ReadInt32(), 0);
    EXPECT_EQ(read.ReadInt32(), 1001);
    // Skips the rest of player 1 and players 2 and 3 without depending on their length; exactly
    // one byte stays, the local seat.
    read.ReadBytes(head.size() - read.Position() - 1);
    EXPECT_EQ(read.ReadByte(), 2);
    EXPECT_TRUE(read.AtEnd());
}

TEST(RecordForms, WholeRecordRoundTripsAndIsLengthPrefixed) {
    const Record r = Sample();
    const Bytes whole = Recorder::SerializeRecord(r);
    const Bytes head = Recorder::SerializeRecordHead(r);
    ByteReader read(whole);
    // The whole form is the head's length, the head, the body's length (90, as in BodyLayout) and
    // then the body.
    EXPECT_EQ(read.ReadInt32(), static_cast<int>(head.size()));
    EXPECT_EQ(read.ReadBytes(head.size()), head);
    EXPECT_EQ(read.ReadInt32(), 90);

    Record back;
    ASSERT_TRUE(Recorder::DeserializeRecord(whole, back));
    ExpectSameRecord(back, r);
    const std::optional<Record> decoded = Recorder::DecodeRecord(Recorder::EncodeRecord(r));
    ASSERT_TRUE(decoded);
    ExpectSameRecord(*decoded, r);
}

TEST(RecordForms, OtherVersionsAreStillRead) {
    // Numbers on both sides of the current 17. The version read back must be the stored one, not
    // replaced by the current one.
    for (const int version : {1, 16, 18}) {
        Record r = Sample();
        r.Version = version;
        Record back;
        ASSERT_TRUE(Recorder::DeserializeRecord(Recorder::SerializeRecord(r), back)) << version;
        EXPECT_EQ(back.Version, version);
        EXPECT_EQ(back.Instrs, r.Instrs);
    }
}

TEST(RecordForms, DataThatEndsEarlyOrLiesAboutCountsIsRefused) {
    const Record r = Sample();
    const Bytes whole = Recorder::SerializeRecord(r);
    // Cuts the record at each possible length, from empty to one byte short, so the cut also falls
    // inside length prefixes and in the middle of fields.
    for (std::size_t n = 0; n < whole.size(); ++n) {
        Record back;
        EXPECT_FALSE(Recorder::DeserializeRecord(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)), back)) << n;
    }
    const Bytes body = Recorder::SerializeRecordBody(r);
    // A count of 4 is the subtle case: the fourth section swallows bytes 56 to 67, so the
    // instruction count is then read from bytes 3, 0, 0xFF, 0xFF, which is -65533.
    for (const std::int32_t count : {-1, 4, 0x7FFFFFFF}) {  // the section count
        Bytes bad = body;
        // The section count follows Score (4 bytes), Turns (4) and Ticks (8), hence offset 16.
        std::memcpy(bad.data() + 16, &count, 4);
        Record back;
        EXPECT_FALSE(Recorder::DeserializeRecordBody(bad, back)) << count;
    }
    Bytes badMode = Recorder::SerializeRecordHead(r);
    // Bytes 0 to 3 hold the version, so byte 4 is the low byte of the mode, and 9 is not accepted
    // as a mode.
    badMode[4] = 9;
    Record back;
    EXPECT_FALSE(Recorder::DeserializeRecordHead(badMode, back));
    std::string error;
    EXPECT_FALSE(Recorder::DecodeRecord("not base64!", &error));
    EXPECT_FALSE(error.empty());
}

class RecorderStoreTest : public ::testing::Test {
protected:
    // Starts a battle with Sample's map, players and seat, but none of its score, sections or
    // instructions. Calling it again starts the next battle on the same store.
    void Begin(BattleMode mode) {
        const Record r = Sample();
        recorder.Create(mode, r.TheMapInfo, r.Players, r.MySeat);
    }

    MemoryKeyValueStore store;
    Session session;
    // Must stay below store and session: members are built in the order they are declared, and the
    // recorder is given both.
    Recorder recorder{store, session};
};

TEST_F(RecorderStoreTest, KeysPerMode) {
    EXPECT_EQ(Recorder::GetHeadKey(BattleMode::Challenge), "rh0");
    EXPECT_EQ(Recorder::GetBodyKey(BattleMode::Tournament), "rb1");
    EXPECT_EQ(Recorder::GetHeadKey(BattleMode::Multiplayer), "rh2");
    EXPECT_EQ(Recorder::GetBodyKey(BattleMode::Debugging), "rb3");
    // Playback has no key, which goes with PlaybackIsNeverStored below.
    EXPECT_EQ(Recorder::GetHeadKey(BattleMode::Playback), "");
}

TEST_F(RecorderStoreTest, EveryChangeIsStoredAndLoadsBack) {
    Begin(BattleMode::Debugging);
    // Create alone already writes the head, before anything is added.
    EXPECT_TRUE(store.Has("rh3"));
    recorder.AddSection(1, 2, 3);
    recorder.AddInstr(Instr(11, 1, 4, 5));
    recorder.AddResult(99, 7);
    const Record& current = recorder.TheRecord();
    EXPECT_EQ(current.Version, 17);
    // AddSection puts a blank Instr() in the list, ahead of the instruction added after it.
    EXPECT_EQ(current.Instrs, (std::vector<Instr>{Instr(), Instr(11, 1, 4, 5)}));
    EXPECT_GT(current.Ticks, 630000000000000000);  // after the year 2000

    const std::optional<Record> loaded = Recorder::LoadCurrent(store, BattleMode::Debugging);
    ASSERT_TRUE(loaded);
    ExpectSameRecord(*loaded, current);
    EXPECT_FALSE(Recorder::LoadCurrent(store, BattleMode::Challenge));
}

TEST_F(RecorderStoreTest, CurrentRecordNeedsBothHalvesIntact) {
    Begin(BattleMode::Tournament);
    recorder.AddInstr(Instr(11, 1, 4, 5));
    const std::string head = *store.Get("rh1");
    const std::string body = *store.Get("rb1");
    // An empty optional means that the key is missing from the store.
    struct Case {
        const char* what;
        std::optional<std::string> head, body;
    };
    // The cut strings are still valid Base64 but decode to too little: 8 characters give 6 bytes
    // of body, and 12 give 9 bytes of head, which end just after the version and mode.
    const Case cases[] = {
        {"head without body", head, std::nullopt},
        {"body without head", std::nullopt, body},
        {"body not Base64", head, "@@@@"},
        {"body cut short", head, body.substr(0, 8)},
        {"head cut short", head.substr(0, 12), body},
    };
    for (const Case& c : cases) {
        // Both keys go first, so a half left by the previous case cannot complete this one.
        store.Delete("rh1");
        store.Delete("rb1");
        if (c.head) store.Set("rh1", *c.head);
        if (c.body) store.Set("rb1", *c.body);
        LogCapture log;
        EXPECT_FALSE(Recorder::LoadCurrent(store, BattleMode::Tournament)) << c.what;
    }
}

TEST_F(RecorderStoreTest, PlaybackIsNeverStored) {
    Begin(BattleMode::Playback);
    recorder.AddInstr(Instr(12, 1, 0, 0));
    for (const char* key : {"rh0", "rb0", "rh1", "rb1", "rh2", "rb2", "rh3", "rb3"}) EXPECT_FALSE(store.Has(key)) << key;
}

// The first battle leaves five instructions in the body key. If Create wrote only a new head,
// loading would join it to those five; instead the pair must load, with no instructions.
TEST_F(RecorderStoreTest, ANewBattleNeverPairsWithTheLastBattlesBody) {
    Begin(BattleMode::Tournament);
    for (int i = 0; i < 5; ++i) recorder.AddInstr(Instr(11, 1, 4, 5));
    Begin(BattleMode::Tournament);
    const std::optional<Record> loaded = Recorder::LoadCurrent(store, BattleMode::Tournament);
    ASSERT_TRUE(loaded);
    EXPECT_TRUE(loaded->Instrs.empty());
}

TEST_F(RecorderStoreTest, ArchiveKeepsARingOfTwenty) {
    std::vector<std::string>& keys = session.TheProfile.RecordKeys;
    // Keys are listed oldest first. After 20 games the list is ar0 to ar19; game 20 reuses ar0 and
    // moves it to the back, then game 21 does the same with ar1, leaving ar2 to ar19, ar0, ar1.
    for (int game = 0; game < 22; ++game) {
        Begin(BattleMode::Challenge);
        recorder.AddResult(game, 1);
        ASSERT_TRUE(recorder.ArchiveCurrent());
        EXPECT_FALSE(store.Has("rh0"));
        EXPECT_FALSE(store.Has("rb0"));
        if (game == 0) {
            EXPECT_EQ(keys, std::vector<std::string>{"ar0"});
        }
    }
    ASSERT_EQ(keys.size(), 20u);
    // Games 20 and 21 took the keys of games 0 and 1, now the newest.
    EXPECT_EQ(keys.front(), "ar2");
    EXPECT_EQ(keys[18], "ar0");
    EXPECT_EQ(keys.back(), "ar1");
    // A failed load falls back to a default Record, so a missing archive shows as a wrong score
    // instead of reading an empty optional.
    auto score = [this](const char* key) { return Recorder::LoadArchived(store, key).value_or(Record{}).Score; };
    EXPECT_EQ(score("ar0"), 20);
    EXPECT_EQ(score("ar1"), 21);
    EXPECT_EQ(score("ar19"), 19);
    EXPECT_FALSE(Recorder::LoadArchived(store, "ar20"));
    // Four valid Base64 characters decode to 3 bytes, too few even for the 4-byte length at the
    // start.
    store.Set("ar5", "AAAA");
    LogCapture log;
    EXPECT_FALSE(Recorder::LoadArchived(store, "ar5"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "ar5"));
}

TEST_F(RecorderStoreTest, ArchiveNeverStoresTwoGamesUnderOneKey) {
    std::vector<std::string>& keys = session.TheProfile.RecordKeys;
    // A key named after the list's size would be ar1 again and overwrite that game; the free ar0
    // has to be found instead.
    keys = {"ar1"};  // a list that lost its first entry
    Begin(BattleMode::Challenge);
    ASSERT_TRUE(recorder.ArchiveCurrent());
    EXPECT_EQ(keys, (std::vector<std::string>{"ar1", "ar0"}));
}

TEST_F(RecorderStoreTest, NextStepWalksTheInstructions) {
    Begin(BattleMode::Playback);
    recorder.AddInstr(Instr(12, 1, 0, 0));
    recorder.AddInstr(Instr(14, 1, 0, 0));
    EXPECT_FALSE(recorder.IsEnd());
    EXPECT_EQ(recorder.NextStep().Code(), 12);
    EXPECT_EQ(recorder.NextStep().Code(), 14);
    EXPECT_TRUE(recorder.IsEnd());
    // Stepping past the end gives a blank instruction and is not an error.
    EXPECT_EQ(recorder.NextStep(), Instr());
}

}  // namespace
}  // namespace hex
