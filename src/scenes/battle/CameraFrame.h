#pragma once
#include <cstdint>

#include "base/Vec2.h"

namespace hex {

class Map;

// Where the battle camera may go and where it starts. The battle scene works it out from the
// map once the battle is set up and keeps it; the rules know nothing of cameras.
struct CameraFrame {
    Vec2 Bound;             // largest camera position: the centre of the last tile
    bool Cylinder = false;  // the map wraps: x runs over Bound.x + TILE_W
    Vec2 Start;             // the centre of the local seat's first tile, else of the middle tile
};

CameraFrame FrameCamera(const Map& map, bool cylinder, std::uint8_t mySeat);

}  // namespace hex
