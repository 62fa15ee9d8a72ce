/*
 * Runs the game's save operations and its start-up loader against an in-memory store, on a device
 * with a fixed id and clock. The usual path is to fill the Modules statics or plant entries with
 * Put, call LoadDataSave, then check the statics and the stored text. The statics and the
 * scrambling key outlive a single call, so tests reset or overwrite them before a load that must
 * prove a value came from the store. The key has to be derived before a direct save, while
 * LoadDataSave derives it from the device id itself.
 */
#include <cmath>
#include <map>
#include <regex>

#include "CoreFixture.h"
#include "i18n/AllLanguages.h"

namespace glacier::test {
namespace {

// Fixes the two inputs that the loader's results depend on: the id, whose first five characters
// "dev42" become the key, and the moment of start-up, which decides whether a new day has begun.
class SaveKeys : public CoreFixture {
protected:
    void SetUp() override {
        // The base set-up goes first, so nothing it does to the device can overwrite the id and
        // clock set below.
        CoreFixture::SetUp();
        device.id = "dev42-phone";
        // Year comes first here, but the saved day text runs day;month;year without padding, so
        // this date is stored as "7;3;2026".
        device.start = {2026, 3, 7, 9, 30, 0};
    }
    /// Writes a protected value as this device would.
    void Put(const std::string& key, const std::string& value) {
        // The key is derived again on every call because a test may change device.id halfway, and
        // because most tests plant values before any load has set the key.
        SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.id);
        SaveLoadData::SaveData(key, value, true);
    }
    /// The protected value under a key as this device reads it.
    std::string Get(const std::string& key) {
        // A key left over from another id would make the value fail its check and read as empty.
        SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.id);
        return SaveLoadData::LoadData(key, true);
    }
};

TEST_F(SaveKeys, FreshInstallGetsTheLoaderDefaults) {
    Modules::LoadDataSave();
    EXPECT_EQ(SaveLoadData::khoaBiMat, "dev42");
    EXPECT_EQ(Modules::totalKey, 0);
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    // This 100 is the value already in memory, not one the loader assigns: with no saved score the
    // loader leaves totalScore alone, as UnsavedScoreKeepsTheCurrentBest shows with 480.
    EXPECT_DOUBLE_EQ(Modules::totalScore, 100.0);
    EXPECT_EQ(Modules::codeHeroUse, "001");
    EXPECT_EQ(Modules::codeSkisUse, "001");
    EXPECT_EQ(Modules::listHeroUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::listSkisUnlock, std::vector<std::string>{"001"});
    EXPECT_EQ(Modules::gameGuide, "YES");
    EXPECT_EQ(Modules::bonusFacebook, "No");
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(Modules::volumeBackground, 1);
    EXPECT_EQ(Modules::coinMaxInvite, 5000);
    EXPECT_TRUE(Modules::newMissions);
    EXPECT_TRUE(Modules::newChallenge);
    // The number is random, so only the form can be checked. regex_match must cover the whole
    // name, which admits Play0 to Play999 and nothing before or after.
    EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, std::regex("Play[0-9]{1,3}")));
    EXPECT_TRUE(std::regex_match(Modules::nameRoomOnline, std::regex("Room[0-9]{1,3}")));
    // The fallback of -1 separates a missing entry from a stored one: the loader has to write the
    // version even into an empty store.
    EXPECT_EQ(store.GetInt("SaveVersionCode", -1), 2);
    // With no saved day the loader treats today as a new day, which is why it writes both the date
    // and the full invite allowance.
    EXPECT_EQ(Get("SaveOldDay"), "7;3;2026");
    EXPECT_EQ(Get("SaveCheckInviteFB"), "5000");
    EXPECT_EQ(Modules::fbName, Text(AllLanguages::topNoName, 0));
    EXPECT_EQ(Modules::bonusFirst + Modules::bonusWin + Modules::totalWin, 0);
    // The names are not saved until the player confirms one.
    EXPECT_FALSE(store.HasKey("NetworkNamePlay"));
}

