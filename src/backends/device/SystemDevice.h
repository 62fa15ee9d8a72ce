#pragma once
#include <string>

#include "platform/Services.h"

namespace glacier {

/// The computer the game runs on: an id generated once and kept in a file of the data folder, the
/// messages language of the environment, and the system clock's local time.
class SystemDevice : public Device {
public:
    /// Reads (or creates) the id file `<folder>/device-id` and the language of the environment.
    explicit SystemDevice(const std::string& folder);
    std::string UniqueId() const override { return id_; }
    std::string SystemLanguage() const override { return language_; }
    DateTime LocalNow() const override;
    int64_t UtcOffsetSeconds() const override;
    /// False when the id could not be kept on disk (it then lasts only for this run).
    bool idKept() const { return idKept_; }

private:
    std::string id_;
    std::string language_;
    bool idKept_ = false;
};

/// The system clock's local date and time.
DateTime SystemLocalNow();
/// The system's local clock ahead of UTC now, in seconds.
int64_t SystemUtcOffsetSeconds();

/// The id stored in `path`, or a new random one (32 lower-case hex digits) written there first.
/// `kept` says whether the id is on disk.
std::string LoadOrCreateDeviceId(const std::string& path, bool* kept = nullptr);

}  // namespace glacier
