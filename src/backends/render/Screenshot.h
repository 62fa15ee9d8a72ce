#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace glacier {

/// Writes RGBA rows (top row first) as a PNG file; false with `error` set when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error);

}  // namespace glacier
