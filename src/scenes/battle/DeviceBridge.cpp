/*
 * Forwards the battle screen's device questions to Device, and sets both autorotation flags
 * together so they cannot disagree.
 */
#include "scenes/battle/DeviceBridge.h"

#include "engine/Device.h"

namespace hex::DeviceBridge {

bool IsLandscape() { return Device::Orientation() == ScreenOrientation::Landscape; }

void SetAutoRotation(bool unlocked) {
    Device::AutorotateToPortrait = unlocked;
    Device::AutorotateToLandscape = unlocked;
}

std::string AppVersion() { return Device::AppVersion(); }

}  // namespace hex::DeviceBridge
