/*
 * Keeps accounts, sessions, user data, statistics and achievements in PostgreSQL through libpq.
 * The constructor opens a fixed pool of connections and brings the schema up to date; after that
 * each operation hands a lambda to Call(), which borrows a connection, runs the lambda on it and
 * gives it back. Within the lambda, Run() sends one statement and turns a failure into an
 * exception, while Text(), Int() and Bool() read the result. PutUserData() and UpdateStatistics()
 * also open a Transaction and lock the player's account row, since their outcome depends on rows
 * that a parallel call may change. Threads share the idle list, guarded by _mutex.
 */
#include "PostgresStore.h"

#include <libpq-fe.h>

#include <charconv>
#include <stdexcept>

namespace hex::backend {

namespace {

// Schema steps in order; schema_version says how many have run. Text columns compare bytewise
// ("C"), so ties between player ids and the order of ids match the embedded store's.
const char* const kMigrations[] = {
    R"(CREATE TABLE accounts(
         player_id TEXT COLLATE "C" PRIMARY KEY, title_id TEXT COLLATE "C" NOT NULL,
         custom_hash TEXT COLLATE "C" NOT NULL, display_name TEXT NOT NULL DEFAULT '', UNIQUE(title_id, custom_hash));
       CREATE TABLE sessions(
         token_hash TEXT COLLATE "C" PRIMARY KEY, player_id TEXT COLLATE "C" NOT NULL REFERENCES accounts(player_id),
         expires_ms BIGINT NOT NULL);
       CREATE TABLE user_data(
         player_id TEXT COLLATE "C" NOT NULL, key TEXT COLLATE "C" NOT NULL, value TEXT NOT NULL, public INTEGER NOT NULL,
         PRIMARY KEY(player_id, key));
       CREATE TABLE statistics(
         title_id TEXT COLLATE "C" NOT NULL, name TEXT COLLATE "C" NOT NULL, version BIGINT NOT NULL,
         player_id TEXT COLLATE "C" NOT NULL, value BIGINT NOT NULL, reached_ms BIGINT NOT NULL,
         PRIMARY KEY(player_id, name, version));
       CREATE INDEX statistics_board ON statistics(title_id, name, version, value DESC, reached_ms, player_id);
       CREATE TABLE verified(
         player_id TEXT COLLATE "C" NOT NULL, name TEXT COLLATE "C" NOT NULL, version BIGINT NOT NULL,
         value BIGINT NOT NULL, PRIMARY KEY(player_id, name, version, value));
       CREATE TABLE achievements(
         player_id TEXT COLLATE "C" NOT NULL, id TEXT COLLATE "C" NOT NULL, unlocked_ms BIGINT NOT NULL,
         PRIMARY KEY(player_id, id));)",
};

// Any number that serves as the key of the advisory lock taken while migrating, so two servers
// starting at once do not both run a step.
constexpr long long kMigrationLock = 0x4845585041;

// Lets a Result free its PGresult on every way out of a scope, exceptions included.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// One statement parameter in text form. The converting constructors let a call mix strings and
// integers in one brace list, and the object owns the text that Run() points into.
class Param {
public:
    Param(std::string v) : text(std::move(v)) {}  // NOLINT: implicit on purpose, for brace lists
    Param(const char* v) : text(v) {}             // NOLINT
    Param(std::int64_t v) : text(std::to_string(v)) {}  // NOLINT
    Param(int v) : text(std::to_string(v)) {}  // NOLINT
    std::string text;
};

// Prefers the message of the result; without a result it falls back to the connection's last
// error. libpq ends its messages with a newline, which is cut so the text fits inside another
// message.
std::string ErrorOf(pg_conn* c, const PGresult* r) {
    std::string m = r != nullptr ? PQresultErrorMessage(r) : PQerrorMessage(c);
    while (!m.empty() && (m.back() == '\n' || m.back() == ' ')) m.pop_back();
    return m.empty() ? "PostgreSQL error" : m;
}

