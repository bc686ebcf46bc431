#include "online/backend/BackendNetwork.h"

#include <cstdio>
#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "online/backend/LadderData.h"
#include "online/net/BackendHttp.h"
#include "scenes/frontend/GameData.h"

namespace hex {

namespace {

using nlohmann::json;

// "2026-12-28T00:00:00Z" as date-time ticks (100 ns since 0001-01-01, UTC); 0 for anything else.
std::int64_t IsoToTicks(const json& v) {
    if (!v.is_string()) return 0;
    int y = 0, m = 0, d = 0, h = 0, mi = 0, s = 0;
    if (std::sscanf(v.get<std::string>().c_str(), "%4d-%2d-%2dT%2d:%2d:%2dZ", &y, &m, &d, &h, &mi, &s) != 6) return 0;
    if (m < 1 || m > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 60) return 0;
    // Days since 1970-01-01 of a proleptic Gregorian date.
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const std::int64_t days = era * 146097 + doe - 719468;
    constexpr std::int64_t TICKS_AT_1970 = 621355968000000000LL;
    return TICKS_AT_1970 + (days * 86400 + h * 3600 + mi * 60 + s) * 10000000LL;
}

std::vector<LeaderboardEntry> Entries(const json& list) {
    std::vector<LeaderboardEntry> out;
    if (!list.is_array()) return out;
    for (const json& e : list) {
        if (!e.is_object()) continue;
        LeaderboardEntry x;
        x.DisplayName = e.value("displayName", "");
        x.BackendId = e.value("playerId", "");
        x.Position = e.value("position", -1);
        x.StatValue = static_cast<int>(e.value("value", std::int64_t{0}));
        x.Verified = e.value("verified", false);
        out.push_back(std::move(x));
    }
    return out;
}

void Post(const char* name, bool ok) { NotificationCenter::Instance().Post(name, ok); }

}  // namespace

BackendNetwork& BackendNetwork::Instance() {
    static BackendNetwork instance;
    return instance;
}

BackendNetwork::BackendNetwork() = default;
BackendNetwork::~BackendNetwork() = default;

void BackendNetwork::LogMessage(const std::string& text) { Log::Info("Backend: " + text); }

void BackendNetwork::Configure(const std::string& url, const std::string& titleId, const std::string& customId) {
    _http.reset();
    _titleId = titleId;
    _customId = customId;
    Reset();
    if (url.empty()) return;
    _http = std::make_unique<net::BackendHttp>(url);
    if (!_http->Valid()) LogMessage(_http->Problem());
}

void BackendNetwork::Reset() {
    _backendId.clear();
    _serviceName.clear();
    _token.clear();
    _logining = false;
    _loginTimer = LOGIN_INTERVAL;
}

void BackendNetwork::Update(float dt) {
    if (!_http) return;
    if (!Logined() && !_logining && _loginTimer >= LOGIN_INTERVAL) {
        _loginTimer = 0;
        _logining = true;
        LoginWithCustomID();
    }
    _loginTimer += dt;
    _http->Poll();
}

void BackendNetwork::Send(const std::string& path, const std::string& body, const char* failName,
                          std::function<void(const std::string&)> onOk, bool postNoData) {
    auto fail = [failName, postNoData](const std::string& why) {
        LogMessage(why);
        if (postNoData) NotificationCenter::Instance().Post(failName);
        else Post(failName, false);
    };
    if (!_http || !Logined()) {
        fail(std::string(path) + ": not logged in");
        return;
    }
    _http->Post(path, body, _token, [this, path, fail, onOk = std::move(onOk)](const net::HttpResult& r) {
        if (r.status == 200) {
            onOk(r.body);
            return;
        }
        // A session the service no longer knows: the login loop starts again.
        if (r.status == 401) _backendId.clear();
        const json e = json::parse(r.body, nullptr, false);
        std::string why = r.status == 0 ? r.error : "status " + std::to_string(r.status);
        if (e.is_object() && e.contains("error") && e["error"].is_object())
            why += " " + e["error"].value("code", "") + ": " + e["error"].value("message", "");
        fail(path + " " + why);
    });
}

void BackendNetwork::LoginWithCustomID() {
    if (!_http) return;
    const json body = {{"titleId", _titleId}, {"customId", _customId}, {"createAccount", true}};
    _http->Post("/v1/login", body.dump(), "", [this](const net::HttpResult& r) {
        _logining = false;
        const json j = json::parse(r.body, nullptr, false);
        if (r.status != 200 || !j.is_object() || !j["playerId"].is_string() || !j["sessionToken"].is_string()) {
            _backendId.clear();
            LogMessage("login failed: " + (r.status == 0 ? r.error : "status " + std::to_string(r.status)));
            return;
        }
        _backendId = j["playerId"].get<std::string>();
        _token = j["sessionToken"].get<std::string>();
        LogMessage("logged in as " + _backendId);
        _serviceName = j.value("displayName", "");
        SendOfferedName();
        GetTitleData();
        std::vector<std::string> names(LadderData::LeaderboardNames().begin(), LadderData::LeaderboardNames().end());
        GetPlayerStatistics(names);
    });
}

void BackendNetwork::GetTitleData() {
    Send("/v1/title-data/get", json{{"keys", {LEADERBOARD_VERSION_KEY}}}.dump(), NotificationName::BackendGetTitleData,
         [](const std::string& body) {
             const json j = json::parse(body, nullptr, false);
             if (j.is_object() && j["data"].is_object() && j["data"].contains(LEADERBOARD_VERSION_KEY)) {
                 const json& v = j["data"][LEADERBOARD_VERSION_KEY];
                 try {
                     GameData::Instance().LeaderboardVersion = v.is_string() ? std::stoi(v.get<std::string>()) : v.get<int>();
                 } catch (const std::exception&) {
                     LogMessage("title data: LeaderboardVersion is not a number");
                 }
             }
             Post(NotificationName::BackendGetTitleData, true);
         });
}

void BackendNetwork::OfferDisplayName(const std::string& name) {
    _offeredName = name;
    if (Logined()) SendOfferedName();
}

void BackendNetwork::SendOfferedName() {
    if (_offeredName.find_first_not_of(" \t\r\n") == std::string::npos || _offeredName == _serviceName) return;
    _serviceName = _offeredName;  // one request per change
    UpdateUserTitleDisplayName(_offeredName);
}

void BackendNetwork::UpdateUserTitleDisplayName(const std::string& name) {
    Send("/v1/display-name/update", json{{"displayName", name}}.dump(), NotificationName::BackendUpdateUserName,
         [this](const std::string& body) {
             const json j = json::parse(body, nullptr, false);
             std::string shown = j.is_object() ? j.value("displayName", "") : "";
             if (shown.find_first_not_of(" \t\r\n") != std::string::npos) {
                 GameData::Instance().TheProfile.UserName = shown;
                 _serviceName = shown;
             }
             Post(NotificationName::BackendUpdateUserName, true);
         });
}

void BackendNetwork::UpdateUserData(const std::string& key, const std::string& value) {
    Send("/v1/user-data/update", json{{"data", {{key, value}}}, {"permission", "public"}}.dump(),
         NotificationName::BackendUpdateUserData,
         [](const std::string&) { Post(NotificationName::BackendUpdateUserData, true); });
}

void BackendNetwork::GetUserData(const std::string& id, const std::string& key) {
    Send("/v1/user-data/get", json{{"playerId", id}, {"keys", {key}}}.dump(), NotificationName::BackendGetUserData,
         [key](const std::string& body) {
             const json j = json::parse(body, nullptr, false);
             if (j.is_object() && j["data"].is_object() && j["data"].contains(key) && j["data"][key].is_object() &&
                 j["data"][key]["value"].is_string())
                 NotificationCenter::Instance().Post(NotificationName::BackendGetUserData, j["data"][key]["value"].get<std::string>());
             else
                 NotificationCenter::Instance().Post(NotificationName::BackendGetUserData);
         },
         true);
}

void BackendNetwork::GetPlayerStatistics(const std::vector<std::string>& names) {
    Send("/v1/statistics/get", json{{"names", names}}.dump(), NotificationName::BackendGetStatistics,
         [this](const std::string& body) {
             const json j = json::parse(body, nullptr, false);
             if (j.is_object() && j["statistics"].is_array()) {
                 for (const json& s : j["statistics"]) {
                     if (!s.is_object() || !s["name"].is_string()) continue;
                     LeaderboardEntry e;
                     e.DisplayName = GameData::Instance().TheProfile.UserName;
                     e.BackendId = _backendId;
                     e.StatValue = static_cast<int>(s.value("value", std::int64_t{0}));
                     LadderData::SetLeaderboardMy(s["name"].get<std::string>(), e);
                 }
             }
             Post(NotificationName::BackendGetStatistics, true);
         });
}

void BackendNetwork::UpdatePlayerStatistics(const std::map<std::string, int>& values) {
    json list = json::array();
    for (const auto& [name, value] : values) list.push_back({{"name", name}, {"value", value}});
    Send("/v1/statistics/update", json{{"statistics", list}}.dump(), NotificationName::BackendUpdateStatistics,
         [this](const std::string& body) {
             // The stored values (the best of the period) become the player's own entries, so a
             // later, lower win is measured against them.
             const json j = json::parse(body, nullptr, false);
             if (j.is_object() && j["statistics"].is_array()) {
                 for (const json& s : j["statistics"]) {
                     if (!s.is_object() || !s["name"].is_string()) continue;
                     LeaderboardEntry e;
                     e.DisplayName = GameData::Instance().TheProfile.UserName;
                     e.BackendId = _backendId;
                     e.StatValue = static_cast<int>(s.value("value", std::int64_t{0}));
                     LadderData::SetLeaderboardMy(s["name"].get<std::string>(), e);
                 }
             }
             Post(NotificationName::BackendUpdateStatistics, true);
         });
}

void BackendNetwork::GetLeaderboardTop(const std::string& name, int count) {
    Send("/v1/leaderboard/top", json{{"name", name}, {"count", count}}.dump(), NotificationName::BackendGetLeaderboardTop,
         [name](const std::string& body) {
             const json j = json::parse(body, nullptr, false);
             if (!j.is_object()) {
                 NotificationCenter::Instance().Post(NotificationName::BackendGetLeaderboardTop);
                 return;
             }
             LadderData::SetLeaderboardTop(name, Entries(j["entries"]));
             LadderData::SetLeaderboardReset(name, IsoToTicks(j["nextReset"]));
             NotificationCenter::Instance().Post(NotificationName::BackendGetLeaderboardTop, name);
         },
         true);
}

void BackendNetwork::GetLeaderboardAround(const std::string& name, int count) {
    Send("/v1/leaderboard/around", json{{"name", name}, {"count", count}}.dump(),
         NotificationName::BackendGetLeaderboardAround,
         [name](const std::string& body) {
             const json j = json::parse(body, nullptr, false);
             const auto entries = j.is_object() ? Entries(j["entries"]) : std::vector<LeaderboardEntry>{};
             if (entries.empty()) {
                 NotificationCenter::Instance().Post(NotificationName::BackendGetLeaderboardAround);
                 return;
             }
             LadderData::SetLeaderboardMy(name, entries.front());
             NotificationCenter::Instance().Post(NotificationName::BackendGetLeaderboardAround, name);
         },
         true);
}

}  // namespace hex
