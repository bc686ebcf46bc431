#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace hex {

// One achievement as the platform's game service knows it.
struct PlatformAchievement {
    std::string Id;
    bool Completed = false;
};

// The platform's game service: sign-in, achievements and one leaderboard. The identifiers of
// the game's account there (achievement ids, the leaderboard) belong to the implementation's
// configuration. Answers arrive later, on the main thread.
class IGameService {
public:
    virtual ~IGameService() = default;
    virtual bool IsSignedIn() const = 0;
    // done(signedIn, message): message says why when not signed in.
    virtual void SignIn(std::function<void(bool, const std::string&)> done) = 0;
    virtual void LoadAchievements(std::function<void(const std::vector<PlatformAchievement>&)> done) = 0;
    // Progress in percent; the result is not reported back.
    virtual void ReportProgress(const std::string& achievementId, double percent) = 0;
    virtual void ReportScore(std::int64_t score) = 0;
};

// Until a platform backend exists: never signed in, and says so.
class OfflineGameService final : public IGameService {
public:
    static constexpr const char* NOT_SIGNED_IN = "not signed in";
    bool IsSignedIn() const override { return false; }
    void SignIn(std::function<void(bool, const std::string&)> done) override {
        if (done) done(false, NOT_SIGNED_IN);
    }
    void LoadAchievements(std::function<void(const std::vector<PlatformAchievement>&)>) override {}
    void ReportProgress(const std::string&, double) override {}
    void ReportScore(std::int64_t) override {}
};

// The process-wide game service; the offline one until a program installs another.
class GameService {
public:
    static IGameService& Instance();
    // The caller keeps ownership; nullptr returns to the offline service.
    static void Install(IGameService* service);
};

}  // namespace hex