// Runs one statement with its values sent apart from the SQL as $1, $2 and so on, so no value
// needs quoting. It returns only on success; callers can read the result without checking its
// status.
Result Run(pg_conn* c, const char* sql, const std::vector<Param>& params = {}) {
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const Param& p : params) {
        // Text parameters end at the first NUL; refuse rather than store a cut value.
        if (p.text.find('\0') != std::string::npos) throw std::runtime_error("a value holds U+0000");
        // Only pointers are collected: the strings stay in `params`, which outlives the call to
        // libpq.
        values.push_back(p.text.c_str());
    }
    // With no types given the server infers each from its place in the statement. The final 0 asks
    // for results as text, which Int() and Bool() rely on.
    Result r(PQexecParams(c, sql, static_cast<int>(values.size()), nullptr, values.data(), nullptr, nullptr, 0));
    const ExecStatusType s = r ? PQresultStatus(r.get()) : PGRES_FATAL_ERROR;
    if (s != PGRES_COMMAND_OK && s != PGRES_TUPLES_OK) throw std::runtime_error(ErrorOf(c, r.get()));
    return r;
}

// Takes the length from libpq instead of looking for the end of the text. The row must exist, so
// callers check Rows() first or ask for something that always yields a row, such as COUNT(*).
std::string Text(const Result& r, int row, int col) {
    return std::string(PQgetvalue(r.get(), row, col), static_cast<std::size_t>(PQgetlength(r.get(), row, col)));
}

// Parses the decimal text of an integer column; text that does not start with a number leaves 0.
std::int64_t Int(const Result& r, int row, int col) {
    const char* p = PQgetvalue(r.get(), row, col);
    std::int64_t v = 0;
    std::from_chars(p, p + PQgetlength(r.get(), row, col), v);
    return v;
}

// For real boolean results, which arrive as "t" or "f". The `public` column is an INTEGER and is
// read with Int() instead.
bool Bool(const Result& r, int row, int col) { return PQgetvalue(r.get(), row, col)[0] == 't'; }

int Rows(const Result& r) { return PQntuples(r.get()); }

// One transaction: rolled back unless committed.
class Transaction {
public:
    // If BEGIN fails the constructor throws, so the destructor never runs and no ROLLBACK is sent.
    explicit Transaction(pg_conn* c) : _c(c) { Run(_c, "BEGIN"); }
    ~Transaction() {
        // Uses PQexec directly because Run() can throw, which a destructor must not do, least of
        // all while another exception is on its way out.
        if (!_done) PQclear(PQexec(_c, "ROLLBACK"));
    }
    void Commit() {
        Run(_c, "COMMIT");
        // Set only after COMMIT succeeded, so a failed commit still leads to a ROLLBACK.
        _done = true;
    }

private:
    pg_conn* _c;
    bool _done = false;
};

// Serialises the calls that read before they write for one player.
void LockPlayer(pg_conn* c, const std::string& playerId) {
    // Needs an open Transaction: the row lock lasts until that ends, and without one it would be
    // gone as soon as the statement finished. The account row is locked because the rows about to
    // be written may not exist yet.
    Run(c, "SELECT 1 FROM accounts WHERE player_id = $1 FOR UPDATE", {playerId});
}

// The verified flag compares the value as well. With 500 marked and the statistic now at 600, the
// flag is false until 600 is marked too, so nothing has to be cleared when a value changes.
const char* kBoardColumns =
    "SELECT s.player_id, a.display_name, s.value, EXISTS(SELECT 1 FROM verified v WHERE v.player_id = s.player_id "
    "AND v.name = s.name AND v.version = s.version AND v.value = s.value) FROM statistics s JOIN accounts a "
    "ON a.player_id = s.player_id ";

pg_conn* Connect(const std::string& url) {
    pg_conn* c = PQconnectdb(url.c_str());
    if (c == nullptr) throw std::runtime_error("cannot connect to PostgreSQL: out of memory");
    if (PQstatus(c) != CONNECTION_OK) {
        // The message is copied first because PQfinish frees the connection that holds it. A
        // failed attempt still returns an object that has to be finished.
        const std::string m = ErrorOf(c, nullptr);
        PQfinish(c);
        throw std::runtime_error("cannot connect to PostgreSQL: " + m);
    }
    PQclear(PQexec(c, "SET client_encoding = 'UTF8'"));
    PQclear(PQexec(c, "SET client_min_messages = WARNING"));
    return c;
}

}  // namespace

