// A copy coming back to its room rebuilds the battle from the room's log and must stand exactly
// where a copy that never left stands.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/Storage.h"
#include "battle/Battle.h"
#include "battle/RandomX.h"
#include "content/TableData.h"
#include "content/TableDataManager.h"
#include "online/OnlineBattle.h"
#include "online/net/RoomRules.h"
#include "online/net/Protocol.h"
#include "online/net/RejoinLog.h"
#include "records/Session.h"

namespace hex {
namespace {

using net::LogEntry;
using Slots = std::vector<std::shared_ptr<Multiplayer>>;

// Plays a battle on one copy while writing the room's log, then builds a second copy from that log
// alone and compares the two. The log passes through ReadRejoinLog, which yields the slots, the
// own index and the steps; the battle is built from the room's values and those slots, and CatchUp
// replays the steps. Further tests cover logs that give no plan and a member who left before the
// start. A copy keeps its own store, session and slots, and the first two are declared before the
// battle because it is constructed from them.
struct Copy {
    MemoryKeyValueStore store;
    Session session;
    Battle battle{store, session};
    Slots slots;
};

// A person's move as a test hand plays it: legal, varied, from its own dice.
Instr HandMove(BattleCore& core, RandomX& d) {
    const std::uint8_t seat = core.Operator()->Seat;
    if (core.Step() == BattleStep::Expand) {
        const std::vector<Tile*> e = core.GetExpandableTiles(seat);
        // One roll in six ends the step early, so the games vary. The roll is skipped when no tile
        // can expand, which does no harm to repeatability: the same battle and seed take the same
        // path.
        if (e.empty() || d.Range(0, 6) == 0) return Instr(Instr::CODE_EXPAND_END, seat, 0, 0);
        const Tile* s = e[static_cast<std::size_t>(d.Range(0, static_cast<int>(e.size())))];
        const std::vector<Tile*> t = core.GetTargets(s);
        if (t.empty()) return Instr(Instr::CODE_EXPAND_END, seat, 0, 0);
        const Tile* target = t[static_cast<std::size_t>(d.Range(0, static_cast<int>(t.size())))];
        return Instr(Instr::CODE_EXPAND, seat, s->Index, target->Index);
    }
    const std::vector<Tile*> g = core.GetGrowableTiles(seat);
    const int points = core.Operator()->Point;
    if (points == 0 || g.empty() || d.Range(0, 6) == 0) return Instr(Instr::CODE_GROWUP_END, seat, 0, 0);
    const Tile* tile = g[static_cast<std::size_t>(d.Range(0, static_cast<int>(g.size())))];
    // The range's upper end is exclusive: with 3 points Range(1, 4) spends 1, 2 or 3, never
    // nothing and never more than the player has.
    return Instr(Instr::CODE_GROWUP, seat, tile->Index, static_cast<std::uint16_t>(d.Range(1, points + 1)));
}

std::vector<Instr> Recorded(Battle& battle) {
    std::vector<Instr> out;
    // Empty instructions are left out, so two records compare by the moves they hold.
    for (const Instr& i : battle.TheRecorder().TheRecord().Instrs)
        if (i.Code() != Instr::CODE_EMPTY) out.push_back(i);
    return out;
}

class RejoinRebuildTest : public ::testing::Test {
protected:
    // The tables are static data, parsed once for the whole suite from the built content under
    // HEX_BINARY_DIR.
    static void SetUpTestSuite() {
        std::ifstream in(std::string(HEX_BINARY_DIR) + "/content/AllTables.bytes", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        const std::string bytes = s.str();
        ASSERT_TRUE(TableDataManager::Parse(Bytes(bytes.begin(), bytes.end())));
    }

    // Ann made the room (master), Ben and Cat joined, one seat is a computer; four for all.
    const std::vector<net::Member> members{{1, "ann"}, {2, "ben"}, {3, "cat"}};
    RoomRules::RoomValues values;
    std::vector<LogEntry> log;

    void SetUp() override {
        const auto* maps = TableDataManager::GetRawDataTable(TableDataSheet::LadderMap);
        ASSERT_TRUE(maps && !maps->empty());
        std::string why;
        // The values go through the room's properties and back, so the battle is built from what a
        // joining copy would read: map seed 4242, battle seed 777, four groups and 30 for the
        // round time.
        auto v = RoomRules::ReadRoomValues(
            RoomRules::MakeRoomProperties("0.1.0", 4242, 777, maps->begin()->first, 4, 30, false, false), &why);
        ASSERT_TRUE(v) << why;
        values = *v;
    }

    static Slots RoomSlots() {
        const MultiplayerState states[] = {MultiplayerState::Human, MultiplayerState::Human, MultiplayerState::Normal,
                                           MultiplayerState::Human};
        const char* tokens[] = {"ann", "ben", "", "cat"};
        std::vector<std::int32_t> styles;
        // Four different base styles are taken from the table. With fewer than four, the at()
        // below throws instead of giving two slots one style.
        for (const auto& [entry, row] : *TableDataManager::GetRawDataTable(TableDataSheet::TileStyle))
            if (auto* style = dynamic_cast<const TileStyleTableData*>(row.get()); style && style->Base())
                styles.push_back(style->Entry());
        Slots out;
        for (int k = 0; k < 4; ++k) {
            auto slot = std::make_shared<Multiplayer>(static_cast<std::uint8_t>(k), styles.at(static_cast<std::size_t>(k)));
            slot->State = states[k];
            slot->Token = tokens[k];
            slot->Name = tokens[k];
            out.push_back(slot);
        }
        // New slot objects are made on each call, so changing one list, as the forged one below,
        // leaves the others alone.
        return out;
    }

    // An unknown name falls back to the first member, Ann, so a log entry needs one of the three
    // names to have the intended sender.
    const net::Member& Of(const std::string& token) const {
        for (const net::Member& m : members)
            if (m.nickname == token) return m;
        return members.front();
    }
    void Add(std::uint8_t code, const std::string& token, Bytes content = {}) {
        // Entries are numbered from 1 in the order they are added; clearing the log starts the
        // numbering again.
        log.push_back({static_cast<std::uint32_t>(log.size() + 1), code, Of(token), std::move(content)});
    }

    // The index picks the slot this copy plays as. The slots' seats are read only after this call.
    bool Build(Copy& c, std::size_t mine) {
        std::string why;
        const bool ok = RoomRules::BuildBattle(c.battle, values, 4, c.slots, *c.slots[mine], nullptr, &why);
        EXPECT_TRUE(ok) << why;
        return ok;
    }
};

TEST_F(RejoinRebuildTest, TheRebuildStandsWhereACopyThatNeverLeftStands) {
    struct Case {
        const char* what;
        bool stopInOwnTurn;  // Cat comes back while its own seat is in turn
        bool masterLeaves;   // Ann leaves for good in round 2; Ben is master from then on
    } cases[] = {
        {"in another's turn", false, false},
        {"in one's own turn", true, false},
        {"after a master change", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log belongs to the fixture and the cases share one test, so the previous battle's
        // entries have to go.
        log.clear();
        // Ben's copy never leaves.
        Copy ben;
        ben.slots = RoomSlots();
        Add(LogEntry::MASTER, "ann");
        // A list from someone who is not master must not be built from.
        Slots forged = RoomSlots();
        // With the tokens swapped Cat sits at index 1 instead of 3. If the reader took this later
        // list, the check of myIndex further down would fail.
        std::swap(forged[1]->Token, forged[3]->Token);
        Add(Protocol::PLAYER_LIST, "ann", Protocol::PlayerList(ben.slots));
        Add(Protocol::PLAYER_LIST, "ben", Protocol::PlayerList(forged));
        Add(Protocol::BATTLE_INIT, "ann", Protocol::BattleInit());
        ASSERT_TRUE(Build(ben, 1));
        BattleCore& core = ben.battle.Core();
        const std::uint8_t annSeat = ben.slots[0]->Seat, catSeat = ben.slots[3]->Seat;

        // A fixed seed makes the hand play the same moves on each run, so a failure can be
        // repeated.
        RandomX hand(99);
        bool annLeft = false, damaged = false;
        // The bound stops a battle that never gets to the wanted point; the round check after the
        // loop then reports it.
        for (int guard = 0; guard < 200000; ++guard) {
            ASSERT_NE(core.Step(), BattleStep::Finish) << "the battle ended before the test's point";
            const Player& op = *core.Operator();
            // A computer's move is played but not logged. The rebuilt copy has to work it out
            // itself and still arrive at the same digest.
            if (op.Automator != 0) {
                core.AI_Tick();
                continue;
            }
            if (c.masterLeaves && !annLeft && core.Round() == 2 && op.Seat == annSeat) {
                // The log gets the new master and the leave, but no surrender instruction. Ben's
                // copy surrenders the seat directly, and the rebuild has to draw the same result
                // from the leave entry.
                Add(LogEntry::MASTER, "ben");
                Add(LogEntry::LEFT, "ann");
                ben.battle.TheHub().Surrender(annSeat);
                annLeft = true;
                continue;
            }
            const bool catsTurn = op.Seat == catSeat;
            // Computers were handled above, so a person is in turn here. The second case stops on
            // Cat's turn, the others on a turn of Ann or Ben, and with Ann gone only Ben is left.
            if (core.Round() >= 4 && catsTurn == c.stopInOwnTurn) break;
            const Instr move = HandMove(core, hand);
            const std::string& token = ben.slots[0]->Seat == op.Seat ? "ann" : ben.slots[1]->Seat == op.Seat ? "ben" : "cat";
            Add(Protocol::INSTR, token, Protocol::Instr(move));
            if (token == "ben") {
                // Ben speaks for another seat (dropped by everyone) and sends damage once.
                Add(Protocol::INSTR, "ben", Protocol::Instr(Instr(Instr::CODE_SURRENDER, catSeat, 0, 0)));
                if (!damaged) Add(Protocol::INSTR, "ben", Bytes{1, 2});
                damaged = true;
            }
            // The flag is false for Ben's own moves and true for those that reach his copy from
            // the others.
            ben.battle.TheHub().Input(move, token != "ben");
        }
        ASSERT_GE(core.Round(), 4);

        std::string why;
        std::optional<RejoinPlan> plan = ReadRejoinLog(log, 4, "cat", &why);
        ASSERT_TRUE(plan) << why;
        EXPECT_EQ(plan->myIndex, 3);
        Copy cat;
        // The slots come from the list found in the log and not from RoomSlots(), so an error in
        // reading it shows up in the built battle.
        for (std::size_t k = 0; k < plan->slots.size(); ++k) {
            const Protocol::Slot& s = plan->slots[k];
            auto slot = std::make_shared<Multiplayer>(s.index, s.style);
            slot->State = static_cast<MultiplayerState>(s.state);
            slot->Token = s.token;
            slot->Name = s.name;
            cat.slots.push_back(slot);
        }
        ASSERT_TRUE(Build(cat, plan->myIndex));
        int sent = 0;
        // The sender is in place before the catch-up, so a replayed move that went out would be
        // counted. It must still be set afterwards for the moves Cat makes next.
        cat.battle.TheHub().SetSender([&sent](const Instr&) { ++sent; });
        OnlineBattle::CatchUp(cat.battle, cat.slots, plan->steps);

        const BattleCore& back = cat.battle.Core();
        // The digest compares the battle state as a whole; the checks after it narrow down a
        // difference.
        EXPECT_EQ(back.StateDigest(), core.StateDigest());
        EXPECT_EQ(back.Round(), core.Round());
        ASSERT_NE(back.Operator(), nullptr);
        EXPECT_EQ(back.Operator()->Seat, core.Operator()->Seat);
        EXPECT_EQ(back.IsMyTurn(), c.stopInOwnTurn);
        EXPECT_EQ(Recorded(cat.battle), Recorded(ben.battle)) << "the rebuilt copy records the whole game";
        EXPECT_EQ(sent, 0) << "the room has Cat's old moves already";
        EXPECT_TRUE(cat.battle.TheHub().GetSender()) << "and gets the new ones";
        EXPECT_EQ(back.GetPlayer(annSeat)->Defeated, c.masterLeaves);
    }
}

TEST_F(RejoinRebuildTest, ALogWithoutTheBattleOrTheSeatIsRefused) {
    // One valid list serves the cases that include one, so a refusal comes from the sender, the
    // missing entry or the unknown seat, not from the list's bytes.
    const Bytes list = Protocol::PlayerList(RoomSlots());
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint8_t, std::string>> entries;  // code, sender
        std::string token;
    } cases[] = {
        {"no start yet", {{LogEntry::MASTER, "ann"}, {Protocol::PLAYER_LIST, "ann"}}, "cat"},
        {"started by one who is not master", {{LogEntry::MASTER, "ann"}, {Protocol::PLAYER_LIST, "ben"}, {Protocol::BATTLE_INIT, "ben"}}, "cat"},
        {"started without a list", {{LogEntry::MASTER, "ann"}, {Protocol::BATTLE_INIT, "ann"}}, "cat"},
        {"no seat of ours", {{LogEntry::MASTER, "ann"}, {Protocol::PLAYER_LIST, "ann"}, {Protocol::BATTLE_INIT, "ann"}}, "dan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        for (const auto& [code, token] : c.entries)
            Add(code, token, code == Protocol::PLAYER_LIST ? list : code == Protocol::BATTLE_INIT ? Protocol::BattleInit() : Bytes{});
        std::string why;
        EXPECT_FALSE(ReadRejoinLog(log, 4, c.token, &why));
        // A refusal has to come with a reason as well as without a plan.
        EXPECT_FALSE(why.empty());
    }
}

// Live copies give a seat up at the build when its person left before it: the rebuild must
// know who, or it would seat a player the others counted out.
TEST_F(RejoinRebuildTest, ALeaverBeforeTheBuildIsKnownToTheRebuild) {
    log.clear();
    Add(LogEntry::MASTER, "ann");
    Add(Protocol::PLAYER_LIST, "ann", Protocol::PlayerList(RoomSlots()));
    // The place in the log decides: here the leave precedes BATTLE_INIT and is kept apart by name,
    // while Ann's leave in the long test comes after it and belongs to the battle.
    Add(LogEntry::LEFT, "ben");
    Add(Protocol::BATTLE_INIT, "ann", Protocol::BattleInit());
    std::string why;
    std::optional<RejoinPlan> plan = ReadRejoinLog(log, 4, "cat", &why);
    ASSERT_TRUE(plan) << why;
    EXPECT_EQ(plan->leftBeforeBuild, (std::vector<std::string>{"ben"}));
    EXPECT_TRUE(plan->steps.empty()) << "a leave before the build is no step of the battle";
}

}  // namespace
}  // namespace hex
