#pragma once
#include <utility>
#include <vector>

#include "battle/RandomX.h"

// GameHelper gathers the game's free helper functions; other headers add to the namespace.
namespace hex::GameHelper {

// A shuffled copy of the list; the input is left unchanged. Every entry moves (one cycle)
// when there are more than two.
template <typename T>
std::vector<T> ConfuseList(const std::vector<T>& list, RandomX& rand) {
    std::vector<T> out = list;
    const int count = static_cast<int>(out.size());
    if (count > 2) {
        for (int k = 0; k <= count - 2; ++k) {
            const int j = rand.Range(k + 1, count);
            std::swap(out[k], out[j]);
        }
    } else if (count == 2) {
        if (rand.Range(0, 2) > 0) std::swap(out[0], out[1]);
    }
    return out;
}

}  // namespace hex::GameHelper
