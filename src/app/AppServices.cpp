#include "app/AppServices.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include "backends/device/DataFolder.h"
#include "backends/device/DeviceLanguage.h"
#include "backends/device/SettingsFile.h"
#include "app/HouseAds.h"
#include "backends/device/SystemDevice.h"
#include "core/Modules.h"
#include "platform/FileText.h"

namespace glacier {

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.flush();
    return static_cast<bool>(out);
}

}  // namespace

DateTime ScenarioDevice::LocalNow() const { return systemClock ? SystemLocalNow() : FakeDevice::LocalNow(); }
int64_t ScenarioDevice::UtcOffsetSeconds() const {
    return systemClock ? SystemUtcOffsetSeconds() : FakeDevice::UtcOffsetSeconds();
}

AppServices::~AppServices() { Shutdown(); }

bool AppServices::Setup(const Options& options, std::string& error) {
    // Settings: the built-in defaults, a settings file, then the environment.
    if (!LoadGameSettings(settings_, options.settingsPath, &error)) return false;
    if (!options.replayPath.empty()) {
        // A replay never reaches the servers (it would post the recorded game's score again) and
        // never hands the reminder to the desktop.
        for (const char* key : {"scoreServerBaseAddress", "geocodingServiceAddress", "makerFileServerAddress"})
            settings_.Set(key, "http://127.0.0.1:9");
        settings_.Set("roomServerAddress", "127.0.0.1");
        settings_.Set("roomServerPort", "9");
        settings_.Set("desktopReminders", "no");
    }

    // Device: a given id and language win; otherwise the system's (the id file is made on demand,
    // so a run with --device-id leaves the data folder alone).
    if (options.deviceId) {
        device_.id = *options.deviceId;
    } else {
        std::string folder = DataFolder();
        EnsureFolder(folder);
        std::optional<std::string> id = LoadOrCreateDeviceId(folder + "/device-id", error);
        if (!id) {
            setupExit_ = kExitData;
            return false;
        }
        device_.id = *id;
    }
    device_.language = options.deviceLanguage ? *options.deviceLanguage : LanguageFromLocale(MessagesLocale());
    device_.systemClock = !options.clock;
    if (options.clock) device_.start = *options.clock;

    // Store: the named file must open; the data folder's may fail, and the game then keeps its
    // state in memory for this run only. One copy of the game at a time holds the store's lock;
    // a second copy reads the saved progress but plays without saving, and says so, so that the
    // two never overwrite each other's coins.
    std::string storeError;
    if (!options.replayPath.empty()) {
        // A replay plays on the store it recorded, in memory: the player's own is left alone.
        return InstallServices(options);
    }
    const std::string storePath = options.storePath.empty() ? DefaultStorePath() : options.storePath;
    const bool locked = lock_.Acquire(storePath + ".lock");
    if (!options.storePath.empty()) {
        if (!sqlite_.Open(options.storePath, &storeError)) {
            error = storeError;
            return false;
        }
    } else if (!sqlite_.Open(DefaultStorePath(), &storeError)) {
        std::fprintf(stderr, "glacier: %s; progress will not be saved\n", storeError.c_str());
        memory_.status = SaveStatus::failing;
        memory_.error = storeError;
    }
    if (!locked) {
        sqlite_.SetWritesDisabled("the game is already running with " + storePath);
        memory_.status = SaveStatus::anotherCopy;
        std::fprintf(stderr, "glacier: the game is already running with %s; this copy plays without saving\n",
                     storePath.c_str());
    } else if (store().Status() == SaveStatus::failing && sqlite_.isOpen()) {
        std::fprintf(stderr, "glacier: %s; progress will be saved once it can be written\n",
                     store().SaveError().c_str());
    }
    if (!options.storeJsonPath.empty()) {
        std::string text;
        if (!ReadFileText(options.storeJsonPath, text)) {
            error = "cannot read --store-json file " + options.storeJsonPath;
            return false;
        }
        if (!SeedStore(text, error)) {
            error = "--store-json " + options.storeJsonPath + ": " + error;
            return false;
        }
    }

    return InstallServices(options);
}

bool AppServices::InstallServices(const Options& options) {
    // Adverts: the game's own house network. The reminder: recorded in the data folder and, when
    // the setting allows, handed to the desktop's user timers.
    ads_ = std::make_unique<HouseAdNetwork>(HouseAdSettings::From(settings_));
    ads_->creatives = HouseAdCards;
    const std::string desktop = settings_.Get("desktopReminders", "yes");
    // A run on a store of its own (--store) keeps its reminder beside that store, and a replay
    // beside its file, so they leave the data folder alone.
    const std::string reminderFolder =
        !options.replayPath.empty() ? std::filesystem::path(options.replayPath).parent_path().string()
        : options.storePath.empty() ? DataFolder()
                                    : std::filesystem::path(options.storePath).parent_path().string();
    reminders_ = std::make_unique<DesktopNotificationScheduler>(
        (reminderFolder.empty() ? std::string(".") : reminderFolder) + "/reminder.json",
        desktop == "yes" ? DesktopTimerTools::Find() : DesktopTimerTools{});

    Services::settings = &settings_;
    Services::device = &device_;
    Services::store = &store();
    // The score server, pictures and the geocoder over HTTP; the position from the settings.
    CurlHttp::Config http;
    http.caFile = settings_.Get("httpCaFile");
    http_ = std::make_unique<CurlHttp>(http);
    location_ = std::make_unique<SettingLocation>(settings_.Get("deviceLocation"));
    WebServices::http = http_.get();
    WebServices::xml = &xml_;
    WebServices::location = location_.get();
    WebServices::InstallPump();
    // Online races: the room server of the settings, connected only when a race is looked for.
    rooms_ = std::make_unique<BeastRooms>(BeastRooms::FromSettings(settings_));
    RoomServices::rooms = rooms_.get();
    RoomServices::InstallPump();
    Services::ads = ads_.get();
    Services::notifications = reminders_.get();
    installed_ = true;
    Modules::ApplySettings();  // the score-server links follow the settings just loaded
    return true;
}

