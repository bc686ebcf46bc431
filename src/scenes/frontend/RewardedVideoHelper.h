#pragma once
#include <functional>

namespace hex {

enum class ShowResult { Failed, Skipped, Finished };

// Every rewarded-video offer goes through here. No advertising service is configured yet, so
// no video is ever ready and a request to show one fails at once.
class RewardedVideoHelper {
public:
    static RewardedVideoHelper& Instance();
    bool IsReady() const { return false; }
    int ShowingId() const { return _id; }
    void ShowRewardedAds(int id, std::function<void(ShowResult)> onFinish);

private:
    int _id = 0;
};

}  // namespace hex
