/*
 * Multiplies five parts of the local wall-clock time, each at least 1, into the seed of a
 * generator built without one.
 */
#include "battle/RandomX.h"

#include <chrono>
#include <ctime>

namespace hex {

std::int32_t RandomX::DefaultSeed() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    // tm_yday counts from 0; the day of the year counts from 1.
    const std::int64_t v = static_cast<std::int64_t>(ms % 60 + 1) * (local.tm_sec % 60 + 1) * (local.tm_min + 1) *
                           (local.tm_hour + 1) * (local.tm_yday + 1 + 1);
    // The largest product, 60 * 60 * 60 * 24 * 367 = 1902528000, still fits in 32 bits.
    return static_cast<std::int32_t>(v);
}

}  // namespace hex
