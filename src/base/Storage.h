#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace hex {

// String keys to string values: the saves and settings of the game. The core only talks to
// this interface; the SQLite store of hexstore implements it for the programs.
class IKeyValueStore {
public:
    enum class ReadResult { Found, Missing, Failed };

    virtual ~IKeyValueStore() = default;
    virtual bool Has(const std::string& key) const = 0;
    // None for a missing key and for a failed read alike; use TryGet where the two differ
    // (a save that failed to read must not be taken for no save and overwritten).
    virtual std::optional<std::string> Get(const std::string& key) const = 0;
    virtual ReadResult TryGet(const std::string& key, std::string& value) const {
        std::optional<std::string> v = Get(key);
        if (!v) return ReadResult::Missing;
        value = std::move(*v);
        return ReadResult::Found;
    }
    virtual bool Set(const std::string& key, const std::string& value) = 0;
    virtual bool Delete(const std::string& key) = 0;

    // One change of a batch: a value to store under the key, or none to delete it.
    struct Change {
        std::string Key;
        std::optional<std::string> Value;
    };
    // Several changes as one: all of them are stored, or (false) none. Saves that span keys (a
    // record's head and body, an archived game with the profile that lists it) use this, so a
    // crash between two writes can never leave one without the other. This form puts back what
    // it changed when a step fails; the SQLite store runs the batch as one transaction.
    virtual bool WriteBatch(const std::vector<Change>& changes) {
        std::vector<Change> undo;
        for (const Change& c : changes) {
            undo.push_back({c.Key, Get(c.Key)});
            const bool ok = c.Value ? Set(c.Key, *c.Value) : Delete(c.Key);
            if (ok) continue;
            for (auto it = undo.rbegin(); it != undo.rend(); ++it)
                it->Value ? Set(it->Key, *it->Value) : Delete(it->Key);
            return false;
        }
        return true;
    }
};

// A store in memory: tests and runs without a data folder.
class MemoryKeyValueStore final : public IKeyValueStore {
public:
    bool Has(const std::string& key) const override { return _values.count(key) != 0; }
    std::optional<std::string> Get(const std::string& key) const override {
        auto it = _values.find(key);
        if (it == _values.end()) return std::nullopt;
        return it->second;
    }
    bool Set(const std::string& key, const std::string& value) override {
        _values[key] = value;
        return true;
    }
    bool Delete(const std::string& key) override {
        _values.erase(key);
        return true;
    }

private:
    std::map<std::string, std::string> _values;
};

// The process-wide store. Until a program installs one, a fresh memory store serves.
class Storage {
public:
    static IKeyValueStore& Instance();
    // The caller keeps ownership; nullptr returns to the built-in memory store (emptied).
    static void Install(IKeyValueStore* store);
};

}  // namespace hex
