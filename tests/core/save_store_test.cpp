/*
 * Checks the layer that stores protected values: its alphabet, the shifting cipher, and the key
 * both depend on. A protected save writes the plain text and, under the name plus "mh", a
 * scrambled copy; loading unscrambles the copy and returns the text only if the two agree,
 * otherwise an empty string. The key is one static value, taken first from a setting or a built-in
 * default and then replaced at start-up by the first five characters of the device or install id.
 * Saving and loading must happen under the same key.
 */
#include <cstdio>
#include <fstream>

#include "CoreFixture.h"

namespace glacier::test {
namespace {

using SaveStore = CoreFixture;

// The order matters as much as the contents. Each of the 67 characters is shifted by its position,
// so moving one would stop existing copies from verifying.
TEST(SaveStoreAlphabet, HoldsDigitsLettersAndFivePunctuationMarksOnce) {
    const std::string expected =
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ;-.,/";
    EXPECT_EQ(std::string(SaveLoadData::banKyTu.begin(), SaveLoadData::banKyTu.end()), expected);
    for (int i = 0; i < SaveLoadData::kAlphabetSize; ++i)
        EXPECT_EQ(SaveLoadData::Position(expected[static_cast<size_t>(i)]), i);
    EXPECT_EQ(SaveLoadData::Position(' '), -1);
    EXPECT_EQ(SaveLoadData::Position(':'), -1);
    // Such a byte is negative where char is signed, so it must be refused and not used as an
    // index.
    EXPECT_EQ(SaveLoadData::Position('\xC3'), -1);
}

TEST(SaveStoreCipher, KeyPositionsStretchToTheTextAndSkipForeignKeyCharacters) {
    using V = std::vector<int>;
    // Letters follow the ten digits, so a is 10. The three key positions repeat until all seven
    // characters are covered.
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcdefg", "abc"), (V{10, 11, 12, 10, 11, 12, 10}));
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("ab", "abcdef"), (V{10, 11}));
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abc", "xyz"), (V{33, 34, 35}));
    // A key character outside the alphabet is skipped: later positions move forward, tail stays 0.
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abcde", "a b"), (V{10, 11, 10, 0, 0}));
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("abc", ""), (V{0, 0, 0}));
    EXPECT_EQ(SaveLoadData::ViTriPhanTuKhoa("", "key"), V{});
}

TEST(SaveStoreCipher, ScramblesByShiftingAlongTheAlphabetAndWrapsAround) {
    // 0 has position 0, so scrambling zeros shows the key itself.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("000", "123"), "123");
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("/", "1"), "0");      // 66 + 1 wraps to 0
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("/", "/"), ",");      // 66 + 66 = 132 mod 67 = 65
    EXPECT_EQ(SaveLoadData::GiaiMaVigenere("0", "1"), "/");     // 0 - 1 + 67
    // A character outside the alphabet is dropped but still spends its key position.
    EXPECT_EQ(SaveLoadData::MaHoaVigenere("0 0", "123"), "13");
}

TEST(SaveStoreCipher, RoundTripsAlphabetTextOnlyWithTheSameKey) {
    // Uses all five punctuation marks with digits and both letter cases; a character outside the
    // alphabet would be dropped and could not come back.
    const std::string text = "1;2;2026,Play-17/a.B";
    for (std::string key : {"k7x2m9", "test-", "Z", "ab/,.", "a b"}) {
        EXPECT_EQ(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(text, key), key), text) << key;
    }
    // One different key character is enough, since it changes every fifth shift.
    EXPECT_NE(SaveLoadData::GiaiMaVigenere(SaveLoadData::MaHoaVigenere(text, "abcde"), "abcdf"), text);
}

TEST_F(SaveStore, ProtectedValueIsStoredTwiceFlushedAndVerifiesOnLoad) {
    SaveLoadData::khoaBiMat = "dev01";
    SaveLoadData::SaveData("SaveCoin", "1250", true);
    EXPECT_EQ(Plain("SaveCoin"), "1250");
    EXPECT_EQ(Plain("SaveCoinmh"), SaveLoadData::MaHoaVigenere("1250", "dev01"));
    EXPECT_EQ(store.flushed().count("SaveCoinmh"), 1u);
    EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "1250");

    // An unprotected value gets no copy and must be read with false as well; read as protected, it
    // would come back empty like any value whose copy is missing.
    SaveLoadData::SaveData("Plain", "7", false);
    EXPECT_FALSE(store.HasKey("Plainmh"));
    EXPECT_EQ(SaveLoadData::LoadData("Plain", false), "7");
}

TEST_F(SaveStore, TamperedMissingOrForeignCopiesReadAsEmpty) {
    SaveLoadData::khoaBiMat = "dev01";
    struct Case {
        const char* what;
        std::function<void()> spoil;
    };
    const Case cases[] = {
        {"plain edited", [&] { store.SetString("SaveCoin", "999999"); }},
        {"copy edited", [&] { store.SetString("SaveCoinmh", "zzzz"); }},
        {"copy missing (plain only)", [&] { store.DeleteKey("SaveCoinmh"); }},
        {"plain missing", [&] { store.DeleteKey("SaveCoin"); }},
        {"other device", [&] { SaveLoadData::khoaBiMat = "phone"; }},
    };
    for (const Case& c : cases) {
        // Key and entries are both restored for each case, because a spoil step may change either
        // of them.
        SaveLoadData::khoaBiMat = "dev01";
        SaveLoadData::SaveData("SaveCoin", "1250", true);
        c.spoil();
        EXPECT_EQ(SaveLoadData::LoadData("SaveCoin", true), "") << c.what;
    }
}

