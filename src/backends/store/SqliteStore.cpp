#include "backends/store/SqliteStore.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>

namespace glacier {

namespace {
// Untyped value column: SQLite keeps each value's own storage class (TEXT or INTEGER), so "5"
// stays a string and 5 stays an integer.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID";

// Start-up may wait for the file a little longer than a frame may: nothing is drawn yet.
constexpr int kOpenBusyTimeoutMs = 1000;

// Binds a text; an empty view may carry a null pointer, which SQLite would read as NULL.
// Binds without a copy: every caller steps and resets the statement while `text` is alive.
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()), SQLITE_STATIC);
}
}  // namespace

SqliteStore::~SqliteStore() { Close(); }

bool SqliteStore::Open(const std::string& path, std::string* error) {
    Close();
    pending_.clear();
    disabledWhy_.clear();
    held_ = false;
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
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    // A file SQLite could open only for reading still holds the player's progress: it is read,
    // and every save waits in the queue until the file can be written again.
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    // WAL with full sync: a commit is on disk when COMMIT returns.
    if (!readOnly_ && (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=FULL") || !Exec(kSchema)))
        return fail("cannot use store " + path + ": " + lastError_);

    sqlite3_stmt* all = nullptr;
    if (!Prepare("SELECT key, value FROM kv", &all)) {
        // A read-only file that was never a store (an empty file) simply has nothing in it.
        if (!readOnly_) return fail("cannot read store " + path + ": " + lastError_);
    } else {
        int rc;
        while ((rc = sqlite3_step(all)) == SQLITE_ROW) {
            std::string key(reinterpret_cast<const char*>(sqlite3_column_text(all, 0)),
                            static_cast<size_t>(sqlite3_column_bytes(all, 0)));
            const int64_t wide = sqlite3_column_int64(all, 1);
            if (sqlite3_column_type(all, 1) == SQLITE_INTEGER && wide >= INT32_MIN && wide <= INT32_MAX) {
                values_[key] = static_cast<int>(wide);
            } else {
                // Text, or an integer too wide for the game's 32-bit numbers: kept as its text, so
                // it reads as no integer at all (the key's default) instead of its low 32 bits.
                const unsigned char* text = sqlite3_column_text(all, 1);
                values_[key] = std::string(text ? reinterpret_cast<const char*>(text) : "",
                                           static_cast<size_t>(sqlite3_column_bytes(all, 1)));
            }
        }
        sqlite3_finalize(all);
        if (rc != SQLITE_DONE) return fail("cannot read store " + path + ": " + sqlite3_errmsg(db_));
    }
    KeepSpareEntries();
    lastError_.clear();
    failing_ = false;
    if (readOnly_) {
        failing_ = true;
        lastError_ = "the store " + path + " is read-only";
    } else if (!PrepareStatements()) {
        return fail("cannot prepare store " + path + ": " + lastError_);
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return true;
}

bool SqliteStore::Reopen() {
    Finalize();
    sqlite3_close(db_);
    db_ = nullptr;
    if (sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        lastError_ = "cannot open store " + path_ + ": " + (db_ ? sqlite3_errmsg(db_) : "out of memory");
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    readOnly_ = sqlite3_db_readonly(db_, "main") == 1;
    if (readOnly_) {
        lastError_ = "the store " + path_ + " is read-only";
        return false;
    }
    return Exec("PRAGMA journal_mode=WAL") && Exec("PRAGMA synchronous=FULL") && Exec(kSchema) && PrepareStatements();
}

void SqliteStore::Close() {
    if (db_) {
        if (!pending_.empty() && Commit()) failing_ = false;  // one last try; pendingCount tells
        Finalize();
        sqlite3_close(db_);
        db_ = nullptr;
    }
    values_.clear();
}

void SqliteStore::SetWritesDisabled(std::string why) {
    disabledWhy_ = std::move(why);
    failing_ = true;
    lastError_ = disabledWhy_;
}

void SqliteStore::HoldWrites(std::string why) {
    SetWritesDisabled(std::move(why));
    held_ = true;
}

bool SqliteStore::KeepCopy(std::string_view stamp, std::string& where) {
    if (!db_) return false;
    namespace fs = std::filesystem;
    std::string target;
    std::error_code ec;
    for (int n = 1; n < 100; ++n) {
        target = path_ + "." + std::string(stamp) + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".old";
        if (!fs::exists(fs::symlink_status(target, ec))) break;
        target.clear();
    }
    if (target.empty()) {
        lastError_ = "too many kept copies of " + path_;
        return false;
    }
    // VACUUM INTO writes a consistent snapshot and refuses a file that already exists; the name
    // is bound, never spliced into the statement.
    sqlite3_stmt* copy = nullptr;
    if (!Prepare("VACUUM INTO ?1", &copy)) return false;
    BindText(copy, 1, target);
    const int rc = sqlite3_step(copy);
    if (rc != SQLITE_DONE) lastError_ = "cannot copy " + path_ + " to " + target + ": " + sqlite3_errmsg(db_);
    sqlite3_finalize(copy);
    if (rc != SQLITE_DONE) {
        fs::remove(target, ec);  // a part-written copy is no copy
        return false;
    }
    // The copy and its name are on disk before anything in the store may change.
    bool synced = false;
    if (const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC); fd >= 0) {
        synced = ::fsync(fd) == 0;
        ::close(fd);
    }
    const std::string folder = fs::path(target).parent_path().string();
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        synced = ::fsync(dir) == 0 && synced;
        ::close(dir);
    }
    if (!synced) {
        lastError_ = "cannot sync the copy " + target;
        return false;
    }
    where = target;
    return true;
}

void SqliteStore::Finalize() {
    for (sqlite3_stmt** s : {&put_, &delete_, &begin_, &commit_}) {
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

// The statements of a commit, prepared once: a commit then parses no SQL (and so allocates only
// what SQLite itself needs to write).
bool SqliteStore::PrepareStatements() {
    return Prepare("INSERT OR REPLACE INTO kv (key, value) VALUES (?1, ?2)", &put_) &&
           Prepare("DELETE FROM kv WHERE key = ?1", &delete_) && Prepare("BEGIN IMMEDIATE", &begin_) &&
           Prepare("COMMIT", &commit_);
}

bool SqliteStore::Run(sqlite3_stmt* stmt) {
    const int rc = sqlite3_step(stmt);
    if (rc != SQLITE_DONE) lastError_ = sqlite3_errmsg(db_);
    sqlite3_reset(stmt);
    return rc == SQLITE_DONE;
}

bool SqliteStore::Commit() {
    if (!db_ || readOnly_ || !disabledWhy_.empty() || !put_ || !delete_ || !begin_ || !commit_) return false;
    if (!Run(begin_)) {
        lastError_ = "save: " + lastError_;
        return false;
    }
    bool ok = true;
    for (const auto& [key, value] : pending_) {
        sqlite3_stmt* stmt = value ? put_ : delete_;
        BindText(stmt, 1, key);
        if (value) {
            if (const auto* text = std::get_if<std::string>(&*value)) BindText(stmt, 2, *text);
            else sqlite3_bind_int64(stmt, 2, std::get<int>(*value));
        }
        const int rc = sqlite3_step(stmt);
        if (rc != SQLITE_DONE) {
            lastError_ = std::string("save: ") + sqlite3_errmsg(db_);
            ok = false;
        }
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (!ok) break;
    }
    if (ok && !Run(commit_)) {
        lastError_ = "save: " + lastError_;
        ok = false;
    }
    // A failed step or commit leaves nothing half-written: the transaction is rolled back (SQLite
    // may have done so already) and the whole queue stays for the next try.
    if (!ok) {
        if (sqlite3_get_autocommit(db_) == 0) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    // The written entries are kept for the next saves, with room for a long key and value.
    while (!pending_.empty()) {
        auto node = pending_.extract(pending_.begin());
        node.key().reserve(64);
        if (node.mapped())
            if (auto* text = std::get_if<std::string>(&*node.mapped())) text->reserve(64);
        spare_.push_back(std::move(node));
    }
    return true;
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

namespace {
// Puts `value` into `slot` in place: a string goes into the one already there, keeping its room.
void AssignInPlace(SqliteStore::Value& slot, std::string_view value) {
    if (auto* text = std::get_if<std::string>(&slot)) text->assign(value);
    else slot = std::string(value);
}
}  // namespace

void SqliteStore::KeepSpareEntries() {
    // Entries made now, with room for a long key and value, for the keys saved for the first
    // time later (a reward's count in the middle of a run): such a save allocates nothing.
    constexpr size_t kSpare = 64;
    spareValues_.reserve(kSpare);
    spare_.reserve(256);
    std::map<std::string, Value, std::less<>> values;
    std::map<std::string, std::optional<Value>, std::less<>> pending;
    for (size_t i = spareValues_.size(); i < kSpare; ++i) {
        auto value = values.extract(values.emplace(std::to_string(i), std::string()).first);
        value.key().reserve(64);
        std::get<std::string>(value.mapped()).reserve(64);
        spareValues_.push_back(std::move(value));
    }
    for (size_t i = spare_.size(); i < kSpare; ++i) {
        auto entry = pending.extract(pending.emplace(std::to_string(i), Value(std::string())).first);
        entry.key().reserve(64);
        std::get<std::string>(*entry.mapped()).reserve(64);
        spare_.push_back(std::move(entry));
    }
}

std::optional<SqliteStore::Value>& SqliteStore::Pending(std::string_view key) {
    if (auto it = pending_.find(key); it != pending_.end()) return it->second;
    // A queue entry kept from an earlier commit takes the key: saving allocates nothing once the
    // store has saved as many keys at once before.
    if (!spare_.empty()) {
        auto node = std::move(spare_.back());
        spare_.pop_back();
        node.key().assign(key);
        return pending_.insert(std::move(node)).position->second;
    }
    return pending_.emplace(std::string(key), std::nullopt).first->second;
}

SqliteStore::Value& SqliteStore::NewValue(std::string_view key) {
    if (spareValues_.empty()) return values_.emplace(std::string(key), Value{}).first->second;
    auto node = std::move(spareValues_.back());
    spareValues_.pop_back();
    node.key().assign(key);
    return values_.insert(std::move(node)).position->second;
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
    if (auto it = values_.find(key); it != values_.end()) AssignInPlace(it->second, value);
    else AssignInPlace(NewValue(key), value);
    std::optional<Value>& slot = Pending(key);
    if (slot) AssignInPlace(*slot, value);
    else slot.emplace(std::string(value));
}

void SqliteStore::SetInt(std::string_view key, int value) {
    if (auto it = values_.find(key); it != values_.end()) it->second = value;
    else NewValue(key) = value;
    Pending(key) = Value(value);
}

void SqliteStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
    Pending(key) = std::nullopt;
}

void SqliteStore::Flush() {
    if (pending_.empty() || !db_) return;
    if (oncePerFrame_) {
        flushDue_ = true;
        return;
    }
    CommitNow();
}

void SqliteStore::EndFrame() {
    if (!flushDue_) return;
    flushDue_ = false;
    if (!pending_.empty() && db_) CommitNow();
}

void SqliteStore::CommitNow() {
    // While the file refuses writes, saves only join the queue: trying on every save would cost
    // each frame a failed transaction. RetryPending tries again at its interval.
    if (failing_) return;
    if (!Commit()) {
        failing_ = true;
        nextRetry_ = std::chrono::steady_clock::now() + kRetryInterval;
    }
}

void SqliteStore::RetryPending() {
    if (!failing_ || !disabledWhy_.empty() || !db_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextRetry_) return;
    nextRetry_ = now + kRetryInterval;
    if (readOnly_ && !Reopen()) return;  // the file may have been made writable since
    if (pending_.empty() || Commit()) {
        failing_ = false;
        lastError_.clear();
    }
}

}  // namespace glacier
