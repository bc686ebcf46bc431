/*
 * Keeps accounts, sessions, user data, statistics and achievements in one SQLite database. Opening
 * the store brings the schema up to date before any query can run. After that, each public
 * operation takes the same mutex, prepares its statement, binds values in the order of the
 * question marks and steps through the result. Operations that read and then write, or write
 * several rows, also open a transaction after taking the mutex, so it ends before the mutex is
 * released. SQLite failures surface as std::runtime_error, while ordinary misses come back as
 * empty results.
 */
#include "SqliteStore.h"

#include <sqlite3.h>

#include <stdexcept>

#include "BackendConfig.h"

namespace hex::backend {

namespace {

// Schema steps in order; the file's user_version says how many have run.
const char* const kMigrations[] = {
    R"(CREATE TABLE accounts(
         player_id TEXT PRIMARY KEY, title_id TEXT NOT NULL, custom_hash TEXT NOT NULL,
         display_name TEXT NOT NULL DEFAULT '', UNIQUE(title_id, custom_hash));
       CREATE TABLE sessions(
         token_hash TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES accounts(player_id),
         expires_ms INTEGER NOT NULL);
       CREATE TABLE user_data(
         player_id TEXT NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, public INTEGER NOT NULL,
         PRIMARY KEY(player_id, key));
       CREATE TABLE statistics(
         title_id TEXT NOT NULL, name TEXT NOT NULL, version INTEGER NOT NULL, player_id TEXT NOT NULL,
         value INTEGER NOT NULL, reached_ms INTEGER NOT NULL, PRIMARY KEY(player_id, name, version));
       CREATE INDEX statistics_board ON statistics(title_id, name, version, value DESC, reached_ms, player_id);
       CREATE TABLE verified(
         player_id TEXT NOT NULL, name TEXT NOT NULL, version INTEGER NOT NULL, value INTEGER NOT NULL,
         PRIMARY KEY(player_id, name, version, value));
       CREATE TABLE achievements(
         player_id TEXT NOT NULL, id TEXT NOT NULL, unlocked_ms INTEGER NOT NULL, PRIMARY KEY(player_id, id));)",
};

// Owns one prepared statement from construction to finalization. Copying is disabled because two
// owners would finalize the same handle twice. Bind calls can be chained and must follow the order
// of the placeholders, since the position is counted here and not passed in.
class Stmt {
public:
    Stmt(sqlite3* db, const char* sql) : _db(db) {
        // A throw here skips the destructor, which loses nothing: SQLite leaves the handle null
        // when preparing fails.
        if (sqlite3_prepare_v2(db, sql, -1, &_s, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db));
    }
    ~Stmt() { sqlite3_finalize(_s); }
    Stmt(const Stmt&) = delete;
    Stmt& operator=(const Stmt&) = delete;

    Stmt& Bind(const std::string& v) {
        // Placeholders count from 1, hence the increment before use, while result columns count
        // from 0. SQLITE_TRANSIENT makes SQLite copy the text, so the caller's string may go away
        // before Step.
        Check(sqlite3_bind_text(_s, ++_n, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT));
        return *this;
    }
    Stmt& Bind(std::int64_t v) {
        Check(sqlite3_bind_int64(_s, ++_n, v));
        return *this;
    }
    // True while a row is there.
    bool Step() {
        const int rc = sqlite3_step(_s);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        // Constraint violations and lock timeouts arrive here too, so a write must be stepped even
        // though it returns no row.
        throw std::runtime_error(sqlite3_errmsg(_db));
    }
    std::string Text(int col) const {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(_s, col));
        // The explicit byte length keeps text with embedded zero bytes whole. The length is asked
        // for after the text pointer, the order in which it is sure to describe the UTF-8 form.
        // SQL NULL becomes an empty string.
        return p != nullptr ? std::string(p, static_cast<std::size_t>(sqlite3_column_bytes(_s, col))) : std::string();
    }
    std::int64_t Int(int col) const { return sqlite3_column_int64(_s, col); }

private:
    void Check(int rc) const {
        if (rc != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(_db));
    }
    sqlite3* _db;
    sqlite3_stmt* _s = nullptr;
    int _n = 0;
};

