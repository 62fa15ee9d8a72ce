#pragma once
// Reading a whole file as bytes (data files, scripts, settings). Header-only, so libraries that
// use no other part of the platform can read their files too.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace glacier {

/// The file's bytes in `out`; false, with `out` untouched, when it cannot be opened or is a
/// folder (which opens, and then reads as an empty file).
inline bool ReadFileText(const std::string& path, std::string& out) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

}  // namespace glacier
