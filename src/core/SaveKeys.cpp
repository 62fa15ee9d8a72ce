// The saved keys of the game: their formats, the start-up loader and the one-key save operations.
#include <algorithm>
#include <cstdio>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "i18n/AllLanguages.h"
#include "i18n/DeviceLanguages.h"
#include "platform/Math.h"
#include "platform/Random.h"
#include "platform/Services.h"

namespace glacier {

namespace {

constexpr int32_t kDailyInviteCoins = 5000;

// --- Value formats ---------------------------------------------------------------------------

std::string IntText(int64_t v) { return std::to_string(v); }

// A float or double rounded to the nearest whole number (halves to even), as int text.
std::string WholeText(double v) { return IntText(static_cast<int64_t>(RoundHalfEven(v))); }

// Thousandths: the value x 1000 rounded (halves to even), as int text.
std::string ThousandthsText(float v) { return WholeText(static_cast<double>(v) * 1000.0); }

// A saved whole number, checked: an optional "-", then decimal digits only, within int32. Stored
// text passes verification whatever it says ("NaN", twenty nines), so it is never trusted to the
// unchecked fast parse.
std::optional<int32_t> ParseSavedInt(std::string_view text) {
    const bool negative = !text.empty() && text.front() == '-';
    if (negative) text.remove_prefix(1);
    if (text.empty() || text.size() > 10) return std::nullopt;
    int64_t v = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

// Reads thousandths back: / 1000, negative when the text begins with "-"; anything that is not
// a checked whole number reads as 0.
float ParseThousandths(std::string_view text) {
    const std::optional<int32_t> v = ParseSavedInt(text);
    return v ? static_cast<float>(*v / 1000.0) : 0.0f;
}

std::vector<std::string> Split(std::string_view text, char sep) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return parts;
}

std::string Join(const std::vector<std::string>& list, char sep) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out += sep;
        out += list[i];
    }
    return out;
}

// --- Store access ----------------------------------------------------------------------------

void Save(std::string_view key, std::string_view value) { SaveLoadData::SaveData(key, value, true); }

// The protected value under `key`, or `fallback` when it is missing or does not verify.
std::string LoadOr(std::string_view key, std::string_view fallback) {
    std::string v = SaveLoadData::LoadData(key, true);
    return v.empty() ? std::string(fallback) : v;
}

// The saved number under `key` when it is a checked whole number in [lo, hi]; else `fallback`.
int32_t LoadInt(std::string_view key, int32_t fallback, int32_t lo = INT32_MIN, int32_t hi = INT32_MAX) {
    const std::optional<int32_t> v = ParseSavedInt(SaveLoadData::LoadData(key, true));
    return v && *v >= lo && *v <= hi ? *v : fallback;
}

// A count of something the player owns: never negative.
int32_t LoadCount(std::string_view key, int32_t fallback) { return LoadInt(key, fallback, 0); }

// A part of a ";"-list read as a checked number, `fallback` when it is not one.
int32_t PartInt(const std::string& part, int32_t fallback, int32_t lo = INT32_MIN) {
    const std::optional<int32_t> v = ParseSavedInt(part);
    return v && *v >= lo ? *v : fallback;
}

// A ";"-list that must have at least `parts` parts; a shorter (corrupt) one reads as `fallback`.
std::vector<std::string> LoadParts(std::string_view key, std::string_view fallback, size_t parts) {
    std::vector<std::string> list = Split(LoadOr(key, fallback), ';');
    if (list.size() < parts) list = Split(fallback, ';');
    return list;
}

std::string RemoveSpaces(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), ' '), text.end());
    return text;
}

int LanguageIndex(std::string_view code) {
    for (int i = 0; i < kLanguageCount; ++i)
        if (AllLanguages::listLangShort[static_cast<size_t>(i)] == code) return i;
    return -1;
}

bool Supported(int index) {
    return index >= 0 && index < kLanguageCount && AllLanguages::listSupport[static_cast<size_t>(index)];
}

