#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "BackendConfig.h"

namespace hex::backend {

// What the service answers when a request cannot be served: {"error": {"code", "message"}}.
struct ApiError {
    int status = 400;
    std::string code;
    std::string message;
};

struct HealthRequest {};
struct LoginRequest {
    std::string titleId;
    std::string customId;
    bool createAccount = false;
};
struct GetTitleDataRequest {
    std::vector<std::string> keys;
};
struct UpdateDisplayNameRequest {
    std::string displayName;  // trimmed
};
struct UserDataItem {
    std::string key;
    std::string value;
};
struct UpdateUserDataRequest {
    std::vector<UserDataItem> data;
    bool isPublic = false;
};
struct GetUserDataRequest {
    std::string playerId;  // empty: the caller
    std::vector<std::string> keys;
};
struct GetStatisticsRequest {
    std::vector<std::string> names;
};
struct StatisticValue {
    std::string name;
    std::int64_t value = 0;
};
struct UpdateStatisticsRequest {
    std::vector<StatisticValue> statistics;
};
struct LeaderboardTopRequest {
    std::string name;
    int start = 0;
    int count = 100;
};
struct LeaderboardAroundRequest {
    std::string name;
    int count = 1;
};
struct GetAchievementsRequest {};
struct UnlockAchievementRequest {
    std::string achievementId;
};
struct ReportScoreRequest {
    std::string leaderboard;
    std::int64_t score = 0;
};

using RequestBody = std::variant<HealthRequest, LoginRequest, GetTitleDataRequest, UpdateDisplayNameRequest,
                                 UpdateUserDataRequest, GetUserDataRequest, GetStatisticsRequest,
                                 UpdateStatisticsRequest, LeaderboardTopRequest, LeaderboardAroundRequest,
                                 GetAchievementsRequest, UnlockAchievementRequest, ReportScoreRequest>;

struct Request {
    std::string token;  // the Bearer token; empty for health and login
    RequestBody body;
};

// The parts of an HTTP request the service reads.
struct HttpInput {
    std::string method;
    std::string target;
    std::string authorization;
    std::string body;
};

// Turns a request into its typed form, or the error to answer. Pure: no clock, no store.
std::variant<Request, ApiError> DecodeRequest(const HttpInput& in, const BackendLimits& limits);

// Statistic names and player data keys: [A-Za-z0-9_]{1,64}.
bool ValidKey(const std::string& key);

}  // namespace hex::backend
