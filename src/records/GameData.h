#pragma once
#include "battle/Map.h"
#include "records/Profile.h"

namespace hex {

// The session: the profile and the values pages hand to each other. One process-wide instance.
class GameData {
public:
    static GameData& Instance();

    Profile TheProfile;
    Vec2 CameraBound;     // largest camera position of the battle
    bool CameraCylinder = false;
    Vec2 CameraStart;     // first camera position of the battle
    bool FirstPassGate = false;  // the gate just won was won for the first time

    // A new session (tests).
    void Reset() { *this = GameData{}; }
};

}  // namespace hex
