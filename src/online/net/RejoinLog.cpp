/*
 * Replays a room's log into a RejoinPlan in one pass with two phases. Before the build it follows
 * the current master and keeps that master's latest readable slot list; a valid BATTLE_INIT from
 * the master freezes the list, and from then on moves and leaves become steps in log order. The
 * player's own seat is looked up last, in the frozen list.
 */
#include "online/net/RejoinLog.h"

#include "base/Log.h"
#include "online/net/Multiplayer.h"

namespace hex {

namespace {

const Protocol::Slot* SlotOf(const std::vector<Protocol::Slot>& slots, const std::string& token) {
    // Slots without a player have an empty token too, so an empty search would match one of them.
    if (token.empty()) return nullptr;
    for (const Protocol::Slot& s : slots)
        if (s.token == token) return &s;
    return nullptr;
}

}  // namespace

std::optional<RejoinPlan> ReadRejoinLog(const std::vector<net::LogEntry>& log, std::size_t capacity,
                                        const std::string& token, std::string* why) {
    const auto fail = [&](const std::string& text) -> std::optional<RejoinPlan> {
        if (why) *why = text;
        return std::nullopt;
    };
    // 0 means no master has been named yet, and nothing counts as sent by the master until then.
    std::int32_t master = 0;
    std::optional<std::vector<Protocol::Slot>> list;
    bool built = false;
    RejoinPlan plan;
    for (const net::LogEntry& e : log) {
        if (e.code == net::LogEntry::MASTER) {
            master = e.sender.number;
            continue;
        }
        if (e.code == net::LogEntry::LEFT) {
            // A leaver before the build gives its seat up at the build; afterwards where it left.
            if (!built) {
                plan.leftBeforeBuild.push_back(e.sender.nickname);
                continue;
            }
            plan.steps.push_back({e.sender.nickname, std::nullopt});
            continue;
        }
        const bool fromMaster = master != 0 && e.sender.number == master;
        if (!built) {
            if (e.code == Protocol::PLAYER_LIST && fromMaster) {
                // A damaged list leaves the previous good one in place.
                if (auto slots = Protocol::ReadPlayerList(e.content, capacity)) list = std::move(slots);
            } else if (e.code == Protocol::BATTLE_INIT && fromMaster && Protocol::ReadBattleInit(e.content)) {
                if (!list) return fail("the battle was started without a slot list");
                built = true;
                plan.slots = *list;
            }
            continue;
        }
        // Moves count from any member, not just the master; a second list or BATTLE_INIT is
        // ignored here.
        if (e.code != Protocol::INSTR) continue;
        std::optional<Instr> instr = Protocol::ReadInstr(e.content);
        if (!instr) {
            Log::Warning("Rejoin: skipped a damaged move of member " + std::to_string(e.sender.number) + " in the log");
            continue;
        }
        plan.steps.push_back({e.sender.nickname, *instr});
    }
    if (!built) return fail("the room's battle has not started");
    const Protocol::Slot* mine = SlotOf(plan.slots, token);
    if (!mine || mine->state != static_cast<std::uint8_t>(MultiplayerState::Human))
        return fail("this player has no seat in the room's battle");
    // The position in the list, not the slot's own index field: the third record gives 2.
    plan.myIndex = static_cast<std::uint8_t>(mine - plan.slots.data());
    return plan;
}

}  // namespace hex
