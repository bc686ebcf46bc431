#pragma once
#include <map>
#include <string>

namespace hex {

// The game's client of the hosted backend. Until a service address is configured there is
// nothing to log in to: the client stays "not logged in", and every request reports failure on
// the bus at once, as a request to an unreachable service would.
class BackendNetwork {
public:
    static constexpr float LOGIN_INTERVAL = 5.0f;
    static inline const std::string LEADERBOARD_VERSION_KEY = "LeaderboardVersion";

    static BackendNetwork& Instance();

    bool Logined() const { return !_backendId.empty(); }
    const std::string& BackendId() const { return _backendId; }

    // Statistic name -> value.
    void UpdatePlayerStatistics(const std::map<std::string, int>& values);
    void UpdateUserData(const std::string& key, const std::string& value);
    // The name shown on leaderboards; the answer is posted as "BackendUpdateUserName" (true: stored).
    void UpdateUserTitleDisplayName(const std::string& name);
    static void LogMessage(const std::string& text);
    void Reset() { _backendId.clear(); }

private:
    std::string _backendId;
};

}  // namespace hex
