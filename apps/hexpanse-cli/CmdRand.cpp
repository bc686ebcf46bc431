/*
 * Prints numbers from the seeded generator, so that its sequence can be compared from outside.
 * RunRand checks the arguments first, then draws all values from one generator, either raw or
 * within a range.
 */
#include <cstdint>
#include <iostream>

#include "Cli.h"
#include "battle/RandomX.h"

namespace hex::cli {
namespace {

int RunRand(Args& args) {
    const auto seedText = args.Option("--seed");
    if (!seedText) throw UsageError("--seed S is required");
    const int seed = ParseInt(*seedText, "--seed");
    const int count = args.IntOption("--count", 1);
    // Stays empty without --range, and that alone selects Next() in the loop below.
    std::optional<std::pair<int, int>> range;
    if (args.Flag("--range")) {
        const int min = args.NextInt("MIN");
        const int max = args.NextInt("MAX");
        range = std::make_pair(min, max);
    }
    args.Finish();
    if (count < 0) throw UsageError("--count must not be negative");
    // MIN -1 with MAX 2147483647 passes this order check; the next check refuses it, because the
    // difference is 2147483648.
    if (range && range->first > range->second) throw UsageError("--range: MIN must not exceed MAX");
    // Range draws modulo MAX - MIN, which must itself be a 32-bit number.
    if (range && static_cast<long long>(range->second) - range->first > INT32_MAX)
        throw UsageError("--range: MAX - MIN must not exceed 2147483647");
    // Created once, outside the loop: --count 3 prints three successive draws, not the first one
    // three times.
    RandomX dice(seed);
    for (int i = 0; i < count; ++i) std::cout << (range ? dice.Range(range->first, range->second) : dice.Next()) << "\n";
    return 0;
}

const RegisterCommand kRand("rand",
                            "  rand --seed S [--count N] [--range MIN MAX]\n"
                            "      N values (default 1) of the seeded generator: Next(), or Range(MIN, MAX) (MAX excluded).",
                            RunRand);

}  // namespace
}  // namespace hex::cli
