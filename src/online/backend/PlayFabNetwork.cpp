/*
 * Reports the outcome of player-data updates through NotificationCenter, since the update methods
 * return nothing. Without a login an update is refused: it logs what was held back, then posts
 * `false` under the notification name for that kind of update.
 */
#include "online/backend/PlayFabNetwork.h"

#include "battle/NotificationCenter.h"
#include "scenes/frontend/UiNotificationName.h"
#include "base/Log.h"

namespace hex {

// The function-local static is built on the first call, and the language makes that happen once
// even if threads race for it.
PlayFabNetwork& PlayFabNetwork::Instance() {
    static PlayFabNetwork instance;
    return instance;
}

void PlayFabNetwork::LogMessage(const std::string& text) { Log::Info("PlayFab: " + text); }

void PlayFabNetwork::UpdatePlayerStatistics(const std::map<std::string, int>& values) {
    if (!Logined()) {
        LogMessage("statistics not sent (" + std::to_string(values.size()) + " values): not logged in");
        NotificationCenter::Instance().Post(NotificationName::PlayFabUpdateStatistics, false);
        return;
    }
    NotificationCenter::Instance().Post(NotificationName::PlayFabUpdateStatistics, false);
}

void PlayFabNetwork::UpdateUserData(const std::string& key, const std::string& value) {
    if (!Logined()) {
        // The key and the length go to the log but not the value, which keeps stored player data
        // out of it.
        LogMessage("user data " + key + " not stored (" + std::to_string(value.size()) + " characters): not logged in");
        NotificationCenter::Instance().Post(NotificationName::PlayFabUpdateUserData, false);
        return;
    }
    NotificationCenter::Instance().Post(NotificationName::PlayFabUpdateUserData, false);
}

void PlayFabNetwork::UpdateUserTitleDisplayName(const std::string& name) {
    if (!Logined()) {
        LogMessage("display name not sent (" + std::to_string(name.size()) + " bytes): not logged in");
        NotificationCenter::Instance().Post(NotificationName::PlayFabUpdateUserName, false);
        return;
    }
    NotificationCenter::Instance().Post(NotificationName::PlayFabUpdateUserName, false);
}

}  // namespace hex
