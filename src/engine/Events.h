#pragma once
// Engine-internal: SDL events to fingers, keys and widgets.
#include <SDL2/SDL.h>

#include "engine/Math.h"

namespace hex {
class Canvas;
// Screen size in pixels; canvas may be null.
void DispatchEvent(const SDL_Event& e, Vec2 screen, Canvas* canvas);
}  // namespace hex
