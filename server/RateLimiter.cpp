#include "RateLimiter.h"

#include <algorithm>
#include <cmath>

namespace hex::backend {

int RateLimiter::Take(const std::string& key, double perSecond, double burst, std::int64_t nowMs) {
    std::lock_guard lock(_mutex);
    // Full buckets are forgotten now and then, so the map does not grow with every address seen.
    if (nowMs - _lastSweepMs > 60000) {
        _lastSweepMs = nowMs;
        std::erase_if(_buckets, [&](const auto& kv) { return nowMs - kv.second.lastMs > 600000; });
    }
    auto [it, fresh] = _buckets.try_emplace(key);
    Bucket& b = it->second;
    if (fresh) {
        b.tokens = burst;
    } else {
        const double elapsed = static_cast<double>(std::max<std::int64_t>(0, nowMs - b.lastMs)) / 1000.0;
        b.tokens = std::min(burst, b.tokens + elapsed * perSecond);
    }
    b.lastMs = nowMs;
    if (b.tokens >= 1.0) {
        b.tokens -= 1.0;
        return 0;
    }
    return std::max(1, static_cast<int>(std::ceil((1.0 - b.tokens) / perSecond)));
}

}  // namespace hex::backend
