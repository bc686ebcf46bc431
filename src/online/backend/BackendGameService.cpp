/*
 * Holds a login session with the backend and sends achievement and score requests under its token.
 * Configure has to supply an address before SignIn can reach the service, and Update must keep
 * running for answers to be delivered. SignIn trades the configured ids for _token, and Call
 * attaches that token to the later requests and drops it on a 401. A load or report made without a
 * session sends nothing and calls nobody back.
 */
#include "online/backend/BackendGameService.h"

#include <utility>

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "online/net/BackendHttp.h"

namespace hex {

namespace {

using nlohmann::json;

// Builds the reason shown in logs and given to SignIn's callers. Status 0 returns the transport's
// error text as it is; a 403 with {"error":{"code":"Banned"}} gives "status 403 Banned".
std::string Why(int status, const std::string& body, const std::string& error) {
    if (status == 0) return error;
    std::string why = "status " + std::to_string(status);
    // With exceptions turned off, malformed text yields a discarded value that fails is_object, so
    // only the status is reported.
    const json e = json::parse(body, nullptr, false);
    if (e.is_object() && e.contains("error") && e["error"].is_object()) why += " " + e["error"].value("code", "");
    return why;
}

}  // namespace

BackendGameService::BackendGameService() = default;
BackendGameService::~BackendGameService() = default;

void BackendGameService::Configure(const std::string& url, const std::string& titleId, const std::string& customId,
                                   const std::string& leaderboard) {
    _http.reset();  // answers of an earlier address are dropped with it
    _token.clear();
    // The login in flight went with the old client; a flag left set would make SignIn wait for an
    // answer that cannot come.
    _signingIn = false;
    _waiting.clear();
    _problem = NO_SERVICE;
    _titleId = titleId;
    _customId = customId;
    _leaderboard = leaderboard;
    if (url.empty()) return;
    auto http = std::make_unique<net::BackendHttp>(url);
    if (!http->Valid()) {
        _problem = http->Problem();
        Log::Warning("Game service: " + _problem);
        return;
    }
    // Stored only after the validity check, so a non-null _http means a usable client and a null
    // one means _problem holds the reason.
    _http = std::move(http);
}

void BackendGameService::Update() {
    if (_http) _http->Poll();
}

void BackendGameService::SignIn(std::function<void(bool, const std::string&)> done) {
    if (IsSignedIn()) {
        if (done) done(true, "");
        return;
    }
    if (!_http) {
        if (done) done(false, _problem);
        return;
    }
    // Callers that arrive during a login share it: each is queued, and the single answer runs them
    // all.
    if (done) _waiting.push_back(std::move(done));
    if (_signingIn) return;
    _signingIn = true;
    const json body = {{"titleId", _titleId}, {"customId", _customId}, {"createAccount", true}};
    _http->Post("/v1/login", body.dump(), "", [this](const net::HttpResult& r) {
        _signingIn = false;
        const json j = json::parse(r.body, nullptr, false);
        std::string why;
        if (r.status == 200 && j.is_object() && j["sessionToken"].is_string()) _token = j["sessionToken"].get<std::string>();
        else why = Why(r.status, r.body, r.error);
        if (!why.empty()) Log::Warning("Game service: sign-in failed: " + why);
        // The queue is emptied before the first callback runs, so a callback that calls SignIn
        // again does not grow the vector being walked.
        for (auto& waiting : std::exchange(_waiting, {})) waiting(IsSignedIn(), why);
    });
}

void BackendGameService::Call(const std::string& path, const std::string& body,
                              std::function<void(int, const std::string&)> done) {
    if (!_http || !IsSignedIn()) return;
    // The path is captured by value because the answer comes after Call has returned. The callback
    // also runs for failures, so it has to check the status itself.
    _http->Post(path, body, _token, [this, path, done = std::move(done)](const net::HttpResult& r) {
        // A session the service no longer knows: signed out until the next sign-in.
        if (r.status == 401) _token.clear();
        if (r.status != 200) Log::Warning("Game service: " + path + " " + Why(r.status, r.body, r.error));
        if (done) done(r.status, r.body);
    });
}

void BackendGameService::LoadAchievements(std::function<void(const std::vector<PlatformAchievement>&)> done) {
    Call("/v1/achievements/get", "{}", [done = std::move(done)](int status, const std::string& body) {
        // A status other than 200 gives no call at all, while a 200 whose body is not a JSON
        // object gives an empty list.
        if (status != 200 || !done) return;
        const json j = json::parse(body, nullptr, false);
        std::vector<PlatformAchievement> list;
        if (j.is_object() && j["achievements"].is_array())
            for (const json& a : j["achievements"])
                if (a.is_object() && a["id"].is_string())
                    list.push_back({a["id"].get<std::string>(), a.value("completed", false)});
        done(list);
    });
}

// 99.9 sends nothing and 100 sends an unlock. Nothing here remembers earlier unlocks, so each
// further call at 100 sends another.
void BackendGameService::ReportProgress(const std::string& achievementId, double percent) {
    // The service keeps only completion.
    if (percent < 100.0) return;
    Call("/v1/achievements/unlock", json{{"achievementId", achievementId}}.dump(), nullptr);
}

void BackendGameService::ReportScore(std::int64_t score) {
    if (_leaderboard.empty()) return;
    Call("/v1/score/report", json{{"leaderboard", _leaderboard}, {"score", score}}.dump(), nullptr);
}

}  // namespace hex
