/*
 * Answers decoded requests from the titles and the store. Handle decodes, Serve applies the rate
 * limits and finds the session, and Login or Authorized does the work; each step may end early
 * with an error Answer. Statistics are stored under a version taken from the current period, so a
 * reset shows as a new version number. Time comes from Now throughout, so a clock passed to the
 * constructor steers expiry, limits and periods together.
 */
#include "BackendService.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "Credentials.h"
#include "Periods.h"
#include "base/Log.h"

namespace hex::backend {

namespace {

using nlohmann::json;

// Text that is not valid UTF-8 is written with replacement characters, where the default would
// throw. The final 0 means no Retry-After.
Answer Ok(const json& j) { return Answer{200, j.dump(-1, ' ', false, json::error_handler_t::replace), 0}; }

// A period without a next reset is sent as null, not as a date in 1970.
json NextReset(const Period& p) { return p.nextResetMs > 0 ? json(IsoUtc(p.nextResetMs)) : json(nullptr); }

}  // namespace

BackendService::BackendService(std::unique_ptr<BackendStore> store, std::map<std::string, Title> titles,
                               BackendLimits limits, ClockFn clock)
    : _store(std::move(store)), _titles(std::move(titles)), _limits(limits), _clock(std::move(clock)) {}

// Milliseconds since the epoch, from the injected clock if there is one.
std::int64_t BackendService::Now() const {
    if (_clock) return _clock();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Gives 0 for an unknown title or statistic instead of failing.
std::int64_t BackendService::VersionNow(const std::string& titleId, const std::string& name) const {
    const auto t = _titles.find(titleId);
    if (t == _titles.end()) return 0;
    const auto s = t->second.statistics.find(name);
    return s == t->second.statistics.end() ? 0 : PeriodAt(s->second.reset, Now()).version;
}

// Needs no service object, and HttpSession calls it that way for errors it finds itself. A
// `retryAfter` above 0 becomes the Retry-After header.
Answer BackendService::Error(int status, const std::string& code, const std::string& message, int retryAfter) {
    json j = {{"error", {{"code", code}, {"message", message}}}};
    return Answer{status, j.dump(), retryAfter};
}

Answer BackendService::Handle(const HttpInput& in, const std::string& peer) {
    auto decoded = DecodeRequest(in, _limits);
    if (const auto* e = std::get_if<ApiError>(&decoded)) return Error(e->status, e->code, e->message);
    return Serve(std::get<Request>(decoded), peer);
}

Answer BackendService::Serve(const Request& request, const std::string& peer) {
    // Health is answered first, with no token and no limit. Everything except login then needs a
    // session.
    const std::int64_t now = Now();
    try {
        if (std::holds_alternative<HealthRequest>(request.body)) return Ok({{"status", "ok"}, {"time", IsoUtc(now)}});
        if (const auto* login = std::get_if<LoginRequest>(&request.body)) {
            // Take gets a rate per second, hence the division: 30 logins a minute are 0.5. A
            // result other than 0 refuses the request and is the wait sent to the client. The
            // key's prefix keeps logins apart from the address limit below.
            if (const int wait = _rates.Take("login|" + peer, _limits.loginPerMinute / 60.0, _limits.loginPerMinute, now))
                return Error(429, "TooManyRequests", "too many logins; try again later", wait);
            return Login(*login);
        }
        // Taken before the session lookup, so an address over its limit causes no store access.
        if (const int wait = _rates.Take("address|" + peer, _limits.requestsPerSecond, _limits.requestsPerSecond, now))
            return Error(429, "TooManyRequests", "too many requests; try again later", wait);
        // The store knows tokens only by their hash; this must stay the same function Login uses.
        const auto who = _store->FindSession(Sha256Hex(request.token), now);
        if (!who) return Error(401, "Unauthorized", "the session token is not valid or has expired");
        // A second limit by player, so using several addresses does not multiply one player's
        // allowance.
        if (const int wait = _rates.Take("player|" + who->playerId, _limits.requestsPerSecond, _limits.requestsPerSecond, now))
            return Error(429, "TooManyRequests", "too many requests; try again later", wait);
        return Authorized(*who, request.body);
    } catch (const std::exception& e) {
        // The details go to the log only. The catch covers everything below Serve, including a
        // title missing from the configuration.
        Log::Error(std::string("backend: store failed: ") + e.what());
        return Error(500, "Internal", "the service could not complete the request");
    }
}

Answer BackendService::Login(const LoginRequest& r) {
    if (_titles.find(r.titleId) == _titles.end()) return Error(404, "UnknownTitle", "no such title");
    bool created = false;
    // The store gets a hash in place of the custom id. RandomHex(8) is drawn on every login,
    // before it is known whether the account exists; `created` tells which case it was.
    const auto account = _store->FindOrCreateAccount(r.titleId, CustomIdHash(r.titleId, r.customId), r.createAccount,
                                                     RandomHex(8), created);
    if (!account) return Error(404, "AccountNotFound", "no account has this id; log in with createAccount");
    const std::string token = RandomHex(32);
    // Multiplying in 64 bits matters for long sessions: 597 hours are 2149200000 ms, more than a
    // 32-bit int holds.
    const std::int64_t expires = Now() + std::int64_t{_limits.tokenHours} * 3600000;
    // The token itself leaves only in the answer below; the store receives its hash and the log
    // just the player's id.
    _store->AddSession(Sha256Hex(token), account->playerId, expires);
    Log::Info("backend: login of player " + account->playerId + (created ? " (new account)" : ""));
    return Ok({{"playerId", account->playerId},
               {"sessionToken", token},
               {"expiresAt", IsoUtc(expires)},
               {"displayName", account->displayName},
               {"newlyCreated", created}});
}

// The pointer leads into _titles and is valid as long as that map is unchanged. Null means the
// title has no such statistic.
const StatisticDef* BackendService::Statistic(const Account& who, const std::string& name) const {
    const auto t = _titles.find(who.titleId);
    if (t == _titles.end()) return nullptr;
    const auto s = t->second.statistics.find(name);
    return s == t->second.statistics.end() ? nullptr : &s->second;
}

// Reads the current period only. With `around` set, `start` is ignored and the window is placed
// around the caller.
Answer BackendService::Board(const Account& who, const std::string& name, bool around, int start, int count) {
    const StatisticDef* def = Statistic(who, name);
    if (def == nullptr) return Error(404, "UnknownStatistic", "no such statistic: " + name);
    const Period p = PeriodAt(def->reset, Now());
    std::vector<BoardEntry> entries;
    if (!around) {
        entries = _store->Top(who.titleId, name, p.version, start, count);
    } else if (const auto pos = _store->Position(who.titleId, name, p.version, who.playerId)) {
        const int total = _store->Count(who.titleId, name, p.version);
        // Centres the window on the caller, then moves it inside the board. Position 10 with count
        // 5 and total 12 gives 8, lowered to 7, so rows 7 to 11. On a board shorter than `count`,
        // total - count is negative and the outer max brings it back to 0.
        int first = *pos - count / 2;
        first = std::max(0, std::min(first, total - count));
        entries = _store->Top(who.titleId, name, p.version, first, count);
    }
    json list = json::array();
    for (const BoardEntry& e : entries)
        list.push_back({{"position", e.position},
                        {"playerId", e.playerId},
                        {"displayName", e.displayName},
                        {"value", e.value},
                        {"verified", e.verified}});
    return Ok({{"name", name}, {"version", p.version}, {"nextReset", NextReset(p)}, {"entries", list}});
}

Answer BackendService::Authorized(const Account& who, const RequestBody& body) {
    // Taken once, so all statistics of one request fall in the same period even if a reset passes
    // meanwhile.
    const std::int64_t now = Now();
    // Throws if the account's title is no longer configured; Serve turns that into a 500.
    const Title& title = _titles.at(who.titleId);
    if (const auto* r = std::get_if<GetTitleDataRequest>(&body)) {
        json data = json::object();
        // Unknown keys are left out of the answer, unlike unknown statistics, which fail the
        // request.
        for (const std::string& k : r->keys)
            if (const auto it = title.titleData.find(k); it != title.titleData.end()) data[k] = it->second;
        return Ok({{"data", data}});
    }
    if (const auto* r = std::get_if<UpdateDisplayNameRequest>(&body)) {
        _store->SetDisplayName(who.playerId, r->displayName);
        return Ok({{"displayName", r->displayName}});
    }
    if (const auto* r = std::get_if<UpdateUserDataRequest>(&body)) {
        std::vector<StoredData> items;
        // One permission applies to every item of the request.
        for (const UserDataItem& d : r->data) items.push_back({d.key, d.value, r->isPublic});
        if (!_store->PutUserData(who.playerId, items, _limits.maxKeysPerPlayer))
            return Error(409, "TooManyKeys", "a player keeps at most " + std::to_string(_limits.maxKeysPerPlayer) + " keys");
        // Called only after the store has accepted the data, and only for keys that are also
        // statistics of the title. It runs before the answer is returned, so a slow hook delays
        // the client, and one that throws gives a 500 although the data is kept.
        if (OnRecordStored) {
            for (const UserDataItem& d : r->data)
                if (Statistic(who, d.key) != nullptr) OnRecordStored({who.playerId, who.titleId, d.key, d.value});
        }
        return Ok({{"stored", items.size()}});
    }
    if (const auto* r = std::get_if<GetUserDataRequest>(&body)) {
        const std::string& id = r->playerId.empty() ? who.playerId : r->playerId;
        const bool own = id == who.playerId;
        if (!own) {
            const auto other = _store->FindAccount(id);
            // A player of another title gets the same answer as one that does not exist.
            if (!other || other->titleId != who.titleId) return Error(404, "PlayerNotFound", "no such player");
        }
        json data = json::object();
        // Another player's private items are dropped silently, so the caller cannot tell them from
        // missing ones.
        for (const StoredData& d : _store->GetUserData(id, r->keys))
            if (own || d.isPublic) data[d.key] = {{"value", d.value}, {"permission", d.isPublic ? "public" : "private"}};
        return Ok({{"playerId", id}, {"data", data}});
    }
    if (const auto* r = std::get_if<GetStatisticsRequest>(&body)) {
        std::vector<std::pair<std::string, std::int64_t>> names;
        std::map<std::string, Period> periods;
        // One unknown name refuses the whole request before the store is asked. The periods are
        // kept by name to fill in nextReset afterwards.
        for (const std::string& n : r->names) {
            const StatisticDef* def = Statistic(who, n);
            if (def == nullptr) return Error(404, "UnknownStatistic", "no such statistic: " + n);
            periods[n] = PeriodAt(def->reset, now);
            names.emplace_back(n, periods[n].version);
        }
        json list = json::array();
        for (const StatRow& s : _store->GetStatistics(who.playerId, names))
            list.push_back({{"name", s.name}, {"value", s.value}, {"version", s.version}, {"nextReset", NextReset(periods[s.name])}});
        return Ok({{"statistics", list}});
    }
    // Shared by statistics/update and score/report. All names are resolved before the single store
    // call, so an unknown one leaves nothing written.
    const auto update = [&](const std::vector<StatisticValue>& values) -> Answer {
        std::vector<StatWrite> writes;
        std::map<std::string, Period> periods;
        for (const StatisticValue& v : values) {
            const StatisticDef* def = Statistic(who, v.name);
            if (def == nullptr) return Error(404, "UnknownStatistic", "no such statistic: " + v.name);
            periods[v.name] = PeriodAt(def->reset, now);
            // The aggregation travels as a plain number, Max 0, Last 1 and Sum 2, so reordering
            // the enum would change what the store is told.
            writes.push_back({v.name, periods[v.name].version, v.value, static_cast<int>(def->aggregation)});
        }
        json list = json::array();
        for (const StatRow& s : _store->UpdateStatistics(who.playerId, who.titleId, writes, now))
            list.push_back({{"name", s.name}, {"value", s.value}, {"version", s.version}, {"nextReset", NextReset(periods[s.name])}});
        return Ok({{"statistics", list}});
    };
    if (const auto* r = std::get_if<UpdateStatisticsRequest>(&body)) return update(r->statistics);
    // A score report is an update of one statistic, with the leaderboard's name as the statistic's
    // name.
    if (const auto* r = std::get_if<ReportScoreRequest>(&body)) return update({{r->leaderboard, r->score}});
    if (const auto* r = std::get_if<LeaderboardTopRequest>(&body)) return Board(who, r->name, false, r->start, r->count);
    if (const auto* r = std::get_if<LeaderboardAroundRequest>(&body)) return Board(who, r->name, true, 0, r->count);
    if (std::holds_alternative<GetAchievementsRequest>(body)) {
        const auto done = _store->Achievements(who.playerId);
        json list = json::array();
        // Follows the title's list and order, so an unlocked id that the title no longer lists is
        // not shown.
        for (const std::string& id : title.achievements)
            list.push_back({{"id", id}, {"completed", std::find(done.begin(), done.end(), id) != done.end()}});
        return Ok({{"achievements", list}});
    }
    if (const auto* r = std::get_if<UnlockAchievementRequest>(&body)) {
        // Checked against the title first, so only ids it lists reach the store.
        if (std::find(title.achievements.begin(), title.achievements.end(), r->achievementId) == title.achievements.end())
            return Error(404, "UnknownAchievement", "no such achievement");
        _store->UnlockAchievement(who.playerId, r->achievementId, now);
        return Ok({{"id", r->achievementId}, {"completed", true}});
    }
    // Health and login end up here only if Serve stops answering them itself; a new request type
    // without a branch above does too.
    return Error(404, "NotFound", "no such operation");
}

}  // namespace hex::backend
