#include "store/KeyValueStore.h"

#include <sqlite3.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <system_error>

#include "base/Log.h"

namespace hex {
namespace {

constexpr const char* kFileName = "store.sqlite";

// A file that exists and has bytes must start with SQLite's header; anything else is someone
// else's file (or damage) and is never touched.
bool LooksLikeDatabase(const std::filesystem::path& file, std::string& fault) {
    // The error_code overloads don't throw. When exists itself fails it returns false, so the path
    // counts as missing here and the later open has to report the problem.
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return true;
    if (!std::filesystem::is_regular_file(file, ec)) {
        fault = file.string() + " is not a regular file";
        return false;
    }
    // SQLite treats a zero-length file as a new database, so an empty file passes. If file_size
    // fails it returns the largest value, not 0, and the header read below decides.
    if (std::filesystem::file_size(file, ec) == 0 && !ec) return true;
    std::ifstream in(file, std::ios::binary);
    std::array<char, 16> head{};
    in.read(head.data(), head.size());
    static constexpr char kMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
    // The count check catches files shorter than the header: a 10-byte file gives gcount 10, and
    // one that can't be opened gives 0. The header is 15 characters plus a NUL, hence 16.
    if (in.gcount() != static_cast<std::streamsize>(head.size()) || std::memcmp(head.data(), kMagic, head.size()) != 0) {
        fault = file.string() + " is not a Hexpanse store (not an SQLite database); it was left untouched";
        return false;
    }
    return true;
}

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* has = nullptr;
    sqlite3_stmt* get = nullptr;
    sqlite3_stmt* set = nullptr;
    sqlite3_stmt* del = nullptr;
    std::filesystem::path file;

    // Statements go first, because sqlite3_close refuses to close a connection that still has
    // unfinalized ones. Finalizing null does nothing, so this also works when Open stopped
    // halfway.
    ~Impl() {
        for (sqlite3_stmt* s : {has, get, set, del}) sqlite3_finalize(s);
        if (db != nullptr) sqlite3_close(db);
    }

    // The handle is null only when SQLite could not allocate it; other failed opens still leave
    // one that carries the message.
    std::string Error() const { return db != nullptr ? sqlite3_errmsg(db) : "out of memory"; }

    bool Exec(const char* sql, std::string& fault) {
        char* message = nullptr;
        if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
        fault = message != nullptr ? message : Error();
        sqlite3_free(message);
        return false;
    }

