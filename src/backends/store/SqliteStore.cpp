#include "backends/store/SqliteStore.h"

#include <sqlite3.h>

#include <cstdint>
#include <filesystem>

namespace glacier {

namespace {
// Untyped value column: SQLite keeps each value's own storage class (TEXT or INTEGER), so "5"
// stays a string and 5 stays an integer.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Binds a text; an empty view may carry a null pointer, which SQLite would read as NULL.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}
}  // namespace

SqliteStore::~SqliteStore() { Close(); }

bool SqliteStore::Open(const std::string& path, std::string* error) {
    Close();
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        Close();
        return false;
    };
    std::error_code ec;
    std::filesystem::path p(path);
    if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path(), ec);

    if (sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
        return fail("cannot open store " + path + ": " + why);
    }
    path_ = path;
    sqlite3_busy_timeout(db_, 2000);
    // WAL with full sync: a commit is on disk when COMMIT returns.
    if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") || !Exec(kSchema))
        return fail("cannot use store " + path + ": " + lastError_);

    sqlite3_stmt* all = nullptr;
    if (!Prepare("SELECT key, value FROM kv", &all)) return fail("cannot read store " + path + ": " + lastError_);
    int rc;
    while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(all, 0)));
        const int64_t wide = sqlite3_column_int64(all, 1);
        if (sqlite3_column_type(all, 1) == SQLITE_INTEGER && wide >= INT32_MIN && wide <= INT32_MAX) {
            values_[key] = static_cast<int>(wide);
        } else {
            // Text, or an integer too wide for the game's 32-bit numbers: kept as its text, so it
            // reads as no integer at all (the key's default) instead of its low 32 bits.
            const unsigned char* text = sqlite3_column_text(all, 1);
            values_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                       static_cast<size_t>(sqlite3_column_bytes(all, 1)));
        }
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE) return fail("cannot read store " + path + ": " + sqlite3_errmsg(db_));

    if (!Prepare("INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", &put_) ||
        !Prepare("DELETE FROM kv WHERE key = ?1", &delete_))
        return fail("cannot prepare store " + path + ": " + lastError_);
    lastError_.clear();
    return true;
}

void SqliteStore::Close() {
    if (db_) {
        if (inTransaction_) Exec("COMMIT");
        inTransaction_ = false;
        Finalize();
        sqlite3_close(db_);
        db_ = nullptr;
    }
    values_.clear();
}

void SqliteStore::Finalize() {
    for (sqlite3_stmt** s : {&put_, &delete_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
}

bool SqliteStore::Exec(const char* sql) {
    char* msg = nullptr;
    if (sqlite3_exec(db_, sql, nullptr, nullptr, &msg) == SQLITE_OK) return true;
    lastError_ = msg ? msg : sqlite3_errmsg(db_);
    sqlite3_free(msg);
    return false;
}

bool SqliteStore::Prepare(const char* sql, sqlite3_stmt** stmt) {
    if (sqlite3_prepare_v2(db_, sql, -1, stmt, nullptr) == SQLITE_OK) return true;
    lastError_ = sqlite3_errmsg(db_);
    return false;
}

void SqliteStore::Check(int rc, const char* what) {
    if (rc != SQLITE_DONE && rc != SQLITE_OK) lastError_ = std::string(what) + ": " + sqlite3_errmsg(db_);
}

void SqliteStore::BeginIfNeeded() {
    if (!db_ || inTransaction_) return;
    inTransaction_ = Exec("BEGIN IMMEDIATE");
}

bool SqliteStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string SqliteStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(fallback);
    return std::get<std::string>(it->second);
}

int SqliteStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), std::string(value));
    if (!db_) return;
    BeginIfNeeded();
    BindText(put_, 1, key);
    BindText(put_, 2, value);
    Check(sqlite3_step(put_), "write");
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
}

void SqliteStore::SetInt(std::string_view key, int value) {
    values_.insert_or_assign(std::string(key), value);
    if (!db_) return;
    BeginIfNeeded();
    BindText(put_, 1, key);
    sqlite3_bind_int64(put_, 2, value);
    Check(sqlite3_step(put_), "write");
    sqlite3_reset(put_);
    sqlite3_clear_bindings(put_);
}

void SqliteStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    if (!db_) return;
    BeginIfNeeded();
    BindText(delete_, 1, key);
    Check(sqlite3_step(delete_), "delete");
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
}

void SqliteStore::Flush() {
    if (!db_ || !inTransaction_) return;
    if (Exec("COMMIT")) {
        inTransaction_ = false;
        return;
    }
    // A busy commit stays pending and is retried at the next flush; SQLite rolls back on other
    // failures (disk full, I/O error), and then the next write opens a new transaction.
    lastError_ = "commit: " + lastError_;
    inTransaction_ = sqlite3_get_autocommit(db_) == 0;
}

}  // namespace glacier
