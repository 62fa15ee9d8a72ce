/*
 * Chooses one settings file, loads it, then lays the environment over it. Only a path that was
 * asked for by name can make the load fail.
 */
#include "backends/device/SettingsFile.h"

#include <cstdlib>
#include <filesystem>

#include "backends/device/DataFolder.h"

namespace glacier {

bool LoadGameSettings(Settings& settings, const std::string& explicitPath, std::string* error) {
    std::string path = explicitPath;
    if (path.empty())
        if (const char* env = std::getenv("GLACIER_SETTINGS"); env && env[0] != '\0') path = env;
    if (!path.empty()) {
        std::error_code ec;
        // Opening a folder for reading can succeed on some systems, so it is refused by name
        // first.
        if (std::filesystem::is_directory(path, ec)) {
            if (error) *error = "settings file " + path + " is a folder";
            return false;
        }
        if (!settings.LoadFile(path)) {
            if (error) *error = "cannot read settings file " + path;
            return false;
        }
    } else {
        std::string inData = DataFolder() + "/settings.ini";
        std::error_code ec;
        if (std::filesystem::is_regular_file(inData, ec)) settings.LoadFile(inData);
    }
    // This has to come last, so that the environment wins over the file.
    settings.ApplyEnvironment();
    return true;
}

}  // namespace glacier
