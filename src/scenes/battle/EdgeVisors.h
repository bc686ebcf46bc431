#pragma once
#include "engine/Math.h"
#include "engine/Node.h"

namespace hex {

class Camera;

// The two edge masks of a wrap-around map: blocks of the background reaching outward from
// Left and Right, sized to the camera's view each frame. Their root travels with the camera;
// the owner places Left and Right at -W/2 and +W/2 for a map W wide, or hides them.
struct EdgeVisors {
    Node* Root = nullptr;
    Node* Left = nullptr;
    Node* Right = nullptr;
};
EdgeVisors MakeEdgeVisors(Node& parent, const Camera& camera, Color background);

}  // namespace hex
