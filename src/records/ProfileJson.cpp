// The stored JSON forms of the profile and the options. Reading overlays what is stored on a
// new object: scalars replace, maps merge entry by entry, lists append, unknown keys are skipped.
#include <charconv>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "records/Options.h"
#include "records/Profile.h"

namespace hex {
namespace {

using Json = nlohmann::ordered_json;

// Thrown by the readers below and caught in Read, which turns its text into the caller's error
// string, so each message names the value at fault.
struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string Dump(const Json& json) {
    // Text that is not UTF-8 (a name typed on an odd keyboard) must not stop a save.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Takes whole numbers only: 3.0 and "3" are refused, not converted.
int ReadInt(const Json& v, const std::string& what) {
    if (!v.is_number_integer()) throw ReadError(what + " is not a whole number");
    // The parser keeps a non-negative number as unsigned. It is compared as unsigned because
    // 18446744073709551615 read as int64 would become -1 and pass a signed range test.
    if (v.is_number_unsigned()) {
        if (v.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            throw ReadError(what + " is out of range");
    } else {
        const auto n = v.get<std::int64_t>();
        if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
            throw ReadError(what + " is out of range");
    }
    // Both branches have bounded the value to the range of int, so neither the int64 read nor the
    // narrowing can change it.
    return static_cast<int>(v.get<std::int64_t>());
}

bool ReadBool(const Json& v, const std::string& what) {
    if (!v.is_boolean()) throw ReadError(what + " is not true or false");
    return v.get<bool>();
}

std::string ReadString(const Json& v, const std::string& what) {
    if (!v.is_string()) throw ReadError(what + " is not a string");
    return v.get<std::string>();
}

// JSON object keys are strings, so integer map keys come back through here. The whole key must be
// consumed: "12" and "-3" pass, while "12a", "+12" and " 12" are refused, as is a number too large
// for int.
int ReadKey(const std::string& key, const std::string& what) {
    int value = 0;
    const char* end = key.data() + key.size();
    auto [ptr, ec] = std::from_chars(key.data(), end, value);
    if (key.empty() || ec != std::errc() || ptr != end) throw ReadError(what + " has the key \"" + key + "\", not a number");
    return value;
}

// Returns the reference it was given, not a copy, so a loop over the result's items() stays valid
// as long as the caller's value lives.
const Json& Object(const Json& v, const std::string& what) {
    if (!v.is_object()) throw ReadError(what + " is not an object");
    return v;
}

// MergeMap tests this before it reads an entry. The size limit on the text alone would let some
// 26,000 short entries such as "12345":0 through.
constexpr std::size_t MAX_MAP_ENTRIES = 4096;

// Sets the entries named in the JSON and leaves the others alone: {"1002":0} merged into the
// default TileStyles still has 1001 and 1003 at 1. The read function also gets a name such as
// TileStyles[1002] for its error text. A throw halfway leaves a partly merged map, which Read then
// discards with its object.
template <typename V, typename ReadValue>
void MergeMap(const Json& v, const std::string& what, IntMap<V>& into, ReadValue read) {
    if (Object(v, what).size() > MAX_MAP_ENTRIES)
        throw ReadError(what + " holds more than " + std::to_string(MAX_MAP_ENTRIES) + " entries");
    for (const auto& [key, value] : Object(v, what).items()) {
        const std::string name = what + "[" + key + "]";
        into[ReadKey(key, what)] = read(value, name);
    }
}

template <typename V, typename WriteValue>
Json WriteMap(const IntMap<V>& map, WriteValue write) {
    // Starting from an explicit object makes an empty map come out as {}. A default Json would be
    // written as null, which Object refuses when the profile is read back.
    Json out = Json::object();
    for (const auto& [key, value] : map) out[std::to_string(key)] = write(value);
    return out;
}

// These names must match the ones in ReadSubtotal. A name known to one side only raises no error;
// its value is just skipped on reading.
Json ToJsonValue(const Subtotal& s) {
    return Json{{"HighestScore", s.HighestScore}, {"HighestNumber", s.HighestNumber}, {"HighestGrade", s.HighestGrade},
                {"TotalWins", s.TotalWins},       {"TotalTurns", s.TotalTurns},       {"TotalScore", s.TotalScore},
                {"TotalCoins", s.TotalCoins}};
}

// Starts from a new Subtotal, so a stored entry replaces the map's statistics whole and fields it
// lacks become 0: {"TotalWins":3} gives three wins and zeros elsewhere.
Subtotal ReadSubtotal(const Json& v, const std::string& what) {
    Subtotal s;
    for (const auto& [key, value] : Object(v, what).items()) {
        const std::string name = what + "." + key;
        if (key == "HighestScore") s.HighestScore = ReadInt(value, name);
        else if (key == "HighestNumber") s.HighestNumber = ReadInt(value, name);
        else if (key == "HighestGrade") s.HighestGrade = ReadInt(value, name);
        else if (key == "TotalWins") s.TotalWins = ReadInt(value, name);
        else if (key == "TotalTurns") s.TotalTurns = ReadInt(value, name);
        else if (key == "TotalScore") s.TotalScore = ReadInt(value, name);
        else if (key == "TotalCoins") s.TotalCoins = ReadInt(value, name);
    }
    return s;
}

Json ToJsonValue(const Achieve& a) { return Json{{"Entry", a.Entry}, {"Progress", a.Progress}, {"Received", a.Received}}; }

Achieve ReadAchieve(const Json& v, const std::string& what, int entry) {
    // Entry starts as the map key, so a stored achievement without an Entry field still gets its
    // number. A stored Entry replaces it.
    Achieve a(entry);
    for (const auto& [key, value] : Object(v, what).items()) {
        const std::string name = what + "." + key;
        if (key == "Entry") a.Entry = ReadInt(value, name);
        else if (key == "Progress") a.Progress = ReadInt(value, name);
        else if (key == "Received") a.Received = ReadBool(value, name);
    }
    return a;
}

// A real profile is a few KiB; the cap keeps a damaged one from taking minutes to read (the
// ordered reader looks every key up in order).
constexpr std::size_t MAX_TEXT_BYTES = 256 << 10;

// The size is tested before parsing, since the cost it guards against lies in the parse itself.
Json Parse(const std::string& text, const char* what) {
    if (text.size() > MAX_TEXT_BYTES) throw ReadError(std::string(what) + " is larger than 256 KiB");
    // The false turns parser exceptions off; bad syntax then yields a discarded value. That is
    // tested before is_object because a discarded value is not an object either and would get the
    // wrong message.
    Json json = Json::parse(text, nullptr, false);
    if (json.is_discarded()) throw ReadError(std::string(what) + " is not valid JSON");
    if (!json.is_object()) throw ReadError(std::string(what) + " is not a JSON object");
    return json;
}

// Fills a fresh T and returns it only when parsing, overlay and Check have all got through without
// throwing, so a caller never receives a half-read object. Check runs last because it has to see
// the stored values laid over the defaults. The error string is written on failure only and may be
// null.
template <typename T, typename Overlay>
std::optional<T> Read(const std::string& text, const char* what, std::string* error, Overlay overlay) {
    try {
        T out;
        overlay(Parse(text, what), out);
        out.Check();
        return out;
    } catch (const std::exception& e) {  // ReadError, or a JSON error not foreseen above
        if (error != nullptr) *error = e.what();
        return std::nullopt;
    }
}

}  // namespace

// The ordered JSON type keeps the keys in the order they are assigned here. A new field needs a
// line here and a branch in FromJson; without the branch it is saved but silently skipped on
// loading.
std::string Profile::ToJson() const {
    Json json;
    json["UserName"] = UserName;
    json["Coin"] = Coin;
    json["UseTileStyle"] = UseTileStyle;
    json["UseLadderMap"] = UseLadderMap;
    json["UseMapSize"] = UseMapSize;
    json["UseGameGrade"] = UseGameGrade;
    json["TileStyles"] = WriteMap(TileStyles, [](int v) { return Json(v); });
    json["GateStars"] = WriteMap(GateStars, [](int v) { return Json(v); });
    json["Maps"] = WriteMap(Maps, [](bool v) { return Json(v); });
    json["EditorSlots"] = WriteMap(EditorSlots, [](int v) { return Json(v); });
    json["RecordKeys"] = RecordKeys;
    json["Subtotals"] = WriteMap(Subtotals, [](const Subtotal& s) { return ToJsonValue(s); });
    json["FastestScore"] = FastestScore;
    json["FastestOccupy"] = FastestOccupy;
    json["Achievements"] = WriteMap(Achievements, [](const Achieve& a) { return ToJsonValue(a); });
    json["AdsCount"] = AdsCount;
    return Dump(json);
}

std::optional<Profile> Profile::FromJson(const std::string& text, std::string* error) {
    return Read<Profile>(text, "the profile", error, [](const Json& json, Profile& p) {
        for (const auto& [key, v] : json.items()) {
            if (key == "UserName") p.UserName = ReadString(v, key);
            else if (key == "Coin") p.Coin = ReadInt(v, key);
            else if (key == "UseTileStyle") p.UseTileStyle = ReadInt(v, key);
            else if (key == "UseLadderMap") p.UseLadderMap = ReadInt(v, key);
            else if (key == "UseMapSize") p.UseMapSize = ReadInt(v, key);
            else if (key == "UseGameGrade") p.UseGameGrade = ReadInt(v, key);
            else if (key == "TileStyles") MergeMap(v, key, p.TileStyles, ReadInt);
            else if (key == "GateStars") MergeMap(v, key, p.GateStars, ReadInt);
            else if (key == "Maps") MergeMap(v, key, p.Maps, ReadBool);
            else if (key == "EditorSlots") MergeMap(v, key, p.EditorSlots, ReadInt);
            else if (key == "RecordKeys") {
                if (!v.is_array()) throw ReadError("RecordKeys is not a list");
                // Appending keeps the stored order, which ArchiveCurrent relies on: it takes the
                // first key as the oldest game. A new profile starts with an empty list, so
                // nothing precedes the stored keys.
                for (const Json& k : v) p.RecordKeys.push_back(ReadString(k, "RecordKeys"));
            } else if (key == "Subtotals") MergeMap(v, key, p.Subtotals, ReadSubtotal);
            else if (key == "FastestScore") p.FastestScore = ReadInt(v, key);
            else if (key == "FastestOccupy") p.FastestOccupy = ReadInt(v, key);
            else if (key == "Achievements") {
                // Has its own loop because ReadAchieve also needs the numeric key, and MergeMap
                // hands its read function only the value and its name.
                for (const auto& [entry, a] : Object(v, key).items()) {
                    const int k = ReadKey(entry, key);
                    p.Achievements[k] = ReadAchieve(a, key + "[" + entry + "]", k);
                }
            } else if (key == "AdsCount") p.AdsCount = ReadInt(v, key);
        }
    });
}

std::string Options::ToJson() const {
    Json json;
    // Stored as the enumerator's number, so renumbering kLanguage would change the meaning of
    // options already saved.
    json["Language"] = static_cast<int>(Language);
    json["SoundEnabled"] = SoundEnabled;
    json["ShowNumber1"] = ShowNumber1;
    return Dump(json);
}

// Keys absent from the text keep the defaults of a new Options, so options saved before a field
// existed can still be read.
std::optional<Options> Options::FromJson(const std::string& text, std::string* error) {
    return Read<Options>(text, "the options", error, [](const Json& json, Options& o) {
        for (const auto& [key, v] : json.items()) {
            if (key == "Language") o.Language = static_cast<kLanguage>(ReadInt(v, key));
            else if (key == "SoundEnabled") o.SoundEnabled = ReadBool(v, key);
            else if (key == "ShowNumber1") o.ShowNumber1 = ReadBool(v, key);
        }
    });
}

}  // namespace hex