// The code of the current language; the first language when the index is outside the table.
const std::string& CurrentLanguageCode() {
    const int i = Modules::indexLanguage;
    return AllLanguages::listLangShort[static_cast<size_t>(i >= 0 && i < kLanguageCount ? i : 0)];
}

void SaveLanguage() { Save("SaveSetLanguage", CurrentLanguageCode()); }

// --- Loader steps ----------------------------------------------------------------------------

void LoadLanguage() {
    Modules::autoCheckLang = LoadInt("SaveCheckLanguage", 1);
    bool chosen = false;
    if (Modules::autoCheckLang == 1) {
        const std::string* code = CountryCodeForDeviceLanguage(Services::Dev().SystemLanguage());
        const int index = code ? LanguageIndex(*code) : -1;
        if (Supported(index)) {
            Modules::indexLanguage = index;
            Modules::autoCheckLang = 0;
            Modules::SaveCheckLanguage();
            // Only the language is written here: the other settings are not loaded yet, and
            // writing them now would replace the player's saved settings with defaults.
            SaveLanguage();
            chosen = true;
        }
    }
    if (!chosen) {
        int index = LanguageIndex(LoadOr("SaveSetLanguage", "EN"));
        if (index < 0) index = 0;
        if (Supported(index)) Modules::indexLanguage = index;
    }
    if (Modules::indexLanguage < 0) Modules::indexLanguage = 0;
}

void MigrateVersion() {
    KeyValueStore& store = Services::Store();
    if (store.GetInt("SaveVersionCode", 0) == Modules::versionCode) return;
    store.SetInt("SaveVersionCode", Modules::versionCode);
    store.Flush();
    // The track layout changed: the next run starts from the beginning of the track.
    for (std::string_view key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                                 "SaveCodeRunTerrain"})
        SaveLoadData::DeleteVar(key);
}

void DailyReset() {
    const std::vector<std::string> saved = LoadParts("SaveOldDay", "1;1;2000", 3);
    const int32_t day = PartInt(saved[0], 1);
    const int32_t month = PartInt(saved[1], 1);
    const int32_t year = PartInt(saved[2], 2000);
    const DateTime today = Services::Dev().LocalNow();
    if (year == today.year && day == today.day && month == today.month) {
        Modules::newMissions = false;
        Modules::newChallenge = false;
        return;
    }
    // Any other date is a new day, an earlier one (a clock set back) included.
    Modules::newMissions = true;
    Modules::newChallenge = true;
    Save("SaveOldDay", IntText(today.day) + ";" + IntText(today.month) + ";" + IntText(today.year));
    Modules::coinMaxInvite = kDailyInviteCoins;
    Modules::SaveCheckInviteFB();
}

// When (nearly) every protected value fails with this device's key, the key changed (a new
// device id, a store brought from another computer): that is not tampering, and the progress
// must not vanish silently. The store is copied aside first, under a dated name; only once the
// copy is safe are the unreadable values dropped, so the game goes on from the defaults with a
// clean store. Without a copy nothing more is written this run, so the old values stay intact.
void KeepAsideForeignProgress() {
    const SaveLoadData::KeyCheck check = SaveLoadData::VerifyAll();
    if (!SaveLoadData::KeyChanged(check)) return;
    Modules::keyChangedAtStart = true;
    const DateTime now = Services::Dev().LocalNow();
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day, now.hour,
                  now.minute, now.second);
    KeyValueStore& store = Services::Store();
    std::string where;
    if (!store.KeepCopy(stamp, where)) {
        store.HoldWrites("the saved progress does not match this device's id and could not be copied aside");
        std::fprintf(stderr,
                     "glacier: %zu of %d saved values do not match this device's id; they could not be copied "
                     "aside, so nothing is saved this run\n",
                     check.unverified.size(), check.values);
        return;
    }
    Modules::storeKeptAside = where;
    for (const std::string& key : check.unverified) {
        store.DeleteKey(key);
        store.DeleteKey(key + "mh");
    }
    store.Flush();
    std::fprintf(stderr, "glacier: %zu of %d saved values do not match this device's id; the old store was kept in %s\n",
                 check.unverified.size(), check.values, where.c_str());
}

