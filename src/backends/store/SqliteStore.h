#pragma once
#include <map>
#include <string>
#include <string_view>

#include "platform/Services.h"

struct sqlite3;
struct sqlite3_stmt;

namespace glacier {

/// The device's key-value store in one SQLite file. Values keep their type (text or integer).
/// Writes go into an open transaction; Flush commits it durably, so a crash loses only what was
/// written since the last Flush. Reads are served from a copy kept in memory.
class SqliteStore : public KeyValueStore {
public:
    SqliteStore() = default;
    ~SqliteStore() override;  // commits what is pending and closes the file
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    /// Opens (creating when missing) the store file and its folder; false with `error` set when
    /// the file cannot be opened or is not a store.
    bool Open(const std::string& path, std::string* error = nullptr);
    bool isOpen() const { return db_ != nullptr; }
    const std::string& path() const { return path_; }
    /// Commits what is pending and closes the file.
    void Close();

    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    void Flush() override;
    std::map<std::string, Value> Entries() const override { return {values_.begin(), values_.end()}; }

    /// The last SQLite failure met while writing (empty when none).
    const std::string& lastError() const { return lastError_; }

private:
    bool Exec(const char* sql);
    bool Prepare(const char* sql, sqlite3_stmt** stmt);
    void BeginIfNeeded();
    void Check(int rc, const char* what);
    void Finalize();

    sqlite3* db_ = nullptr;
    sqlite3_stmt* put_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    bool inTransaction_ = false;
    std::string path_;
    std::string lastError_;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace glacier
