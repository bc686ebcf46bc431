/*
 * Turns text with colour tags into runs of plain text, each with an optional tint. ParseRichText
 * works in two passes: it pairs every close with the latest open, then cuts the text at the paired
 * tags while a stack holds the tint in force. Tags that are malformed or have no partner stay in
 * the text as written. StripRichText joins the same runs, so it removes exactly the tags the
 * parser honours.
 */
#include "engine/RichText.h"

#include <array>
#include <cctype>
#include <utility>

namespace hex {
namespace {

constexpr const char* CLOSE = "</color>";
constexpr std::size_t CLOSE_LEN = 8;

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Named {
    // Must be lower case: ParseTagColor lowers the value it looks up, not the table.
    const char* Name;
    unsigned Rgba;
};
// The names a text may use (the common web set).
constexpr std::array<Named, 22> NAMES{{
    {"aqua", 0x00FFFFFF},      {"black", 0x000000FF},   {"blue", 0x0000FFFF},   {"brown", 0xA52A2AFF},
    {"cyan", 0x00FFFFFF},      {"darkblue", 0x0000A0FF}, {"fuchsia", 0xFF00FFFF}, {"green", 0x008000FF},
    {"grey", 0x808080FF},      {"gray", 0x808080FF},    {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},
    {"magenta", 0xFF00FFFF},   {"maroon", 0x800000FF},  {"navy", 0x000080FF},   {"olive", 0x808000FF},
    {"orange", 0xFFA500FF},    {"purple", 0x800080FF},  {"red", 0xFF0000FF},    {"silver", 0xC0C0C0FF},
    {"white", 0xFFFFFFFF},     {"yellow", 0xFFFF00FF},
}};

Color FromRgba(unsigned v) {
    return Color::Rgba8(static_cast<int>((v >> 24) & 255), static_cast<int>((v >> 16) & 255),
                        static_cast<int>((v >> 8) & 255), static_cast<int>(v & 255));
}

// An opening tag at `at`: its colour and length; none when it is not one.
std::optional<std::pair<Color, std::size_t>> OpenTag(const std::string& s, std::size_t at) {
    static const std::string OPEN = "<color=";
    // compare stops at the end of the string, so a tag cut short there simply does not match.
    if (s.compare(at, OPEN.size(), OPEN) != 0) return std::nullopt;
    const std::size_t end = s.find('>', at + OPEN.size());
    if (end == std::string::npos) return std::nullopt;
    std::string value = s.substr(at + OPEN.size(), end - at - OPEN.size());
    // The length test keeps a single quote mark from counting as both ends.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    auto color = ParseTagColor(value);
    if (!color) return std::nullopt;
    // The length runs from the opening bracket through the closing one, so a tag with the value
    // red is 11 characters.
    return std::make_pair(*color, end + 1 - at);
}

}  // namespace

// Accepts # with 6 or 8 hex digits, or a name from the table in any letter case; anything else
// gives none, and OpenTag then treats the tag as text.
std::optional<Color> ParseTagColor(const std::string& value) {
    if (!value.empty() && value[0] == '#') {
        if (value.size() != 7 && value.size() != 9) return std::nullopt;
        unsigned v = 0;
        for (std::size_t i = 1; i < value.size(); ++i) {
            const int d = HexDigit(value[i]);
            if (d < 0) return std::nullopt;
            v = (v << 4) | static_cast<unsigned>(d);
        }
        // Six digits carry no alpha, so full opacity is appended: #FF8000 becomes 0xFF8000FF.
        if (value.size() == 7) v = (v << 8) | 0xFF;
        return FromRgba(v);
    }
    std::string lower;
    for (char c : value) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Named& n : NAMES)
        if (lower == n.Name) return FromRgba(n.Rgba);
    return std::nullopt;
}

std::vector<TextRun> ParseRichText(const std::string& text) {
    if (text.find('<') == std::string::npos) return {TextRun{text, std::nullopt}};
    // First pass: pair the opens with their closes; the unpaired stay as text.
    struct Tag {
        std::size_t At, Len;
        bool Open;
        Color Tint;
        bool Paired = false;
        std::size_t Partner = 0;
    };
    std::vector<Tag> tags;
    // Indices into tags rather than pointers, since tags may move in memory as it grows.
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '<') continue;
        if (auto o = OpenTag(text, i)) {
            open.push_back(tags.size());
            tags.push_back({i, o->second, true, o->first});
            // One less than the tag's length, because the loop's own step adds the last one.
            i += o->second - 1;
        } else if (text.compare(i, CLOSE_LEN, CLOSE) == 0) {
            // A close with no open before it is not recorded and so remains as text.
            if (!open.empty()) {
                // This reference is used only before the push_back below, which may reallocate
                // tags and invalidate it.
                Tag& opener = tags[open.back()];
                opener.Paired = true;
                opener.Partner = tags.size();
                tags.push_back({i, CLOSE_LEN, false, Color{}, true});
                open.pop_back();
            }
            i += CLOSE_LEN - 1;
        }
    }
    // Second pass: cut the text at the paired tags.
    std::vector<TextRun> runs;
    std::vector<Color> stack;
    std::size_t from = 0;
    auto flush = [&](std::size_t to) {
        // Neighbouring tags leave nothing between them, and no run is made for that.
        if (to <= from) return;
        std::optional<Color> tint;
        if (!stack.empty()) tint = stack.back();
        // Text of equal tint joins the previous run, so red nested directly in red comes out as
        // one run.
        if (!runs.empty() && runs.back().Tint == tint) runs.back().Text += text.substr(from, to - from);
        else runs.push_back({text.substr(from, to - from), tint});
    };
    for (const Tag& t : tags) {
        if (!t.Paired) continue;
        flush(t.At);
        // Pairs are properly nested, so a pop always finds its own tint on top. With two opens and
        // one close, the second open is paired and the first is kept as text.
        if (t.Open) stack.push_back(t.Tint);
        else stack.pop_back();
        from = t.At + t.Len;
    }
    flush(text.size());
    // Text made only of paired tags still gives one empty run, so callers always get at least one.
    if (runs.empty()) runs.push_back({std::string(), std::nullopt});
    return runs;
}

std::string StripRichText(const std::string& text) {
    if (text.find('<') == std::string::npos) return text;
    std::string out;
    for (const TextRun& r : ParseRichText(text)) out += r.Text;
    return out;
}

}  // namespace hex