std::string NameOrRandom(std::string_view key, std::string_view prefix) {
    std::string name = RemoveSpaces(SaveLoadData::LoadData(key, true));
    if (name.empty()) name = std::string(prefix) + IntText(Random::Range(0, 1000));
    return name;
}

}  // namespace

void Modules::LoadDataSave() {
    SaveLoadData::UseDeviceKey(Services::Dev().UniqueId());
    KeepAsideForeignProgress();

    totalScore = LoadInt("SaveScore", static_cast<int32_t>(RoundHalfEven(totalScore)), 0);

    totalCoin = LoadCount("SaveCoin", 0);
    totalKey = LoadCount("SaveKey", 0);
    totalSkis = LoadCount("SaveSkis", 5);
    totalHeadStart = LoadCount("SaveHeadStart", 3);
    totalScoreBooster = LoadCount("SaveScoreBooster", 0);

    codeHeroUse = LoadOr("SaveBodyHero", "001");
    codeSkisUse = LoadOr("SaveSkisHero", "001");

    // An upgrade level is 0 to the top level.
    levelUpgradeRocket = LoadInt("SaveLevelRocket", 0, 0, maxLevelItem);
    levelUpgradePower = LoadInt("SaveLevelPower", 0, 0, maxLevelItem);
    levelUpgradeMagnet = LoadInt("SaveLevelMagnet", 0, 0, maxLevelItem);
    levelUpgradeXPoint = LoadInt("SaveLevelXPoint", 0, 0, maxLevelItem);
    levelUpgradeCable = LoadInt("SaveLevelCable", 0, 0, maxLevelItem);
    levelUpgradeSkis = LoadInt("SaveLevelSkis", 0, 0, maxLevelItem);

    listHeroUnlock = Split(LoadOr("SaveHeroUnlock", "001"), ';');
    listSkisUnlock = Split(LoadOr("SaveSkisUnlock", "001"), ';');

    bonusFacebook = LoadOr("SaveBonusFacebook", "No");

    LoadLanguage();

    if (fbName == "Null") fbName = Text(AllLanguages::topNoName, indexLanguage);

    volumeBackground = LoadInt("SaveSetVolumeBG", 1);
    volumeAction = LoadInt("SaveSetVolumeAT", 1);
    reducedEffect = LoadInt("SaveReducedEffect", 0);
    valueSensitivity = LoadInt("SaveSensitivity", 60);
    countryEnemy = LoadInt("SaveCountryEnemy", 1);
    curvedWorld = LoadInt("SaveCurvedWorld", 1);
    clickRate = LoadInt("SaveRateGame", 0);
    coinMaxInvite = LoadCount("SaveCheckInviteFB", 5000);

    MigrateVersion();

    indexTypeTerrain = LoadCount("SaveIndexTypeTerrain", 0);
    indexRunTerrain = LoadCount("SaveIndexRunTerrain", 0);
    pointRunTerrain = ParseThousandths(LoadOr("SavePointRunTerrain", "0"));
    pointHeroTerrain = ParseThousandths(LoadOr("SavePointHeroTerrain", "0"));
    listCodeTerrain = SaveLoadData::LoadData("SaveCodeRunTerrain", true);

    gameGuide = LoadOr("SaveGameGuide", "YES");

    DailyReset();

    dataMissionsUse = SaveLoadData::LoadData("SaveDataMissions", true);
    dataChallengeUse = SaveLoadData::LoadData("SaveDataChallenge", true);
    dataMissionsOld = SaveLoadData::LoadData("SaveDataMissionsOld", true);
    dataChallengeOld = SaveLoadData::LoadData("SaveDataChallengeOld", true);

    namePlayOnline = NameOrRandom("NetworkNamePlay", "Play");
    nameRoomOnline = NameOrRandom("NetworkNameRoom", "Room");

    const std::vector<std::string> bonus = LoadParts("SaveBonusWinFirst", "0;0;0", 3);
    bonusFirst = PartInt(bonus[0], 0, 0);
    bonusWin = PartInt(bonus[1], 0, 0);
    totalWin = PartInt(bonus[2], 0, 0);
}