    bool Prepare(const char* sql, sqlite3_stmt** out, std::string& fault) {
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, out, nullptr) == SQLITE_OK) return true;
        fault = Error();
        return false;
    }

    // Makes a statement ready for its next use.
    static void Done(sqlite3_stmt* s) {
        // Reset comes before the next bind, since SQLite rejects binding to a statement that is
        // still mid-run. It also ends the read a SELECT holds open, but keeps the bindings, so
        // those are cleared separately.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
    }
    static void BindKey(sqlite3_stmt* s, const std::string& key) {
        // The explicit length lets a key contain NUL bytes, and SQLITE_TRANSIENT makes SQLite copy
        // them, so the string need not outlive the call.
        sqlite3_bind_blob(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    // Runs a bound write to its end; a failure is logged as `what(key)` and reported.
    bool Write(sqlite3_stmt* s, const char* what, const std::string& key) const {
        // The step's code is saved because Done runs before it is tested. Resetting a failed
        // statement reports the same error again, so Error() still describes the step.
        const int rc = sqlite3_step(s);
        Done(s);
        if (rc != SQLITE_DONE) {
            Log::Error(std::string("KeyValueStore.") + what + "(" + key + "): " + Error());
            return false;
        }
        return true;
    }
};

KeyValueStore::KeyValueStore(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
KeyValueStore::~KeyValueStore() = default;

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& folder, std::string* error) {
    auto fail = [&](const std::string& fault) -> std::unique_ptr<KeyValueStore> {
        Log::Error("KeyValueStore: " + fault);
        if (error != nullptr) *error = fault;
        return nullptr;
    };
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // create_directories returns false for a folder that already exists, so its result is ignored
    // and ec and is_directory decide.
    if (ec || !std::filesystem::is_directory(folder, ec)) return fail("cannot create the data folder " + folder.string());

    auto impl = std::make_unique<Impl>();
    impl->file = folder / kFileName;
    std::string fault;
    if (!LooksLikeDatabase(impl->file, fault)) return fail(fault);
    if (sqlite3_open_v2(impl->file.c_str(), &impl->db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        return fail("cannot open " + impl->file.string() + ": " + impl->Error());
    }
    sqlite3_busy_timeout(impl->db, 5000);
    // WAL keeps readers and the writer apart and makes every commit atomic on disk; FULL syncs
    // each commit, so a value reported as stored survives a crash or a power cut.
    if (!impl->Exec("PRAGMA journal_mode=WAL;", fault) || !impl->Exec("PRAGMA synchronous=FULL;", fault) ||
        !impl->Exec("CREATE TABLE IF NOT EXISTS kv (key BLOB PRIMARY KEY NOT NULL, value BLOB NOT NULL) WITHOUT ROWID;", fault)) {
        return fail(impl->file.string() + ": " + fault);
    }
    // Preparing needs the kv table to exist, so this follows CREATE TABLE.
    if (!impl->Prepare("SELECT 1 FROM kv WHERE key = ?1;", &impl->has, fault) ||
        !impl->Prepare("SELECT value FROM kv WHERE key = ?1;", &impl->get, fault) ||
        !impl->Prepare("INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;",
                       &impl->set, fault) ||
        !impl->Prepare("DELETE FROM kv WHERE key = ?1;", &impl->del, fault)) {
        return fail(impl->file.string() + ": " + fault);
    }
    return std::unique_ptr<KeyValueStore>(new KeyValueStore(std::move(impl)));
}

std::filesystem::path KeyValueStore::DefaultFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // A relative value is ignored: "data" falls through to HOME, while "/srv/data" gives
    // "/srv/data/hexpanse". With neither variable usable, the folder is .hexpanse under the
    // working directory.
    if (xdg != nullptr && xdg[0] == '/') return std::filesystem::path(xdg) / "hexpanse";
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0') return std::filesystem::path(home) / ".local" / "share" / "hexpanse";
    return std::filesystem::current_path() / ".hexpanse";
}

std::optional<std::vector<std::string>> KeyValueStore::Keys() const {
    sqlite3_stmt* s = nullptr;
    std::string fault;
    if (!_impl->Prepare("SELECT key FROM kv ORDER BY key;", &s, fault)) {
        Log::Error("KeyValueStore.Keys: " + fault);
        return std::nullopt;
    }
    std::vector<std::string> keys;
    int rc = 0;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        // SQLite returns a null pointer for a zero-length blob, hence the "" fallback. The pointer
        // is valid only until the next step, so the bytes are copied at once.
        const auto* data = static_cast<const char*>(sqlite3_column_blob(s, 0));
        keys.emplace_back(data != nullptr ? data : "", static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    }
    sqlite3_finalize(s);
    // Only SQLITE_DONE means that all rows were read; otherwise the partial list is dropped. An
    // empty table gives an empty vector, not nullopt.
    if (rc != SQLITE_DONE) {
        Log::Error("KeyValueStore.Keys: " + _impl->Error());
        return std::nullopt;
    }
    return keys;
}

// A failed read is logged but returns false, just like a missing key; TryGet tells the two apart.
bool KeyValueStore::Has(const std::string& key) const {
    Impl::BindKey(_impl->has, key);
    const int rc = sqlite3_step(_impl->has);
    Impl::Done(_impl->has);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) Log::Error("KeyValueStore.Has(" + key + "): " + _impl->Error());
    return rc == SQLITE_ROW;
}

std::optional<std::string> KeyValueStore::Get(const std::string& key) const {
    std::string value;
    if (TryGet(key, value) != ReadResult::Found) return std::nullopt;
    return value;
}

// Writes `value` only when the result is Found; otherwise the caller's string keeps its content.
// The blob must be copied before Done, because the reset invalidates its pointer.
IKeyValueStore::ReadResult KeyValueStore::TryGet(const std::string& key, std::string& value) const {
    Impl::BindKey(_impl->get, key);
    ReadResult result = ReadResult::Missing;
    const int rc = sqlite3_step(_impl->get);
    if (rc == SQLITE_ROW) {
        const auto* data = static_cast<const char*>(sqlite3_column_blob(_impl->get, 0));
        const int size = sqlite3_column_bytes(_impl->get, 0);
        value = data != nullptr ? std::string(data, static_cast<std::size_t>(size)) : std::string();
        result = ReadResult::Found;
    } else if (rc != SQLITE_DONE) {
        Log::Error("KeyValueStore.Get(" + key + "): " + _impl->Error());
        result = ReadResult::Failed;
    }
    Impl::Done(_impl->get);
    return result;
}

bool KeyValueStore::Set(const std::string& key, const std::string& value) {
    // One statement in autocommit mode: one transaction, all or nothing.
    Impl::BindKey(_impl->set, key);
    sqlite3_bind_blob(_impl->set, 2, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
    return _impl->Write(_impl->set, "Set", key);
}

// Deleting a key that isn't there also ends in SQLITE_DONE, so it returns true.
bool KeyValueStore::Delete(const std::string& key) {
    Impl::BindKey(_impl->del, key);
    return _impl->Write(_impl->del, "Delete", key);
}

}  // namespace hex
