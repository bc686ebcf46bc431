#include "scenes/frontend/RewardedVideoHelper.h"

#include "base/Log.h"

namespace hex {

RewardedVideoHelper& RewardedVideoHelper::Instance() {
    static RewardedVideoHelper instance;
    return instance;
}

void RewardedVideoHelper::ShowRewardedAds(int id, std::function<void(ShowResult)> onFinish) {
    _id = id;
    if (!IsReady()) {
        Log::Warning("RewardedVideoHelper: no video ready for offer " + std::to_string(id));
        if (onFinish) onFinish(ShowResult::Failed);
        return;
    }
}

}  // namespace hex
