#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "battle/MapInfo.h"
#include "battle/Player.h"

namespace hex {

// Battles between computer players, played to the end: the last alliance holding strongholds
// wins. Used to weigh the strengths against each other.
class Arena {
public:
    struct Outcome {
        std::uint32_t WinnerAlly = 0;           // 0: nobody won within the round cap
        std::vector<std::uint8_t> Winners;      // seats of the winning alliance
        int Rounds = 0;                          // round in which the battle ended (or the cap)
        std::vector<int> SurvivedRounds;         // per participant, in turn order
        std::uint64_t Digest = 0;                // battle state at the end
    };

    // Plays one battle; every participant must be a computer player. None (and `error`) when
    // the battle cannot be set up.
    static std::optional<Outcome> PlayOut(const MapInfo& info, const std::vector<Player>& players, int roundCap,
                                          std::string* error = nullptr);
};

}  // namespace hex