// A connection borrowed from the pool for one call.
class PostgresStore::Lease {
public:
    explicit Lease(PostgresStore& s) : _s(s), _c(s.Acquire()) {}
    ~Lease() { _s.Release(_c); }
    // A copy would give the same connection back twice, and two threads could then use it at once.
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    operator pg_conn*() const { return _c; }  // NOLINT

private:
    PostgresStore& _s;
    pg_conn* _c;
};

PostgresStore::PostgresStore(const std::string& url, int connections) : _url(url) {
    try {
        // At least one connection is opened, since Acquire() would otherwise wait forever. `_all`
        // owns the connections; `_idle` holds those free to borrow.
        for (int k = 0; k < std::max(1, connections); ++k) {
            _all.push_back(Connect(url));
            _idle.push_back(_all.back());
        }
        pg_conn* c = _all.front();
        Transaction t(c);
        // Held until the transaction ends. A second server waits here and reads the step count
        // only after the first has finished, so it finds the steps already done.
        Run(c, "SELECT pg_advisory_xact_lock($1)", {static_cast<std::int64_t>(kMigrationLock)});
        Run(c, "CREATE TABLE IF NOT EXISTS schema_version(steps INTEGER NOT NULL)");
        Result v = Run(c, "SELECT steps FROM schema_version");
        if (Rows(v) == 0) Run(c, "INSERT INTO schema_version(steps) VALUES(0)");
        // `v` was read before the INSERT, so an empty result still marks a new database, with 0
        // steps done.
        const auto done = static_cast<std::size_t>(Rows(v) == 0 ? 0 : Int(v, 0, 0));
        constexpr std::size_t total = sizeof kMigrations / sizeof kMigrations[0];
        if (done > total) throw std::runtime_error("the database was written by a newer server");
        // A new database starts at step 0, and one that has had all the steps skips the loop.
        // Because progress is just a count, new steps belong at the end; an edited old step would
        // not run again on an existing database.
        for (std::size_t k = done; k < total; ++k) {
            // Several statements in one step: the simple protocol takes them together.
            Result step(PQexec(c, kMigrations[k]));
            if (!step || PQresultStatus(step.get()) != PGRES_COMMAND_OK) throw std::runtime_error(ErrorOf(c, step.get()));
        }
        // In the same transaction as the steps, so a failure undoes both and the count never runs
        // ahead of the schema.
        Run(c, "UPDATE schema_version SET steps = $1", {static_cast<std::int64_t>(total)});
        t.Commit();
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connections opened so far
        // are closed here. The Transaction has already been rolled back by then, as it went out of
        // scope with the try block.
        for (pg_conn* c : _all) PQfinish(c);
        throw;
    }
}

PostgresStore::~PostgresStore() {
    // Closes borrowed connections too, so no call may still be running.
    for (pg_conn* c : _all) PQfinish(c);
}

// Blocks until a connection is idle, with no time limit. A thread that already holds one should
// not ask for another: with a pool of one it would wait for itself.
pg_conn* PostgresStore::Acquire() {
    std::unique_lock lock(_mutex);
    _free.wait(lock, [&] { return !_idle.empty(); });
    pg_conn* c = _idle.back();
    _idle.pop_back();
    // Reopening a connection can take long, so it happens outside the lock; the connection is off
    // the idle list and belongs to this thread alone.
    lock.unlock();
    // A connection the database dropped while it sat idle (a restart, an administrator) is opened
    // again before it is used: reading what waits on it shows the server's goodbye.
    if (PQconsumeInput(c) == 0 || PQstatus(c) != CONNECTION_OK) PQreset(c);
    return c;
}

// Runs `f` on a borrowed connection, and the Lease spans both attempts. As `f` may run twice, it
// has to build its results from scratch inside itself. It must use the connection it is given and
// not call other store methods, which would borrow a second one. The return type is deduced, so
// this definition has to stand above its users.
template <typename F>
auto PostgresStore::Call(F&& f) {
    Lease c(*this);
    try {
        return f(static_cast<pg_conn*>(c));
    } catch (const std::exception&) {
        // The connection died under the call (the database restarted since its last use):
        // nothing of the call was applied, so it runs once more on the connection made anew.
        if (PQstatus(c) != CONNECTION_BAD) throw;
        PQreset(c);
    }
    return f(static_cast<pg_conn*>(c));
}

