#pragma once
#include <string>

namespace hex {
class Scene;
// The engine's showcase: every widget, a tween of each easing, sprites of every style and a
// line of text in each language. Handlers log what they did (the end-to-end test reads it).
void BuildGallery(Scene& scene);
// A start screen until the game's scenes exist: loads the packages and offers the gallery.
void BuildStart(Scene& scene);
// A line the start screen shows the next time it opens (once), such as a damaged save kept aside.
void SetCoverNotice(const std::string& text);
}  // namespace hex
