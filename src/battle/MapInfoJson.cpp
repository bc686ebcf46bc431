/*
 * Turns a MapInfo or a player list into JSON and back. Most fields go through one table that pairs
 * a JSON name with a member pointer, so writing and reading share the same names; MapData and
 * Players are lists and are handled beside it. Reading fills a local copy and moves it to the
 * caller's object only after the whole input has passed. It tests types and integer widths only,
 * not game rules such as map size.
 */
#include "battle/MapInfoJson.h"

#include <cstdint>
#include <limits>
#include <variant>
#include <vector>
#include <nlohmann/json.hpp>

namespace hex::MapInfoJson {
namespace {

using nlohmann::json;

using FieldPtr = std::variant<int MapInfo::*, bool MapInfo::*, std::string MapInfo::*, std::int64_t MapInfo::*>;

// The pointer's type, one of the four in FieldPtr, also selects how FromJson checks the value.
struct Field {
    const char* name;
    FieldPtr ptr;
};

// In the order of the binary form.
const std::vector<Field>& Fields() {
    // Built on the first call and kept, so FromJson may hold pointers to its rows. A new field of
    // one of the four types needs only a row here; another type also needs a FieldPtr alternative
    // and a branch in FromJson.
    static const std::vector<Field> fields = {
        {"Version", &MapInfo::Version},       {"Name", &MapInfo::Name},
        {"Description", &MapInfo::Description}, {"Author", &MapInfo::Author},
        {"DateTime", &MapInfo::DateTime},     {"MaxPlayers", &MapInfo::MaxPlayers},
        {"MapCol", &MapInfo::MapCol},         {"MapRow", &MapInfo::MapRow},
        {"MapSeed", &MapInfo::MapSeed},       {"Cylinder", &MapInfo::Cylinder},
        {"RandomSeat", &MapInfo::RandomSeat}, {"MyStart", &MapInfo::MyStart},
        {"AIStart", &MapInfo::AIStart},       {"Balance", &MapInfo::Balance},
        {"Creator", &MapInfo::Creator},       {"Director", &MapInfo::Director},
        {"BattleSeed", &MapInfo::BattleSeed}, {"GameEntry", &MapInfo::GameEntry},
        {"GameGrade", &MapInfo::GameGrade},   {"HasFog", &MapInfo::HasFog},
        {"RoundTime", &MapInfo::RoundTime},   {"TotalTime", &MapInfo::TotalTime},
    };
    return fields;
}

// Accepts integers only, so 3.0 is refused. `lo` must be zero or less and `hi` not negative,
// because the unsigned branch compares with `hi` alone. `out` may be written even when the result
// is false.
bool IntIn(const json& v, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (!v.is_number_integer()) return false;
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        // Compared as unsigned before the cast; a number above the signed 64-bit maximum could
        // otherwise turn negative and slip under `hi`.
        if (u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<std::int64_t>(u);
        return true;
    }
    out = v.get<std::int64_t>();
    return out >= lo && out <= hi;
}

// Stores the message if the caller wants one and returns false, so failures fit in one statement.
bool Fail(std::string* error, const std::string& message) {
    if (error != nullptr) *error = message;
    return false;
}

// Kept as 64-bit values so that the unsigned maximum, 4294967295, can be passed to IntIn like the
// others.
constexpr std::int64_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kIntMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kUIntMax = std::numeric_limits<std::uint32_t>::max();

// Keys left out keep the Player defaults. On false `out` may be partly filled, and `fault` is
// worded to follow "player N " in the caller's message.
bool ReadPlayer(const json& p, Player& out, std::string& fault) {
    // The comma expression stores the reason and then yields false as the return value.
    if (!p.is_object()) return fault = "is not an object", false;
    for (const auto& item : p.items()) {
        const std::string& key = item.key();
        const auto& value = item.value();
        std::int64_t n = 0;
        if (key == "Seat") {
            // The range must hold before the cast to a byte, where 256 would become 0.
            if (!IntIn(value, 0, 255, n)) return fault = "Seat is not a byte (0 to 255)", false;
            out.Seat = static_cast<std::uint8_t>(n);
        } else if (key == "Ally") {
            if (!IntIn(value, 0, kUIntMax, n)) return fault = "Ally is not an unsigned 32-bit mask", false;
            out.Ally = static_cast<std::uint32_t>(n);
        } else if (key == "Name") {
            if (!value.is_string()) return fault = "Name is not a string", false;
            out.Name = value.get<std::string>();
        } else if (key == "Automator" || key == "Style") {
            if (!IntIn(value, kIntMin, kIntMax, n)) return fault = key + " is not a 32-bit integer", false;
            (key == "Automator" ? out.Automator : out.Style) = static_cast<int>(n);
        } else {
            return fault = "has an unknown field '" + key + "'", false;
        }
    }
    return true;
}

}  // namespace

nlohmann::ordered_json ToJson(const MapInfo& info) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const Field& f : Fields()) {
        // The lambda is compiled once for each member type, so each value is written as its own
        // JSON type.
        std::visit([&](auto ptr) { out[f.name] = info.*ptr; }, f.ptr);
        // MapData has no row in the table, so it is slotted in here to keep the order of the
        // binary form. Renaming the AIStart row without this test would drop the tiles from the
        // output.
        if (std::string(f.name) == "AIStart") out["MapData"] = info.MapData;
    }
    nlohmann::ordered_json players = nlohmann::ordered_json::array();
    for (const Player& p : info.Players) {
        nlohmann::ordered_json j = nlohmann::ordered_json::object();
        j["Seat"] = p.Seat;
        j["Ally"] = p.Ally;
        j["Name"] = p.Name;
        j["Automator"] = p.Automator;
        j["Style"] = p.Style;
        players.push_back(std::move(j));
    }
    // Written even when empty; reading such an object back then clears the list instead of keeping
    // the old one.
    out["Players"] = std::move(players);
    return out;
}

