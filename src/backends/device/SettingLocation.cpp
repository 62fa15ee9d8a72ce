/*
 * Parses a "latitude,longitude" setting once, in the constructor, and from then on only reports
 * it. Start turns the stored verdict into Running or Failed.
 */
#include "backends/device/SettingLocation.h"

#include <charconv>
#include <cmath>

namespace glacier {

namespace {

bool ReadNumber(std::string_view s, double& out) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    if (s.empty()) return false;
    // Unlike strtod, from_chars ignores the process locale, so the decimal sign is a point
    // everywhere; the end check refuses trailing text such as "12.5N".
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(out);
}

}  // namespace

SettingLocation::SettingLocation(std::string value) {
    enabled_ = !value.empty();
    const auto comma = value.find(',');
    if (comma == std::string::npos) return;
    const std::string_view v(value);
    valid_ = ReadNumber(v.substr(0, comma), lat_) && ReadNumber(v.substr(comma + 1), lng_) && std::abs(lat_) <= 90 &&
             std::abs(lng_) <= 180;
}

void SettingLocation::Start() { status_ = valid_ ? Status::Running : Status::Failed; }

}  // namespace glacier
