#pragma once
#include <cstdint>
#include <deque>
#include <vector>

#include "records/Options.h"
#include "records/Profile.h"

namespace hex {

// What the rules and records read and write of the person's session: the profile and options
// and the values a finished battle hands to the pages. The game keeps one for the whole run;
// a battle run elsewhere (a test, a worker thread) brings its own.
class Session {
public:
    Profile TheProfile;
    Options TheOptions;
    bool FirstPassGate = false;               // the gate just won was won for the first time
    std::deque<int> AchievementComplete;      // completed, not yet announced
    std::vector<std::uint8_t> AchieveSeats;   // other seats met in the person's expansions this turn
    // Set when the stored profile / options could not be read or backed up: saving over them
    // would lose the only copy.
    bool ProfileGuarded = false;
    bool OptionsGuarded = false;
};

}  // namespace hex
