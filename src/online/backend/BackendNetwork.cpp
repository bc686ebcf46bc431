/*
 * Runs the login loop against the backend and turns answers into stored data and notifications.
 * Update starts a login when none is running and polls the HTTP client for answers. A successful
 * login fills _backendId and _token, then asks for title data and the player's statistics. Those
 * and the other requests go through Send, which adds the token and reports failure under the same
 * name that success uses. Board and statistic values are written to LadderData before the
 * notification goes out, so a subscriber can read them there.
 */
#include "online/backend/BackendNetwork.h"

#include <nlohmann/json.hpp>

#include "base/Log.h"
#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "online/backend/LadderData.h"
#include "online/net/BackendAnswers.h"
#include "online/net/BackendHttp.h"
#include "scenes/frontend/GameData.h"

namespace hex {

namespace {

using nlohmann::json;

// Keeps the order of the answer; nothing sorts the entries later, so this is also the order in
// which LeaderboardPage fills its rows.
std::vector<LeaderboardEntry> Entries(const std::vector<net::BoardRow>& rows) {
    std::vector<LeaderboardEntry> out;
    for (const net::BoardRow& r : rows) {
        LeaderboardEntry x;
        x.DisplayName = r.displayName;
        x.BackendId = r.playerId;
        x.Position = r.position;
        x.StatValue = static_cast<int>(r.value);
        x.Verified = r.verified;
        out.push_back(std::move(x));
    }
    return out;
}

// The yes/no form of a notification, with a bool as its data. GetUserData and the two board
// requests use a string or no data instead, so their subscribers must look for a string.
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
    _token.clear();
    _logining = false;
    // Starting at the full interval lets the next Update log in at once instead of after five
    // seconds.
    _loginTimer = LOGIN_INTERVAL;
}

// The timer runs from the start of an attempt, not from its failure: one that fails after 2
// seconds is retried 3 seconds later, one that fails after 8 seconds on the next frame. It keeps
// counting during a session, so a login lost after a long time is renewed without a wait.
void BackendNetwork::Update(float dt) {
    if (!_http) return;
    if (!Logined() && !_logining && _loginTimer >= LOGIN_INTERVAL) {
        _loginTimer = 0;
        // Set here because LoginWithCustomID does not set it; the login's answer clears it, and
        // until then no second attempt starts.
        _logining = true;
        LoginWithCustomID();
    }
    _loginTimer += dt;
    _http->Poll();
}

// Sends a request under the session token. Failure is posted as failName with false, or without
// data when postNoData is set, which suits notifications whose success carries a string. Only the
// pointer failName is kept until the answer arrives, so it must point to text that lives that
// long, as the NotificationName constants do.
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
    // For a 200 nothing is posted here, so onOk has to post the outcome itself. Clearing
    // _backendId on a 401 is enough to end the session, since Logined tests only that, and the
    // next login overwrites the token.
    _http->Post(path, body, _token, [this, path, fail, onOk = std::move(onOk)](const net::HttpResult& r) {
        if (r.status == 200) {
            onOk(r.body);
            return;
        }
        // A session the service no longer knows: the login loop starts again.
        if (r.status == 401) _backendId.clear();
        const std::string why = r.status == 0 ? r.error : "status " + std::to_string(r.status) + net::DecodeErrorAnswer(r.body);
        fail(path + " " + why);
    });
}

void BackendNetwork::LoginWithCustomID() {
    if (!_http) return;
    const json body = {{"titleId", _titleId}, {"customId", _customId}, {"createAccount", true}};
    _http->Post("/v1/login", body.dump(), "", [this](const net::HttpResult& r) {
        _logining = false;
        // A 200 that cannot be decoded counts as a failed login too, and is logged as "login
        // failed: status 200".
        const std::optional<net::LoginAnswer> answer =
            r.status == 200 ? net::DecodeLoginAnswer(r.body) : std::optional<net::LoginAnswer>();
        if (!answer) {
            _backendId.clear();
            LogMessage("login failed: " + (r.status == 0 ? r.error : "status " + std::to_string(r.status)));
            return;
        }
        _backendId = answer->playerId;
        _token = answer->sessionToken;
        LogMessage("logged in as " + _backendId);
        // These requests must follow the two assignments above, because Send refuses everything
        // while Logined is false. The statistics answer is also what makes an already open
        // LeaderboardPage load its board.
        GetTitleData();
        std::vector<std::string> names(LadderData::LeaderboardNames().begin(), LadderData::LeaderboardNames().end());
        GetPlayerStatistics(names);
    });
}

void BackendNetwork::GetTitleData() {
    Send("/v1/title-data/get", json{{"keys", {LEADERBOARD_VERSION_KEY}}}.dump(), NotificationName::BackendGetTitleData,
         [](const std::string& body) {
             // Separates a value that is present but not a number, which is logged, from one that
             // is simply absent. In both cases the stored version stays and success is still
             // posted.
             bool bad = false;
             if (const std::optional<int> v = net::DecodeTitleNumber(body, LEADERBOARD_VERSION_KEY, bad))
                 GameData::Instance().LeaderboardVersion = *v;
             else if (bad)
                 LogMessage("title data: LeaderboardVersion is not a number");
             Post(NotificationName::BackendGetTitleData, true);
         });
}