// One transaction: rolled back unless committed.
class Transaction {
public:
    // IMMEDIATE takes the write lock at the start, so no other connection can change the data
    // between a read in this transaction and the write based on it.
    explicit Transaction(sqlite3* db) : _db(db) { Run("BEGIN IMMEDIATE"); }
    ~Transaction() {
        // Reached on early returns and exceptions alike. The result is ignored because a
        // destructor must not throw during unwinding.
        if (!_done) sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    void Commit() {
        Run("COMMIT");
        // Set only after COMMIT succeeded; if it throws, the destructor still rolls back.
        _done = true;
    }

private:
    void Run(const char* sql) {
        if (sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(_db));
    }
    sqlite3* _db;
    bool _done = false;
};

// Shared start of a leaderboard query, with the columns player, display name, value and verified
// flag. The flag needs a mark for exactly the current value: a mark for 500 stops counting once
// the statistic becomes 600. The trailing space lets a WHERE clause be appended directly.
const char* kBoardColumns =
    "SELECT s.player_id, a.display_name, s.value, EXISTS(SELECT 1 FROM verified v WHERE v.player_id = s.player_id "
    "AND v.name = s.name AND v.version = s.version AND v.value = s.value) FROM statistics s JOIN accounts a "
    "ON a.player_id = s.player_id ";

}  // namespace

SqliteStore::SqliteStore(const std::filesystem::path& file) {
    if (sqlite3_open_v2(file.string().c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX,
                        nullptr) != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The message belongs to that
        // handle, so it is copied before the close.
        const std::string message = _db != nullptr ? sqlite3_errmsg(_db) : "out of memory";
        sqlite3_close(_db);
        _db = nullptr;
        throw std::runtime_error("cannot open " + file.string() + ": " + message);
    }
    // Waits up to five seconds for a lock held by another connection before a statement fails as
    // busy.
    sqlite3_busy_timeout(_db, 5000);
    Exec("PRAGMA journal_mode=WAL");
    // This setting belongs to the connection and not to the file, and SQLite ignores it inside a
    // transaction, so it is set on each open and ahead of the migrations.
    Exec("PRAGMA foreign_keys=ON");
    Stmt version(_db, "PRAGMA user_version");
    version.Step();
    // A new database reports 0 and runs every step. With one step in the table, 1 means up to date
    // and 2 is refused, because the schema would be unknown to this code.
    const auto done = static_cast<std::size_t>(version.Int(0));
    constexpr std::size_t total = sizeof kMigrations / sizeof kMigrations[0];
    if (done > total) throw std::runtime_error(file.string() + " was written by a newer server");
    for (std::size_t k = done; k < total; ++k) {
        Transaction t(_db);
        Exec(kMigrations[k]);
        Exec(("PRAGMA user_version=" + std::to_string(k + 1)).c_str());
        t.Commit();
    }
}

SqliteStore::~SqliteStore() { sqlite3_close(_db); }

// For SQL without parameters or results. It takes no lock itself; the error text is allocated by
// SQLite and must be freed with sqlite3_free, so it is copied first.
void SqliteStore::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        const std::string text = message != nullptr ? message : sqlite3_errmsg(_db);
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

// Lookup and insert share one transaction, so two simultaneous first logins cannot both miss and
// then insert. The new id is used only when a row is added; an existing account keeps its own.
std::optional<Account> SqliteStore::FindOrCreateAccount(const std::string& titleId, const std::string& customIdHash,
                                                        bool create, const std::string& newPlayerId, bool& created) {
    std::lock_guard lock(_mutex);
    Transaction t(_db);
    created = false;
    {
        Stmt find(_db, "SELECT player_id, display_name FROM accounts WHERE title_id = ? AND custom_hash = ?");
        find.Bind(titleId).Bind(customIdHash);
        // Leaving without a commit rolls back a transaction that has written nothing.
        if (find.Step()) return Account{find.Text(0), titleId, find.Text(1)};
    }
    if (!create) return std::nullopt;
    Stmt add(_db, "INSERT INTO accounts(player_id, title_id, custom_hash) VALUES(?, ?, ?)");
    add.Bind(newPlayerId).Bind(titleId).Bind(customIdHash);
    add.Step();
    t.Commit();
    created = true;
    return Account{newPlayerId, titleId, ""};
}

// A repeated token hash breaks the primary key and an unknown player breaks the foreign key; both
// make Step throw.
void SqliteStore::AddSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresMs) {
    std::lock_guard lock(_mutex);
    Stmt add(_db, "INSERT INTO sessions(token_hash, player_id, expires_ms) VALUES(?, ?, ?)");
    add.Bind(tokenHash).Bind(playerId).Bind(expiresMs);
    add.Step();
}

// The expiry is exclusive: a session expiring at 1000 is found at 999 but no longer at 1000.
std::optional<Account> SqliteStore::FindSession(const std::string& tokenHash, std::int64_t nowMs) {
    std::lock_guard lock(_mutex);
    Stmt find(_db,
              "SELECT a.player_id, a.title_id, a.display_name FROM sessions s JOIN accounts a ON a.player_id = s.player_id "
              "WHERE s.token_hash = ? AND s.expires_ms > ?");
    find.Bind(tokenHash).Bind(nowMs);
    if (!find.Step()) return std::nullopt;
    return Account{find.Text(0), find.Text(1), find.Text(2)};
}

