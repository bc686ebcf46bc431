#include "battle/automators/Arena.h"

#include <algorithm>

#include "battle/Battle.h"
#include "battle/BattleCore.h"
#include "base/Storage.h"
#include "records/Session.h"

namespace hex {
namespace {

// A tick either acts or ends a step, and every expand spends power or the right to attack,
// so a round is far below this many ticks; the bound only guards against a rules fault.
constexpr long long TICKS_PER_ROUND_LIMIT = 1'000'000;

}  // namespace

std::optional<Arena::Outcome> Arena::PlayOut(const MapInfo& info, const std::vector<Player>& players, int roundCap,
                                             std::string* error) {
    for (const Player& p : players) {
        if (p.Automator == 0) {
            if (error != nullptr) *error = "seat " + std::to_string(p.Seat) + " is played by a person";
            return std::nullopt;
        }
    }
    if (players.empty()) {
        if (error != nullptr) *error = "the battle has no participants";
        return std::nullopt;
    }
    // The judge ends a battle as soon as the local seat's side has won or lost. Nothing else
    // depends on which seat is local, so when the local side loses, the same battle is played
    // again from the start with a survivor as the local seat: it runs identically up to that
    // point and goes on from there.
    MapInfo setup = info;
    setup.RandomSeat = false;  // seats stay where the caller put them
    std::uint8_t local = players.front().Seat;
    // A battle of its own: nothing is stored and nobody listens.
    MemoryKeyValueStore store;
    Session session;
    Battle battle(store, session);
    battle.Bus().SetEnabled(false);
    for (std::size_t attempt = 0; attempt <= players.size(); ++attempt) {
        BattleCore& core = battle.Core();
        if (!core.Init(BattleMode::Debugging, setup, players, local, error)) return std::nullopt;
        const int count = core.ParticipantCount();
        std::vector<int> survived(static_cast<std::size_t>(count), 0);
        long long ticks = 0;
        int lastRound = core.Round();
        while (core.Step() != BattleStep::Finish && core.Round() <= roundCap) {
            core.AI_Tick();
            if (core.Round() != lastRound) {
                lastRound = core.Round();
                ticks = 0;
            }
            if (++ticks > TICKS_PER_ROUND_LIMIT) {
                if (error != nullptr) *error = "round " + std::to_string(lastRound) + " does not end";
                return std::nullopt;
            }
            for (int i = 0; i < count; ++i) {
                if (survived[static_cast<std::size_t>(i)] == 0 && core.GetParticipant(i)->Defeated)
                    survived[static_cast<std::size_t>(i)] = core.Round();
            }
        }
        Outcome out;
        out.Rounds = std::min(core.Round(), roundCap);
        out.Digest = core.StateDigest();
        for (int i = 0; i < count; ++i) {
            int& s = survived[static_cast<std::size_t>(i)];
            if (s == 0) s = out.Rounds;
        }
        out.SurvivedRounds = survived;
        if (core.Step() != BattleStep::Finish) return out;  // the round cap: no winner

        // The judge's own test: does the local side still hold a stronghold?
        const Player* my = core.My();
        bool won = false;
        for (const Tile& t : core.TheMap().Tiles()) {
            const std::uint8_t seat = t.Seat();
            if (t.Type == TileType::Stronghold && seat != Player::CREEPS && seat != Player::NONE &&
                seat != Player::BLOCKS && t.Ally() == my->Ally)
                won = true;
        }
        if (won) {
            out.WinnerAlly = my->Ally;
            for (int i = 0; i < count; ++i) {
                const Player* p = core.GetParticipant(i);
                if (!p->Defeated && p->Ally == my->Ally) out.Winners.push_back(p->Seat);
            }
            return out;
        }
        // The local side lost: go again with a survivor as the local seat.
        std::optional<std::uint8_t> next;
        for (int i = 0; i < count && !next; ++i) {
            if (!core.GetParticipant(i)->Defeated) next = core.GetParticipant(i)->Seat;
        }
        if (!next) return out;  // nobody left standing
        local = *next;
    }
    if (error != nullptr) *error = "the battle ended without a winner after every seat was tried";
    return std::nullopt;
}

}  // namespace hex
