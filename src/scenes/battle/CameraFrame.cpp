/*
 * Derives the camera's limits and opening position from the map; a map without tiles leaves both
 * positions at their defaults.
 */
#include "scenes/battle/CameraFrame.h"

#include "battle/Map.h"

namespace hex {

CameraFrame FrameCamera(const Map& map, bool cylinder, std::uint8_t mySeat) {
    CameraFrame frame;
    frame.Cylinder = cylinder;
    const int count = map.TileCount();
    if (count == 0) return frame;
    frame.Bound = map.GetTileCenter(count - 1);
    // Stays the choice when no tile belongs to mySeat.
    int start = map.TotalCol() * map.TotalRow() / 2;
    for (const Tile& t : map.Tiles()) {
        if (t.Seat() == mySeat) {
            start = t.Index;
            break;
        }
    }
    frame.Start = map.GetTileCenter(start);
    return frame;
}

}  // namespace hex
