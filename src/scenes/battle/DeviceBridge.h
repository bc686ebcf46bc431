#pragma once
#include <string>

namespace hex::DeviceBridge {

// What the battle screen and its panels ask of the device.
bool IsLandscape();
// Unlocked: the screen follows the device in all four orientations. Locked: it stays.
void SetAutoRotation(bool unlocked);
std::string AppVersion();

}  // namespace hex::DeviceBridge
