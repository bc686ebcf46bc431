/*
 * Declares the BackendStore that keeps accounts, sessions, user data, statistics, boards and
 * achievements behind a single sqlite3 handle, with a mutex held beside that handle. Callers work
 * through the BackendStore interface, so nothing in the public part exposes SQLite types. Session
 * and statistics calls take their times as millisecond arguments, which leaves the choice of clock
 * to the caller.
 */
#pragma once
#include <filesystem>
#include <mutex>

#include "BackendStore.h"

// Declared here so that files including this header need not pull in sqlite3.h; a pointer member
// needs no full type.
struct sqlite3;

namespace hex::backend {

// The embedded store: one SQLite file in WAL mode behind one connection; every statement binds
// its values, none is ever built from them.
class SqliteStore final : public BackendStore {
public:
    // Opens (creating) the file and brings its schema up to date; throws with a message.
    explicit SqliteStore(const std::filesystem::path& file);
    ~SqliteStore() override;

    // The returned optional tells whether there is an account at all, while `created` reports
    // separately through the reference.
    std::optional<Account> FindOrCreateAccount(const std::string& titleId, const std::string& customIdHash, bool create,
                                               const std::string& newPlayerId, bool& created) override;
    void AddSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresMs) override;
    std::optional<Account> FindSession(const std::string& tokenHash, std::int64_t nowMs) override;
    std::optional<Account> FindAccount(const std::string& playerId) override;
    void SetDisplayName(const std::string& playerId, const std::string& name) override;
    bool PutUserData(const std::string& playerId, const std::vector<StoredData>& items, int maxKeys) override;
    std::vector<StoredData> GetUserData(const std::string& playerId, const std::vector<std::string>& keys) override;
    std::vector<StatRow> GetStatistics(const std::string& playerId,
                                       const std::vector<std::pair<std::string, std::int64_t>>& names) override;
    std::vector<StatRow> UpdateStatistics(const std::string& playerId, const std::string& titleId,
                                          const std::vector<StatWrite>& writes, std::int64_t nowMs) override;
    std::vector<BoardEntry> Top(const std::string& titleId, const std::string& name, std::int64_t version, int start,
                                int count) override;
    std::optional<int> Position(const std::string& titleId, const std::string& name, std::int64_t version,
                                const std::string& playerId) override;
    int Count(const std::string& titleId, const std::string& name, std::int64_t version) override;
    std::vector<std::string> Achievements(const std::string& playerId) override;
    void UnlockAchievement(const std::string& playerId, const std::string& id, std::int64_t nowMs) override;
    void MarkVerified(const std::string& playerId, const std::string& name, std::int64_t version,
                      std::int64_t value) override;

private:
    // Takes SQL text alone, with no parameter for values, so it suits fixed statements.
    void Exec(const char* sql);
    sqlite3* _db = nullptr;
    // A mutex can be neither copied nor moved, so neither can the store, and the raw handle above
    // keeps one owner.
    std::mutex _mutex;
};

}  // namespace hex::backend