TEST_F(SaveKeys, EverySaveOperationRoundTripsThroughTheLoader) {
    Modules::totalCoin = 16777217;  // not representable as a float
    Modules::totalKey = 33;
    Modules::totalSkis = 9999;
    Modules::totalHeadStart = 10;
    Modules::totalScoreBooster = 7;
    // Just under the 32-bit limit of 2147483647, so the score is large but its whole-number text
    // still fits an int.
    Modules::totalScore = 2147483000.0;
    Modules::codeHeroUse = "004";
    Modules::codeSkisUse = "007";
    Modules::levelUpgradeRocket = 1;
    Modules::levelUpgradePower = 2;
    Modules::levelUpgradeMagnet = 3;
    Modules::levelUpgradeXPoint = 4;
    Modules::levelUpgradeCable = 5;
    Modules::levelUpgradeSkis = 10;
    Modules::listHeroUnlock = {"001", "004"};
    Modules::listSkisUnlock = {"001", "002", "007"};
    Modules::gameGuide = "NO";
    Modules::clickRate = 1;
    Modules::volumeBackground = 0;
    Modules::volumeAction = 0;
    Modules::reducedEffect = 2;
    Modules::valueSensitivity = 35;
    Modules::countryEnemy = 0;
    Modules::curvedWorld = 0;
    Modules::indexLanguage = 10;
    // With 0 the loader keeps the saved language. With 1 it would first try to choose one from the
    // device language, and index 10 might not survive.
    Modules::autoCheckLang = 0;
    Modules::dataMissionsUse = "3;25;1;500";
    Modules::dataChallengeOld = "S,K,I;2;3";
    Modules::namePlayOnline = "Frost";
    Modules::nameRoomOnline = "Igloo7";
    Modules::bonusFirst = 1;
    Modules::bonusWin = 2;
    Modules::totalWin = 14;
    // The save calls use whatever key is current. It must be the one LoadDataSave will derive from
    // the same id, or every value would load as its default.
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.id);
    // All the operations share one function type, which lets a braced list of pointers deduce a
    // single type for save. Volumes, sensitivity and the other settings have no call of their own
    // here; SaveSettingValue writes them together.
    for (auto save : {&Modules::SaveCoin, &Modules::SaveKey, &Modules::SaveSkis, &Modules::SaveHeadStart,
                      &Modules::SaveScoreBooster, &Modules::SaveScore, &Modules::SaveBodyHero,
                      &Modules::SaveSkisHero, &Modules::SaveLevelRocket, &Modules::SaveLevelPower,
                      &Modules::SaveLevelMagnet, &Modules::SaveLevelXPoint, &Modules::SaveLevelCable,
                      &Modules::SaveLevelSkis, &Modules::SaveListHeroUnlock, &Modules::SaveListSkisUnlock,
                      &Modules::SaveGameGuide, &Modules::SaveRateGame, &Modules::SaveSettingValue,
                      &Modules::SaveCheckLanguage, &Modules::SaveDataMissions, &Modules::SaveDataChallengeOld,
                      &Modules::SaveNetworkNamePlay, &Modules::SaveNetworkNameRoom, &Modules::SaveBonusWinFirst})
        save();
    // The raw text is checked as well as the round trip, since an error made alike in saving and
    // loading would cancel out. A detour through float would show here as 16777216.
    EXPECT_EQ(Plain("SaveCoin"), "16777217");
    EXPECT_EQ(Plain("SaveSetLanguage"), "VN");
    EXPECT_EQ(Plain("SaveBonusWinFirst"), "1;2;14");
    EXPECT_EQ(Plain("SaveSkisUnlock"), "001;002;007");

    // Without this reset a field that the loader forgot would still hold the value set above, and
    // its check would pass.
    Modules::RestoreDefaults();
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalCoin, 16777217);
    EXPECT_EQ(Modules::totalKey, 33);
    EXPECT_EQ(Modules::totalSkis, 9999);
    EXPECT_EQ(Modules::totalHeadStart, 10);
    EXPECT_EQ(Modules::totalScoreBooster, 7);
    EXPECT_DOUBLE_EQ(Modules::totalScore, 2147483000.0);
    EXPECT_EQ(Modules::codeHeroUse, "004");
    EXPECT_EQ(Modules::codeSkisUse, "007");
    EXPECT_EQ(Modules::levelUpgradeRocket, 1);
    EXPECT_EQ(Modules::levelUpgradePower, 2);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 3);
    EXPECT_EQ(Modules::levelUpgradeXPoint, 4);
    EXPECT_EQ(Modules::levelUpgradeCable, 5);
    EXPECT_EQ(Modules::levelUpgradeSkis, 10);
    EXPECT_EQ(Modules::listHeroUnlock, (std::vector<std::string>{"001", "004"}));
    EXPECT_EQ(Modules::listSkisUnlock, (std::vector<std::string>{"001", "002", "007"}));
    EXPECT_EQ(Modules::gameGuide, "NO");
    EXPECT_EQ(Modules::clickRate, 1);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::volumeAction, 0);
    EXPECT_EQ(Modules::reducedEffect, 2);
    EXPECT_EQ(Modules::valueSensitivity, 35);
    EXPECT_EQ(Modules::countryEnemy, 0);
    EXPECT_EQ(Modules::curvedWorld, 0);
    EXPECT_EQ(Modules::indexLanguage, 10);
    EXPECT_EQ(Modules::autoCheckLang, 0);
    EXPECT_EQ(Modules::dataMissionsUse, "3;25;1;500");
    EXPECT_EQ(Modules::dataChallengeOld, "S,K,I;2;3");
    EXPECT_EQ(Modules::namePlayOnline, "Frost");
    EXPECT_EQ(Modules::nameRoomOnline, "Igloo7");
    EXPECT_EQ(Modules::bonusFirst, 1);
    EXPECT_EQ(Modules::bonusWin, 2);
    EXPECT_EQ(Modules::totalWin, 14);
}

