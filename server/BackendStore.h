#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hex::backend {

struct Account {
    std::string playerId;
    std::string titleId;
    std::string displayName;
};

struct StoredData {
    std::string key;
    std::string value;
    bool isPublic = false;
};

// One statistic value of one period.
struct StatRow {
    std::string name;
    std::int64_t version = 0;
    std::int64_t value = 0;
    std::int64_t reachedMs = 0;  // when the value was reached (ties: earlier first)
};

struct StatWrite {
    std::string name;
    std::int64_t version = 0;
    std::int64_t value = 0;
    int aggregation = 0;  // Aggregation
};

struct BoardEntry {
    int position = 0;
    std::string playerId;
    std::string displayName;
    std::int64_t value = 0;
    bool verified = false;
};

// Where the backend keeps its accounts, sessions, data and statistics. Each call is one
// transaction; only the custom id's digest and the token's digest are ever handed in.
class BackendStore {
public:
    virtual ~BackendStore() = default;

    // The account of this digest, or a new one with `newPlayerId` when `create` is set.
    virtual std::optional<Account> FindOrCreateAccount(const std::string& titleId, const std::string& customIdHash,
                                                       bool create, const std::string& newPlayerId, bool& created) = 0;
    virtual void AddSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresMs) = 0;
    // The account of a live session.
    virtual std::optional<Account> FindSession(const std::string& tokenHash, std::int64_t nowMs) = 0;
    virtual std::optional<Account> FindAccount(const std::string& playerId) = 0;
    virtual void SetDisplayName(const std::string& playerId, const std::string& name) = 0;

    // False (nothing stored) when the player would hold more than `maxKeys` keys.
    virtual bool PutUserData(const std::string& playerId, const std::vector<StoredData>& items, int maxKeys) = 0;
    virtual std::vector<StoredData> GetUserData(const std::string& playerId, const std::vector<std::string>& keys) = 0;

    // Values of the given (name, version) pairs that exist.
    virtual std::vector<StatRow> GetStatistics(const std::string& playerId,
                                               const std::vector<std::pair<std::string, std::int64_t>>& names) = 0;
    // Aggregates and stores; answers the stored values.
    virtual std::vector<StatRow> UpdateStatistics(const std::string& playerId, const std::string& titleId,
                                                  const std::vector<StatWrite>& writes, std::int64_t nowMs) = 0;
    // Value descending, earlier reached first, then player id.
    virtual std::vector<BoardEntry> Top(const std::string& titleId, const std::string& name, std::int64_t version,
                                        int start, int count) = 0;
    // The player's 0-based position; none without a value.
    virtual std::optional<int> Position(const std::string& titleId, const std::string& name, std::int64_t version,
                                        const std::string& playerId) = 0;
    virtual int Count(const std::string& titleId, const std::string& name, std::int64_t version) = 0;

    virtual std::vector<std::string> Achievements(const std::string& playerId) = 0;
    virtual void UnlockAchievement(const std::string& playerId, const std::string& id, std::int64_t nowMs) = 0;

    // A replayed record backs this value of the player's board entry.
    virtual void MarkVerified(const std::string& playerId, const std::string& name, std::int64_t version,
                              std::int64_t value) = 0;
};

// "sqlite:PATH" or "postgresql://..." (`connections`: the pool's size, one per thread that
// calls the store); throws with a message when it cannot open.
std::unique_ptr<BackendStore> OpenStore(const std::string& url, int connections = 4);

// The stored value after `incoming` meets `old` (none: the first value of its period).
std::int64_t Aggregate(int aggregation, std::optional<std::int64_t> old, std::int64_t incoming);

}  // namespace hex::backend
