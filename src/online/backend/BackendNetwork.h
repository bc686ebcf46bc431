#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hex {

namespace net {
class BackendHttp;
}

// The game's client of the backend. Without an address there is nothing to log in to: the
// client stays "not logged in", and every request reports failure on the bus at once.
// Answers arrive on the main thread (Update) and become "Backend..." notifications.
class BackendNetwork {
public:
    static constexpr float LOGIN_INTERVAL = 5.0f;
    static inline const std::string LEADERBOARD_VERSION_KEY = "LeaderboardVersion";

    static BackendNetwork& Instance();
    BackendNetwork();
    ~BackendNetwork();

    // The service's address and title, and this device's custom id (device id + "ANDROID").
    void Configure(const std::string& url, const std::string& titleId, const std::string& customId);
    // Every frame: the login loop, then the answers that arrived.
    void Update(float dt);

    bool Logined() const { return !_backendId.empty(); }
    const std::string& BackendId() const { return _backendId; }

    void LoginWithCustomID();
    void GetTitleData();
    void UpdateUserTitleDisplayName(const std::string& name);
    // The profile's name once it is known (loaded or edited): sent now when the service knows
    // another, or after the next login, so an edit made offline is not lost.
    void OfferDisplayName(const std::string& name);
    void UpdateUserData(const std::string& key, const std::string& value);
    void GetUserData(const std::string& id, const std::string& key);
    void GetPlayerStatistics(const std::vector<std::string>& names);
    // Statistic name -> value.
    void UpdatePlayerStatistics(const std::map<std::string, int>& values);
    void GetLeaderboardTop(const std::string& name, int count);
    void GetLeaderboardAround(const std::string& name, int count);

    static void LogMessage(const std::string& text);
    void Reset();

private:
    // A statistics answer's values become the player's own board entries.
    void KeepOwnStatistics(const std::string& body);
    void Send(const std::string& path, const std::string& body, const char* failName,
              std::function<void(const std::string&)> onOk, bool postNoData = false);

    void SendOfferedName();

    std::string _backendId;
    std::string _token;
    std::string _serviceName;  // the display name the service answered last
    std::string _offeredName;
    bool _logining = false;
    float _loginTimer = LOGIN_INTERVAL;
    std::string _titleId;
    std::string _customId;
    std::unique_ptr<net::BackendHttp> _http;
};

}  // namespace hex
