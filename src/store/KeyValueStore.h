#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/Storage.h"

namespace hex {

// The game's stored settings and saves: string keys to string values in one SQLite file.
// Every write is one transaction, so a crash never leaves a half-written value.
class KeyValueStore final : public IKeyValueStore {
public:
    ~KeyValueStore() override;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating the folder and the file when missing) the store in `folder`.
    // A file that exists but is not a store is reported (error) and left untouched: none.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& folder, std::string* error = nullptr);

    // The default data folder: $XDG_DATA_HOME/hexpanse, else ~/.local/share/hexpanse.
    static std::filesystem::path DefaultFolder();

    bool Has(const std::string& key) const override;
    std::optional<std::string> Get(const std::string& key) const override;
    ReadResult TryGet(const std::string& key, std::string& value) const override;
    bool Set(const std::string& key, const std::string& value) override;
    bool Delete(const std::string& key) override;
    // Every key in byte order (tools that seed and check stores); none when the read failed.
    std::optional<std::vector<std::string>> Keys() const;

private:
    struct Impl;
    explicit KeyValueStore(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace hex
