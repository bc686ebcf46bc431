#pragma once
#include <cstdint>
#include <string>

#include "BackendConfig.h"

namespace hex::backend {

// The period of a statistic that holds at a moment (milliseconds since 1970, UTC). Values
// belong to a period, so a reset needs no job: a new period simply starts empty.
struct Period {
    std::int64_t version = 0;  // 0 for statistics that never reset; counts periods otherwise
    std::int64_t nextResetMs = 0;  // 0 when it never resets
};

Period PeriodAt(Reset reset, std::int64_t nowMs);
// "2026-12-28T00:00:00Z"
std::string IsoUtc(std::int64_t ms);

}  // namespace hex::backend
