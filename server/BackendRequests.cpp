/*
 * Decodes an HTTP request into a typed Request or an ApiError. DecodeRequest settles path, method,
 * body size and the form of the authorization header before it spends work on the body; Parse then
 * delivers a JSON object with checked texts, and DecodeBody picks the fields the route needs. The
 * helpers report a bad request by throwing Refusal, which DecodeRequest alone catches, so they can
 * be used in the middle of an expression. They check form only: whether a statistic, player or
 * achievement exists is decided by the service.
 */
#include "BackendRequests.h"

#include <algorithm>
#include <iterator>
#include <nlohmann/json.hpp>

#include "online/net/Utf8.h"

namespace hex::backend {

namespace {

using nlohmann::json;

// Not derived from std::exception, so DecodeRequest needs a catch of its own for it.
struct Refusal {
    ApiError error;
};

// [[noreturn]] matters: code after a failed check may rely on the condition, and DecodeBody may
// end in a call to this without returning a value.
[[noreturn]] void Refuse(std::string message, int status = 400, std::string code = "InvalidRequest") {
    throw Refusal{ApiError{status, std::move(code), std::move(message)}};
}

// Every text the service keeps must be well-formed UTF-8 without U+0000 (the parser already
// refuses malformed bytes, but an escaped \u0000 gets through it).
void CheckTexts(const json& j) {
    if (j.is_string()) {
        if (j.get_ref<const std::string&>().find('\0') != std::string::npos) Refuse("texts may not hold U+0000");
    } else if (j.is_structured()) {
        // For arrays, items() gives the index as key, so one loop serves both kinds. Parse has
        // already refused deep nesting, which bounds this recursion.
        for (const auto& [k, v] : j.items()) {
            if (k.find('\0') != std::string::npos) Refuse("texts may not hold U+0000");
            CheckTexts(v);
        }
    }
}

json Parse(const std::string& body, int maxDepth) {
    if (!net::Utf8Valid(body)) Refuse("the body is not valid UTF-8");
    bool tooDeep = false;
    json::parser_callback_t cb = [&](int depth, json::parse_event_t event, json&) {
        // The outermost object starts at depth 0, so maxDepth counts the levels allowed. With 2,
        // {"a":[1]} passes with depths 0 and 1, while {"a":[[1]]} reaches 2 and is refused.
        if ((event == json::parse_event_t::object_start || event == json::parse_event_t::array_start) && depth >= maxDepth)
            tooDeep = true;
        return !tooDeep;
    };
    // The last argument turns syntax errors into a discarded value instead of an exception. A body
    // that is too deep can end up discarded as well, so the depth test must come first to give the
    // right message.
    json j = json::parse(body, cb, false);
    if (tooDeep) Refuse("the body nests deeper than " + std::to_string(maxDepth));
    if (j.is_discarded()) Refuse("the body is not JSON");
    if (!j.is_object()) Refuse("the body must be a JSON object");
    CheckTexts(j);
    return j;
}

// `required` only covers absence: an optional key that is present with another type, null
// included, is still refused.
std::string Text(const json& j, const char* key, bool required = true) {
    const auto it = j.find(key);
    if (it == j.end()) {
        if (required) Refuse(std::string("missing \"") + key + "\"");
        return {};
    }
    if (!it->is_string()) Refuse(std::string("\"") + key + "\" must be a string");
    return it->get<std::string>();
}

std::int64_t Integer(const json& j, const char* key, std::int64_t fallback, bool required) {
    const auto it = j.find(key);
    if (it == j.end()) {
        if (required) Refuse(std::string("missing \"") + key + "\"");
        return fallback;
    }
    // Numbers written with a fraction, such as 5.0, are refused rather than rounded.
    if (!it->is_number_integer()) Refuse(std::string("\"") + key + "\" must be an integer");
    // The parser keeps large positive numbers as unsigned. 9223372036854775808 is one above
    // INT64_MAX and would turn negative in the conversion below.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
        Refuse(std::string("\"") + key + "\" is out of range");
    return it->get<std::int64_t>();
}

// The count is checked before any name is copied. An empty array passes, and duplicates are kept.
std::vector<std::string> Keys(const json& j, const char* key, std::size_t max) {
    const auto it = j.find(key);
    if (it == j.end()) Refuse(std::string("missing \"") + key + "\"");
    if (!it->is_array()) Refuse(std::string("\"") + key + "\" must be an array of names");
    if (it->size() > max) Refuse(std::string("\"") + key + "\" names more than " + std::to_string(max));
    std::vector<std::string> out;
    for (const auto& k : *it) {
        if (!k.is_string() || !ValidKey(k.get<std::string>())) Refuse(std::string("\"") + key + "\" holds a bad name");
        out.push_back(k.get<std::string>());
    }
    return out;
}

// A text of nothing but blanks gives an empty string. For "  Al " first is 2 and last is 3, so
// substr(2, 2) gives "Al".
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return {};
    const auto last = s.find_last_not_of(" \t\r\n");
    return s.substr(first, last - first + 1);
}

std::string StatName(const json& j, const char* key) {
    std::string name = Text(j, key);
    if (!ValidKey(name)) Refuse(std::string("\"") + key + "\" is not a statistic name");
    return name;
}

// Expects `j` to be an object, which Parse ensures. Unknown fields are ignored.
RequestBody DecodeBody(const std::string& route, const json& j, const BackendLimits& limits) {
    if (route == "login") {
        LoginRequest r;
        r.titleId = Text(j, "titleId");
        r.customId = Text(j, "customId");
        const std::size_t n = net::Utf8Length(r.customId);
        if (n < 16 || n > 128) Refuse("\"customId\" must be 16 to 128 characters");
        if (net::Utf8HasControl(r.customId)) Refuse("\"customId\" holds control characters");
        // Only a real boolean counts; 1 or "true" is refused. Without the field no account is
        // created.
        if (j.contains("createAccount")) {
            if (!j["createAccount"].is_boolean()) Refuse("\"createAccount\" must be true or false");
            r.createAccount = j["createAccount"].get<bool>();
        }
        return r;
    }
    if (route == "title-data/get") return GetTitleDataRequest{Keys(j, "keys", 64)};
    if (route == "display-name/update") {
        // Trimming comes before the check, so outer blanks do not count towards the length and a
        // name of blanks alone arrives empty.
        UpdateDisplayNameRequest r{Trim(Text(j, "displayName"))};
        if (!net::Utf8NameOk(r.displayName, 1, 20)) Refuse("\"displayName\" must be 1 to 20 characters without control characters");
        return r;
    }
    if (route == "user-data/update") {
        UpdateUserDataRequest r;
        const auto it = j.find("data");
        if (it == j.end() || !it->is_object() || it->empty()) Refuse("\"data\" must be an object of key: text");
        // This bounds a single request. The same limit is handed to the store again when the
        // service saves the data.
        if (it->size() > static_cast<std::size_t>(limits.maxKeysPerPlayer)) Refuse("\"data\" holds too many keys");
        for (const auto& [k, v] : it->items()) {
            if (!ValidKey(k)) Refuse("a data key must be 1 to 64 of A-Z, a-z, 0-9 and _");
            if (!v.is_string()) Refuse("a data value must be a string");
            if (net::Utf8Length(v.get_ref<const std::string&>()) > limits.maxValueLength)
                Refuse("a data value is longer than " + std::to_string(limits.maxValueLength) + " characters", 413,
                       "ValueTooLong");
            r.data.push_back({k, v.get<std::string>()});
        }
        // Data is private unless the request says otherwise, and a misspelt permission is refused
        // instead of falling back.
        const std::string permission = j.contains("permission") ? Text(j, "permission") : "private";
        if (permission != "public" && permission != "private") Refuse("\"permission\" must be public or private");
        r.isPublic = permission == "public";
        return r;
    }
    if (route == "user-data/get") {
        GetUserDataRequest r;
        r.playerId = Text(j, "playerId", false);
        r.keys = Keys(j, "keys", static_cast<std::size_t>(limits.maxKeysPerPlayer));
        return r;
    }
    if (route == "statistics/get") return GetStatisticsRequest{Keys(j, "names", 64)};
    if (route == "statistics/update") {
        UpdateStatisticsRequest r;
        const auto it = j.find("statistics");
        if (it == j.end() || !it->is_array() || it->empty() || it->size() > 64)
            Refuse("\"statistics\" must be a list of 1 to 64 {name, value}");
        for (const auto& s : *it) {
            if (!s.is_object()) Refuse("\"statistics\" must be a list of {name, value}");
            r.statistics.push_back({StatName(s, "name"), Integer(s, "value", 0, true)});
        }
        return r;
    }
    if (route == "leaderboard/top") {
        LeaderboardTopRequest r;
        r.name = StatName(j, "name");
        // Clamping comes before the cast to int, which would otherwise wrap: 4294967296 would
        // become 0 and pass. Here it becomes INT32_MAX, and every negative number becomes -1,
        // refused below.
        r.start = static_cast<int>(std::max<std::int64_t>(-1, std::min<std::int64_t>(Integer(j, "start", 0, false), INT32_MAX)));
        // `count` stays 64 bits wide until its range is checked, for the same reason.
        const std::int64_t count = Integer(j, "count", 100, false);
        if (r.start < 0) Refuse("\"start\" must be 0 or more");
        if (count < 1 || count > 100) Refuse("\"count\" must be 1 to 100");
        r.count = static_cast<int>(count);
        return r;
    }
    if (route == "leaderboard/around") {
        LeaderboardAroundRequest r;
        r.name = StatName(j, "name");
        // The default of 1 asks for the caller's own row alone.
        const std::int64_t count = Integer(j, "count", 1, false);
        if (count < 1 || count > 100) Refuse("\"count\" must be 1 to 100");
        r.count = static_cast<int>(count);
        return r;
    }
    if (route == "achievements/get") return GetAchievementsRequest{};
    if (route == "achievements/unlock") {
        // The length is counted in bytes here, and the id need not be a ValidKey. The service
        // compares it with the title's list.
        UnlockAchievementRequest r{Text(j, "achievementId")};
        if (r.achievementId.empty() || r.achievementId.size() > 64) Refuse("\"achievementId\" is not an achievement");
        return r;
    }
    if (route == "score/report") return ReportScoreRequest{StatName(j, "leaderboard"), Integer(j, "score", 0, true)};
    // Reached only if a route is added to kRoutes without a branch here.
    Refuse("no such operation", 404, "NotFound");
}

}  // namespace

