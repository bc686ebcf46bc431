#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "records/GameService.h"

namespace hex {

namespace net {
class BackendHttp;
}

// The platform's game service on our own backend: signing in is a login of its own with the
// device's custom id, achievements are stored by the service, and the score goes to one
// statistic. Without an address it behaves as the offline service. Answers are collected by
// Update on the main thread.
class BackendGameService final : public IGameService {
public:
    static constexpr const char* NO_SERVICE = "no backend is configured";

    BackendGameService();
    ~BackendGameService() override;

    // `leaderboard`: the statistic ReportScore writes (empty: scores are not reported).
    void Configure(const std::string& url, const std::string& titleId, const std::string& customId,
                   const std::string& leaderboard);
    void Update();

    bool IsSignedIn() const override { return !_token.empty(); }
    void SignIn(std::function<void(bool, const std::string&)> done) override;
    void LoadAchievements(std::function<void(const std::vector<PlatformAchievement>&)> done) override;
    void ReportProgress(const std::string& achievementId, double percent) override;
    void ReportScore(std::int64_t score) override;

private:
    void Call(const std::string& path, const std::string& body, std::function<void(int, const std::string&)> done);

    std::unique_ptr<net::BackendHttp> _http;
    std::string _problem;
    std::string _titleId, _customId, _leaderboard;
    std::string _token;
    bool _signingIn = false;
    std::vector<std::function<void(bool, const std::string&)>> _waiting;
};

}  // namespace hex
