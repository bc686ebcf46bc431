#pragma once
#include <map>
#include <optional>
#include <string>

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
