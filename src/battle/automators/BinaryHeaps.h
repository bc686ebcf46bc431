#pragma once
#include <climits>
#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

namespace hex {

// A binary min-heap in an array, ordered by a comparer (negative: the first argument ranks
// first). Entries are pointers or other nullable handles; a default-constructed T stands for
// "none". The open set of the path search relies on the exact sift and growth rules below:
// an entry never rises above an equal one, equal children give way to the left one, and an
// entry whose key changes while it sits in the heap keeps its slot.
template <typename T, typename Cmp>
class BinaryHeaps {
public:
    static constexpr int DEFAULT_INITIAL_CAPACITY = 11;

    explicit BinaryHeaps(Cmp comparer) : _heaps(DEFAULT_INITIAL_CAPACITY), _iComparer(std::move(comparer)) {}

    int Count() const { return _count; }
    int Capacity() const { return static_cast<int>(_heaps.size()); }

    void Clear() {
        for (int i = 0; i < _count; ++i) _heaps[At(i)] = T{};
        _count = 0;
    }

    // Unchecked, as the sift routines read it.
    T Get(int index) const { return _heaps[At(index)]; }

    bool Add(T e) {
        if (e == T{}) throw std::invalid_argument("BinaryHeaps::Add: null entry");
        const int i = _count;
        if (i >= Capacity()) Grow(i + 1);
        _count = i + 1;
        if (i == 0) {
            _heaps[0] = e;
        } else {
            SiftUp(i, e);
        }
        return true;
    }

    T Peek() const { return _count == 0 ? T{} : _heaps[0]; }

    T Poll() {
        if (_count == 0) return T{};
        const int s = --_count;
        T result = _heaps[0];
        T x = _heaps[At(s)];
        _heaps[At(s)] = T{};
        if (s != 0) SiftDown(0, x);
        return result;
    }

    int IndexOf(T e) const {
        if (e == T{}) return -1;
        for (int i = 0; i < _count; ++i) {
            if (_heaps[At(i)] == e) return i;
        }
        return -1;
    }

    bool Contains(T e) const { return IndexOf(e) != -1; }

    bool Remove(T e) {
        const int i = IndexOf(e);
        if (i == -1) return false;
        RemoveAt(i);
        return true;
    }

    // Removes slot i. Returns the entry that moved from the last slot when it had to move up
    // past slot i (an iterator over the array would otherwise miss it), else none.
    T RemoveAt(int i) {
        const int s = --_count;
        if (s == i) {
            _heaps[At(i)] = T{};
            return T{};
        }
        T moved = _heaps[At(s)];
        _heaps[At(s)] = T{};
        SiftDown(i, moved);
        if (_heaps[At(i)] != moved) return T{};
        SiftUp(i, moved);
        return _heaps[At(i)] != moved ? moved : T{};
    }

    void SiftUp(int index, T e) {
        while (index > 0) {
            const int parent = (index - 1) >> 1;
            const T& p = _heaps[At(parent)];
            if (_iComparer(e, p) >= 0) break;
            _heaps[At(index)] = p;
            index = parent;
        }
        _heaps[At(index)] = e;
    }

    void SiftDown(int index, T e) {
        const int half = _count >> 1;
        while (index < half) {
            int child = 2 * index + 1;
            if (child + 1 < _count && _iComparer(_heaps[At(child)], _heaps[At(child + 1)]) > 0) ++child;
            if (_iComparer(e, _heaps[At(child)]) <= 0) break;
            _heaps[At(index)] = _heaps[At(child)];
            index = child;
        }
        _heaps[At(index)] = e;
    }

    void Grow(int minCapacity) {
        if (minCapacity < 0) throw std::length_error("BinaryHeaps::Grow: capacity overflow");
        const int old = Capacity();
        long long wanted = old < 64 ? 2LL * old + 2 : (static_cast<long long>(old >> 1)) * 3;
        if (wanted > INT_MAX) wanted = INT_MAX;
        int capacity = static_cast<int>(wanted);
        if (capacity < minCapacity) capacity = minCapacity;
        // The used entries keep their slots; the new slots hold none.
        _heaps.resize(static_cast<std::size_t>(capacity));
    }

private:
    static std::size_t At(int i) { return static_cast<std::size_t>(i); }

    std::vector<T> _heaps;
    int _count = 0;
    Cmp _iComparer;
};

}  // namespace hex
