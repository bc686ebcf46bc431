/*
 * Checks, measures and cuts UTF-8 text by code points. Validation and the control character search
 * walk the text with one strict decoder. Counting and cutting only look for bytes that are not
 * continuation bytes, so their results mean code points only for text that has passed validation.
 */
#include "online/net/Utf8.h"

#include <cstdint>

namespace hex::net {
namespace {

// Decodes one code point at `i`; returns its length, or 0 when the bytes are malformed.
std::size_t Decode(std::string_view s, std::size_t i, std::uint32_t& cp) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(s[k]); };
    const std::uint8_t c = b(i);
    std::size_t len;
    std::uint32_t min;
    if (c < 0x80) {
        cp = c;
        return 1;
    } else if ((c & 0xE0) == 0xC0) {
        len = 2, cp = c & 0x1F, min = 0x80;
    } else if ((c & 0xF0) == 0xE0) {
        len = 3, cp = c & 0x0F, min = 0x800;
    } else if ((c & 0xF8) == 0xF0) {
        len = 4, cp = c & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text is malformed; checking first keeps the loop inside
    // the view.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits: E2 82 AC starts as 2, becomes 130, then 8364,
        // which is U+20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // The minimum refuses overlong forms: C0 80 decodes to 0, below the 0x80 a two-byte sequence
    // must reach.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

bool Utf8Valid(std::string_view text) {
    std::uint32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Decode(text, i, cp);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<std::uint8_t>(c) & 0xC0) != 0x80) ++count;
    return count;
}

bool Utf8HasControl(std::string_view text) {
    std::uint32_t cp;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t n = Decode(text, i, cp);
        if (n == 0) return false;
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return true;
        i += n;
    }
    return false;
}

std::string Utf8Tail(std::string_view text, std::size_t count) {
    const std::size_t total = Utf8Length(text);
    if (total <= count) return std::string(text);
    std::size_t skip = total - count;
    std::size_t i = 0;
    // Stops at the first byte of a kept code point, never inside one. For "aéz" and count 2, skip
    // is 1: "a" is passed and "éz" returned.
    while (i < text.size()) {
        if ((static_cast<std::uint8_t>(text[i]) & 0xC0) != 0x80) {
            if (skip == 0) break;
            --skip;
        }
        ++i;
    }
    return std::string(text.substr(i));
}

bool Utf8NameOk(std::string_view text, std::size_t min, std::size_t max) {
    // Validity comes first because Utf8HasControl also answers false when it meets malformed
    // bytes.
    if (!Utf8Valid(text) || Utf8HasControl(text)) return false;
    const std::size_t n = Utf8Length(text);
    return n >= min && n <= max;
}

}  // namespace hex::net