std::optional<Account> SqliteStore::FindAccount(const std::string& playerId) {
    std::lock_guard lock(_mutex);
    Stmt find(_db, "SELECT player_id, title_id, display_name FROM accounts WHERE player_id = ?");
    find.Bind(playerId);
    if (!find.Step()) return std::nullopt;
    return Account{find.Text(0), find.Text(1), find.Text(2)};
}

void SqliteStore::SetDisplayName(const std::string& playerId, const std::string& name) {
    std::lock_guard lock(_mutex);
    Stmt set(_db, "UPDATE accounts SET display_name = ? WHERE player_id = ?");
    set.Bind(name).Bind(playerId);
    // An unknown player matches no row, which is not reported as an error.
    set.Step();
}

// Stores all items or none. An existing key has its value and visibility overwritten.
bool SqliteStore::PutUserData(const std::string& playerId, const std::vector<StoredData>& items, int maxKeys) {
    std::lock_guard lock(_mutex);
    Transaction t(_db);
    for (const StoredData& d : items) {
        Stmt put(_db,
                 "INSERT INTO user_data(player_id, key, value, public) VALUES(?, ?, ?, ?) "
                 "ON CONFLICT(player_id, key) DO UPDATE SET value = excluded.value, public = excluded.public");
        put.Bind(playerId).Bind(d.key).Bind(d.value).Bind(std::int64_t{d.isPublic ? 1 : 0});
        put.Step();
    }
    Stmt count(_db, "SELECT COUNT(*) FROM user_data WHERE player_id = ?");
    count.Bind(playerId);
    count.Step();
    // Counting after the writes lets overwritten keys cost nothing. With 9 keys stored and a limit
    // of 10, one overwrite plus two new keys gives 11, so the return rolls everything back.
    if (count.Int(0) > maxKeys) return false;
    t.Commit();
    return true;
}

std::vector<StoredData> SqliteStore::GetUserData(const std::string& playerId, const std::vector<std::string>& keys) {
    std::lock_guard lock(_mutex);
    std::vector<StoredData> out;
    for (const std::string& key : keys) {
        Stmt get(_db, "SELECT value, public FROM user_data WHERE player_id = ? AND key = ?");
        get.Bind(playerId).Bind(key);
        // Missing keys are skipped, so the result can be shorter than the request and callers must
        // match by key, not by index.
        if (get.Step()) out.push_back({key, get.Text(0), get.Int(1) != 0});
    }
    return out;
}

std::vector<StatRow> SqliteStore::GetStatistics(const std::string& playerId,
                                                const std::vector<std::pair<std::string, std::int64_t>>& names) {
    std::lock_guard lock(_mutex);
    std::vector<StatRow> out;
    for (const auto& [name, version] : names) {
        Stmt get(_db, "SELECT value, reached_ms FROM statistics WHERE player_id = ? AND name = ? AND version = ?");
        get.Bind(playerId).Bind(name).Bind(version);
        // A statistic without a row for that version is left out instead of being reported as
        // zero.
        if (get.Step()) out.push_back({name, version, get.Int(0), get.Int(1)});
    }
    return out;
}

// Merges each write with the stored value and returns the resulting rows in the order of the
// writes. A second write to the same name and version sees the first one's result, as both run in
// this transaction.
std::vector<StatRow> SqliteStore::UpdateStatistics(const std::string& playerId, const std::string& titleId,
                                                   const std::vector<StatWrite>& writes, std::int64_t nowMs) {
    std::lock_guard lock(_mutex);
    Transaction t(_db);
    std::vector<StatRow> out;
    for (const StatWrite& w : writes) {
        std::optional<std::int64_t> old;
        std::int64_t reached = nowMs;
        {
            Stmt get(_db, "SELECT value, reached_ms FROM statistics WHERE player_id = ? AND name = ? AND version = ?");
            get.Bind(playerId).Bind(w.name).Bind(w.version);
            if (get.Step()) {
                old = get.Int(0);
                reached = get.Int(1);
            }
        }
        const std::int64_t value = Aggregate(w.aggregation, old, w.value);
        // The time moves only when the value does, because it breaks ties on the board. If 40 was
        // reached at 100 and a write at 200 still yields 40, the time stays 100; a result of 45
        // makes it 200.
        if (!old || value != *old) reached = nowMs;
        Stmt put(_db,
                 "INSERT INTO statistics(title_id, name, version, player_id, value, reached_ms) VALUES(?, ?, ?, ?, ?, ?) "
                 "ON CONFLICT(player_id, name, version) DO UPDATE SET value = excluded.value, reached_ms = excluded.reached_ms");
        put.Bind(titleId).Bind(w.name).Bind(w.version).Bind(playerId).Bind(value).Bind(reached);
        put.Step();
        out.push_back({w.name, w.version, value, reached});
    }
    t.Commit();
    return out;
}