bool AppServices::SeedStore(const std::string& jsonText, std::string& error) {
    nlohmann::json doc = nlohmann::json::parse(jsonText, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        error = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        error = "must be a JSON object of keys to strings or integers";
        return false;
    }
    // Check every value before writing any, so a bad file changes nothing.
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        bool fits = v.is_string();
        if (v.is_number_integer()) {
            if (v.is_number_unsigned()) {
                fits = v.get<uint64_t>() <= static_cast<uint64_t>(std::numeric_limits<int>::max());
            } else {
                int64_t n = v.get<int64_t>();
                fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
            }
        }
        if (!fits) {
            error = "the value of \"" + it.key() + "\" must be a string or a 32-bit integer";
            return false;
        }
    }
    KeyValueStore& s = store();
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (it.value().is_string()) s.SetString(it.key(), it.value().get<std::string>());
        else s.SetInt(it.key(), static_cast<int>(it.value().get<int64_t>()));
    }
    s.Flush();
    return true;
}

std::string AppServices::StoreJson() const {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : store().Entries()) {
        if (const auto* text = std::get_if<std::string>(&value)) doc[key] = *text;
        else doc[key] = std::get<int>(value);
    }
    // Bytes that are not UTF-8 (a hand-edited store) are replaced rather than failing the dump.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool AppServices::WriteDumps(const Options& options, std::string& error) const {
    bool ok = true;
    if (!options.dumpStatePath.empty() && !WriteFile(options.dumpStatePath, Modules::DumpStateJson() + "\n")) {
        error = "cannot write --dump-state file " + options.dumpStatePath;
        ok = false;
    }
    if (!options.dumpStorePath.empty() && !WriteFile(options.dumpStorePath, StoreJson())) {
        error = "cannot write --dump-store file " + options.dumpStorePath;
        ok = false;
    }
    return ok;
}

bool StoreLock::Acquire(const std::string& path) {
    Release();
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // A lock file that cannot be made (a read-only folder) guards nothing: the store itself will
    // refuse writes there too, and the game says so.
    if (fd_ < 0) return true;
    if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) return true;
    ::close(fd_);
    fd_ = -1;
    return false;
}

void StoreLock::Release() {
    if (fd_ >= 0) ::close(fd_);  // closing the file gives the lock up
    fd_ = -1;
}

void AppServices::InstallSystemApps(bool atWindow) {
    if (atWindow) {
        browser_ = std::make_unique<DesktopBrowser>();
        clipboard_ = std::make_unique<SdlClipboard>();
    } else {
        browser_ = std::make_unique<PrintingBrowser>();
        clipboard_ = std::make_unique<PrintingClipboard>();
    }
    Services::browser = browser_.get();
    Services::clipboard = clipboard_.get();
}

size_t AppServices::UnsavedAtExit() const { return unsavedAtExit_; }

void AppServices::Shutdown() {
    if (installed_) {
        if (Services::store == &store()) Services::store = nullptr;
        if (Services::device == &device_) Services::device = nullptr;
        if (Services::settings == &settings_) Services::settings = nullptr;
        if (WebServices::http == http_.get()) WebServices::http = nullptr;
        if (WebServices::xml == &xml_) WebServices::xml = nullptr;
        if (WebServices::location == location_.get()) WebServices::location = nullptr;
        if (RoomServices::rooms == rooms_.get()) RoomServices::rooms = nullptr;
        if (Services::ads == ads_.get()) Services::ads = nullptr;
        if (Services::notifications == reminders_.get()) Services::notifications = nullptr;
        if (Services::browser == browser_.get()) Services::browser = nullptr;
        if (Services::clipboard == clipboard_.get()) Services::clipboard = nullptr;
        installed_ = false;
    }
    ads_.reset();
    reminders_.reset();
    // Closing is a last try for saves that waited; whatever is still refused is lost, and said
    // so (a second copy of the game was told from the start that it saves nothing).
    if (sqlite_.isOpen()) {
        const bool otherCopy = sqlite_.Status() == SaveStatus::anotherCopy;
        sqlite_.Close();
        if (!otherCopy && sqlite_.pendingCount() > 0) {
            unsavedAtExit_ = sqlite_.pendingCount();
            std::fprintf(stderr, "glacier: %zu saved values could not be written: %s\n", unsavedAtExit_,
                         sqlite_.lastError().c_str());
        }
    }
    lock_.Release();
}

}  // namespace glacier
