#include "battle/Factory.h"

namespace hex {

// Computer players by number. Strengths 1, 2, 3 and 5 register here as they are written.
std::unique_ptr<IAutomator> Factory::CreateAutomator(int entry) {
    switch (entry) {
        default: return std::make_unique<Automator_255>();
    }
}

bool Factory::IsKnownAutomator(int entry) {
    return entry == 0 || entry == 1 || entry == 2 || entry == 3 || entry == 5 || entry == 255;
}

}  // namespace hex