// Counts are written as exact integer text (never through a float, which would round large counts).
void Modules::SaveScore() { Save("SaveScore", WholeText(totalScore)); }
void Modules::SaveCoin() { Save("SaveCoin", IntText(totalCoin)); }
void Modules::SaveKey() { Save("SaveKey", IntText(totalKey)); }
void Modules::SaveSkis() { Save("SaveSkis", IntText(totalSkis)); }
void Modules::SaveHeadStart() { Save("SaveHeadStart", IntText(totalHeadStart)); }
void Modules::SaveScoreBooster() { Save("SaveScoreBooster", IntText(totalScoreBooster)); }
void Modules::SaveBodyHero() { Save("SaveBodyHero", codeHeroUse); }
void Modules::SaveSkisHero() { Save("SaveSkisHero", codeSkisUse); }
void Modules::SaveLevelRocket() { Save("SaveLevelRocket", IntText(levelUpgradeRocket)); }
void Modules::SaveLevelPower() { Save("SaveLevelPower", IntText(levelUpgradePower)); }
void Modules::SaveLevelMagnet() { Save("SaveLevelMagnet", IntText(levelUpgradeMagnet)); }
void Modules::SaveLevelXPoint() { Save("SaveLevelXPoint", IntText(levelUpgradeXPoint)); }
void Modules::SaveLevelCable() { Save("SaveLevelCable", IntText(levelUpgradeCable)); }
void Modules::SaveLevelSkis() { Save("SaveLevelSkis", IntText(levelUpgradeSkis)); }
void Modules::SaveListHeroUnlock() { Save("SaveHeroUnlock", Join(listHeroUnlock, ';')); }
void Modules::SaveListSkisUnlock() { Save("SaveSkisUnlock", Join(listSkisUnlock, ';')); }
void Modules::SaveGameGuide() { Save("SaveGameGuide", gameGuide); }
void Modules::SaveRateGame() { Save("SaveRateGame", IntText(clickRate)); }
void Modules::SaveCheckLanguage() { Save("SaveCheckLanguage", IntText(autoCheckLang)); }
void Modules::SaveCheckInviteFB() { Save("SaveCheckInviteFB", IntText(coinMaxInvite)); }
void Modules::SaveBonusWinFirst() {
    Save("SaveBonusWinFirst", IntText(bonusFirst) + ";" + IntText(bonusWin) + ";" + IntText(totalWin));
}
void Modules::SaveDataMissions() { Save("SaveDataMissions", dataMissionsUse); }
void Modules::SaveDataChallenge() { Save("SaveDataChallenge", dataChallengeUse); }
void Modules::SaveDataMissionsOld() { Save("SaveDataMissionsOld", dataMissionsOld); }
void Modules::SaveDataChallengeOld() { Save("SaveDataChallengeOld", dataChallengeOld); }
void Modules::SaveIndexTypeTerrain() { Save("SaveIndexTypeTerrain", IntText(indexTypeTerrain)); }
void Modules::SaveIndexRunTerrain() { Save("SaveIndexRunTerrain", IntText(indexRunTerrain)); }
void Modules::SavePointRunTerrain() { Save("SavePointRunTerrain", ThousandthsText(pointRunTerrain)); }
void Modules::SavePointHeroTerrain() { Save("SavePointHeroTerrain", ThousandthsText(pointHeroTerrain)); }
void Modules::SaveCodeRunTerrain() { Save("SaveCodeRunTerrain", listCodeTerrain); }
void Modules::SaveNetworkNamePlay() { Save("NetworkNamePlay", namePlayOnline); }
void Modules::SaveNetworkNameRoom() { Save("NetworkNameRoom", nameRoomOnline); }

