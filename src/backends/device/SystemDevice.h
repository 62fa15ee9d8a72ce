#pragma once
#include <optional>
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
    /// Why the id file could not be used (empty when the id is the one kept on disk); the id then
    /// lasts only for this object.
    const std::string& idError() const { return idError_; }

private:
    std::string id_;
    std::string language_;
    std::string idError_;
};

/// The system clock's local date and time.
DateTime SystemLocalNow();
/// The system's local clock ahead of UTC now, in seconds.
int64_t SystemUtcOffsetSeconds();

/// Longest device id the id file may hold.
inline constexpr size_t kMaxDeviceIdLength = 128;

/// The id stored in `path`, or, when there is no such file, a new random one (32 lower-case hex
/// digits) written there first (beside, synced, then renamed over, so a crash never leaves half an
/// id). Nothing with `error` set when the id file is there but unusable (a folder, an empty,
/// binary, over-long or malformed file) or a new one cannot be written: the id is what the saved
/// progress is scrambled with, so a wrong one must never be replaced silently.
std::optional<std::string> LoadOrCreateDeviceId(const std::string& path, std::string& error);

}  // namespace glacier
