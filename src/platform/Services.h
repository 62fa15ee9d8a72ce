#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/DateTime.h"

namespace glacier {

class AdNetwork;
class Browser;
class Clipboard;
class NotificationScheduler;

/// Whether what the game saves reaches the device.
enum class SaveStatus {
    saving,       // every save so far is on the device
    failing,      // saves are waiting: the device refuses them for now (full, read-only, busy)
    anotherCopy,  // another copy of the game holds the store: this one plays without saving
};

/// The device's key-value store: per-key string or integer values, written durably on Flush.
class KeyValueStore {
public:
    using Value = std::variant<std::string, int>;
    virtual ~KeyValueStore() = default;
    virtual bool HasKey(std::string_view key) const = 0;
    /// The string under the key; `fallback` when absent or when the key holds an integer.
    virtual std::string GetString(std::string_view key, std::string_view fallback = {}) const = 0;
    /// The integer under the key; `fallback` when absent or when the key holds a string.
    virtual int GetInt(std::string_view key, int fallback = 0) const = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    /// Makes every write so far durable.
    virtual void Flush() = 0;
    /// Every entry, sorted by key (dumps and tests).
    virtual std::map<std::string, Value> Entries() const = 0;
    /// Whether saves reach the device; the game shows the player when they do not.
    virtual SaveStatus Status() const { return SaveStatus::saving; }
    /// Why saves do not reach the device (empty while they do).
    virtual std::string SaveError() const { return {}; }
    /// Tries again to write saves the device refused; cheap to call every frame.
    virtual void RetryPending() {}
    /// The end of a frame: a store that gathers a frame's flushes commits them here, at once.
    virtual void EndFrame() {}
    /// Keeps a copy of the store as it is on the device, under a name carrying `stamp`, that is
    /// never replaced later; false when no copy could be made. `where` names the copy.
    virtual bool KeepCopy(std::string_view stamp, std::string& where) { return false; }
    /// Writes nothing more to the device for the rest of the run (the values stay readable in
    /// memory); Status then says failing, with `why`.
    virtual void HoldWrites(std::string why) {}
};

/// An in-memory store for tests; remembers what was flushed, so a test can check durability.
class MemoryStore : public KeyValueStore {
public:
    bool HasKey(std::string_view key) const override;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const override;
    int GetInt(std::string_view key, int fallback = 0) const override;
    void SetString(std::string_view key, std::string_view value) override;
    void SetInt(std::string_view key, int value) override;
    void DeleteKey(std::string_view key) override;
    void Flush() override;
    std::map<std::string, Value> Entries() const override { return {values_.begin(), values_.end()}; }

    SaveStatus Status() const override { return status; }
    std::string SaveError() const override { return error; }
    /// Keeps what was flushed in `copies` (unless `copyFails`), named "memory:<stamp>".
    bool KeepCopy(std::string_view stamp, std::string& where) override;
    void HoldWrites(std::string why) override;
    std::vector<std::pair<std::string, std::map<std::string, Value>>> copies;
    bool copyFails = false;

    /// What a crash right now would leave on the device.
    const std::map<std::string, Value>& flushed() const { return flushed_; }
    int flushCount = 0;
    /// What Status and SaveError answer: a test (or a front end keeping the game in memory
    /// because the device's store would not open) sets them.
    SaveStatus status = SaveStatus::saving;
    std::string error;

private:
    std::map<std::string, Value, std::less<>> values_;
    std::map<std::string, Value> flushed_;
    bool held_ = false;
};

/// Facts about the device: its unique id, its system language, the local clock.
class Device {
public:
    virtual ~Device() = default;
    virtual std::string UniqueId() const = 0;
    /// The system language by its English name ("English", "Russian", "Vietnamese", ...).
    virtual std::string SystemLanguage() const = 0;
    virtual DateTime LocalNow() const = 0;
    /// How far the local clock is ahead of UTC now, in seconds (it changes with daylight saving).
    virtual int64_t UtcOffsetSeconds() const { return 0; }
};

/// A device with fixed answers whose clock starts at `start` and advances with the engine's
/// unscaled time (headless runs and tests).
class FakeDevice : public Device {
public:
    std::string id = "test-device-0001";
    std::string language = "English";
    DateTime start{2026, 1, 1, 12, 0, 0};
    int64_t utcOffset = 0;  // seconds ahead of UTC
    std::string UniqueId() const override { return id; }
    std::string SystemLanguage() const override { return language; }
    DateTime LocalNow() const override;
    int64_t UtcOffsetSeconds() const override { return utcOffset; }
};

/// Named deployment settings (server addresses, ids), read from a file of `key = value` lines and
/// overridden by environment variables GLACIER_<KEY> (key upper-cased, non-alphanumerics as '_').
class Settings {
public:
    Settings();  // the built-in defaults
    /// Reads a settings file over the current values; false when it cannot be read.
    bool LoadFile(const std::string& path);
    void LoadText(std::string_view text);
    /// Applies GLACIER_* environment overrides.
    void ApplyEnvironment();
    std::string Get(std::string_view key, std::string_view fallback = {}) const;
    int GetInt(std::string_view key, int fallback) const;
    void Set(std::string_view key, std::string_view value) { values_[std::string(key)] = std::string(value); }
    const std::map<std::string, std::string, std::less<>>& all() const { return values_; }
    static std::string EnvName(std::string_view key);

private:
    std::map<std::string, std::string, std::less<>> values_;
};

/// The outside services the game reaches, set by the front end (or a test) before start-up.
struct Services {
    static KeyValueStore* store;
    static Device* device;
    static Settings* settings;
    /// The advertising network and the notification scheduler; nullptr when the device has none
    /// (the game then shows no adverts and schedules no reminder).
    static inline AdNetwork* ads = nullptr;
    static inline NotificationScheduler* notifications = nullptr;
    /// The system's browser (and store application) and clipboard; nullptr when the device has
    /// none (an outside address then stays unopened, a share text uncopied).
    static inline Browser* browser = nullptr;
    static inline Clipboard* clipboard = nullptr;
    /// The store, or a process-wide empty memory store when none was set (never null).
    static KeyValueStore& Store();
    static Device& Dev();
    static Settings& Config();
};

}  // namespace glacier
