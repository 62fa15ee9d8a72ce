#include "platform/Services.h"

#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Engine.h"

namespace glacier {

bool MemoryStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::string MemoryStore::GetString(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<std::string>(it->second)) return std::string(fallback);
    return std::get<std::string>(it->second);
}

int MemoryStore::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end() || !std::holds_alternative<int>(it->second)) return fallback;
    return std::get<int>(it->second);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
    values_[std::string(key)] = std::string(value);
}
void MemoryStore::SetInt(std::string_view key, int value) { values_[std::string(key)] = value; }
void MemoryStore::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    if (it != values_.end()) values_.erase(it);
}
void MemoryStore::Flush() {
    if (held_) return;
    flushed_ = std::map<std::string, Value>(values_.begin(), values_.end());
    ++flushCount;
}
bool MemoryStore::KeepCopy(std::string_view stamp, std::string& where) {
    if (copyFails) return false;
    where = "memory:" + std::string(stamp);
    copies.emplace_back(where, flushed_);
    return true;
}
void MemoryStore::HoldWrites(std::string why) {
    held_ = true;
    status = SaveStatus::failing;
    error = std::move(why);
}

DateTime FakeDevice::LocalNow() const {
    return start.AddSeconds(static_cast<int64_t>(Engine::Get().time.unscaledTime));
}

Settings::Settings() {
    // Defaults point at the local servers, so a fresh checkout plays, posts scores and races.
    values_ = {
        {"scoreServerBaseAddress", "http://127.0.0.1:8080"},
        {"geocodingServiceAddress", "http://127.0.0.1:8080"},
        {"privacyPolicyAddress", "http://127.0.0.1:8080/privacy.html"},
        {"makerFileServerAddress", "http://127.0.0.1:8080"},
        {"packageId", "com.glacier.sprinthero"},
        // The store's web page of the game: the rate button opens it where nothing on the device
        // opens the store's "market://" links (a desktop).
        {"storePageAddress", "https://play.google.com/store/apps/details?id=com.glacier.sprinthero"},
        // The social network's web address for its feed dialog, and the game's id there; empty:
        // sharing only copies the texts.
        {"shareDialogAddress", ""},
        {"shareAppId", ""},
        {"roomServerAddress", "127.0.0.1"},
        {"roomServerPort", "9090"},
        {"networkAppId", "glacier-sprint-hero"},
        {"adsAppId", "glacier-ads-app"},
        {"adsInterstitialId", "Game Screen"},
        {"adsRewardedId", "Home Screen"},
        // The game's own house adverts on the desktop: percent of loads that find an advert,
        // seconds a load takes, seconds before an interstitial may be closed, length of a
        // rewarded video.
        {"adsFillRate", "100"},
        {"adsInterstitialEvery", "1"},
        {"adsLoadSeconds", "1.5"},
        {"adsInterstitialWaitSeconds", "3"},
        {"adsRewardedSeconds", "10"},
        // Whether the reminder is also handed to the desktop's own scheduler (a user timer).
        {"desktopReminders", "yes"},
        {"saveStoreInitialKey", "k7x2m9"},
        {"httpCaFile", ""},
        {"deviceLocation", ""},
        {"dataDir", ""},  // empty: the data folder the game was built with
    };
}

bool Settings::LoadFile(const std::string& path) {
    std::ifstream in(path);
    if (!in) return false;
    std::stringstream ss;
    ss << in.rdbuf();
    LoadText(ss.str());
    return true;
}

static std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

void Settings::LoadText(std::string_view text) {
    while (!text.empty()) {
        size_t nl = text.find('\n');
        std::string_view line = Trim(text.substr(0, nl));
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = Trim(line.substr(0, eq)), value = Trim(line.substr(eq + 1));
        if (!key.empty()) values_[std::string(key)] = std::string(value);
    }
}

std::string Settings::EnvName(std::string_view key) {
    std::string out = "GLACIER_";
    for (char c : key) {
        // camelCase words become SNAKE_CASE: scoreServerBaseAddress -> SCORE_SERVER_BASE_ADDRESS
        if (std::isupper(static_cast<unsigned char>(c)) && out.size() > 8 && out.back() != '_') out += '_';
        out += std::isalnum(static_cast<unsigned char>(c)) ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : '_';
    }
    return out;
}

void Settings::ApplyEnvironment() {
    for (auto& [key, value] : values_)
        if (const char* env = std::getenv(EnvName(key).c_str())) value = env;
}

std::string Settings::Get(std::string_view key, std::string_view fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string(fallback) : it->second;
}

int Settings::GetInt(std::string_view key, int fallback) const {
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    char* end = nullptr;
    long v = std::strtol(it->second.c_str(), &end, 10);
    return (end && *end == '\0' && !it->second.empty()) ? static_cast<int>(v) : fallback;
}

KeyValueStore* Services::store = nullptr;
Device* Services::device = nullptr;
Settings* Services::settings = nullptr;

KeyValueStore& Services::Store() {
    static MemoryStore fallback;
    return store ? *store : fallback;
}
Device& Services::Dev() {
    static FakeDevice fallback;
    return device ? *device : fallback;
}
Settings& Services::Config() {
    static Settings fallback;
    return settings ? *settings : fallback;
}

}  // namespace glacier
