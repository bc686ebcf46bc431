/*
 * Loads and saves the profile and the options as JSON text in a key-value store. Each of the two
 * has a guard flag in the session, which loading sets when the stored text might be lost by
 * writing over it. Saving checks that flag first, so a load should come before the first save. The
 * overloads without a session work on the current battle's session and store.
 */
#include "records/Archive.h"

#include "base/Log.h"
#include "base/Storage.h"
#include "battle/Battle.h"
#include "records/Session.h"

namespace hex::GameHelper {
namespace {

// Keys whose stored text could not be read, or was damaged and could not be backed up:
// saving over them would lose it.
bool& Guarded(Session& session, bool profile) { return profile ? session.ProfileGuarded : session.OptionsGuarded; }

template <typename T>
bool Load(Session& session, IKeyValueStore& store, const std::string& key, T& into, bool profile) {
    std::string stored;
    const IKeyValueStore::ReadResult result = store.TryGet(key, stored);
    // Each load decides afresh, so a later load that succeeds lifts an earlier block on saving.
    Guarded(session, profile) = false;
    if (result == IKeyValueStore::ReadResult::Failed) {
        // The save may well be there (a busy or failing disk): never take it for no save.
        Guarded(session, profile) = true;
        Log::Error("LoadArchive: " + key + " could not be read from the store; starting anew without overwriting it");
        into = T{};
        return false;
    }
    // No stored text is the normal first start: `into` stays untouched and the next save may
    // create the key.
    if (result == IKeyValueStore::ReadResult::Missing) return true;
    const std::optional<std::string> text = std::move(stored);
    std::string error;
    // The target is assigned only after the whole text has been read, so a failed parse cannot
    // leave it half filled.
    if (std::optional<T> read = T::FromJson(*text, &error)) {
        into = std::move(*read);
        return true;
    }
    const std::string backup = ArchiveKey::Backup(key);
    // Once the text is kept, for example under "Archive_Profile.bad", the guard stays off and the
    // next save may replace the damaged original.
    if (store.Set(backup, *text)) {
        Log::Error("LoadArchive: " + key + " cannot be read (" + error + "); kept as " + backup + ", starting anew");
    } else {
        Guarded(session, profile) = true;
        Log::Error("LoadArchive: " + key + " cannot be read (" + error + ") nor backed up; it will not be overwritten");
    }
    into = T{};
    return false;
}

}  // namespace

bool LoadArchive(Session& data, IKeyValueStore& store, const std::string& key) {
    if (key == ArchiveKey::Profile) return Load(data, store, key, data.TheProfile, true);
    if (key == ArchiveKey::Options) return Load(data, store, key, data.TheOptions, false);
    return false;
}

bool SaveArchive(Session& data, IKeyValueStore& store, const std::string& key) {
    const bool profile = key == ArchiveKey::Profile;
    if (!profile && key != ArchiveKey::Options) return false;
    // After a blocked load the session holds fresh values, and writing those would destroy the
    // stored text.
    if (Guarded(data, profile)) {
        Log::Error("SaveArchive: " + key + " holds a text that could not be read or backed up; not saved");
        return false;
    }
    const std::string text = profile ? data.TheProfile.ToJson() : data.TheOptions.ToJson();
    if (!store.Set(key, text)) {
        Log::Error("SaveArchive: the store refused " + key);
        return false;
    }
    return true;
}

bool LoadArchive(const std::string& key) {
    Battle& battle = Battle::Current();
    return LoadArchive(battle.TheSession(), battle.Store(), key);
}

bool SaveArchive(const std::string& key) {
    Battle& battle = Battle::Current();
    return SaveArchive(battle.TheSession(), battle.Store(), key);
}

}  // namespace hex::GameHelper
