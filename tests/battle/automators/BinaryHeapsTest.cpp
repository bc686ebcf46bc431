/*
 * Checks a binary min-heap of tile pointers: how its storage grows, how equal keys are ordered,
 * how an entry leaves the middle, and how membership is decided. The fixture owns the tiles and
 * the heap holds raw pointers to them. Keys() reads the slots in storage order and so shows the
 * layout, whereas Drain() polls until null and leaves the heap empty.
 */
#include "battle/automators/BinaryHeaps.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "battle/Factory.h"

namespace hex {
namespace {

// Tiles keyed by G_Cost alone, ordered as the open set of the path search orders them.
class HeapTest : public ::testing::Test {
protected:
    using Heap = BinaryHeaps<Tile*, CostAscend>;

    // Each tile is allocated on its own, so the pointers in the heap stay valid when the vector
    // reallocates.
    Tile* Make(int key) {
        tiles.push_back(std::make_unique<Tile>());
        tiles.back()->G_Cost = key;
        tiles.back()->Index = static_cast<std::uint16_t>(tiles.size() - 1);
        return tiles.back().get();
    }
    static std::vector<int> Keys(const Heap& heap) {
        std::vector<int> keys;
        for (int i = 0; i < heap.Count(); ++i) keys.push_back(heap.Get(i)->G_Cost);
        return keys;
    }
    static std::vector<int> Drain(Heap& heap) {
        std::vector<int> keys;
        while (Tile* t = heap.Poll()) keys.push_back(t->G_Cost);
        return keys;
    }

    std::vector<std::unique_ptr<Tile>> tiles;
    Heap heap{Factory::TheCostAscend};
};

TEST_F(HeapTest, GrowsFromElevenSlotsByTheFixedSteps) {
    EXPECT_EQ(heap.Capacity(), 11);
    std::vector<int> seen{heap.Capacity()};
    for (int i = 0; i < 110; ++i) {
        heap.Add(Make(i));
        if (heap.Capacity() != seen.back()) seen.push_back(heap.Capacity());
    }
    // The first steps double and add 2 (11 to 24, 24 to 50, 50 to 102), the last adds half (102 to
    // 153).
    EXPECT_EQ(seen, (std::vector<int>{11, 24, 50, 102, 153}));
    EXPECT_EQ(Drain(heap).size(), 110u);
    EXPECT_THROW(heap.Grow(-1), std::length_error);
}

TEST_F(HeapTest, EqualKeysNeverOvertakeAndEqualChildrenGiveWayLeft) {
    Tile* a = Make(2);
    Tile* b = Make(1);
    Tile* c = Make(1);
    heap.Add(a);
    heap.Add(b);
    heap.Add(c);  // equal to its parent b: stays below it
    EXPECT_EQ(heap.Poll(), b);
    EXPECT_EQ(heap.Poll(), c);
    EXPECT_EQ(heap.Poll(), a);
    EXPECT_EQ(heap.Poll(), nullptr);
    EXPECT_EQ(heap.Peek(), nullptr);

    // Root removed over two equal children: the left one rises.
    Tile* root = Make(0);
    Tile* left = Make(5);
    Tile* right = Make(5);
    Tile* last = Make(9);
    // With the root gone, 9 is the last entry and must end up below both 5s, so the tie between
    // them decides the new root.
    for (Tile* t : {root, left, right, last}) heap.Add(t);
    EXPECT_EQ(heap.Poll(), root);
    EXPECT_EQ(heap.Peek(), left);
}

TEST_F(HeapTest, RemoveAtReportsOnlyAnEntryThatMovedUp) {
    struct Case {
        const char* what;
        int slot;
        int movedKey;  // -1: none is returned
        std::vector<int> after;
    };
    // Keys go in already in heap order, so slots match insertion order and slot i has its parent
    // at (i - 1) / 2. Emptying slot 3 moves 4 there; its parent in slot 1 is 10, so 4 rises and is
    // returned. Emptying slot 2 puts 4 above 3, so it sinks and null comes back.
    const std::vector<Case> cases = {
        {"last used slot", 6, -1, {1, 10, 2, 11, 12, 3}},
        {"inner slot, the last entry sinks", 2, -1, {1, 10, 3, 11, 12, 4}},
        {"inner slot, the last entry stays", 1, -1, {1, 4, 2, 11, 12, 3}},
        {"leaf slot, the last entry rises", 3, 4, {1, 4, 2, 10, 12, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        heap.Clear();
        for (int key : {1, 10, 2, 11, 12, 3, 4}) heap.Add(Make(key));
        ASSERT_EQ(Keys(heap), (std::vector<int>{1, 10, 2, 11, 12, 3, 4}));
        Tile* moved = heap.RemoveAt(c.slot);
        EXPECT_EQ(moved == nullptr ? -1 : moved->G_Cost, c.movedKey);
        EXPECT_EQ(Keys(heap), c.after);
        EXPECT_EQ(Drain(heap).size(), 6u);
    }
}

TEST_F(HeapTest, MembershipAndRemovalByIdentity) {
    Tile* a = Make(3);
    Tile* twin = Make(3);  // same key, other tile
    heap.Add(a);
    EXPECT_TRUE(heap.Contains(a));
    EXPECT_FALSE(heap.Contains(twin));
    EXPECT_EQ(heap.IndexOf(nullptr), -1);
    EXPECT_FALSE(heap.Remove(twin));
    EXPECT_TRUE(heap.Remove(a));
    EXPECT_EQ(heap.Count(), 0);
    // A stored null would make Drain() stop early, so the refusal must also leave the count alone.
    EXPECT_THROW(heap.Add(nullptr), std::invalid_argument);
    EXPECT_EQ(heap.Count(), 0);
}

}  // namespace
}  // namespace hex
