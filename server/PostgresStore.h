#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "BackendStore.h"

struct pg_conn;

namespace hex::backend {

// The shared store: a PostgreSQL database behind a small pool of connections, so several
// server processes can serve one ladder. Every statement sends its values as parameters, none
// is ever built from them. Calls that read and then write lock the player's account row, which
// keeps them as serial per player as the embedded store's single connection does.
class PostgresStore final : public BackendStore {
public:
    // Connects `connections` times and brings the schema up to date; throws with a message
    // (never the connection string: it may hold a password).
    PostgresStore(const std::string& url, int connections);
    ~PostgresStore() override;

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

    class Lease;

private:
    // Runs `f` on a leased connection, once more on a fresh one when the first had died.
    template <typename F>
    auto Call(F&& f);
    pg_conn* Acquire();
    void Release(pg_conn* c);

    std::string _url;
    std::mutex _mutex;
    std::condition_variable _free;
    std::vector<pg_conn*> _idle;
    std::vector<pg_conn*> _all;
};

}  // namespace hex::backend