void PostgresStore::Release(pg_conn* c) {
    // A call that failed inside a transaction must not leave the next one in it.
    if (PQtransactionStatus(c) != PQTRANS_IDLE) PQclear(PQexec(c, "ROLLBACK"));
    // Locked only after the rollback, so no other thread can pick up the connection before it is
    // clear of the old transaction.
    std::lock_guard lock(_mutex);
    _idle.push_back(c);
    _free.notify_one();
}

std::optional<Account> PostgresStore::FindOrCreateAccount(const std::string& titleId, const std::string& customIdHash,
                                                          bool create, const std::string& newPlayerId, bool& created) {
    return Call([&](pg_conn* c) -> std::optional<Account> {
        // Reset inside the lambda because Call() may run it a second time.
        created = false;
        if (create) {
            // Two first logins of one id at once: one inserts, the other finds it below.
            Result add = Run(c,
                             "INSERT INTO accounts(player_id, title_id, custom_hash) VALUES($1, $2, $3) "
                             "ON CONFLICT (title_id, custom_hash) DO NOTHING RETURNING player_id",
                             {newPlayerId, titleId, customIdHash});
            // RETURNING yields a row only when the insert took place; on a conflict the result is
            // empty and the lookup below answers. A new account has the empty display name that
            // the column defaults to.
            if (Rows(add) == 1) {
                created = true;
                return Account{newPlayerId, titleId, ""};
            }
        }
        Result find = Run(c, "SELECT player_id, display_name FROM accounts WHERE title_id = $1 AND custom_hash = $2",
                          {titleId, customIdHash});
        if (Rows(find) == 0) return std::nullopt;
        return Account{Text(find, 0, 0), titleId, Text(find, 0, 1)};
    });
}

// The player must already have an account: the foreign key refuses the row otherwise, and Run()
// throws.
void PostgresStore::AddSession(const std::string& tokenHash, const std::string& playerId, std::int64_t expiresMs) {
    return Call([&](pg_conn* c) -> void {
        Run(c, "INSERT INTO sessions(token_hash, player_id, expires_ms) VALUES($1, $2, $3)", {tokenHash, playerId, expiresMs});
    });
}

std::optional<Account> PostgresStore::FindSession(const std::string& tokenHash, std::int64_t nowMs) {
    return Call([&](pg_conn* c) -> std::optional<Account> {
        // The comparison is strict, so a session whose expiry equals `nowMs` no longer counts.
        Result find = Run(c,
                          "SELECT a.player_id, a.title_id, a.display_name FROM sessions s JOIN accounts a "
                          "ON a.player_id = s.player_id WHERE s.token_hash = $1 AND s.expires_ms > $2",
                          {tokenHash, nowMs});
        if (Rows(find) == 0) return std::nullopt;
        return Account{Text(find, 0, 0), Text(find, 0, 1), Text(find, 0, 2)};
    });
}

std::optional<Account> PostgresStore::FindAccount(const std::string& playerId) {
    return Call([&](pg_conn* c) -> std::optional<Account> {
        Result find = Run(c, "SELECT player_id, title_id, display_name FROM accounts WHERE player_id = $1", {playerId});
        if (Rows(find) == 0) return std::nullopt;
        return Account{Text(find, 0, 0), Text(find, 0, 1), Text(find, 0, 2)};
    });
}

// An unknown player matches no row, which is not an error: the call changes nothing.
void PostgresStore::SetDisplayName(const std::string& playerId, const std::string& name) {
    return Call([&](pg_conn* c) -> void {
        Run(c, "UPDATE accounts SET display_name = $1 WHERE player_id = $2", {name, playerId});
    });
}

