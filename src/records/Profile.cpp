#include "records/Profile.h"

namespace hex {

Subtotal& Profile::GetSubtotal(int map) {
    if (!Maps.Contains(map)) Maps[map] = true;
    return Subtotals[map];
}

int Profile::GetGateStars(int entry) const {
    const int* stars = GateStars.Find(entry);
    return stars == nullptr ? 0 : *stars;
}

}  // namespace hex
