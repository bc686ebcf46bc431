#include "base/Sort.h"

#include <gtest/gtest.h>

#include <numeric>

#include "battle/RandomX.h"

namespace hex {
namespace {

// Items carry a key and their original position, so the order of equal keys is visible.
struct Item {
    int key;
    int id;
};

int ByKey(const Item& a, const Item& b) { return a.key - b.key; }

std::vector<Item> Items(const std::vector<int>& keys) {
    std::vector<Item> items;
    for (int i = 0; i < static_cast<int>(keys.size()); ++i) items.push_back({keys[i], i});
    return items;
}

std::vector<int> Ids(const std::vector<Item>& items) {
    std::vector<int> ids;
    for (const Item& it : items) ids.push_back(it.id);
    return ids;
}

// A second, independent transcription of the routine, written recursively; it also reports
// whether the heap-sort fallback ran.
struct Reference {
    std::vector<Item>& k;
    bool heapUsed = false;

    int C(const Item& a, const Item& b) { return ByKey(a, b); }
    void Sw(int i, int j) { std::swap(k[i], k[j]); }
    void SwapIfGreater(int i, int j) {
        if (i != j && C(k[i], k[j]) > 0) Sw(i, j);
    }
    void Sort() {
        int n = static_cast<int>(k.size());
        if (n < 2) return;
        int log2 = 0;
        while ((1 << (log2 + 1)) <= n) ++log2;
        Intro(0, n - 1, 2 * (log2 + 1));
    }
    void Intro(int lo, int hi, int depth) {
        if (hi <= lo) return;
        int size = hi - lo + 1;
        if (size == 2) return SwapIfGreater(lo, hi);
        if (size == 3) {
            SwapIfGreater(lo, hi - 1);
            SwapIfGreater(lo, hi);
            SwapIfGreater(hi - 1, hi);
            return;
        }
        if (size <= 16) {
            for (int i = lo; i < hi; ++i) {
                int j = i;
                Item t = k[i + 1];
                for (; j >= lo && C(t, k[j]) < 0; --j) k[j + 1] = k[j];
                k[j + 1] = t;
            }
            return;
        }
        if (depth == 0) {
            heapUsed = true;
            Heap(lo, hi);
            return;
        }
        int mid = lo + ((hi - lo) >> 1);
        SwapIfGreater(lo, mid);
        SwapIfGreater(lo, hi);
        SwapIfGreater(mid, hi);
        Item pivot = k[mid];
        Sw(mid, hi - 1);
        int left = lo, right = hi - 1;
        while (left < right) {
            do ++left; while (C(k[left], pivot) < 0);
            do --right; while (C(pivot, k[right]) < 0);
            if (left >= right) break;
            Sw(left, right);
        }
        if (left != hi - 1) Sw(left, hi - 1);
        Intro(left + 1, hi, depth - 1);
        Intro(lo, left - 1, depth - 1);
    }
    void Heap(int lo, int hi) {
        int n = hi - lo + 1;
        for (int i = n / 2; i >= 1; --i) Down(i, n, lo);
        for (int i = n; i > 1; --i) {
            Sw(lo, lo + i - 1);
            Down(1, i - 1, lo);
        }
    }
    void Down(int i, int n, int lo) {
        Item d = k[lo + i - 1];
        while (i <= n / 2) {
            int child = 2 * i;
            if (child < n && C(k[lo + child - 1], k[lo + child]) < 0) ++child;
            if (!(C(d, k[lo + child - 1]) < 0)) break;
            k[lo + i - 1] = k[lo + child - 1];
            i = child;
        }
        k[lo + i - 1] = d;
    }
};

// McIlroy's adversary: builds, for this sort, an input on which every partition is lopsided,
// which drives the recursion depth to zero and forces the heap-sort fallback.
std::vector<int> QuicksortKiller(int n) {
    std::vector<int> val(static_cast<std::size_t>(n), n);  // n = "gas", not yet decided
    int solid = 0;
    int candidate = -1;
    std::vector<int> ids(static_cast<std::size_t>(n));
    std::iota(ids.begin(), ids.end(), 0);
    Sort(ids, [&](int x, int y) {
        if (val[x] == n && val[y] == n) val[x == candidate ? x : y] = solid++;
        if (val[x] == n) {
            candidate = x;
        } else if (val[y] == n) {
            candidate = y;
        }
        return val[x] - val[y];
    });
    for (int& v : val) {
        if (v == n) v = solid++;
    }
    return val;
}

TEST(SortTest, SmallListsFollowTheirFixedSteps) {
    // Two equal keys are not swapped; three go through three compare-and-swaps.
    std::vector<Item> two = Items({5, 5});
    Sort(two, ByKey);
    EXPECT_EQ(Ids(two), (std::vector<int>{0, 1}));

    // A comparer that never says "equal" (ties give 1) swaps equal entries at every step:
    // (0,1) -> b a c, (0,2) -> c a b, (1,2) -> c b a.
    std::vector<Item> three = Items({4, 4, 4});
    Sort(three, [](const Item& a, const Item& b) { return a.key < b.key ? -1 : 1; });
    EXPECT_EQ(Ids(three), (std::vector<int>{2, 1, 0}));

    // Up to 16 entries an insertion sort keeps equal keys in their original order.
    std::vector<Item> sixteen = Items({3, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2, 1, 3, 2});
    Sort(sixteen, ByKey);
    EXPECT_EQ(Ids(sixteen), (std::vector<int>{1, 4, 7, 10, 13, 3, 6, 9, 12, 15, 0, 2, 5, 8, 11, 14}));
}

TEST(SortTest, MatchesTheRoutineForEverySize) {
    RandomX dice(7);
    for (int n : {0, 1, 2, 3, 4, 5, 9, 16, 17, 18, 31, 64, 200, 1000}) {
        for (int round = 0; round < 20; ++round) {
            std::vector<int> keys;
            for (int i = 0; i < n; ++i) keys.push_back(dice.Range(0, 1 + n / 4));  // many equal keys
            std::vector<Item> mine = Items(keys);
            std::vector<Item> ref = Items(keys);
            Sort(mine, ByKey);
            Reference{ref}.Sort();
            ASSERT_EQ(Ids(mine), Ids(ref)) << "n=" << n;
            for (std::size_t i = 1; i < mine.size(); ++i) ASSERT_LE(mine[i - 1].key, mine[i].key);
        }
    }
}

TEST(SortTest, HeapSortFallbackOrdersEqualKeysLikeTheRoutine) {
    for (int n : {64, 300}) {
        std::vector<int> killer = QuicksortKiller(n);
        // Halving the keys creates pairs of equal keys on the same lopsided path.
        for (int& v : killer) v /= 2;
        std::vector<Item> mine = Items(killer);
        std::vector<Item> ref = Items(killer);
        Reference r{ref};
        r.Sort();
        ASSERT_TRUE(r.heapUsed) << "the input must drive the depth to 0, n=" << n;
        Sort(mine, ByKey);
        EXPECT_EQ(Ids(mine), Ids(ref));
    }
}

}  // namespace
}  // namespace hex
