#pragma once
#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace glacier {

/// The device's key-value store in one SQLite file. Values keep their type (text or integer).
/// Reads are served from a copy kept in memory. Every write goes into one queue of pending saves
/// (the latest value of each key wins); Flush commits the queue in one durable transaction. A
/// commit that fails (disk full, read-only file, another program holding the file) leaves the
/// queue as it is, and RetryPending writes it again later, so no save is dropped and none ever
/// waits more than a few milliseconds for the file.
class SqliteStore : public KeyValueStore {
public:
    SqliteStore() = default;
    ~SqliteStore() override;  // tries a last commit of what is pending and closes the file
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// Opens (creating when missing) the store file and its folder; false with `error` set when
    /// the file cannot be opened or is not a store. A file that opens only for reading is kept
    /// (its progress still loads) and Status says failing from the start.
    bool Open(const std::string& path, std::string* error = nullptr);
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    /// Tries a last commit of what is pending and closes the file.
    void Close();

    /// Keeps every write in memory and never touches the file (a second copy of the game on
    /// the same store); Status then says anotherCopy.
    void SetWritesDisabled(std::string why);
    /// A consistent copy of the file's committed contents beside it, named
    /// "<store>.<stamp>.old" ("-2", "-3", ... before ".old" when that name is taken: an earlier
    /// copy is never replaced), synced to disk.
    bool KeepCopy(std::string_view stamp, std::string& where) override;
    /// Like SetWritesDisabled, but Status says failing (the saves are refused, not another copy's).
    void HoldWrites(std::string why) override;

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    void Flush() override;
    void RetryPending() override;
    void EndFrame() override;
    /// With `on`, Flush only marks the saves so far as due and EndFrame commits them: however
    /// many times a frame saves (a run's end writes several groups of keys), the game waits for
    /// one durable transaction.
    void SetCommitOncePerFrame(bool on) { oncePerFrame_ = on; }
    SaveStatus Status() const override {
        return !disabledWhy_.empty() && !held_ ? SaveStatus::anotherCopy
               : failing_                      ? SaveStatus::failing
                                               : SaveStatus::saving;
    }
    std::string SaveError() const override { return failing_ ? lastError_ : std::string(); }
    std::map<std::string, Value> Entries() const override { return {values_.begin(), values_.end()}; }

    /// Saves waiting to be written (0 once everything is on disk; still known after Close).
    size_t pendingCount() const { return pending_.size(); }
    /// The last failure met while writing (empty when none).
    const std::string& lastError() const { return lastError_; }
    /// How long a commit may wait for a file another program holds, in milliseconds.
    static constexpr int kBusyTimeoutMs = 4;
    /// How often a failed commit is tried again.
    static constexpr std::chrono::milliseconds kRetryInterval{500};

private:
    bool Exec(const char* sql);
    bool Prepare(const char* sql, sqlite3_stmt** stmt);
    bool Commit();
    void CommitNow();
    bool Reopen();
    void Finalize();
    bool PrepareStatements();
    bool Run(sqlite3_stmt* stmt);  // steps a statement without results and resets it

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* begin_ = nullptr;
    sqlite3_stmt* commit_ = nullptr;
    std::string path_;
    std::string lastError_;
    std::string disabledWhy_;
    bool failing_ = false;
    bool readOnly_ = false;
    bool oncePerFrame_ = false;
    bool flushDue_ = false;
    bool held_ = false;  // writes disabled by HoldWrites rather than by another copy
    std::chrono::steady_clock::time_point nextRetry_{};
    std::map<std::string, Value, std::less<>> values_;
    // The pending-save queue: key -> value to write, or nothing for a deletion.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    // Entries of the queue already written, kept to take the next saves' keys.
    std::vector<std::map<std::string, std::optional<Value>, std::less<>>::node_type> spare_;
    std::vector<std::map<std::string, Value, std::less<>>::node_type> spareValues_;
    /// The queue's entry for `key` (a new one holds nothing yet).
    std::optional<Value>& Pending(std::string_view key);
    /// A new entry of values_ for `key`, made from a spare one while there are any.
    Value& NewValue(std::string_view key);
    void KeepSpareEntries();
};

}  // namespace glacier
