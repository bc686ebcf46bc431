#include "records/Archive.h"

#include "base/Log.h"
#include "base/Storage.h"
#include "records/GameData.h"

namespace hex::GameHelper {
namespace {

// Keys whose stored text could not be read, or was damaged and could not be backed up:
// saving over them would lose it.
bool& Guarded(bool profile) {
    static bool guard[2] = {false, false};
    return guard[profile ? 0 : 1];
}

template <typename T>
bool Load(const std::string& key, T& into, bool profile) {
    IKeyValueStore& store = Storage::Instance();
    std::string stored;
    const IKeyValueStore::ReadResult result = store.TryGet(key, stored);
    Guarded(profile) = false;
    if (result == IKeyValueStore::ReadResult::Failed) {
        // The save may well be there (a busy or failing disk): never take it for no save.
        Guarded(profile) = true;
        Log::Error("LoadArchive: " + key + " could not be read from the store; starting anew without overwriting it");
        into = T{};
        return false;
    }
    if (result == IKeyValueStore::ReadResult::Missing) return true;
    const std::optional<std::string> text = std::move(stored);
    std::string error;
    if (std::optional<T> read = T::FromJson(*text, &error)) {
        into = std::move(*read);
        return true;
    }
    const std::string backup = ArchiveKey::Backup(key);
    if (store.Set(backup, *text)) {
        Log::Error("LoadArchive: " + key + " cannot be read (" + error + "); kept as " + backup + ", starting anew");
    } else {
        Guarded(profile) = true;
        Log::Error("LoadArchive: " + key + " cannot be read (" + error + ") nor backed up; it will not be overwritten");
    }
    into = T{};
    return false;
}

}  // namespace

bool LoadArchive(const std::string& key) {
    GameData& data = GameData::Instance();
    if (key == ArchiveKey::Profile) return Load(key, data.TheProfile, true);
    if (key == ArchiveKey::Options) return Load(key, data.TheOptions, false);
    return false;
}

bool SaveArchive(const std::string& key) {
    GameData& data = GameData::Instance();
    const bool profile = key == ArchiveKey::Profile;
    if (!profile && key != ArchiveKey::Options) return false;
    if (Guarded(profile)) {
        Log::Error("SaveArchive: " + key + " holds a text that could not be read or backed up; not saved");
        return false;
    }
    const std::string text = profile ? data.TheProfile.ToJson() : data.TheOptions.ToJson();
    if (!Storage::Instance().Set(key, text)) {
        Log::Error("SaveArchive: the store refused " + key);
        return false;
    }
    return true;
}

}  // namespace hex::GameHelper
