/*
 * Numbers the reset periods of statistics from a UTC time in milliseconds, and writes such times
 * as text. Both functions first floor the time to a whole day, so moments before 1970 also land in
 * the day that contains them.
 */
#include "Periods.h"

#include <chrono>
#include <cstdio>

namespace hex::backend {

namespace {

using namespace std::chrono;

// Rounds down where plain division rounds towards zero: -1 ms over a day's length gives day -1,
// not 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

constexpr std::int64_t kDayMs = 86400000;

}  // namespace

Period PeriodAt(Reset reset, std::int64_t nowMs) {
    Period p;
    const std::int64_t day = FloorDiv(nowMs, kDayMs);
    switch (reset) {
        case Reset::Never:
            break;
        case Reset::Daily:
            p.version = day + 1;
            p.nextResetMs = (day + 1) * kDayMs;
            break;
        case Reset::Weekly: {
            // 1970-01-01 was a Thursday; weeks are counted from Monday 1969-12-29 (day -3).
            const std::int64_t week = FloorDiv(day + 3, 7);
            // Day 0 is in week 0: version 1, with the next reset on day 4, Monday 1970-01-05.
            p.version = week + 1;
            p.nextResetMs = ((week + 1) * 7 - 3) * kDayMs;
            break;
        }
        case Reset::Monthly: {
            const year_month_day ymd{sys_days{days{day}}};
            const year_month next = year_month{ymd.year(), ymd.month()} + months{1};
            // January 1970 is 1 and December 2026 is 56 * 12 + 12 = 684, so the number rises by
            // one each month across years.
            p.version = (static_cast<int>(ymd.year()) - 1970) * 12 + static_cast<int>(static_cast<unsigned>(ymd.month())) ;
            p.nextResetMs = sys_days{next / 1}.time_since_epoch().count() * kDayMs;
            break;
        }
    }
    return p;
}

std::string IsoUtc(std::int64_t ms) {
    const std::int64_t day = FloorDiv(ms, kDayMs);
    // Between 0 and 86399999 even before 1970. 90061000 ms leaves 3661000 and prints
    // 1970-01-02T01:01:01Z; the milliseconds are dropped.
    const std::int64_t rest = ms - day * kDayMs;
    const year_month_day ymd{sys_days{days{day}}};
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(rest / 3600000),
                  static_cast<int>(rest / 60000 % 60), static_cast<int>(rest / 1000 % 60));
    return text;
}

}  // namespace hex::backend
