#pragma once
#include <cstdint>
#include <vector>

#include "battle/Tile.h"

namespace hex {

// Per-search membership marks. A tile is in the open heap exactly when it was added during
// this search and has not been polled yet (a polled tile is closed and never added again),
// so two stamps per tile answer both membership tests without scanning, and the visiting
// order, duplicate heap entries included, stays that of the scans.
class SearchMarks {
public:
    void Begin(int tileCount) {
        if (_added.size() != static_cast<std::size_t>(tileCount)) {
            _added.assign(static_cast<std::size_t>(tileCount), 0);
            _closed.assign(static_cast<std::size_t>(tileCount), 0);
            _stamp = 0;
        }
        if (++_stamp == 0) {  // wrapped: old stamps could collide
            _added.assign(_added.size(), 0);
            _closed.assign(_closed.size(), 0);
            _stamp = 1;
        }
    }
    void Add(const Tile* t) { _added[t->Index] = _stamp; }
    void Close(const Tile* t) { _closed[t->Index] = _stamp; }
    bool InOpen(const Tile* t) const { return _added[t->Index] == _stamp && _closed[t->Index] != _stamp; }
    bool Closed(const Tile* t) const { return _closed[t->Index] == _stamp; }

private:
    std::vector<std::uint32_t> _added;
    std::vector<std::uint32_t> _closed;
    std::uint32_t _stamp = 0;
};

}  // namespace hex
