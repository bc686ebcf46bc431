/*
 * Turns JSON answers into plain structs, optionals and numbers. Malformed text parses to a
 * discarded value, which Member treats like any other non-object, so bad input takes the same path
 * as a missing field and ends as none, an empty result or a fallback. Member's pointers lead into
 * the parsed document, so the decoders keep that document alive and copy values out before
 * returning. IsoToTicks does the calendar arithmetic for a board's reset time.
 */
#include "online/net/BackendAnswers.h"

#include <charconv>
#include <cstdio>
#include <limits>
#include <nlohmann/json.hpp>

namespace hex::net {

namespace {

using nlohmann::json;

json Parse(const std::string& body) { return json::parse(body, nullptr, false); }

// The member `key` of an object, or nullptr; never inserts and never throws.
const json* Member(const json& j, const char* key) {
    if (!j.is_object()) return nullptr;
    const auto it = j.find(key);
    return it == j.end() ? nullptr : &*it;
}

std::string TextOr(const json& j, const char* key, const std::string& fallback = "") {
    const json* v = Member(j, key);
    return v != nullptr && v->is_string() ? v->get<std::string>() : fallback;
}

std::int64_t WholeOr(const json& j, const char* key, std::int64_t fallback) {
    const json* v = Member(j, key);
    if (v == nullptr) return fallback;
    // Unsigned numbers beyond int64 read as the fallback rather than wrap.
    if (v->is_number_unsigned()) {
        // The parser stores non-negative whole numbers as unsigned, so 5 passes through here and
        // -5 through the signed branch below. This test has to come first because
        // is_number_integer() is true for both kinds.
        const auto u = v->get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? static_cast<std::int64_t>(u)
                                                                                         : fallback;
    }
    if (v->is_number_integer()) return v->get<std::int64_t>();
    // Fractions land here too: 3.0 is a float to the parser, so it gives the fallback.
    return fallback;
}

}  // namespace

std::optional<LoginAnswer> DecodeLoginAnswer(const std::string& body) {
    const json j = Parse(body);
    const json* id = Member(j, "playerId");
    const json* token = Member(j, "sessionToken");
    if (id == nullptr || token == nullptr || !id->is_string() || !token->is_string()) return std::nullopt;
    return LoginAnswer{id->get<std::string>(), token->get<std::string>()};
}

std::string DecodeErrorAnswer(const std::string& body) {
    const json j = Parse(body);
    const json* e = Member(j, "error");
    if (e == nullptr || !e->is_object()) return "";
    // A `code` of "E1" and a `message` of "no" give " E1: no". A part that is missing or not text
    // is left empty, while the colon stays.
    return " " + TextOr(*e, "code") + ": " + TextOr(*e, "message");
}

std::optional<int> DecodeTitleNumber(const std::string& body, const std::string& key, bool& bad) {
    bad = false;
    const json j = Parse(body);
    const json* data = Member(j, "data");
    const json* v = data != nullptr ? Member(*data, key.c_str()) : nullptr;
    // An absent key leaves `bad` false, while a key holding null goes on to the last branch and
    // sets it.
    if (v == nullptr) return std::nullopt;
    std::int64_t n = 0;
    if (v->is_number_integer() && !v->is_number_unsigned()) {
        n = v->get<std::int64_t>();
    } else if (v->is_number_unsigned()) {
        // An unsigned value too large for int64 becomes int64's maximum, which the int range check
        // below then rejects as bad.
        n = WholeOr(*data, key.c_str(), std::numeric_limits<std::int64_t>::max());
    } else if (v->is_string()) {
        const std::string& s = v->get_ref<const std::string&>();
        const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
        // from_chars skips no blanks and stops at the first foreign character, so " 12" and "12a"
        // both fail; the comparison with the end is what catches the second.
        if (ec != std::errc() || end != s.data() + s.size() || s.empty()) {
            bad = true;
            return std::nullopt;
        }
    } else {
        bad = true;
        return std::nullopt;
    }
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
        bad = true;
        return std::nullopt;
    }
    return static_cast<int>(n);
}

std::optional<std::string> DecodeDisplayName(const std::string& body) {
    const std::string shown = TextOr(Parse(body), "displayName");
    if (shown.find_first_not_of(" \t\r\n") == std::string::npos) return std::nullopt;
    return shown;
}

std::optional<std::string> DecodeUserDataValue(const std::string& body, const std::string& key) {
    const json j = Parse(body);
    const json* data = Member(j, "data");
    const json* item = data != nullptr ? Member(*data, key.c_str()) : nullptr;
    const json* value = item != nullptr ? Member(*item, "value") : nullptr;
    if (value == nullptr || !value->is_string()) return std::nullopt;
    return value->get<std::string>();
}

std::vector<StatisticValue> DecodeStatistics(const std::string& body) {
    std::vector<StatisticValue> out;
    const json j = Parse(body);
    const json* list = Member(j, "statistics");
    if (list == nullptr || !list->is_array()) return out;
    for (const json& s : *list) {
        const json* name = Member(s, "name");
        if (name == nullptr || !name->is_string()) continue;
        out.push_back({name->get<std::string>(), WholeOr(s, "value", 0)});
    }
    return out;
}

std::optional<BoardAnswer> DecodeBoardAnswer(const std::string& body) {
    const json j = Parse(body);
    // Only a non-object gives none. An object without an `entries` array still yields an answer
    // with its reset time and no rows.
    if (!j.is_object()) return std::nullopt;
    BoardAnswer out;
    out.nextResetTicks = IsoToTicks(TextOr(j, "nextReset"));
    const json* list = Member(j, "entries");
    if (list == nullptr || !list->is_array()) return out;
    for (const json& e : *list) {
        if (!e.is_object()) continue;
        BoardRow r;
        r.displayName = TextOr(e, "displayName");
        r.playerId = TextOr(e, "playerId");
        const std::int64_t position = WholeOr(e, "position", -1);
        // Checked as int64 before narrowing, so 3000000000 becomes -1 rather than a wrapped
        // position.
        r.position = position >= 0 && position <= std::numeric_limits<int>::max() ? static_cast<int>(position) : -1;
        r.value = WholeOr(e, "value", 0);
        const json* verified = Member(e, "verified");
        r.verified = verified != nullptr && verified->is_boolean() && verified->get<bool>();
        out.entries.push_back(std::move(r));
    }
    return out;
}

std::int64_t IsoToTicks(const std::string& text) {
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0, used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ%n", &y, &m, &d, &h, &mi, &s, &used) != 6) return 0;
    // %n is not counted among the six and is reached only once the Z has matched, so `used` stays
    // 0 without it. Comparing it with the size also refuses trailing text.
    if (used != static_cast<int>(text.size())) return 0;
    if (y < 1 || m < 1 || m > 12 || d < 1 || d > 31 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return 0;
    // Days since 1970-01-01 of a proleptic Gregorian date.
    y -= m <= 2;
    // Years run from March here, which puts the leap day last and moves January and February into
    // the year before. For 2026-12-28: era 5, yoe 26, doy 302, doe 9798 and days 20815.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = era * 146097 + doe - 719468;
    constexpr std::int64_t TICKS_AT_1970 = 621355968000000000LL;
    return TICKS_AT_1970 + (days * 86400 + h * 3600 + mi * 60 + s) * 10000000LL;
}

}  // namespace hex::net
