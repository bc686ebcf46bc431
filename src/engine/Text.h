#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Graphics.h"
#include "engine/Math.h"

namespace hex {

enum class TextAlign { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

struct TextStyle {
    int PixelSize = 32;
    bool Bold = false;
    int Outline = 0;       // pixels
    int WrapWidth = 0;     // pixels; 0 = no wrapping
    TextAlign Align = TextAlign::Center;
    float LineSpacing = 1; // times the font's line height
    bool operator==(const TextStyle&) const = default;
};

// A block of text drawn in white: `Fill` is tinted by the text colour, `Edge` (when outlined)
// by the outline colour. `Tinted` (only for texts with colour tags) holds the tagged parts in
// their own colours and takes only the text's alpha. All have the same size.
struct RenderedText {
    TexturePtr Fill, Edge, Tinted;
    int Width = 0, Height = 0;
    int Lines = 0;
};
using RenderedTextPtr = std::shared_ptr<const RenderedText>;

// Text through SDL_ttf with fonts found by fontconfig: a Latin face first, then CJK faces,
// chosen per character so no language falls back to boxes.
class Fonts {
public:
    static bool Init();
    static void Shutdown();
    static bool Ready();
    static const std::vector<std::string>& Files();
    // Rendered (and cached) text; none for empty text or without fonts.
    static RenderedTextPtr Render(const std::string& utf8, const TextStyle& style);
    // Size in pixels of the text laid out with `style`.
    static Vec2 Measure(const std::string& utf8, const TextStyle& style);
    // Whether some font has a glyph for every character of the text.
    static bool Covers(const std::string& utf8);
    static int CacheSize();
};

std::vector<char32_t> DecodeUtf8(const std::string& s);
std::string EncodeUtf8(const std::vector<char32_t>& cps);
// Removes the last character (not byte) of a UTF-8 text.
void PopUtf8(std::string& s);
int Utf8Length(const std::string& s);

}  // namespace hex