// The score is rounded when it is saved, so the fraction is gone for good: 1234.6 in memory comes
// back as 1235.
TEST_F(SaveKeys, ScoreIsSavedAsWholeNumberTextRoundingHalvesToEven) {
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.id);
    // 2.5 and 3.5 are exact in a double and so are true ties. Rounding to even gives 2 and 4,
    // where rounding halves up would give 3 and 4.
    const std::pair<double, const char*> cases[] = {
        {1234.6, "1235"}, {1234.4, "1234"}, {2.5, "2"}, {3.5, "4"}, {100, "100"}};
    for (auto [score, text] : cases) {
        Modules::totalScore = score;
        Modules::SaveScore();
        EXPECT_EQ(Plain("SaveScore"), text) << score;
    }
    Modules::totalScore = 1234.6;
    Modules::SaveScore();
    // An unsaved score would keep its value in memory, so memory is zeroed to prove that 1235
    // comes from the store.
    Modules::totalScore = 0;
    Modules::LoadDataSave();
    EXPECT_DOUBLE_EQ(Modules::totalScore, 1235.0);
}

TEST_F(SaveKeys, UnsavedScoreKeepsTheCurrentBest) {
    Modules::totalScore = 480.0;
    Modules::LoadDataSave();
    EXPECT_DOUBLE_EQ(Modules::totalScore, 480.0);
}

TEST_F(SaveKeys, TrackOffsetsAreSavedInThousandths) {
    // Marks the store as already migrated. Otherwise LoadDataSave would clear the track keys
    // written below and the index would load as 0 instead of 7.
    store.SetInt("SaveVersionCode", 2);
    // The two indices are rounded to whole numbers, 1.4 to 1 and 6.6 to 7. The two offsets are
    // first multiplied by 1000, so -12.3456 becomes -12345.6 and is stored as -12346.
    TrackRestartRecord record{1.4f, 6.6f, -12.3456f, 3.0005f, "A01;B02"};
    // The hook supplies the current track position to UpdateIndexRunTerrain. It holds a reference
    // to the local record, so it may only be called while this test is running.
    Modules::trackRestartHook = [&] { return std::optional<TrackRestartRecord>(record); };
    SaveLoadData::khoaBiMat = SaveLoadData::DeviceKey(device.id);
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Plain("SaveIndexTypeTerrain"), "1");
    EXPECT_EQ(Plain("SaveIndexRunTerrain"), "7");
    EXPECT_EQ(Plain("SavePointRunTerrain"), "-12346");
    EXPECT_EQ(Plain("SavePointHeroTerrain"), "3000");  // 3000.5 -> even
    EXPECT_EQ(Plain("SaveCodeRunTerrain"), "A01;B02");

    Modules::RestoreDefaults();
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexTypeTerrain, 1);
    EXPECT_EQ(Modules::indexRunTerrain, 7);
    // Loading divides by 1000 again, so precision finer than a thousandth is lost: -12.3456
    // returns as -12.346.
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -12.346f);
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 3.0f);
    EXPECT_EQ(Modules::listCodeTerrain, "A01;B02");
}