bool PostgresStore::PutUserData(const std::string& playerId, const std::vector<StoredData>& items, int maxKeys) {
    return Call([&](pg_conn* c) -> bool {
        Transaction t(c);
        // Without the lock two parallel calls could each count without seeing the other's new
        // keys, and together exceed the limit.
        LockPlayer(c, playerId);
        for (const StoredData& d : items) {
            Run(c,
                "INSERT INTO user_data(player_id, key, value, public) VALUES($1, $2, $3, $4) "
                "ON CONFLICT (player_id, key) DO UPDATE SET value = excluded.value, public = excluded.public",
                {playerId, d.key, d.value, d.isPublic ? 1 : 0});
        }
        // Counted after the writes, so overwritten keys are not counted twice. With a limit of 10
        // and 9 keys held, writing one old and one new key gives 10 and passes; two new ones give
        // 11.
        Result count = Run(c, "SELECT COUNT(*) FROM user_data WHERE player_id = $1", {playerId});
        // Leaving without Commit() makes the Transaction roll back every item written above.
        if (Int(count, 0, 0) > maxKeys) return false;
        t.Commit();
        return true;
    });
}

// Answers in the order of `keys`. A key the player does not hold is left out, so the result can be
// shorter than the request.
std::vector<StoredData> PostgresStore::GetUserData(const std::string& playerId, const std::vector<std::string>& keys) {
    return Call([&](pg_conn* c) -> std::vector<StoredData> {
        std::vector<StoredData> out;
        for (const std::string& key : keys) {
            Result get = Run(c, "SELECT value, public FROM user_data WHERE player_id = $1 AND key = $2", {playerId, key});
            if (Rows(get) == 1) out.push_back({key, Text(get, 0, 0), Int(get, 0, 1) != 0});
        }
        return out;
    });
}

// A pair without a stored value is skipped, so callers must match rows by name and version, not by
// index.
std::vector<StatRow> PostgresStore::GetStatistics(const std::string& playerId,
                                                  const std::vector<std::pair<std::string, std::int64_t>>& names) {
    return Call([&](pg_conn* c) -> std::vector<StatRow> {
        std::vector<StatRow> out;
        for (const auto& [name, version] : names) {
            Result get = Run(c, "SELECT value, reached_ms FROM statistics WHERE player_id = $1 AND name = $2 AND version = $3",
                             {playerId, name, version});
            if (Rows(get) == 1) out.push_back({name, version, Int(get, 0, 0), Int(get, 0, 1)});
        }
        return out;
    });
}

std::vector<StatRow> PostgresStore::UpdateStatistics(const std::string& playerId, const std::string& titleId,
                                                     const std::vector<StatWrite>& writes, std::int64_t nowMs) {
    return Call([&](pg_conn* c) -> std::vector<StatRow> {
        Transaction t(c);
        // Two parallel sums of 5 on a stored 10 could otherwise both read 10 and both store 15;
        // with the lock the second reads 15 and stores 20.
        LockPlayer(c, playerId);
        std::vector<StatRow> out;
        for (const StatWrite& w : writes) {
            std::optional<std::int64_t> old;
            std::int64_t reached = nowMs;
            // Sees what earlier entries of `writes` stored in this transaction, so a name given
            // twice is aggregated twice and answered with two rows.
            Result get = Run(c, "SELECT value, reached_ms FROM statistics WHERE player_id = $1 AND name = $2 AND version = $3",
                             {playerId, w.name, w.version});
            if (Rows(get) == 1) {
                old = Int(get, 0, 0);
                reached = Int(get, 0, 1);
            }
            const std::int64_t value = Aggregate(w.aggregation, old, w.value);
            // The time moves only when the value does, as it breaks ties. Under Max, 500 reached
            // at 1000 keeps both after a 400 at 2000, while a 600 at 2000 stores 600 and 2000.
            if (!old || value != *old) reached = nowMs;
            Run(c,
                "INSERT INTO statistics(title_id, name, version, player_id, value, reached_ms) VALUES($1, $2, $3, $4, $5, $6) "
                "ON CONFLICT (player_id, name, version) DO UPDATE SET value = excluded.value, reached_ms = excluded.reached_ms",
                {titleId, w.name, w.version, playerId, value, reached});
            out.push_back({w.name, w.version, value, reached});
        }
        t.Commit();
        return out;
    });
}

