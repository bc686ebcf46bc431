#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/Instr.h"
#include "online/net/Protocol.h"
#include "online/net/RoomWire.h"

namespace hex {

// What a copy coming back to a locked room does to stand where the others stand: the slot list
// the battle was built from, then every move and every leave since, in the room's order.
struct RejoinPlan {
    std::vector<Protocol::Slot> slots;  // the master's last PLAYER_LIST before its BATTLE_INIT
    std::uint8_t myIndex = 0;
    // Members gone before the build: every live copy gave their seats up at the build.
    std::vector<std::string> leftBeforeBuild;
    // Seats are known only once the battle is built from the slots, so a step names its member.
    struct Step {
        std::string token;
        std::optional<Instr> instr;  // none: the member left for good and its seat gives up
    };
    std::vector<Step> steps;
};

// Reads the room's log as a live copy would have heard it: only the master of the moment
// builds, moves and leaves count from the build on, damaged payloads are skipped. None
// (and `why`) when the log holds no battle this token has a seat in.
std::optional<RejoinPlan> ReadRejoinLog(const std::vector<net::LogEntry>& log, std::size_t capacity,
                                        const std::string& token, std::string* why);

}  // namespace hex
