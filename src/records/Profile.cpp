#include "records/Profile.h"

#include <algorithm>

#include "battle/GameConstant.h"

namespace hex {

namespace {

void AtLeast(int& value, int low) {
    if (value < low) value = low;
}

void Within(int& value, int low, int high) {
    if (value < low) value = low;
    if (value > high) value = high;
}

// "ar0" ... "ar19": the only keys a recent game may be stored under.
bool IsArchiveKey(const std::string& key) {
    for (int i = 0; i < 20; ++i)
        if (key == "ar" + std::to_string(i)) return true;
    return false;
}

}  // namespace

void Profile::Check() {
    // Every value a later step counts with, indexes by or stores under is brought into range,
    // so a damaged or hand-edited profile cannot fail a battle set-up or overwrite another key.
    AtLeast(Coin, 0);
    // The starting styles are merged in on reading, so the profile always owns one.
    if (GetTileStyle(UseTileStyle) != 1) {
        for (const auto& [style, owned] : TileStyles) {
            if (owned == 1) {
                UseTileStyle = style;
                break;
            }
        }
    }
    AtLeast(UseMapSize, 1);
    Within(UseGameGrade, 1, GameConstant::MAX_GRADE);
    for (auto& [gate, stars] : GateStars) Within(stars, 0, 3);
    for (auto& [slot, state] : EditorSlots) Within(state, 0, 1);
    std::vector<std::string> keys;
    for (const std::string& key : RecordKeys) {
        if (!IsArchiveKey(key) || std::find(keys.begin(), keys.end(), key) != keys.end()) continue;
        keys.push_back(key);
    }
    // The newest 20 stay.
    if (keys.size() > 20) keys.erase(keys.begin(), keys.end() - 20);
    RecordKeys = std::move(keys);
    for (auto& [map, subtotal] : Subtotals) {
        Within(subtotal.HighestGrade, 0, GameConstant::MAX_GRADE);
        Within(subtotal.HighestNumber, 0, GameConstant::MAX_PLAYERS);
        for (int* count : {&subtotal.HighestScore, &subtotal.TotalWins, &subtotal.TotalTurns, &subtotal.TotalScore,
                           &subtotal.TotalCoins})
            AtLeast(*count, 0);
    }
    AtLeast(FastestScore, 0);
    AtLeast(FastestOccupy, 0);
    for (auto& [entry, achieve] : Achievements) AtLeast(achieve.Progress, 0);
    AtLeast(AdsCount, 0);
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
