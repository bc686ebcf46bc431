/*
 * Unpacks a pasted map text in stages: strip white space, decode Base64, inflate, read the binary
 * form and then the player list. Each stage needs the result of the one before, and the first
 * failure sets the reason and ends the reading. CheckEditorMap judges the values last.
 */
#include "battle/MapTextCheck.h"

#include <cstdint>

#include "base/Base64.h"
#include "base/Bytes.h"
#include "base/Zlib.h"
#include "battle/MapInfoCheck.h"

namespace hex::MapTextCheck {
namespace {

// Compares fixed characters, so the result does not depend on the locale.
bool IsAsciiSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

}  // namespace

std::optional<MapInfo> Read(std::string_view text, std::string& reason) {
    // White space counts towards this limit, as it is stripped only afterwards.
    if (text.size() > MAX_TEXT) {
        reason = "the text is longer than " + std::to_string(MAX_TEXT) + " characters";
        return std::nullopt;
    }
    std::string packedText;
    packedText.reserve(text.size());
    for (char c : text)
        if (!IsAsciiSpace(c)) packedText.push_back(c);
    const std::optional<Bytes> packed = Base64::Decode(packedText);
    if (!packed) {
        reason = "the text is not valid Base64";
        return std::nullopt;
    }
    const std::optional<Bytes> bytes = Zlib::Inflate(*packed, MAX_INFLATED);
    if (!bytes) {
        reason = "the text is not one complete zlib stream of at most " + std::to_string(MAX_INFLATED) + " bytes";
        return std::nullopt;
    }
    MapInfo info;
    ByteReader reader(*bytes);
    if (!info.Read(reader)) {
        reason = "the map data ends early (binary form)";
        return std::nullopt;
    }
    // Data that ends exactly here is a text without participants, not an error.
    if (!reader.AtEnd() && !info.ReadPlayers(reader)) {
        reason = "the map data ends early (player list)";
        return std::nullopt;
    }
    if (!reader.AtEnd()) {
        reason = std::to_string(reader.Remaining()) + " bytes are left over after the player list";
        return std::nullopt;
    }
    // 0xFF050201 becomes 0x00050201; type, seat and power stay as they were.
    for (std::uint32_t& word : info.MapData) word &= 0x00FFFFFFu;
    if (!MapInfoCheck::CheckEditorMap(info, &reason)) return std::nullopt;
    return info;
}

}  // namespace hex::MapTextCheck
