#pragma once
#include <utility>
#include <vector>

namespace hex {

// A map with int keys that keeps its entries in the order they were added: the stored
// profile lists them that way. The profile's maps hold a few dozen entries at most.
template <typename V>
class IntMap {
public:
    using Entry = std::pair<int, V>;

    IntMap() = default;
    IntMap(std::initializer_list<Entry> entries) {
        for (const Entry& e : entries) (*this)[e.first] = e.second;
    }

    V* Find(int key) {
        for (Entry& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    const V* Find(int key) const {
        for (const Entry& e : _entries)
            if (e.first == key) return &e.second;
        return nullptr;
    }
    bool Contains(int key) const { return Find(key) != nullptr; }
    // The value under key, appended with V{} when missing.
    V& operator[](int key) {
        if (V* v = Find(key)) return *v;
        _entries.emplace_back(key, V{});
        return _entries.back().second;
    }
    void Erase(int key) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->first == key) {
                _entries.erase(it);
                return;
            }
        }
    }
    void Clear() { _entries.clear(); }
    std::size_t Size() const { return _entries.size(); }
    bool Empty() const { return _entries.empty(); }

    auto begin() { return _entries.begin(); }
    auto end() { return _entries.end(); }
    auto begin() const { return _entries.begin(); }
    auto end() const { return _entries.end(); }

    bool operator==(const IntMap&) const = default;

private:
    std::vector<Entry> _entries;
};

}  // namespace hex