void Modules::SaveSettingValue() {
    SaveLanguage();
    Save("SaveSetVolumeBG", IntText(volumeBackground));
    Save("SaveSetVolumeAT", IntText(volumeAction));
    Save("SaveReducedEffect", IntText(reducedEffect));
    Save("SaveSkyEffect", IntText(skyEffect));
    Save("SaveSensitivity", IntText(valueSensitivity));
    Save("SaveCountryEnemy", IntText(countryEnemy));
    Save("SaveCurvedWorld", IntText(curvedWorld));
}

void Modules::UpdateIndexRunTerrain() {
    const std::optional<TrackRestartRecord> record = trackRestartHook();
    if (!record) return;
    const auto index = static_cast<int32_t>(RoundHalfEven(record->indexTerrain));
    if (index < 0) return;  // the streamer has no restart point yet
    indexTypeTerrain = static_cast<int32_t>(RoundHalfEven(record->typeTerrain));
    indexRunTerrain = index;
    pointRunTerrain = record->pointTerrain;
    pointHeroTerrain = record->pointHero;
    listCodeTerrain = record->listCode;
    SaveIndexTypeTerrain();
    SaveIndexRunTerrain();
    SavePointRunTerrain();
    SavePointHeroTerrain();
    SaveCodeRunTerrain();
}

void Modules::SaveNewDateTime(std::string_view prefix) {
    const DateTime now = Services::Dev().LocalNow();
    KeyValueStore& store = Services::Store();
    const std::string p(prefix);
    store.SetInt(p + "Year", now.year);
    store.SetInt(p + "Month", now.month);
    store.SetInt(p + "Day", now.day);
    store.SetInt(p + "Hour", now.hour);
    store.SetInt(p + "Minute", now.minute);
    store.SetInt(p + "Second", now.second);
    // The clock's offset from UTC with it, so a daylight-saving change is no change of time.
    store.SetInt(p + "UtcOffset", static_cast<int>(Services::Dev().UtcOffsetSeconds()));
    store.Flush();
}

namespace {

// No clock is more than 18 hours off UTC.
constexpr int64_t kMaxUtcOffset = 18 * 3600;

// The record under `prefix`, its missing parts taken from `now`; nothing when it is not a real
// date and time (month 13, a hand edit).
std::optional<DateTime> LoadSavedDateTime(std::string_view prefix, const DateTime& now) {
    const KeyValueStore& store = Services::Store();
    const std::string p(prefix);
    DateTime saved;
    saved.year = store.GetInt(p + "Year", now.year);
    saved.month = store.GetInt(p + "Month", now.month);
    saved.day = store.GetInt(p + "Day", now.day);
    saved.hour = store.GetInt(p + "Hour", now.hour);
    saved.minute = store.GetInt(p + "Minute", now.minute);
    saved.second = store.GetInt(p + "Second", now.second);
    if (!saved.IsValid()) return std::nullopt;
    return saved;
}

}  // namespace

DateTime Modules::LoadOldDateTime(std::string_view prefix) {
    const DateTime now = Services::Dev().LocalNow();
    return LoadSavedDateTime(prefix, now).value_or(now);
}

int64_t Modules::SecondsSinceDateTime(std::string_view prefix) {
    const Device& device = Services::Dev();
    const DateTime now = device.LocalNow();
    const int64_t nowOffset = device.UtcOffsetSeconds();
    const std::optional<DateTime> saved = LoadSavedDateTime(prefix, now);
    if (!saved) return 0;  // a record that is not a date reads as now
    // A record kept without its offset counts in today's.
    int64_t savedOffset = Services::Store().GetInt(std::string(prefix) + "UtcOffset", static_cast<int>(nowOffset));
    if (savedOffset < -kMaxUtcOffset || savedOffset > kMaxUtcOffset) savedOffset = nowOffset;
    return (now.ToSeconds() - nowOffset) - (saved->ToSeconds() - savedOffset);
}

}  // namespace glacier
