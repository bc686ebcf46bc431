#pragma once
#include <cstdint>
#include <map>
#include <mutex>
#include <string>

namespace hex::backend {

// Token buckets by key ("login|address", "address", "player|id"), refilled from the given clock.
class RateLimiter {
public:
    // 0 when one token was taken; otherwise the seconds until one is there (at least 1).
    int Take(const std::string& key, double perSecond, double burst, std::int64_t nowMs);

private:
    struct Bucket {
        double tokens = 0;
        std::int64_t lastMs = 0;
    };
    std::mutex _mutex;
    std::map<std::string, Bucket> _buckets;
    std::int64_t _lastSweepMs = 0;
};

}  // namespace hex::backend
