#pragma once

namespace hex {
class Scene;
// The engine's showcase: every widget, a tween of each easing, sprites of every style and a
// line of text in each language. Handlers log what they did (the end-to-end test reads it).
void BuildGallery(Scene& scene);
}  // namespace hex
