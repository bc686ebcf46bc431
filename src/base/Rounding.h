#pragma once
#include <cmath>

namespace hex {

// Rounds halves to even (2.5 -> 2, 3.5 -> 4) as the rules require; std::round would not.
inline int RoundToInt(double v) { return static_cast<int>(std::nearbyint(v)); }
inline int RoundToInt(float v) { return static_cast<int>(std::nearbyintf(v)); }
inline double RoundHalfEven(double v) { return std::nearbyint(v); }

}  // namespace hex
