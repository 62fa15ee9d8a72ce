#include "core/SaveLoadData.h"

#include <fstream>
#include <map>
#include <random>

#include "platform/Services.h"

namespace glacier {

namespace {

constexpr std::string_view kCopySuffix = "mh";
constexpr std::string_view kDefaultInitialKey = "k7x2m9";

// Byte -> alphabet position, -1 outside the alphabet.
constexpr std::array<signed char, 256> MakePositions() {
    std::array<signed char, 256> table{};
    for (auto& v : table) v = -1;
    for (int i = 0; i < SaveLoadData::kAlphabetSize; ++i)
        table[static_cast<unsigned char>(SaveLoadData::banKyTu[static_cast<size_t>(i)])] =
            static_cast<signed char>(i);
    return table;
}
constexpr std::array<signed char, 256> kPositions = MakePositions();

std::string InitialKey() {
    return Services::Config().Get("saveStoreInitialKey", kDefaultInitialKey);
}

std::string CopyKey(std::string_view key) {
    std::string k(key);
    k += kCopySuffix;
    return k;
}

}  // namespace

std::string SaveLoadData::khoaBiMat = InitialKey();

namespace {
bool deviceKeyInUse = false;
}  // namespace

int SaveLoadData::Position(char c) { return kPositions[static_cast<unsigned char>(c)]; }

std::vector<int> SaveLoadData::ViTriPhanTuKhoa(std::string_view text, std::string_view key) {
    const size_t length = text.size();
    std::vector<int> positions(length, 0);
    if (key.empty()) return positions;  // no key, no shift (and no division by a zero length)
    // The key fitted to the text's length is the key repeated: character j is key[j % M].
    size_t w = 0;
    for (size_t j = 0; j < length; ++j) {
        int p = Position(key[j % key.size()]);
        if (p >= 0) positions[w++] = p;
    }
    return positions;
}

namespace {
// Moves every alphabet character `sign` x its key position along the alphabet (wrapping);
// characters outside the alphabet are dropped but still spend their key position. The key
// positions are those of ViTriPhanTuKhoa, taken one by one as the text goes (no list is built).
void ShiftText(std::string& out, std::string_view text, std::string_view key, int sign) {
    out.clear();
    size_t j = 0;  // the next key character to look at
    for (size_t i = 0; i < text.size(); ++i) {
        int k = 0;
        while (!key.empty() && j < text.size()) {
            const int p = SaveLoadData::Position(key[j++ % key.size()]);
            if (p >= 0) {
                k = p;
                break;
            }
        }
        const int p = SaveLoadData::Position(text[i]);
        if (p < 0) continue;
        int q = (p + sign * k) % SaveLoadData::kAlphabetSize;
        if (q < 0) q += SaveLoadData::kAlphabetSize;
        out += SaveLoadData::banKyTu[static_cast<size_t>(q)];
    }
}

// The scratch of SaveData: a save in the middle of a run builds its copy's key and text here.
std::string& SaveScratch(int which) {
    static std::string scratch[2] = {std::string(128, ' '), std::string(128, ' ')};
    return scratch[which];
}
}  // namespace

std::string SaveLoadData::MaHoaVigenere(std::string_view text, std::string_view key) {
    std::string out;
    out.reserve(text.size());
    ShiftText(out, text, key, +1);
    return out;
}

std::string SaveLoadData::GiaiMaVigenere(std::string_view text, std::string_view key) {
    std::string out;
    out.reserve(text.size());
    ShiftText(out, text, key, -1);
    return out;
}

void SaveLoadData::SaveData(std::string_view key, std::string_view value, bool protect) {
    KeyValueStore& store = Services::Store();
    store.SetString(key, value);
    if (protect) {
        std::string& copyKey = SaveScratch(0);
        copyKey.assign(key).append(kCopySuffix);
        std::string& copy = SaveScratch(1);
        ShiftText(copy, value, khoaBiMat, +1);
        store.SetString(copyKey, copy);
    }
    store.Flush();
}

std::string SaveLoadData::LoadData(std::string_view key, bool protect) {
    const KeyValueStore& store = Services::Store();
    std::string plain = store.GetString(key);
    if (!protect) return plain;
    const std::string copy = store.GetString(CopyKey(key));
    if (plain.empty() || copy.empty()) return {};
    if (GiaiMaVigenere(copy, khoaBiMat) != plain) return {};
    return plain;
}

void SaveLoadData::DeleteVar(std::string_view key) {
    KeyValueStore& store = Services::Store();
    store.DeleteKey(key);
    store.DeleteKey(CopyKey(key));
    store.Flush();
}

std::string SaveLoadData::DeviceKey(std::string_view deviceId) {
    // A device id shorter than five characters is used whole: the key repeats to the text's
    // length anyway, so it stays stable on that device.
    if (!deviceId.empty()) return std::string(deviceId.substr(0, 5));
    const std::string install = InstallId::Get();
    return install.substr(0, 5);
}

void SaveLoadData::UseDeviceKey(std::string_view deviceId) {
    khoaBiMat = DeviceKey(deviceId);
    deviceKeyInUse = true;
}

void SaveLoadData::RefreshInitialKey() {
    if (!deviceKeyInUse) khoaBiMat = InitialKey();
}

void SaveLoadData::ResetKey() {
    khoaBiMat = InitialKey();
    deviceKeyInUse = false;
}

SaveLoadData::KeyCheck SaveLoadData::VerifyAll() {
    KeyCheck check;
    const std::map<std::string, KeyValueStore::Value> entries = Services::Store().Entries();
    for (const auto& [key, value] : entries) {
        // A protected value is a plain text whose key + "mh" is a text too.
        const auto* plain = std::get_if<std::string>(&value);
        if (!plain || plain->empty()) continue;
        const auto copy = entries.find(CopyKey(key));
        if (copy == entries.end()) continue;
        const auto* scrambled = std::get_if<std::string>(&copy->second);
        if (!scrambled || scrambled->empty()) continue;
        ++check.values;
        const bool telling = plain->size() >= 2;
        check.telling += telling;
        if (GiaiMaVigenere(*scrambled, khoaBiMat) != *plain) {
            check.unverified.push_back(key);
            check.tellingUnverified += telling;
        }
    }
    return check;
}

bool SaveLoadData::KeyChanged(const KeyCheck& check) {
    const int failed = check.tellingUnverified;
    return failed >= kChangedKeyMinValues && failed * 100 >= check.telling * kChangedKeyPercent;
}

// ---------------------------------------------------------------------------------------------

std::string InstallId::filePath;

namespace {
std::string& CachedInstallId() {
    static std::string id;
    return id;
}

std::string GenerateInstallId() {
    // Letters and digits only, so every character counts in the scrambling key.
    std::random_device rd;
    std::string id;
    for (int i = 0; i < 16; ++i) id += SaveLoadData::banKyTu[rd() % 36];
    return id;
}

bool UsableId(const std::string& id) {
    if (id.empty()) return false;
    for (char c : id)
        if (SaveLoadData::Position(c) < 0) return false;
    return true;
}
}  // namespace

std::string InstallId::Get() {
    std::string& cached = CachedInstallId();
    if (!cached.empty()) return cached;
    if (!filePath.empty()) {
        std::ifstream in(filePath);
        std::string line;
        if (in && std::getline(in, line) && UsableId(line)) return cached = line;
    }
    cached = GenerateInstallId();
    if (!filePath.empty()) {
        std::ofstream out(filePath, std::ios::trunc);
        if (out) out << cached << '\n';
    }
    return cached;
}

void InstallId::Set(std::string id) { CachedInstallId() = std::move(id); }

void InstallId::Forget() { CachedInstallId().clear(); }

}  // namespace glacier
