#pragma once
#include <memory>
#include <string>
#include <vector>

#include "online/net/Multiplayer.h"
#include "online/net/RejoinLog.h"

namespace hex {

class Battle;

// A room's battle on one copy, without a screen: built from the room's values and slots, and
// brought up to date from the room's log when a copy comes back.
namespace OnlineBattle {

// Replays the log's steps (a move counts only for its sender's own seat; a leaver's seat
// gives up), then lets computers play and queued moves run until a person's seat waits with
// an empty queue. Executed moves are recorded; nothing is sent meanwhile.
void CatchUp(Battle& battle, const std::vector<std::shared_ptr<Multiplayer>>& slots,
             const std::vector<RejoinPlan::Step>& steps);

}  // namespace OnlineBattle
}  // namespace hex
