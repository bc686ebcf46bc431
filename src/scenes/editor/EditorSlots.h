#pragma once
#include "battle/MapInfo.h"

namespace hex {

struct Profile;

// The profile is the session's (GameData); every change is saved with it.
// The editor's map slots as the profile and the store hold them.
namespace EditorSlots {

inline constexpr int SLOTS_COUNT = 10;
enum class State : int { Locked = -1, Empty = 0, Filled = 1 };

State Of(const Profile& profile, int slot);

// A filled slot's map, checked as a pasted text would be: a slot that cannot be loaded or fails
// the check gives a fresh description and a warning (its stored value is kept).
MapInfo Load(int slot, bool* loaded = nullptr);

// Unlocks `slot` for 1000 coins: false (nothing changed) with fewer. Saves the profile.
bool UnlockWithCoins(int slot);
// Unlocks `slot` (a finished sponsor break, or coins paid) and saves the profile.
void Unlock(int slot);
// Empties a slot: the profile keeps it unlocked and empty, the stored map goes. Both in one
// write, so a crash never leaves a map behind a slot marked empty; false (nothing changed) when
// the store refused.
bool Delete(int slot);
// Stores `info` in `slot` and, when the profile knows the slot, marks it as holding a map: one
// write, so a slot is never marked filled without its map. False (nothing changed) when refused.
bool SaveFilled(int slot, const MapInfo& info);

}  // namespace EditorSlots
}  // namespace hex