// Plain ASCII comparisons keep the locale out of it. Bytes of multi-byte characters fail, so for
// an accepted key bytes and characters are the same count.
bool ValidKey(const std::string& key) {
    if (key.empty() || key.size() > 64) return false;
    for (const char c : key)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_')) return false;
    return true;
}

std::variant<Request, ApiError> DecodeRequest(const HttpInput& in, const BackendLimits& limits) {
    try {
        std::string target = in.target;
        // The query is dropped, not read: "/v1/login?x=1" is routed as "login".
        if (const auto q = target.find('?'); q != std::string::npos) target.resize(q);
        if (target.rfind("/v1/", 0) != 0) Refuse("no such operation", 404, "NotFound");
        const std::string route = target.substr(4);
        // Health is answered before the token and body checks, so a probe needs neither.
        if (route == "health") {
            if (in.method != "GET") Refuse("health is read with GET", 405, "MethodNotAllowed");
            return Request{{}, HealthRequest{}};
        }
        // Must list every route DecodeBody handles. Checking it first gives an unknown route 404
        // whatever its method or token.
        static const char* const kRoutes[] = {"login", "title-data/get", "display-name/update", "user-data/update",
                                              "user-data/get", "statistics/get", "statistics/update", "leaderboard/top",
                                              "leaderboard/around", "achievements/get", "achievements/unlock", "score/report"};
        if (std::find(std::begin(kRoutes), std::end(kRoutes), route) == std::end(kRoutes))
            Refuse("no such operation", 404, "NotFound");
        if (in.method != "POST") Refuse("operations are sent with POST", 405, "MethodNotAllowed");
        if (in.body.size() > limits.maxBody) Refuse("the body is larger than the limit", 413, "PayloadTooLarge");
        Request r;
        if (route != "login") {
            static constexpr std::string_view kBearer = "Bearer ";
            // The prefix alone, with no token after it, is refused too. The match is
            // case-sensitive, and whether the token is valid is settled later by the service.
            if (in.authorization.size() <= kBearer.size() || in.authorization.compare(0, kBearer.size(), kBearer) != 0)
                Refuse("a session token is needed (Authorization: Bearer ...)", 401, "Unauthorized");
            r.token = in.authorization.substr(kBearer.size());
        }
        const json j = Parse(in.body, limits.maxDepth);
        r.body = DecodeBody(route, j, limits);
        return r;
    } catch (const Refusal& r) {
        return r.error;
    } catch (const std::exception&) {
        // Other exceptions, such as JSON type errors, get a fixed text, so no library message
        // reaches the client.
        return ApiError{400, "InvalidRequest", "the request could not be read"};
    }
}

}  // namespace hex::backend
