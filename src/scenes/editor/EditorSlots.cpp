/*
 * Keeps the editor's map slots in step between the profile, which holds each slot's state by
 * number, and the store, which holds the map text. Unlocking changes only the profile and saves
 * it, while Delete and SaveFilled go through WriteWithState, which changes the profile in memory
 * first and then writes both parts as one batch.
 */
#include "base/Storage.h"
#include "scenes/editor/EditorSlots.h"

#include <optional>
#include <vector>

#include "base/Log.h"
#include "battle/Battle.h"
#include "battle/GameConstant.h"
#include "battle/MapInfoCheck.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "records/Profile.h"

namespace hex::EditorSlots {

State Of(const Profile& profile, int slot) {
    const int* v = profile.EditorSlots.Find(slot);
    if (v == nullptr) return State::Locked;
    // Only the value 1 marks a held map; whatever else is stored reads as empty.
    return *v == 1 ? State::Filled : State::Empty;
}

MapInfo Load(int slot, bool* loaded) {
    MapInfo info;
    std::string reason;
    bool ok = MapInfo::Load(Storage::Instance(), slot, info);
    if (!ok) reason = "it cannot be read";
    else if (!MapInfoCheck::CheckEditorMap(info, &reason)) ok = false;
    if (!ok) {
        Log::Warning("Editor slot " + std::to_string(slot) + " shows an empty map: " + reason);
        // After a failed check info still holds the refused map, so it is replaced whole.
        info = MapInfo{};
    }
    if (loaded != nullptr) *loaded = ok;
    return info;
}

bool UnlockWithCoins(int slot) {
    Profile& profile = GameData::Instance().TheProfile;
    if (profile.Coin < GameConstant::UNLOCK_EDITOR_SLOT_NEED_COIN) return false;
    // Taken before Unlock, whose one save then covers both payment and slot.
    profile.Coin -= GameConstant::UNLOCK_EDITOR_SLOT_NEED_COIN;
    Unlock(slot);
    return true;
}

void Unlock(int slot) {
    GameData::Instance().TheProfile.AddEditorSlot(slot);
    GameHelper::SaveArchive("Archive_Profile");
}

namespace {

// Sets the slot's state in the profile and writes it with the slot's change in one batch; puts
// the state back when the store refuses.
bool WriteWithState(int slot, std::optional<int> state, std::optional<std::string> slotText) {
    GameData& data = GameData::Instance();
    Profile& profile = data.TheProfile;
    const int* found = profile.EditorSlots.Find(slot);
    // Copied by value, because the assignment below overwrites what found points to.
    const std::optional<int> before = found != nullptr ? std::optional<int>(*found) : std::nullopt;
    if (state) profile.EditorSlots[slot] = *state;
    std::vector<IKeyValueStore::Change> batch{{MapInfo::SlotKey(slot), std::move(slotText)}};
    // A profile that must not be overwritten (its stored text was unreadable) stays as stored.
    if (std::optional<IKeyValueStore::Change> change = GameHelper::ProfileChange(data)) batch.push_back(std::move(*change));
    if (Battle::Current().Store().WriteBatch(batch)) return true;
    // A slot that had no entry is erased again, since leaving 0 would read as empty instead of
    // locked.
    if (before) profile.EditorSlots[slot] = *before;
    else profile.EditorSlots.Erase(slot);
    Log::Error("Editor slot " + std::to_string(slot) + ": the store refused the save; nothing changed");
    return false;
}

}  // namespace

bool Delete(int slot) { return WriteWithState(slot, 0, std::nullopt); }

bool SaveFilled(int slot, const MapInfo& info) {
    // A slot unknown to the profile gets its map stored but stays locked.
    const bool known = GameData::Instance().TheProfile.EditorSlots.Contains(slot);
    return WriteWithState(slot, known ? std::optional<int>(1) : std::nullopt, MapInfo::SlotText(info));
}

}  // namespace hex::EditorSlots
