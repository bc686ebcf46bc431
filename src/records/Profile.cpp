#include "records/Profile.h"

#include "battle/GameConstant.h"

namespace hex {

void Profile::Check() {
    for (auto& [map, subtotal] : Subtotals)
        if (subtotal.HighestGrade > GameConstant::MAX_GRADE) subtotal.HighestGrade = GameConstant::MAX_GRADE;
}

int Profile::GetTileStyle(int key) const {
    const int* value = TileStyles.Find(key);
    return value == nullptr ? 0 : *value;
}

void Profile::AddEditorSlot(int slot) {
    if (!EditorSlots.Contains(slot)) EditorSlots[slot] = 0;
}

Subtotal& Profile::GetSubtotal(int map) {
    if (!Maps.Contains(map)) Maps[map] = true;
    return Subtotals[map];
}

int Profile::HighestScore(int map) const {
    const Subtotal* subtotal = Subtotals.Find(map);
    return subtotal == nullptr ? 0 : subtotal->HighestScore;
}

int Profile::GetOverallScore() {
    int total = 0;
    // Copy the owned entries first: GetSubtotal may add to Maps while we walk it.
    std::vector<int> owned;
    for (const auto& [map, own] : Maps)
        if (own) owned.push_back(map);
    for (const int map : owned) total += GetSubtotal(map).HighestScore;
    return total;
}

int Profile::GetGateStars(int entry) const {
    const int* stars = GateStars.Find(entry);
    return stars == nullptr ? 0 : *stars;
}

}  // namespace hex