TEST_F(SaveKeys, TrackRestartWithNegativePositionOrNoStreamerSavesNothing) {
    Modules::UpdateIndexRunTerrain();  // no streamer registered
    // Only the run position is negative; the other fields are usable. One bad field must therefore
    // stop the whole record from being saved, not just its own entry.
    Modules::trackRestartHook = [] { return std::optional<TrackRestartRecord>(TrackRestartRecord{2, -0.6f, 5, 5, "X"}); };
    // 4 differs both from the default 0 and from -1, the rounded position, so any write to the
    // static would show.
    Modules::indexRunTerrain = 4;
    Modules::UpdateIndexRunTerrain();
    EXPECT_EQ(Modules::indexRunTerrain, 4);
    // Covers both calls: neither the missing hook nor the refused record may leave a partial set
    // of keys behind.
    EXPECT_EQ(store.Entries().size(), 0u);
}

TEST_F(SaveKeys, VersionMigrationClearsTheTrackKeysOnce) {
    Put("SaveIndexTypeTerrain", "2");
    Put("SaveIndexRunTerrain", "9");
    Put("SavePointRunTerrain", "5000");
    Put("SavePointHeroTerrain", "1500");
    Put("SaveCodeRunTerrain", "A01");
    // A version below 2 triggers the migration. It has to be planted before the load, which raises
    // it to 2.
    store.SetInt("SaveVersionCode", 1);
    Modules::LoadDataSave();
    EXPECT_EQ(store.GetInt("SaveVersionCode"), 2);
    // SavePointHeroTerrain is left out on purpose. The migration does not remove it, and its 1500
    // thousandths load as 1.5 below.
    for (const char* key : {"SaveIndexTypeTerrain", "SaveIndexRunTerrain", "SavePointRunTerrain",
                            "SaveCodeRunTerrain"}) {
        EXPECT_FALSE(store.HasKey(key)) << key;
        // The scrambled copy sits under the same name with "mh" added, and has to go together with
        // the plain entry.
        EXPECT_FALSE(store.HasKey(std::string(key) + "mh")) << key;
    }
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0.0f);
    EXPECT_FLOAT_EQ(Modules::pointHeroTerrain, 1.5f);  // the hero offset is kept

    // The next start-up finds version 2 and clears nothing.
    Put("SaveIndexRunTerrain", "3");
    // Were the migration to run at each start, the 3 just stored would be cleared and the index
    // would read 0.
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexRunTerrain, 3);
}

// The saved day is compared for equality, not for order, so any different date starts a new day,
// including an earlier one after the clock is set back. The time of day plays no part.
TEST_F(SaveKeys, DailyResetAcrossDates) {
    struct Case {
        const char* what;
        DateTime today;
        bool newDay;
    };
    const Case cases[] = {
        {"same day, later hour", {2026, 3, 7, 23, 59, 59}, false},
        {"next day", {2026, 3, 8, 0, 0, 1}, true},
        {"same day and month, next year", {2027, 3, 7, 9, 0, 0}, true},
        {"clock set back", {2026, 3, 6, 9, 0, 0}, true},
    };
    for (const Case& c : cases) {
        // Each case needs a new store, because a load on a new day overwrites SaveOldDay and the
        // invite allowance that the next case relies on.
        store = MemoryStore();
        Put("SaveOldDay", "7;3;2026");
        Put("SaveCheckInviteFB", "1200");
        device.start = c.today;
        Modules::LoadDataSave();
        EXPECT_EQ(Modules::newMissions, c.newDay) << c.what;
        EXPECT_EQ(Modules::newChallenge, c.newDay) << c.what;
        // Built without zero padding, as the loader writes it: the next day gives "8;3;2026", not
        // "08;03;2026".
        const std::string todayText = std::to_string(c.today.day) + ";" + std::to_string(c.today.month) + ";" +
                                      std::to_string(c.today.year);
        EXPECT_EQ(Get("SaveOldDay"), c.newDay ? todayText : "7;3;2026") << c.what;
        // A new day refills the allowance to 5000; on the same day the 1200 still left must be
        // kept.
        EXPECT_EQ(Modules::coinMaxInvite, c.newDay ? 5000 : 1200) << c.what;
        EXPECT_EQ(Get("SaveCheckInviteFB"), c.newDay ? "5000" : "1200") << c.what;
    }
}

