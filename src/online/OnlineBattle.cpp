/*
 * Brings a battle up to date after a rejoin in two passes: the log's steps are first handed to the
 * hub, then the battle is driven until a person has to move.
 */
#include "online/OnlineBattle.h"

#include "base/Log.h"
#include "battle/Battle.h"

namespace hex::OnlineBattle {

namespace {

const Multiplayer* SlotOfToken(const std::vector<std::shared_ptr<Multiplayer>>& slots, const std::string& token) {
    // An empty token must not match a slot whose own token is empty.
    if (token.empty()) return nullptr;
    for (const auto& slot : slots)
        if (slot->Token == token) return slot.get();
    return nullptr;
}

// Far more than any battle takes; a computer that cannot move must not hang the game.
constexpr long MAX_CATCH_UP_STEPS = 5'000'000;

}  // namespace

void CatchUp(Battle& battle, const std::vector<std::shared_ptr<Multiplayer>>& slots,
             const std::vector<RejoinPlan::Step>& steps) {
    Hub& hub = battle.TheHub();
    BattleCore& core = battle.Core();
    // Our own moves come back from the log: the room has them already.
    Hub::Sender sender = hub.GetSender();
    hub.SetSender(nullptr);
    for (const RejoinPlan::Step& step : steps) {
        const Multiplayer* slot = SlotOfToken(slots, step.token);
        // Steps from a token that holds no slot are skipped.
        if (!slot) continue;
        if (!step.instr) {
            hub.Surrender(slot->Seat);
        } else if (step.instr->Seat() == slot->Seat) {
            hub.Input(*step.instr, true);
        }
    }
    long guard = 0;
    while (core.Step() != BattleStep::Finish && core.Operator() != nullptr) {
        if (++guard > MAX_CATCH_UP_STEPS) {
            Log::Error("OnlineBattle.CatchUp: the battle does not move on; stopped in round " + std::to_string(core.Round()));
            break;
        }
        // Read anew on each pass, since the tick or move just run may have passed the turn on.
        const Player& op = *core.Operator();
        if (op.Automator != 0) {
            core.AI_Tick();
        } else if (hub.QueueLength(op.Seat) > 0) {
            hub.Update();
        } else {
            break;
        }
    }
    // Reached after the guard's break as well, so the sender is put back however the loop ends.
    hub.SetSender(std::move(sender));
}

}  // namespace hex::OnlineBattle