TEST_F(SaveStore, ValuesOutsideTheAlphabetNeverVerifyAndEmptyReadsEmpty) {
    SaveLoadData::khoaBiMat = "dev01";
    for (std::string value : {"Play 7", "Nam:1", "Tr\xC3\xA2n"}) {
        // The cipher drops foreign characters, so the copy of "Play 7" unscrambles to "Play7" and
        // can never equal the plain entry, which is stored unchanged.
        SaveLoadData::SaveData("NetworkNamePlay", value, true);
        EXPECT_EQ(Plain("NetworkNamePlay"), value);
        EXPECT_EQ(SaveLoadData::LoadData("NetworkNamePlay", true), "") << value;
    }
    SaveLoadData::SaveData("Empty", "", true);
    EXPECT_EQ(SaveLoadData::LoadData("Empty", true), "");
    // A value saved as empty and one never saved read the same, so callers cannot tell them apart.
    EXPECT_EQ(SaveLoadData::LoadData("NeverStored", true), "");
}

TEST_F(SaveStore, KeyWithForeignCharacterStillVerifies) {
    // The colon is skipped, giving shifts of 10, 11, 12, 13 and 0 for five characters. Both
    // directions compute the same list, so the value still verifies.
    SaveLoadData::khoaBiMat = "ab:cd";
    SaveLoadData::SaveData("SaveSkis", "12345", true);
    EXPECT_EQ(SaveLoadData::LoadData("SaveSkis", true), "12345");
}

TEST_F(SaveStore, DeleteVarRemovesBothEntriesAndFlushes) {
    SaveLoadData::SaveData("SaveKey", "4", true);
    const int flushes = store.flushCount;
    SaveLoadData::DeleteVar("SaveKey");
    EXPECT_FALSE(store.HasKey("SaveKey"));
    EXPECT_FALSE(store.HasKey("SaveKeymh"));
    // One flush covers the removal of both entries.
    EXPECT_EQ(store.flushCount, flushes + 1);
    EXPECT_EQ(store.flushed().count("SaveKey"), 0u);
}

TEST_F(SaveStore, InitialKeyComesFromTheSetting) {
    Settings settings;
    settings.Set("saveStoreInitialKey", "q1w2e3");
    Services::settings = &settings;
    SaveLoadData::ResetKey();
    EXPECT_EQ(SaveLoadData::khoaBiMat, "q1w2e3");
    // The static points at a local object, so it has to be cleared before the test returns.
    Services::settings = nullptr;
    SaveLoadData::ResetKey();
    EXPECT_EQ(SaveLoadData::khoaBiMat, "k7x2m9");
}

TEST_F(SaveStore, SettingsLoadedLaterNeverReplaceTheDeviceKey) {
    Settings settings;
    settings.Set("saveStoreInitialKey", "q1w2e3");
    Services::settings = &settings;
    Modules::ApplySettings();  // the front end loads its settings before start-up
    EXPECT_EQ(SaveLoadData::khoaBiMat, "q1w2e3");
    device.id = "phone-77";
    Modules::LoadDataSave();
    // Had this put the setting's key back, later saves would be scrambled with a key that the next
    // start does not use.
    Modules::ApplySettings();
    EXPECT_EQ(SaveLoadData::khoaBiMat, "phone");
    Services::settings = nullptr;
}

TEST_F(SaveStore, DeviceKeyIsNeverEmptyAndStable) {
    EXPECT_EQ(SaveLoadData::DeviceKey("a1b2c3d4"), "a1b2c");
    EXPECT_EQ(SaveLoadData::DeviceKey("x9"), "x9");  // short ids are used whole
    // The install id is used only when the device supplies none, and is cut to five characters in
    // the same way.
    InstallId::Set("inst4llid");
    EXPECT_EQ(SaveLoadData::DeviceKey(""), "inst4");

    // Without an injected id one is generated once and kept in the install-id file.
    const std::string path = ::testing::TempDir() + "/glacier_install_id";
    // A file left by an earlier run would be read back, and no new id would be generated.
    std::remove(path.c_str());
    InstallId::Forget();
    InstallId::filePath = path;
    const std::string first = SaveLoadData::DeviceKey("");
    EXPECT_EQ(first.size(), 5u);
    InstallId::Forget();  // a new process reads the same file
    EXPECT_EQ(SaveLoadData::DeviceKey(""), first);
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    // The file holds the id, of which the key is only the first five characters.
    EXPECT_EQ(line.substr(0, 5), first);
    InstallId::filePath.clear();
    std::remove(path.c_str());
}

TEST_F(SaveStore, EmptyDeviceIdStillProtectsTheSave) {
    device.id = "";
    InstallId::Set("q8r7s6");
    Modules::totalCoin = 321;
    Modules::LoadDataSave();  // derives the key (no division by a zero key length)
    EXPECT_EQ(SaveLoadData::khoaBiMat, "q8r7s");
    // Set again because the load above replaced it with the saved value, and nothing had been
    // saved yet.
    Modules::totalCoin = 321;
    Modules::SaveCoin();
    // An empty key would give only zero shifts and leave the copy identical to the plain text.
    EXPECT_NE(Plain("SaveCoinmh"), "321");
    Modules::totalCoin = 0;
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::totalCoin, 321);
}

}  // namespace
}  // namespace glacier::test
