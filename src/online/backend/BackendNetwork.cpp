#include "online/backend/BackendNetwork.h"

#include "battle/NotificationCenter.h"
#include "battle/NotificationName.h"
#include "base/Log.h"

namespace hex {

BackendNetwork& BackendNetwork::Instance() {
    static BackendNetwork instance;
    return instance;
}

void BackendNetwork::LogMessage(const std::string& text) { Log::Info("Backend: " + text); }

void BackendNetwork::UpdatePlayerStatistics(const std::map<std::string, int>& values) {
    if (!Logined()) {
        LogMessage("statistics not sent (" + std::to_string(values.size()) + " values): not logged in");
        NotificationCenter::Instance().Post(NotificationName::BackendUpdateStatistics, false);
        return;
    }
    NotificationCenter::Instance().Post(NotificationName::BackendUpdateStatistics, false);
}

void BackendNetwork::UpdateUserData(const std::string& key, const std::string& value) {
    if (!Logined()) {
        LogMessage("user data " + key + " not stored (" + std::to_string(value.size()) + " characters): not logged in");
        NotificationCenter::Instance().Post(NotificationName::BackendUpdateUserData, false);
        return;
    }
    NotificationCenter::Instance().Post(NotificationName::BackendUpdateUserData, false);
}

void BackendNetwork::UpdateUserTitleDisplayName(const std::string& name) {
    if (!Logined()) {
        LogMessage("display name not sent (" + std::to_string(name.size()) + " bytes): not logged in");
        NotificationCenter::Instance().Post(NotificationName::BackendUpdateUserName, false);
        return;
    }
    NotificationCenter::Instance().Post(NotificationName::BackendUpdateUserName, false);
}

}  // namespace hex
