#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/Math.h"

namespace hex {

// A piece of a label's text and the colour a tag gave it (none: the label's own colour).
struct TextRun {
    std::string Text;
    std::optional<Color> Tint;
    bool operator==(const TextRun&) const = default;
};

// The colour tags that texts of the tables use: <color=#RRGGBB>, <color=#RRGGBBAA> and
// <color=NAME> (red, green, blue, ...), closed by </color>, nesting allowed. A tag that is
// unknown, malformed or never closed, and a close without an open, stay as plain text.
std::vector<TextRun> ParseRichText(const std::string& text);
// The text without its colour tags.
std::string StripRichText(const std::string& text);
// A colour of a tag value ("#3496B2FF", "red"); none when it names no colour.
std::optional<Color> ParseTagColor(const std::string& value);

}  // namespace hex