TEST_F(SaveKeys, CorruptListsFallBackToTheirDefaults) {
    Put("SaveOldDay", "7;3");  // too few parts: read as 1;1;2000, so today is a new day
    // Two parts where three are needed reject the whole list. Reading it part by part would give
    // bonusFirst 1 and bonusWin 5 instead of zeros.
    Put("SaveBonusWinFirst", "1;5");
    Modules::LoadDataSave();
    EXPECT_TRUE(Modules::newMissions);
    // The new-day step also repairs the entry, replacing the short text with a full date.
    EXPECT_EQ(Get("SaveOldDay"), "7;3;2026");
    EXPECT_EQ(Modules::bonusFirst, 0);
    EXPECT_EQ(Modules::bonusWin, 0);
    EXPECT_EQ(Modules::totalWin, 0);
}

TEST_F(SaveKeys, SavedNumbersAreCheckedAndNonsenseReadsAsTheDefault) {
    // Each of these verifies (its copy matches), so only the number check stands between it and
    // the game.
    const std::pair<const char*, const char*> bad[] = {
        {"SaveCoin", "NaN"}, {"SaveKey", "-1"}, {"SaveSkis", "99999999999999999999"},
        {"SaveHeadStart", "12a"}, {"SaveScoreBooster", "-"}, {"SaveLevelMagnet", "11"},
        {"SaveLevelRocket", "-3"}, {"SaveSensitivity", "6.5"}, {"SaveIndexRunTerrain", "-2"},
        {"SaveScore", "-50"}, {"SavePointRunTerrain", "1-2"}, {"SaveBonusWinFirst", "x;-4;2147483648"},
        {"SaveOldDay", "NaN;3;2026"},
    };
    // Put writes a matching copy for each text, so none of these is turned away by the copy check.
    // The refusals vary: signs, letters, a fraction, a level of 11 above the highest 10, and
    // 2147483648, one past the int range.
    for (auto [key, text] : bad) Put(key, text);
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::totalKey, 0);
    // A refused number falls back to the field's own default, which is not always zero: 5 here, 3
    // for head starts and 60 for sensitivity.
    EXPECT_EQ(Modules::totalSkis, 5);
    EXPECT_EQ(Modules::totalHeadStart, 3);
    EXPECT_EQ(Modules::totalScoreBooster, 0);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 0);
    EXPECT_EQ(Modules::levelUpgradeRocket, 0);
    EXPECT_EQ(Modules::valueSensitivity, 60);
    EXPECT_EQ(Modules::indexRunTerrain, 0);
    // A refused score counts as unsaved, so the 100 already in memory stays.
    EXPECT_DOUBLE_EQ(Modules::totalScore, 100.0);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, 0.0f);
    EXPECT_EQ(Modules::bonusFirst, 0);
    EXPECT_EQ(Modules::bonusWin, 0);
    EXPECT_EQ(Modules::totalWin, 0);
    EXPECT_TRUE(Modules::newMissions);  // the day did not read as the 7th: a new day

    // The edges that are good numbers still load.
    Put("SaveCoin", "2147483647");
    Put("SaveLevelMagnet", "10");
    Put("SavePointRunTerrain", "-12346");
    // The first load stored version 2, so this one does not migrate and the track offset planted
    // above is still there to be read.
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalCoin, 2147483647);
    EXPECT_EQ(Modules::levelUpgradeMagnet, 10);
    EXPECT_FLOAT_EQ(Modules::pointRunTerrain, -12.346f);
}

// The copies were made with the key "dev42", but this device derives "other". Unscrambled with
// that key they no longer match their plain entries, so both values are ignored.
TEST_F(SaveKeys, SavesFromAnotherDeviceLoadAsDefaults) {
    Put("SaveCoin", "5000");
    Put("SaveBodyHero", "006");
    device.id = "other-phone";
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_EQ(Modules::codeHeroUse, "001");
}

