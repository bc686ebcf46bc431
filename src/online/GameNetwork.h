#pragma once
#include "engine/Node.h"

namespace hex {

// Runs what the room client received, once per frame on the main thread. Lives on the
// global object for the whole run.
class RoomClientDispatch final : public Behaviour {
public:
    void Update(float dt) override;
};

}  // namespace hex
