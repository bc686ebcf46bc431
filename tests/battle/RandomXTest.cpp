/*
 * Pins the number sequence of RandomX and the way GameHelper::ConfuseList consumes it. Fixed seeds
 * give fixed results, and several tests compare the seed afterwards, because an extra or missing
 * draw would shift the numbers that follow.
 */
#include "battle/RandomX.h"

#include <gtest/gtest.h>

#include "battle/GameHelper.h"

namespace hex {
namespace {

TEST(RandomXTest, SequencesFromZeroAndMinusOne) {
    RandomX zero(0);
    EXPECT_EQ(zero.Next(), 23);
    EXPECT_EQ(zero.Next(), 386584);
    EXPECT_EQ(zero.Next(), 54866370);

    RandomX minus(-1);
    EXPECT_EQ(minus.Next(), -16784);
    RandomX minusRange(-1);
    // Range adds the remainder of the draw to min: -16784 % 10 is -4, so a negative seed can yield
    // a value below min.
    EXPECT_EQ(minusRange.Range(0, 10), -4) << "the remainder keeps the sign of the seed";
}

TEST(RandomXTest, RangeDrawsExceptForAnEmptyRange) {
    RandomX d(12345);
    EXPECT_EQ(d.Range(5, 5), 5);
    EXPECT_EQ(d.Seed(), 12345) << "Range(min, min) must not draw";
    EXPECT_EQ(d.Range(0, 1), 0);
    EXPECT_NE(d.Seed(), 12345) << "Range(0, 1) still advances";
    RandomX a(99), b(99);
    for (int i = 0; i < 100; ++i) {
        const int v = a.Range(3, 17);
        // b draws in step with a, so its seed shows the raw number behind v; 14 is 17 - 3.
        b.Next();
        EXPECT_EQ(v, 3 + b.Seed() % 14);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 17);
    }
}

TEST(RandomXTest, DefaultSeedStaysInItsRange) {
    const int s = RandomX::DefaultSeed();
    EXPECT_GE(s, 2);
    EXPECT_LE(s, 1902528000);
}

// ConfuseList draws Range(k + 1, count) per position; for two entries one Range(0, 2).
TEST(ConfuseListTest, DrawsAsDocumented) {
    for (int n = 0; n <= 6; ++n) {
        std::vector<int> list;
        for (int i = 0; i < n; ++i) list.push_back(i * 10);
        RandomX dice(77);
        RandomX expectDice(77);
        std::vector<int> want = list;
        if (n > 2) {
            // For n = 4 the draws are Range(1, 4), Range(2, 4) and Range(3, 4); the last can give
            // nothing but 3 and still advances the seed. Swapping with later positions, never with
            // itself, is what makes every entry move.
            for (int k = 0; k <= n - 2; ++k) std::swap(want[k], want[expectDice.Range(k + 1, n)]);
        } else if (n == 2 && expectDice.Range(0, 2) > 0) {
            std::swap(want[0], want[1]);
        }
        const std::vector<int> original = list;
        EXPECT_EQ(GameHelper::ConfuseList(list, dice), want) << n;
        EXPECT_EQ(list, original) << "the input stays as it was";
        EXPECT_EQ(dice.Seed(), expectDice.Seed()) << "same number of draws, n=" << n;
        // Two entries are left out because a draw of 0 keeps them in place.
        if (n > 2) {
            for (int i = 0; i < n; ++i) EXPECT_NE(want[i], original[i]) << "every entry moves";
        }
    }
    RandomX untouched(5);
    std::vector<std::string> one{"a"};
    EXPECT_EQ(GameHelper::ConfuseList(one, untouched), one);
    EXPECT_EQ(untouched.Seed(), 5);
}

}  // namespace
}  // namespace hex
