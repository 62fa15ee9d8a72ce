/*
 * Works out the game's data path from the environment on each call; the path functions leave the
 * disk alone, so the folder may not exist until EnsureFolder has run.
 */
#include "backends/device/DataFolder.h"

#include <cstdlib>
#include <filesystem>

namespace glacier {

std::string DataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // The XDG rules ignore a relative XDG_DATA_HOME.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/glacier-sprint-hero";
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0') return std::string(home) + "/.local/share/glacier-sprint-hero";
    return "./glacier-sprint-hero";
}

bool EnsureFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // Decides by the folder's presence, because create_directories also returns false when it
    // already exists.
    return std::filesystem::is_directory(path, ec);
}

std::string DefaultStorePath() { return DataFolder() + "/store.db"; }

}  // namespace glacier