bool PlayersFromJson(const json& list, std::vector<Player>& players, std::string* error) {
    if (!list.is_array()) return Fail(error, "Players is not a list");
    // Collected apart from `players`, so a bad entry late in the list leaves the caller's players
    // as they were.
    std::vector<Player> result;
    for (std::size_t i = 0; i < list.size(); ++i) {
        Player p;
        std::string fault;
        if (!ReadPlayer(list[i], p, fault)) return Fail(error, "player " + std::to_string(i + 1) + " " + fault);
        result.push_back(std::move(p));
    }
    players = std::move(result);
    return true;
}

bool FromJson(const json& object, MapInfo& info, std::string* error) {
    if (!object.is_object()) return Fail(error, "the map is not a JSON object");
    // Starting from a copy keeps the values of fields the object leaves out, and lets any return
    // below abandon the work without touching `info`.
    MapInfo result = info;
    for (const auto& item : object.items()) {
        const std::string& key = item.key();
        const auto& value = item.value();
        if (key == "MapData") {
            if (!value.is_array()) return Fail(error, "MapData is not a list");
            // The list replaces the copied tiles; without this the new words would be appended to
            // them.
            result.MapData.clear();
            for (const json& w : value) {
                std::int64_t n = 0;
                if (!IntIn(w, 0, kUIntMax, n)) return Fail(error, "MapData holds a value that is not an unsigned 32-bit word");
                result.MapData.push_back(static_cast<std::uint32_t>(n));
            }
            continue;
        }
        if (key == "Players") {
            // Goes into the copy, so a fault in a later field still leaves the caller's players
            // alone. The reason is already in *error.
            if (!PlayersFromJson(value, result.Players, error)) return false;
            continue;
        }
        const Field* field = nullptr;
        for (const Field& f : Fields()) {
            if (key == f.name) field = &f;
        }
        if (field == nullptr) return Fail(error, "unknown map field '" + key + "'");
        bool ok = true;
        // The member type T picks the branch at compile time, and `ok` carries the verdict out of
        // the lambda.
        std::visit(
            [&](auto ptr) {
                using T = std::remove_reference_t<decltype(result.*ptr)>;
                std::int64_t n = 0;
                if constexpr (std::is_same_v<T, bool>) {
                    // No conversion from numbers: 0 or 1 is refused for a flag.
                    ok = value.is_boolean();
                    if (ok) result.*ptr = value.get<bool>();
                } else if constexpr (std::is_same_v<T, std::string>) {
                    ok = value.is_string();
                    if (ok) result.*ptr = value.get<std::string>();
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    // The bounds span the whole signed range, so only a non-integer or a larger
                    // unsigned number fails.
                    ok = IntIn(value, std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max(), n);
                    if (ok) result.*ptr = n;
                } else {
                    ok = IntIn(value, kIntMin, kIntMax, n);
                    if (ok) result.*ptr = static_cast<int>(n);
                }
            },
            field->ptr);
        if (!ok) return Fail(error, std::string(field->name) + " has a value of the wrong type or range");
    }
    info = std::move(result);
    return true;
}

}  // namespace hex::MapInfoJson