// The order has to match the comparison in Position(), and the statistics_board index follows it
// too. Positions are 0-based over the whole board: with `start` 10 the first row returned is 10.
std::vector<BoardEntry> PostgresStore::Top(const std::string& titleId, const std::string& name, std::int64_t version,
                                           int start, int count) {
    return Call([&](pg_conn* c) -> std::vector<BoardEntry> {
        const std::string sql = std::string(kBoardColumns) +
                                "WHERE s.title_id = $1 AND s.name = $2 AND s.version = $3 "
                                "ORDER BY s.value DESC, s.reached_ms ASC, s.player_id ASC LIMIT $4 OFFSET $5";
        Result top = Run(c, sql.c_str(), {titleId, name, version, count, start});
        std::vector<BoardEntry> out;
        for (int row = 0; row < Rows(top); ++row)
            out.push_back({start + row, Text(top, row, 0), Text(top, row, 1), Int(top, row, 2), Bool(top, row, 3)});
        return out;
    });
}

std::optional<int> PostgresStore::Position(const std::string& titleId, const std::string& name, std::int64_t version,
                                           const std::string& playerId) {
    return Call([&](pg_conn* c) -> std::optional<int> {
        // The primary key has no title in it, so the title is checked here to keep a player off
        // another title's board.
        Result own = Run(c,
                         "SELECT value, reached_ms FROM statistics WHERE player_id = $1 AND name = $2 AND version = $3 "
                         "AND title_id = $4",
                         {playerId, name, version, titleId});
        if (Rows(own) == 0) return std::nullopt;
        const std::int64_t value = Int(own, 0, 0), reached = Int(own, 0, 1);
        // Counts the entries that Top() would list first. Where one player has 90 and two have 80
        // reached at the same moment, the one with the larger id has two ahead and gets position
        // 2.
        Result ahead = Run(c,
                           "SELECT COUNT(*) FROM statistics WHERE title_id = $1 AND name = $2 AND version = $3 AND (value > $4 "
                           "OR (value = $4 AND (reached_ms < $5 OR (reached_ms = $5 AND player_id < $6))))",
                           {titleId, name, version, value, reached, playerId});
        return static_cast<int>(Int(ahead, 0, 0));
    });
}

int PostgresStore::Count(const std::string& titleId, const std::string& name, std::int64_t version) {
    return Call([&](pg_conn* c) -> int {
        Result count = Run(c, "SELECT COUNT(*) FROM statistics WHERE title_id = $1 AND name = $2 AND version = $3",
                           {titleId, name, version});
        // COUNT(*) yields one row even for an empty board, so this reads 0 there.
        return static_cast<int>(Int(count, 0, 0));
    });
}

std::vector<std::string> PostgresStore::Achievements(const std::string& playerId) {
    return Call([&](pg_conn* c) -> std::vector<std::string> {
        // Sorted bytewise through the column's collation, so the order does not depend on the
        // database's locale.
        Result get = Run(c, "SELECT id FROM achievements WHERE player_id = $1 ORDER BY id", {playerId});
        std::vector<std::string> out;
        for (int row = 0; row < Rows(get); ++row) out.push_back(Text(get, row, 0));
        return out;
    });
}

void PostgresStore::UnlockAchievement(const std::string& playerId, const std::string& id, std::int64_t nowMs) {
    return Call([&](pg_conn* c) -> void {
        // Unlocking again is no error and keeps the time of the first unlock.
        Run(c, "INSERT INTO achievements(player_id, id, unlocked_ms) VALUES($1, $2, $3) ON CONFLICT DO NOTHING",
            {playerId, id, nowMs});
    });
}

void PostgresStore::MarkVerified(const std::string& playerId, const std::string& name, std::int64_t version,
                                 std::int64_t value) {
    return Call([&](pg_conn* c) -> void {
        // The value is part of the key, so one period can hold several verified values, and
        // marking the same one again changes nothing. The statistic itself is neither read nor
        // changed.
        Run(c, "INSERT INTO verified(player_id, name, version, value) VALUES($1, $2, $3, $4) ON CONFLICT DO NOTHING",
            {playerId, name, version, value});
    });
}

}  // namespace hex::backend