// A new device id (or a store from another computer) makes every value fail at once: that is a
// changed key, not tampering. The old store is copied aside before anything is dropped, the
// player is told, and the game goes on from the defaults; the next start finds a clean store.
TEST_F(SaveKeys, AChangedKeyKeepsTheOldProgressAsideOnceAndGoesOn) {
    const std::map<std::string, std::string> progress = {
        {"SaveCoin", "314"}, {"SaveScore", "463"}, {"SaveKey", "7"}, {"SaveBodyHero", "006"}, {"SaveOldDay", "6;3;2026"}};
    for (const auto& [key, value] : progress) Put(key, value);
    // Taken before the id changes, since the copy kept aside can only be unscrambled with the key
    // it was written under.
    const std::string oldKey = SaveLoadData::DeviceKey(device.id);
    device.id = "fresh-id-after-a-lost-file";
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalCoin, 0);
    EXPECT_TRUE(Modules::keyChangedAtStart);
    ASSERT_EQ(store.copies.size(), 1u);
    // The label carries the start-up time from the fixture, 2026-03-07 09:30:00, as
    // 20260307-093000.
    EXPECT_EQ(Modules::storeKeptAside, "memory:20260307-093000");
    // The copy holds the old progress whole, still readable with the old key.
    const auto& copy = store.copies[0].second;
    for (const auto& [key, value] : progress) {
        SCOPED_TRACE(key);
        // A fatal check, because the at() calls below would throw on a missing entry.
        ASSERT_TRUE(copy.count(key) && copy.count(key + "mh"));
        EXPECT_EQ(std::get<std::string>(copy.at(key)), value);
        // Repeats the loader's own test, unscrambling the "mh" entry and comparing it with the
        // plain text, but on the copy and with the old key.
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(std::get<std::string>(copy.at(key + "mh")), oldKey), value);
    }
    EXPECT_EQ(Plain("SaveCoin"), "<absent>");  // the unreadable values left the live store

    // The next start on this id: nothing to keep aside, the new progress loads.
    Modules::totalCoin = 50;
    Modules::SaveCoin();
    // Clears the 50 from memory, so the load below must find it in the store under the new key.
    Modules::RestoreDefaults();
    Modules::LoadDataSave();
    EXPECT_FALSE(Modules::keyChangedAtStart);
    EXPECT_EQ(store.copies.size(), 1u);
    EXPECT_EQ(Modules::totalCoin, 50);
}

// Two of the five values fail and three still verify, which shows that the key itself is right.
// Only a failure of everything is taken as a changed key.
TEST_F(SaveKeys, AFewTamperedValuesAreNotAChangedKey) {
    for (const char* key : {"SaveCoin", "SaveKey", "SaveSkis", "SaveHeadStart", "SaveLevelMagnet"}) Put(key, "4");
    store.SetString("SaveCoin", "99999");  // edited by hand
    store.SetString("SaveKey", "88888");
    store.Flush();
    Modules::LoadDataSave();
    EXPECT_FALSE(Modules::keyChangedAtStart);
    EXPECT_TRUE(store.copies.empty());
    EXPECT_EQ(Modules::totalCoin, 0);  // a tampered value still reads as its default
    EXPECT_EQ(Modules::totalSkis, 4);
    EXPECT_EQ(Plain("SaveCoin"), "99999");  // and nothing is repaired or deleted on reading
}

// Without a copy the old progress must not be overwritten: nothing reaches the device this run.
TEST_F(SaveKeys, AChangedKeyWithNoCopyWritesNothing) {
    for (const char* key : {"SaveCoin", "SaveKey", "SaveSkis", "SaveOldDay"}) Put(key, "12");
    // Held by value, so later flushes cannot alter the snapshot it is compared with.
    const auto before = store.flushed();
    store.copyFails = true;
    device.id = "another-id";
    Modules::LoadDataSave();
    EXPECT_TRUE(Modules::keyChangedAtStart);
    // An empty label together with keyChangedAtStart set is how a failed copy can be told from a
    // successful one.
    EXPECT_EQ(Modules::storeKeptAside, "");
    EXPECT_EQ(store.Status(), SaveStatus::failing);
    Modules::totalCoin = 3;
    Modules::SaveCoin();
    // Comparing the whole map also covers what the loader itself writes at start-up, such as the
    // version and the day, and not only the coin saved above.
    EXPECT_EQ(store.flushed(), before);
}

TEST_F(SaveKeys, RaceNamesLoseSpacesAndForeignCharactersGiveARandomName) {
    Put("NetworkNamePlay", "Ice Fox");  // the space is outside the alphabet: never verifies
    Put("NetworkNameRoom", "Cold-Room");
    Modules::LoadDataSave();
    // A name that fails its check is treated like one never saved, so the player gets a random
    // one. The hyphen in "Cold-Room" belongs to the alphabet, and that name loads unchanged.
    EXPECT_TRUE(std::regex_match(Modules::namePlayOnline, std::regex("Play[0-9]{1,3}")));
    EXPECT_EQ(Modules::nameRoomOnline, "Cold-Room");
}

