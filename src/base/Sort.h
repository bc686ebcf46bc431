/*
 * Sorts a vector in place by quicksort with a median-of-three pivot, changing to insertion sort
 * for ranges of up to 16 keys and to heap sort when the splits go too deep. The sort is not
 * stable: where equal keys end up follows from the exact sequence of comparisons and swaps, so a
 * different threshold, pivot choice or loop bound can change the result. The comparison must be a
 * consistent ordering, because the partition scans have no bounds check of their own.
 */
#pragma once
#include <bit>
#include <utility>
#include <vector>

namespace hex {

// The one list sort of the rules. Every device and every tool of ours must order equal keys
// alike, so this is a fixed introspective sort, never std::sort. cmp(a, b) < 0 puts a first.
template <typename T, typename Compare>
class IntroSorter {
public:
    IntroSorter(std::vector<T>& keys, Compare& cmp) : _k(keys), _cmp(cmp) {}

    void Run() {
        const int count = static_cast<int>(_k.size());
        if (count > 1) {
            // The floor of the base-2 logarithm: 100 keys have a bit width of 7, so log2 is 6 and
            // the depth limit 14.
            const int log2 = static_cast<int>(std::bit_width(static_cast<unsigned>(count))) - 1;
            Intro(0, count - 1, 2 * (log2 + 1));
        }
    }

private:
    int Cmp(const T& a, const T& b) { return _cmp(a, b); }
    void Swap(int i, int j) { std::swap(_k[i], _k[j]); }
    void SwapIfGreater(int i, int j) {
        if (i != j && Cmp(_k[i], _k[j]) > 0) Swap(i, j);
    }

    void Intro(int lo, int hi, int depth) {
        while (hi > lo) {
            const int size = hi - lo + 1;
            if (size <= 16) {
                if (size == 2) {
                    SwapIfGreater(lo, hi);
                    return;
                }
                if (size == 3) {
                    SwapIfGreater(lo, hi - 1);
                    SwapIfGreater(lo, hi);
                    SwapIfGreater(hi - 1, hi);
                    return;
                }
                InsertionSort(lo, hi);
                return;
            }
            if (depth == 0) {
                HeapSort(lo, hi);
                return;
            }
            --depth;
            const int p = PickPivotAndPartition(lo, hi);
            Intro(p + 1, hi, depth);
            hi = p - 1;
        }
    }

    int PickPivotAndPartition(int lo, int hi) {
        const int mid = lo + ((hi - lo) >> 1);
        SwapIfGreater(lo, mid);
        SwapIfGreater(lo, hi);
        SwapIfGreater(mid, hi);
        T pivot = _k[mid];
        // The pivot is parked next to the end. The left scan stops there at the latest and the
        // right scan at _k[lo], which the three swaps above left no greater than the pivot.
        Swap(mid, hi - 1);
        int left = lo;
        int right = hi - 1;
        while (left < right) {
            while (Cmp(_k[++left], pivot) < 0) {
            }
            while (Cmp(pivot, _k[--right]) < 0) {
            }
            if (left >= right) break;
            Swap(left, right);
        }
        if (left != hi - 1) Swap(left, hi - 1);
        return left;
    }

    void InsertionSort(int lo, int hi) {
        for (int i = lo; i < hi; ++i) {
            int j = i;
            T t = _k[i + 1];
            while (j >= lo && Cmp(t, _k[j]) < 0) {
                _k[j + 1] = _k[j];
                --j;
            }
            _k[j + 1] = t;
        }
    }

    void HeapSort(int lo, int hi) {
        const int n = hi - lo + 1;
        for (int i = n >> 1; i >= 1; --i) DownHeap(i, n, lo);
        for (int i = n; i > 1; --i) {
            Swap(lo, lo + i - 1);
            DownHeap(1, i - 1, lo);
        }
    }

    void DownHeap(int i, int n, int lo) {
        // Heap positions count from 1: node i lies at lo + i - 1 and its children are 2i and 2i +
        // 1. The sinking key is held in d while larger children move up, then written once.
        T d = _k[lo + i - 1];
        while (i <= (n >> 1)) {
            int child = 2 * i;
            if (child < n && Cmp(_k[lo + child - 1], _k[lo + child]) < 0) ++child;
            if (!(Cmp(d, _k[lo + child - 1]) < 0)) break;
            _k[lo + i - 1] = _k[lo + child - 1];
            i = child;
        }
        _k[lo + i - 1] = d;
    }

    std::vector<T>& _k;
    Compare& _cmp;
};

template <typename T, typename Compare>
void Sort(std::vector<T>& keys, Compare cmp) {
    IntroSorter<T, Compare>(keys, cmp).Run();
}

}  // namespace hex