std::vector<BoardEntry> SqliteStore::Top(const std::string& titleId, const std::string& name, std::int64_t version,
                                         int start, int count) {
    std::lock_guard lock(_mutex);
    // Value, then earlier time, then player id gives a total order, so pages do not overlap while
    // the data is unchanged. Position repeats this order and must change along with it.
    Stmt top(_db, (std::string(kBoardColumns) +
                   "WHERE s.title_id = ? AND s.name = ? AND s.version = ? "
                   "ORDER BY s.value DESC, s.reached_ms ASC, s.player_id ASC LIMIT ? OFFSET ?")
                      .c_str());
    top.Bind(titleId).Bind(name).Bind(version).Bind(std::int64_t{count}).Bind(std::int64_t{start});
    std::vector<BoardEntry> out;
    // Positions are zero-based over the whole board: a page starting at 10 numbers its first row
    // 10.
    int position = start;
    while (top.Step()) out.push_back({position++, top.Text(0), top.Text(1), top.Int(2), top.Int(3) != 0});
    return out;
}

// Computes a zero-based rank by counting the rows that sort ahead of the player's own; no row of
// their own means no rank.
std::optional<int> SqliteStore::Position(const std::string& titleId, const std::string& name, std::int64_t version,
                                         const std::string& playerId) {
    std::lock_guard lock(_mutex);
    Stmt own(_db, "SELECT value, reached_ms FROM statistics WHERE player_id = ? AND name = ? AND version = ? AND title_id = ?");
    own.Bind(playerId).Bind(name).Bind(version).Bind(titleId);
    if (!own.Step()) return std::nullopt;
    const std::int64_t value = own.Int(0), reached = own.Int(1);
    Stmt ahead(_db,
               "SELECT COUNT(*) FROM statistics WHERE title_id = ? AND name = ? AND version = ? AND (value > ? OR "
               "(value = ? AND (reached_ms < ? OR (reached_ms = ? AND player_id < ?))))");
    // Value and time are each bound twice, once for the strict comparison and once for the tie.
    // For rows (50, time 5), (40, time 10) and (40, time 20), the last has one row ahead by value
    // and one by time, giving 2.
    ahead.Bind(titleId).Bind(name).Bind(version).Bind(value).Bind(value).Bind(reached).Bind(reached).Bind(playerId);
    ahead.Step();
    return static_cast<int>(ahead.Int(0));
}

// Counts the entries of one version of a board; one without entries gives 0.
int SqliteStore::Count(const std::string& titleId, const std::string& name, std::int64_t version) {
    std::lock_guard lock(_mutex);
    Stmt count(_db, "SELECT COUNT(*) FROM statistics WHERE title_id = ? AND name = ? AND version = ?");
    count.Bind(titleId).Bind(name).Bind(version);
    count.Step();
    return static_cast<int>(count.Int(0));
}

std::vector<std::string> SqliteStore::Achievements(const std::string& playerId) {
    std::lock_guard lock(_mutex);
    // Sorted by id, not by unlock time, which gives a stable order.
    Stmt get(_db, "SELECT id FROM achievements WHERE player_id = ? ORDER BY id");
    get.Bind(playerId);
    std::vector<std::string> out;
    while (get.Step()) out.push_back(get.Text(0));
    return out;
}

void SqliteStore::UnlockAchievement(const std::string& playerId, const std::string& id, std::int64_t nowMs) {
    std::lock_guard lock(_mutex);
    // A repeated unlock is ignored, so the first unlock time stays.
    Stmt put(_db, "INSERT OR IGNORE INTO achievements(player_id, id, unlocked_ms) VALUES(?, ?, ?)");
    put.Bind(playerId).Bind(id).Bind(nowMs);
    put.Step();
}

// Records the mark per value without touching the statistic. Marks for several values can exist
// side by side, and marking the same one twice changes nothing.
void SqliteStore::MarkVerified(const std::string& playerId, const std::string& name, std::int64_t version,
                               std::int64_t value) {
    std::lock_guard lock(_mutex);
    Stmt put(_db, "INSERT OR IGNORE INTO verified(player_id, name, version, value) VALUES(?, ?, ?, ?)");
    put.Bind(playerId).Bind(name).Bind(version).Bind(value);
    put.Step();
}

}  // namespace hex::backend
