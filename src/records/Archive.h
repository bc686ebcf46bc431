#pragma once
#include <string>

namespace hex {

// Keys of the stored profile and options.
namespace ArchiveKey {
inline constexpr const char* Profile = "Archive_Profile";
inline constexpr const char* Options = "Archive_Options";
// Where a stored text that cannot be read is kept, so the only copy is never overwritten.
inline std::string Backup(const std::string& key) { return key + ".bad"; }
}  // namespace ArchiveKey

class IKeyValueStore;
class Session;

namespace GameHelper {
// Replaces the session's profile or options with the stored one (the new one stays when the key
// is missing). A stored text that cannot be read is copied to the backup key and logged; the
// session keeps new ones. False only for that damaged case or an unknown key.
bool LoadArchive(Session& session, IKeyValueStore& store, const std::string& key);
// Stores the session's profile or options. False when the store refused or the key is unknown.
bool SaveArchive(Session& session, IKeyValueStore& store, const std::string& key);
// The same for the game's session and store (scene code).
bool LoadArchive(const std::string& key);
bool SaveArchive(const std::string& key);
}  // namespace GameHelper

}  // namespace hex
