#pragma once
#include <string>

namespace hex::DeviceBridge {

// What the battle screen asks of the device, kept apart from the session headers: the engine
// and the session both name an orientation type, so only this file speaks to the engine's.
bool IsLandscape();
// Unlocked: the screen follows the device in all four orientations. Locked: it stays.
void SetAutoRotation(bool unlocked);
std::string AppVersion();

}  // namespace hex::DeviceBridge
