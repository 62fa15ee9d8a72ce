#include "backends/device/SystemDevice.h"

#include <cctype>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <random>

#include "backends/device/DataFolder.h"
#include "backends/device/DeviceLanguage.h"

namespace glacier {

namespace {

std::string NewId() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t word = rd();
        for (int j = 0; j < 8; ++j, word >>= 4) id += kHex[word & 15];
    }
    return id;
}

// An id is kept as written, provided it is one printable word; anything else is replaced.
bool UsableId(const std::string& id) {
    if (id.empty() || id.size() > 128) return false;
    for (unsigned char c : id)
        if (!std::isgraph(c)) return false;
    return true;
}

}  // namespace

std::string LoadOrCreateDeviceId(const std::string& path, bool* kept) {
    if (kept) *kept = false;
    {
        std::ifstream in(path);
        std::string id;
        if (in && (in >> id) && UsableId(id)) {
            if (kept) *kept = true;
            return id;
        }
    }
    std::string id = NewId();
    // Written beside and renamed over, so a crash never leaves half an id.
    std::string tmp = path + ".tmp";
    {
        std::ofstream out(tmp, std::ios::trunc);
        out << id << '\n';
        out.flush();
        if (!out) return id;
    }
    if (std::rename(tmp.c_str(), path.c_str()) == 0 && kept) *kept = true;
    return id;
}

SystemDevice::SystemDevice(const std::string& folder) {
    EnsureFolder(folder);
    id_ = LoadOrCreateDeviceId(folder + "/device-id", &idKept_);
    language_ = LanguageFromLocale(MessagesLocale());
}

DateTime SystemDevice::LocalNow() const { return SystemLocalNow(); }
int64_t SystemDevice::UtcOffsetSeconds() const { return SystemUtcOffsetSeconds(); }

int64_t SystemUtcOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return tm.tm_gmtoff;
}

DateTime SystemLocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace glacier
