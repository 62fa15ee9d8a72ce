#pragma once
#include <memory>
#include <string>

#include "app/DesktopApps.h"
#include "app/Options.h"
#include "backends/device/SettingLocation.h"
#include "backends/net/CurlHttp.h"
#include "backends/rooms/BeastRooms.h"
#include "backends/ads/DesktopNotifications.h"
#include "backends/ads/HouseAdNetwork.h"
#include "backends/store/SqliteStore.h"
#include "platform/Services.h"

namespace glacier {

/// The device as a run sees it: the id and language from the flags or the system, and the clock
/// either the system's or, with --clock, the given time advancing with the game.
class ScenarioDevice : public FakeDevice {
public:
    bool systemClock = true;
    DateTime LocalNow() const override;
    int64_t UtcOffsetSeconds() const override;
};

/// An exclusive lock on a file, held while the object lives (flock: the system gives it up when
/// the process ends, however it ends).
class StoreLock {
public:
    ~StoreLock() { Release(); }
    /// Takes the lock on `path` (created when missing); false when another process holds it.
    bool Acquire(const std::string& path);
    void Release();

private:
    int fd_ = -1;
};

/// The outside services of one run of the game: settings, device and store, installed into
/// Services for the game and taken out again at shutdown.
class AppServices {
public:
    ~AppServices();
    /// Loads the settings, makes the device, opens (and seeds) the store and installs them all;
    /// false with `error` set when a flag's file cannot be used.
    bool Setup(const Options& options, std::string& error);
    /// Installs the browser and the clipboard: the desktop's own for a player at a window, or
    /// ones that print what they are given for a run nobody watches (headless, offscreen).
    void InstallSystemApps(bool atWindow);
    /// The exit code for a Setup that failed: a bad flag's file (kExitUsage) or an unusable device
    /// id file (kExitData).
    int SetupExitCode() const { return setupExit_; }
    /// Writes the dumps the flags ask for; false with `error` set when a file cannot be written.
    bool WriteDumps(const Options& options, std::string& error) const;
    /// Commits the store and uninstalls every service.
    void Shutdown();
    /// The game loop ends each frame with store().EndFrame(): a frame's saves commit there, once.
    void CommitSavesOncePerFrame() { sqlite_.SetCommitOncePerFrame(true); }
    /// Saved values the store still could not write when it closed (0 when all landed).
    size_t UnsavedAtExit() const;

    /// The whole store as a JSON object (keys sorted; strings and integers).
    std::string StoreJson() const;
    /// Writes every entry of a JSON object (key to string or integer) into the store and flushes.
    bool SeedStore(const std::string& jsonText, std::string& error);

    KeyValueStore& store() { return sqlite_.isOpen() ? static_cast<KeyValueStore&>(sqlite_) : memory_; }
    const KeyValueStore& store() const { return const_cast<AppServices*>(this)->store(); }
    const ScenarioDevice& device() const { return device_; }
    const Settings& settings() const { return settings_; }

private:
    /// Makes and installs the services after the store (adverts, reminders, HTTP, rooms).
    bool InstallServices(const Options& options);

    Settings settings_;
    ScenarioDevice device_;
    SqliteStore sqlite_;
    MemoryStore memory_;  // when the data folder's store cannot be opened
    StoreLock lock_;
    size_t unsavedAtExit_ = 0;
    int setupExit_ = kExitUsage;
    std::unique_ptr<CurlHttp> http_;
    PugiXmlReader xml_;
    std::unique_ptr<SettingLocation> location_;
    std::unique_ptr<BeastRooms> rooms_;
    std::unique_ptr<HouseAdNetwork> ads_;
    std::unique_ptr<DesktopNotificationScheduler> reminders_;
    std::unique_ptr<Browser> browser_;
    std::unique_ptr<Clipboard> clipboard_;
    bool installed_ = false;
};

}  // namespace glacier