void BackendNetwork::UpdateUserTitleDisplayName(const std::string& name) {
    Send("/v1/display-name/update", json{{"displayName", name}}.dump(), NotificationName::BackendUpdateUserName,
         [](const std::string& body) {
             // The profile takes the name from the answer, not the one that was sent; if none can
             // be decoded, it keeps its old name.
             if (std::optional<std::string> shown = net::DecodeDisplayName(body))
                 GameData::Instance().TheProfile.UserName = std::move(*shown);
             Post(NotificationName::BackendUpdateUserName, true);
         });
}

void BackendNetwork::UpdateUserData(const std::string& key, const std::string& value) {
    // The JSON library reads a list of one pair as an object, so key "LADDER1001" with value "x"
    // becomes {"data":{"LADDER1001":"x"}} next to the permission.
    Send("/v1/user-data/update", json{{"data", {{key, value}}}, {"permission", "public"}}.dump(),
         NotificationName::BackendUpdateUserData,
         [](const std::string&) { Post(NotificationName::BackendUpdateUserData, true); });
}

void BackendNetwork::GetUserData(const std::string& id, const std::string& key) {
    Send("/v1/user-data/get", json{{"playerId", id}, {"keys", {key}}}.dump(), NotificationName::BackendGetUserData,
         [key](const std::string& body) {
             // A player without this key and a failed request look the same to subscribers: both
             // arrive as the notification without data.
             if (std::optional<std::string> value = net::DecodeUserDataValue(body, key))
                 NotificationCenter::Instance().Post(NotificationName::BackendGetUserData, std::move(*value));
             else
                 NotificationCenter::Instance().Post(NotificationName::BackendGetUserData);
         },
         true);
}

void BackendNetwork::GetPlayerStatistics(const std::vector<std::string>& names) {
    Send("/v1/statistics/get", json{{"names", names}}.dump(), NotificationName::BackendGetStatistics,
         [this](const std::string& body) {
             for (const net::StatisticValue& s : net::DecodeStatistics(body)) {
                 // Position stays at its default of -1, since no rank is taken from this answer.
                 // The entry replaces the stored one as a whole, including a rank that
                 // GetLeaderboardAround had brought.
                 LeaderboardEntry e;
                 e.DisplayName = GameData::Instance().TheProfile.UserName;
                 e.BackendId = _backendId;
                 e.StatValue = static_cast<int>(s.value);
                 LadderData::SetLeaderboardMy(s.name, e);
             }
             Post(NotificationName::BackendGetStatistics, true);
         });
}

void BackendNetwork::UpdatePlayerStatistics(const std::map<std::string, int>& values) {
    // Made an array explicitly, so that an empty map is sent as [] and not as null.
    json list = json::array();
    for (const auto& [name, value] : values) list.push_back({{"name", name}, {"value", value}});
    Send("/v1/statistics/update", json{{"statistics", list}}.dump(), NotificationName::BackendUpdateStatistics,
         [this](const std::string& body) {
             // The stored values (the best of the period) become the player's own entries, so a
             // later, lower win is measured against them.
             for (const net::StatisticValue& s : net::DecodeStatistics(body)) {
                 LeaderboardEntry e;
                 e.DisplayName = GameData::Instance().TheProfile.UserName;
                 e.BackendId = _backendId;
                 e.StatValue = static_cast<int>(s.value);
                 LadderData::SetLeaderboardMy(s.name, e);
             }
             Post(NotificationName::BackendUpdateStatistics, true);
         });
}

void BackendNetwork::GetLeaderboardTop(const std::string& name, int count) {
    Send("/v1/leaderboard/top", json{{"name", name}, {"count", count}}.dump(), NotificationName::BackendGetLeaderboardTop,
         [name](const std::string& body) {
             const std::optional<net::BoardAnswer> board = net::DecodeBoardAnswer(body);
             // An unreadable board leaves the stored list and reset time as they were.
             if (!board) {
                 NotificationCenter::Instance().Post(NotificationName::BackendGetLeaderboardTop);
                 return;
             }
             LadderData::SetLeaderboardTop(name, Entries(board->entries));
             LadderData::SetLeaderboardReset(name, board->nextResetTicks);
             // The board's name travels as the data, because answers for several boards can be
             // under way and the subscriber looks the list up by name.
             NotificationCenter::Instance().Post(NotificationName::BackendGetLeaderboardTop, name);
         },
         true);
}

void BackendNetwork::GetLeaderboardAround(const std::string& name, int count) {
    Send("/v1/leaderboard/around", json{{"name", name}, {"count", count}}.dump(),
         NotificationName::BackendGetLeaderboardAround,
         [name](const std::string& body) {
             const std::optional<net::BoardAnswer> board = net::DecodeBoardAnswer(body);
             const auto entries = board ? Entries(board->entries) : std::vector<LeaderboardEntry>{};
             if (entries.empty()) {
                 NotificationCenter::Instance().Post(NotificationName::BackendGetLeaderboardAround);
                 return;
             }
             // The first row is taken to be the player's own, whatever count was asked for;
             // LeaderboardPage asks for one.
             LadderData::SetLeaderboardMy(name, entries.front());
             NotificationCenter::Instance().Post(NotificationName::BackendGetLeaderboardAround, name);
         },
         true);
}

}  // namespace hex