TEST_F(SaveKeys, DeviceLanguageChoosesTheLanguageOnce) {
    device.language = "Russian";
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, kLangRU);
    // Once the device language has settled the choice, the automatic check is switched off and
    // this is saved, so later starts skip it.
    EXPECT_EQ(Modules::autoCheckLang, 0);
    EXPECT_EQ(Get("SaveCheckLanguage"), "0");
    EXPECT_EQ(Get("SaveSetLanguage"), "RU");
    EXPECT_EQ(Modules::fbName, Text(AllLanguages::topNoName, kLangRU));

    // Later start-ups keep the saved choice, whatever the device language.
    device.language = "French";
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, kLangRU);
}

TEST_F(SaveKeys, AutomaticLanguageChoiceKeepsTheSavedSettings) {
    Put("SaveSetVolumeBG", "0");
    Put("SaveSensitivity", "20");
    Put("SaveCurvedWorld", "0");
    device.language = "German";
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, kLangDE);
    EXPECT_EQ(Modules::volumeBackground, 0);
    EXPECT_EQ(Modules::valueSensitivity, 20);
    EXPECT_EQ(Modules::curvedWorld, 0);
    // Choosing a language must write the language entries without replacing settings the player
    // saved earlier.
    EXPECT_EQ(Get("SaveSetVolumeBG"), "0");
    // This setting was never saved, and it must stay absent rather than be written as a side
    // effect of the language choice.
    EXPECT_FALSE(store.HasKey("SaveSkyEffect"));
}

TEST_F(SaveKeys, EnglishDeviceFallsBackToTheSavedCodeAndKeepsChecking) {
    struct Case {
        const char* saved;  // nullptr: nothing saved
        int expected;
    };
    const Case cases[] = {{nullptr, kLangEN}, {"JP", kLangJP}, {"XX", kLangEN}};
    for (const Case& c : cases) {
        store = MemoryStore();
        if (c.saved) Put("SaveSetLanguage", c.saved);
        // A planted index, so that a loader which left the old language in place would not pass as
        // having fallen back to English.
        Modules::indexLanguage = 4;
        Modules::LoadDataSave();  // "English" maps to "US", which is no language code
        EXPECT_EQ(Modules::indexLanguage, c.expected) << (c.saved ? c.saved : "none");
        // No language was matched from the device, so the check stays on and a later start can
        // still choose one.
        EXPECT_EQ(Modules::autoCheckLang, 1);
        EXPECT_FALSE(store.HasKey("SaveCheckLanguage"));
    }
}

TEST_F(SaveKeys, LanguageCodeOfABadIndexIsTheFirstLanguage) {
    // No key is set here because only the plain entry is read, and that does not depend on the
    // key.
    Modules::indexLanguage = 42;
    Modules::SaveSettingValue();
    EXPECT_EQ(Plain("SaveSetLanguage"), "EN");
}

TEST_F(SaveKeys, DateTimeRecordsRoundTripAndBadOnesReadAsNow) {
    Modules::SaveNewDateTime("GetKey");
    EXPECT_EQ(store.GetInt("GetKeyYear"), 2026);
    EXPECT_EQ(store.GetInt("GetKeyMinute"), 30);
    EXPECT_GT(store.flushCount, 0);
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), (DateTime{2026, 3, 7, 9, 30, 0}));

    // The clock is moved on, so that a result meaning "now" can be told from the record saved on
    // the 7th.
    device.start = {2026, 3, 9, 18, 0, 0};
    EXPECT_EQ(Modules::LoadOldDateTime("GetSkis"), device.start);  // absent: now
    store.SetInt("GetKeyMonth", 13);
    // One bad part discards the whole record; the valid year, day and time are not mixed with the
    // current date.
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), device.start);
    // The month is made valid again so that only the day is at fault. Month 2 and day 30 are each
    // in range alone, but there is no such date.
    store.SetInt("GetKeyMonth", 2);
    store.SetInt("GetKeyDay", 30);
    EXPECT_EQ(Modules::LoadOldDateTime("GetKey"), device.start);
}

}  // namespace
}  // namespace glacier::test
