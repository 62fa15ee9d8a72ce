#pragma once
// Small helpers shared by the fuzz targets: the input as text, a leading byte that picks which of
// several files the rest replaces, and the shipped data files the other parts come from.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

namespace glacier::fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

/// The first byte of the input modulo `choices` (0 for an empty input), and the rest as text.
inline unsigned Pick(const uint8_t*& data, size_t& size, unsigned choices) {
    if (size == 0) return 0;
    const unsigned pick = data[0] % choices;
    ++data;
    --size;
    return pick;
}

/// A file of the shipped data folder (data/...), read once by the caller.
inline std::string DataFile(const std::string& relative) {
    std::ifstream in(std::string(GLACIER_SOURCE_DIR) + "/data/" + relative, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace glacier::fuzz
