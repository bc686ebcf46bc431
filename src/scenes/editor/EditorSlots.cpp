#include "base/Storage.h"
#include "scenes/editor/EditorSlots.h"

#include "base/Log.h"
#include "battle/GameConstant.h"
#include "battle/MapTextCheck.h"
#include "records/Archive.h"
#include "scenes/frontend/GameData.h"
#include "records/Profile.h"

namespace hex::EditorSlots {

State Of(const Profile& profile, int slot) {
    const int* v = profile.EditorSlots.Find(slot);
    if (v == nullptr) return State::Locked;
    return *v == 1 ? State::Filled : State::Empty;
}

MapInfo Load(int slot, bool* loaded) {
    MapInfo info;
    std::string reason;
    bool ok = MapInfo::Load(Storage::Instance(), slot, info);
    if (!ok) reason = "it cannot be read";
    else if (!MapTextCheck::CheckValues(info, reason)) ok = false;
    if (!ok) {
        Log::Warning("Editor slot " + std::to_string(slot) + " shows an empty map: " + reason);
        info = MapInfo{};
    }
    if (loaded != nullptr) *loaded = ok;
    return info;
}

bool UnlockWithCoins(int slot) {
    Profile& profile = GameData::Instance().TheProfile;
    if (profile.Coin < GameConstant::UNLOCK_EDITOR_SLOT_NEED_COIN) return false;
    profile.Coin -= GameConstant::UNLOCK_EDITOR_SLOT_NEED_COIN;
    Unlock(slot);
    return true;
}

void Unlock(int slot) {
    GameData::Instance().TheProfile.AddEditorSlot(slot);
    GameHelper::SaveArchive("Archive_Profile");
}

void Delete(int slot) {
    GameData::Instance().TheProfile.EditorSlots[slot] = 0;
    GameHelper::SaveArchive("Archive_Profile");
    MapInfo::Delete(Storage::Instance(), slot);
}

}  // namespace hex::EditorSlots
