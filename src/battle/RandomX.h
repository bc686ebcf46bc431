#pragma once
#include <cstdint>

namespace hex {

// Seeded linear congruential generator. Every random choice of a battle goes through one,
// so the same seeds give the same battle on every device.
class RandomX {
public:
    RandomX() : seed(DefaultSeed()) {}
    explicit RandomX(std::int32_t s) : seed(s) {}

    // From the local clock: (ms % 60 + 1)(s + 1)(min + 1)(h + 1)(day of year + 1).
    static std::int32_t DefaultSeed();

    std::int32_t Seed() const { return seed; }
    void SetSeed(std::int32_t s) { seed = s; }

    std::int32_t Next() {
        const std::int64_t v = static_cast<std::int64_t>(seed) * static_cast<std::int64_t>(a) + static_cast<std::int64_t>(c);
        seed = static_cast<std::int32_t>(v % static_cast<std::int64_t>(m));
        return seed;
    }

    // A value in [min, max - 1]; min == max returns max without drawing.
    std::int32_t Range(std::int32_t min, std::int32_t max) {
        if (min == max) return max;
        Next();
        return min + (seed % (max - min));
    }

private:
    std::int32_t seed;
    std::uint32_t m = 2147483647u;
    std::uint32_t a = 16807u;
    std::uint32_t c = 23u;
};

}  // namespace hex
