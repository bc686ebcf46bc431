// Continuing and replaying rebuild a battle from its record: the people's instructions and the
// seeds are enough, because the computer players draw only from the battle dice.
#include <gtest/gtest.h>

#include "battle/BattleContinue.h"
#include "battle/BattleFixture.h"
#include "base/Log.h"
#include "base/Base64.h"
#include "base/Storage.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "records/Archive.h"

namespace hex::test {
namespace {

// Five rows of seven cells with seats 1 to 4 in the corners, matching the four players the tests
// set up.
const std::vector<std::string> kMap = {
    "S1:6 P    P    P    P    P    S2:6",
    "P    P    M    P    W    P    P",
    "P    P    P    P    P    P    P",
    "P    W    P    M    P    P    P",
    "S3:6 P    P    P    P    P    S4:6",
};

// Plays the local seat through the hub, one instruction per call: the first expandable tile
// into its first target, then all points on the first growable tile.
void LocalMove(Battle& battle) {
    // Draws no random numbers: the choice follows from the state of the battle alone, so the
    // person's moves are the same in each run.
    BattleCore& core = battle.Core();
    const std::uint8_t me = core.MySeat();
    if (core.Step() == BattleStep::Expand) {
        for (Tile* source : core.GetExpandableTiles(me)) {
            const std::vector<Tile*> targets = core.GetTargets(source);
            // Tiles without a target are passed over. If none has one, the loop falls through to
            // ExpandEnd, so the step still comes to an end.
            if (targets.empty()) continue;
            battle.TheHub().Expand(source->Index, targets.front()->Index);
            return;
        }
        battle.TheHub().ExpandEnd();
        return;
    }
    const std::vector<Tile*> growable = core.GetGrowableTiles(me);
    const int points = core.My()->Point;
    // The check for an empty list also keeps the modulo below from dividing by zero.
    if (growable.empty() || points == 0) {
        battle.TheHub().GrowupEnd();
        return;
    }
    // The tile changes with the round: with three growable tiles, round 5 takes index 5 % 3 = 2.
    battle.TheHub().Growup(growable[static_cast<std::size_t>(core.Round()) % growable.size()]->Index,
                           static_cast<std::uint16_t>(points));
}

// A point to which a battle can be rebuilt: cutting the record to instrs and continuing it must
// give the same digest.
struct Moment {
    int instrs;  // record length when the person was about to act
    std::uint64_t digest;
    BattleStep step;
};

class ContinueTest : public BattleTest {
protected:
    // Plays a whole battle; the moments at which the person was about to act.
    std::vector<Moment> Play(int maxRounds = 60, bool randomSeat = false, std::uint8_t mySeat = 1) {
        std::vector<Moment> moments;
        MapInfo info = MakeMap(kMap);
        info.RandomSeat = randomSeat;
        std::string error;
        std::vector<int> automators = {1, 2, 3, 1};
        // Seats count from 1 and the list from 0, so mySeat must lie between 1 and 4. Seat 2 turns
        // the list into 1, 0, 3, 1.
        automators[static_cast<std::size_t>(mySeat - 1)] = 0;  // the person, wherever the shuffle seats them
        if (!core.InitNew(BattleMode::Tournament, info, Seats(4, {}, automators), mySeat, &error)) {
            // ADD_FAILURE rather than an ASSERT, because a fatal assertion can only be used in a
            // function returning void.
            ADD_FAILURE() << error;
            return moments;
        }
        // The guard ends a battle that stops making progress. The round limit lets the last round
        // finish: with maxRounds 4 the loop stops when round 5 begins.
        for (int guard = 0; guard < 200000 && core.Step() != BattleStep::Finish && core.Round() <= maxRounds; ++guard) {
            if (core.IsMyTurn()) {
                // Taken before LocalMove acts, so count and digest describe the same state. As
                // LocalMove gives one instruction per call, points within a step are covered too.
                moments.push_back({battle.TheRecorder().InstrsCount(), core.StateDigest(), core.Step()});
                LocalMove(battle);
            } else {
                core.AI_Tick();
            }
        }
        return moments;
    }
    Record Cut(const Record& record, int instrs) {
        Record cut = record;
        // Only the instructions are shortened; the map, players, seeds and Sections stay those of
        // the full battle.
        cut.Instrs.resize(static_cast<std::size_t>(instrs));
        return cut;
    }
};

TEST_F(ContinueTest, CatchUpStopsWhereThePersonLeftAtEveryPoint) {
  for (const bool randomSeat : {false, true}) {
    SCOPED_TRACE(randomSeat ? "seats shuffled" : "seats as given");
    const std::vector<Moment> moments = Play(60, randomSeat, 2);
    ASSERT_GT(moments.size(), 10u);
    // A copy, because each InitContinue below puts another battle into the same recorder.
    const Record record = battle.TheRecorder().TheRecord();
    bool midExpand = false;
    // Samples about twelve points instead of replaying from each one: 120 moments give a stride of
    // 10. The lower bound of 1 keeps the loop moving when there are fewer than twelve.
    for (std::size_t k = 0; k < moments.size(); k += std::max<std::size_t>(1, moments.size() / 12)) {
        const Moment& m = moments[k];
        ASSERT_TRUE(core.InitContinue(Cut(record, m.instrs)));
        EXPECT_FALSE(core.Synchronizing());
        EXPECT_TRUE(core.IsMyTurn()) << "moment " << k;
        EXPECT_EQ(core.My()->Automator, 0);
        EXPECT_EQ(core.StateDigest(), m.digest) << "moment " << k << " at " << m.instrs << " instructions";
        // True when the last instruction before the cut was an expand and the expand step was
        // still open. The check on instrs avoids index -1 at the very start.
        midExpand |= m.step == BattleStep::Expand && m.instrs > 0 &&
                     record.Instrs[static_cast<std::size_t>(m.instrs - 1)].Code() == Instr::CODE_EXPAND;
    }
    // Without such a point the test would pass having tried only the borders between steps.
    EXPECT_TRUE(midExpand) << "no point fell inside an expand step";
  }
}

TEST_F(ContinueTest, CatchUpAddsNothingAndTheBattleGoesOnInTheSameRecord) {
    const std::vector<Moment> moments = Play();
    const Record record = battle.TheRecorder().TheRecord();
    const Moment& m = moments[moments.size() / 2];
    const Record cut = Cut(record, m.instrs);
    ASSERT_TRUE(core.InitContinue(cut));
    // Catching up runs the old instructions again, and they must not be recorded a second time.
    EXPECT_EQ(battle.TheRecorder().TheRecord().Instrs, cut.Instrs);
    EXPECT_EQ(battle.TheRecorder().TheRecord().Sections.size(), cut.Sections.size());
    // The next instruction is stored in the mode's current record.
    LocalMove(battle);
    EXPECT_EQ(battle.TheRecorder().InstrsCount(), m.instrs + 1);
    const std::optional<Record> stored = Recorder::LoadCurrent(store, BattleMode::Tournament);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->Instrs.size(), static_cast<std::size_t>(m.instrs + 1));
}

TEST_F(ContinueTest, AFinishedBattleStopsAtTheEnd) {
    // The round limit is far out of reach, so the battle ends by itself or the guard stops it.
    Play(100000);
    ASSERT_EQ(core.Step(), BattleStep::Finish) << "the sample battle should end";
    const std::uint64_t end = core.StateDigest();
    const Record record = battle.TheRecorder().TheRecord();
    // The whole record is given, so catching up runs to the finish without waiting for the person.
    ASSERT_TRUE(core.InitContinue(record));
    EXPECT_EQ(core.Step(), BattleStep::Finish);
    EXPECT_EQ(core.StateDigest(), end);
}

TEST_F(ContinueTest, ReplayPlaysTheSameBattleWithoutRecordingOrFog) {
    Play(100000);
    const std::uint64_t end = core.StateDigest();
    Record record = battle.TheRecorder().TheRecord();
    // Switched on in the copy only, to show that the replay turns it off.
    record.TheMapInfo.HasFog = true;
    const std::size_t stored = record.Instrs.size();

    ASSERT_TRUE(core.InitReplay(record));
    EXPECT_EQ(core.Mode(), BattleMode::Playback);
    EXPECT_FALSE(core.TheMapInfo().HasFog);
    Recorder& recorder = battle.TheRecorder();
    for (int guard = 0; guard < 200000 && core.Step() != BattleStep::Finish; ++guard) {
        // The person's instructions come from the record, while the computer players decide anew
        // through AI_Tick. Equal digests at the end show that they decided the same.
        if (core.IsMyTurn()) {
            // A record that runs out early ends the loop, and the digest check then shows the
            // difference.
            if (recorder.IsEnd()) break;
            battle.TheHub().Input(recorder.NextStep(), false);
        } else {
            core.AI_Tick();
        }
    }
    EXPECT_EQ(core.StateDigest(), end);
    EXPECT_EQ(recorder.TheRecord().Instrs.size(), stored);
}

TEST_F(ContinueTest, OnlyARecordWhoseBattleGoesOnIsOffered) {
    EXPECT_FALSE(GameHelper::OfferContinue(battle, BattleMode::Tournament));  // nothing stored

    Play(4);  // stops as round 5 begins with the person's turn
    ASSERT_TRUE(core.IsMyTurn());
    const std::uint64_t left = core.StateDigest();
    // The offer does more than answer: it leaves the battle caught up, on the person's turn and in
    // the state they left.
    EXPECT_TRUE(GameHelper::OfferContinue(battle, BattleMode::Tournament));
    EXPECT_TRUE(core.IsMyTurn());
    EXPECT_EQ(core.StateDigest(), left);

    // An older version is read but not offered; neither is a record without instructions.
    Record old = Recorder::LoadCurrent(store, BattleMode::Tournament).value_or(Record{});
    old.Version = 16;
    // Replaces only the stored head, so the refusal comes from the version and not from the
    // instructions.
    store.Set("rh1", Base64::Encode(Recorder::SerializeRecordHead(old)));
    EXPECT_FALSE(GameHelper::OfferContinue(battle, BattleMode::Tournament));
    // Starts a record with no instructions yet, which is the second case to be refused.
    battle.TheRecorder().Create(BattleMode::Tournament, old.TheMapInfo, old.Players, 1);
    EXPECT_FALSE(GameHelper::OfferContinue(battle, BattleMode::Tournament));
    // Being refused does not delete the stored record, unlike a battle that had ended, as the next
    // test shows.
    EXPECT_TRUE(store.Has("rh1"));
}

TEST_F(ContinueTest, AStoredBattleThatHadEndedIsArchivedAsItIs) {
    Play(100000);
    ASSERT_EQ(core.Step(), BattleStep::Finish);
    const std::size_t instrs = battle.TheRecorder().TheRecord().Instrs.size();
    LogCapture log;
    // False because there is nothing left to play, yet the call moves the record from the current
    // slot to the archive.
    EXPECT_FALSE(GameHelper::OfferContinue(battle, BattleMode::Tournament));
    EXPECT_FALSE(store.Has("rh1"));
    EXPECT_FALSE(store.Has("rb1"));
    EXPECT_EQ(session.TheProfile.RecordKeys, std::vector<std::string>{"ar0"});
    const std::optional<Record> archived = Recorder::LoadArchived(store, "ar0");
    ASSERT_TRUE(archived);
    EXPECT_EQ(archived->Instrs.size(), instrs);
    EXPECT_NE(store.Get(ArchiveKey::Profile), std::nullopt);  // the key list is stored
}

TEST_F(ContinueTest, ACampaignCatchUpThatEndsTheBattleSettlesItsGate) {
    GateMapTableData::Fields gate;
    gate.entry = 9901;
    gate.name = "Test gate";
    gate.perfect = 1000;
    gate.good = 2000;
    gate.reward = 50;
    TableDataManager::AddRow(TableDataSheet::GateMap, std::make_shared<GateMapTableData>(GateMapTableData::Make(gate)));
    MapInfo info = MakeMap(kMap);
    // Ties the battle to the gate row added above; its stars and reward are looked up by this
    // entry.
    info.GameEntry = gate.entry;
    // The other three seats are idle, so the person's simple moves are enough to win.
    const std::uint8_t idle = Player::AUTOMATOR_IDLE;
    std::string error;
    ASSERT_TRUE(core.InitNew(BattleMode::Challenge, info, Seats(4, {}, {0, idle, idle, idle}), 1, &error)) << error;
    for (int guard = 0; guard < 200000 && core.Step() != BattleStep::Finish; ++guard) {
        if (core.IsMyTurn()) LocalMove(battle);
        else core.AI_Tick();
    }
    ASSERT_EQ(core.Step(), BattleStep::Finish);
    // The game closed before the result was stored: the profile knows nothing of the win.
    session.TheProfile = Profile{};
    // Cleared so that the last check proves the row was found again from the record's entry.
    core.SetGateData(nullptr);
    EXPECT_FALSE(GameHelper::OfferContinue(battle, BattleMode::Challenge));
    const Profile& profile = session.TheProfile;
    EXPECT_EQ(profile.GetGateStars(gate.entry), 3) << "the catch-up's win is settled on its gate";
    // A new profile has no coins, so equality means that the reward was paid exactly once.
    EXPECT_EQ(profile.Coin, gate.reward);
    EXPECT_EQ(core.GateData(), TableDataManager::Get<GateMapTableData>(TableDataSheet::GateMap, gate.entry));
}

TEST_F(ContinueTest, RecordThatCannotBeSetUpIsRefused) {
    // An empty record has no map or players to set up.
    Record record;
    std::string error;
    EXPECT_FALSE(core.InitContinue(record, &error));
    EXPECT_FALSE(error.empty());
    // The error still holds the text of the first refusal, so only the result is checked here.
    EXPECT_FALSE(core.InitReplay(record, &error));
}

}  // namespace
}  // namespace hex::test
