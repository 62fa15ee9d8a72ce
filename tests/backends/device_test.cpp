/*
 * Checks what the game takes from the machine it runs on: the language from the locale variables,
 * the data folder, the device id kept in that folder, and the settings file. The environment is
 * process-wide state, so each change goes through a scoped guard that undoes it when its block
 * ends. Tests that touch the disk work in a folder of their own, made before the test and removed
 * after it. Nested blocks let a later case see the variables an outer guard has set.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "backends/device/DataFolder.h"
#include "backends/device/DeviceLanguage.h"
#include "backends/device/SettingsFile.h"
#include "backends/device/SystemDevice.h"

namespace glacier {
namespace {

// Sets an environment variable for one scope and puts the old value back.
class ScopedEnv {
public:
    // The old value is copied into a string first, because setenv may invalidate the pointer
    // getenv returned. A null value removes the variable, which is not the same as setting it to
    // "". The name is kept as a bare pointer, so it must outlive the guard; the callers pass
    // literals.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old, had_ = true;
        if (value) ::setenv(name, value, 1); else ::unsetenv(name);
    }
    // A variable that was unset before is unset again, not left empty. Guards on the same variable
    // can nest, since destructors run in reverse order.
    ~ScopedEnv() { if (had_) ::setenv(name_, old_.c_str(), 1); else ::unsetenv(name_); }

private:
    const char* name_;
    std::string old_;
    bool had_ = false;
};

TEST(DeviceLanguage, MapsLocalesToLanguageNames) {
    struct Case { const char* locale; const char* language; };
    // Chinese alone needs the region: zh_CN and zh_TW differ, and a bare zh gives plain "Chinese".
    // "FR_fr" shows that case is ignored, and "C", "POSIX" and an empty locale count as English,
    // while a language outside the table is "Unknown".
    const Case cases[] = {
        {"ru_RU.UTF-8", "Russian"},   {"en_US.UTF-8", "English"},  {"de_AT", "German"},
        {"pt_BR.UTF-8", "Portuguese"}, {"vi_VN", "Vietnamese"},    {"ja_JP.eucJP", "Japanese"},
        {"ko_KR.UTF-8", "Korean"},    {"ar_EG.UTF-8", "Arabic"},   {"el_GR.UTF-8", "Greek"},
        {"sr_RS@latin", "Serbo-Croatian"}, {"hr_HR", "Serbo-Croatian"}, {"nb_NO.UTF-8", "Norwegian"},
        {"he_IL", "Hebrew"},          {"iw_IL", "Hebrew"},         {"zh_CN.UTF-8", "Chinese (simplified)"},
        {"zh_TW.UTF-8", "Chinese (traditional)"}, {"zh", "Chinese"}, {"C", "English"},
        {"C.UTF-8", "English"},       {"POSIX", "English"},        {"", "English"},
        {"hi_IN", "Unknown"},         {"xx", "Unknown"},           {"FR_fr", "French"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LanguageFromLocale(c.locale), c.language) << c.locale;
        // Each name the mapping returns, "Unknown" included, must also pass the name check. That
        // check is exact about case, as "russian" below shows.
        EXPECT_TRUE(IsDeviceLanguageName(c.language)) << c.language;
    }
    EXPECT_FALSE(IsDeviceLanguageName("russian"));
    EXPECT_FALSE(IsDeviceLanguageName(""));
}

TEST(DeviceLanguage, LcAllWinsOverLcMessagesOverLang) {
    ScopedEnv all("LC_ALL", "fr_FR.UTF-8"), msg("LC_MESSAGES", "de_DE"), lang("LANG", "ru_RU");
    EXPECT_EQ(MessagesLocale(), "fr_FR.UTF-8");
    {
        // An empty LC_ALL counts as unset, so the lookup moves on to LC_MESSAGES. Removing that
        // one too leaves LANG.
        ScopedEnv noAll("LC_ALL", "");
        EXPECT_EQ(MessagesLocale(), "de_DE");
        ScopedEnv noMsg("LC_MESSAGES", nullptr);
        EXPECT_EQ(MessagesLocale(), "ru_RU");
    }
}

// The process id and the test name in the path keep parallel runs and neighbouring tests out of
// each other's folders.
class DataFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = std::filesystem::temp_directory_path() /
                ("glacier-device-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder left by a run that died is cleared before the test
        // starts.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    void TearDown() override { std::filesystem::remove_all(root_); }
    std::filesystem::path root_;
};

TEST_F(DataFolderTest, FollowsXdgDataHomeThenHome) {
    {
        // The temporary path ends with this statement, which is fine because setenv copies the
        // text.
        ScopedEnv xdg("XDG_DATA_HOME", (root_ / "xdg").c_str());
        EXPECT_EQ(DataFolder(), (root_ / "xdg" / "glacier-sprint-hero").string());
        EXPECT_EQ(DefaultStorePath(), (root_ / "xdg" / "glacier-sprint-hero" / "store.db").string());
    }
    // A relative XDG_DATA_HOME is passed over and HOME is used instead.
    ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored"), home("HOME", root_.c_str());
    EXPECT_EQ(DataFolder(), (root_ / ".local/share/glacier-sprint-hero").string());
}

TEST_F(DataFolderTest, DeviceIdIsMadeOnceAndKept) {
    // This folder does not exist yet; SetUp makes only its parent, so the device has to create it
    // to store the id.
    std::string folder = (root_ / "data").string();
    SystemDevice first(folder);
    EXPECT_EQ(first.idError(), "");
    EXPECT_EQ(first.UniqueId().size(), 32u);
    EXPECT_EQ(first.UniqueId().find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(folder + "/device-id.tmp"));  // written beside, renamed over
    SystemDevice second(folder);
    EXPECT_EQ(second.UniqueId(), first.UniqueId());
    // A hand-written id with a Windows line end is kept as it is.
    std::ofstream(folder + "/device-id", std::ios::trunc) << "my-old-phone\r\n";
    // The stream above is a temporary and closes at its semicolon, so the text is on disk before
    // it is read. The line end is stripped from the id, and the id need not be 32 hex digits.
    EXPECT_EQ(SystemDevice(folder).UniqueId(), "my-old-phone");
}

// The id scrambles the saved progress: an id file that is there but unusable is never replaced
// by a new id (which would make every saved value unreadable), it is refused with the reason.
TEST_F(DataFolderTest, AnUnusableDeviceIdFileIsRefusedAndLeftAlone) {
    const std::string path = (root_ / "device-id").string();
    const struct {
        const char* what;
        // This is a std::string because the binary case holds a zero byte. Its length, 5, is given
        // explicitly, or the text would stop after "ab".
        std::string text;
        const char* reason;
    } cases[] = {
        {"empty", "", "it is empty"},
        {"blank line", "\n", "it is empty"},
        {"two words", "abc def\n", "more than one word"},
        {"binary", std::string("ab\0\x01\xff", 5), "not text"},
        {"non-ASCII", "caf\xc3\xa9", "not text"},
        {"over-long", std::string(129, 'a'), "longer than 128"},
        {"huge", std::string(100000, 'a'), "longer than 128"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Binary mode and truncation put exactly these bytes in the file, whatever the previous
        // case left there.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(LoadOrCreateDeviceId(path, error).has_value());
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.find(path), std::string::npos) << error;
        EXPECT_EQ(std::filesystem::file_size(path), c.text.size());  // left as it was
    }
    std::string error;
    // The limit counts the id without its line end: 128 characters and a newline load, while the
    // 129 above are refused.
    std::ofstream(path, std::ios::trunc) << std::string(128, 'b') << "\n";
    EXPECT_EQ(LoadOrCreateDeviceId(path, error), std::string(128, 'b'));

    // A folder in its place is refused at every start, not replaced by a new id each time.
    const std::string folderPath = (root_ / "folder-id").string();
    std::filesystem::create_directories(folderPath);
    // The second round shows that the first refusal left the folder in place.
    for (int start = 0; start < 2; ++start) {
        EXPECT_FALSE(LoadOrCreateDeviceId(folderPath, error).has_value());
        EXPECT_NE(error.find("is a folder"), std::string::npos) << error;
    }
    EXPECT_TRUE(std::filesystem::is_empty(folderPath));
}

TEST_F(DataFolderTest, DeviceReportsTheLocaleLanguageAndAValidClock) {
    // LC_ALL outranks the other locale variables, so the result does not depend on the machine
    // running the test.
    ScopedEnv all("LC_ALL", "uk_UA.UTF-8");
    SystemDevice dev((root_ / "data").string());
    EXPECT_EQ(dev.SystemLanguage(), "Ukrainian");
    EXPECT_TRUE(dev.LocalNow().IsValid());
}

// The same key gets a different value in each file, so the value read back tells which source won.
TEST_F(DataFolderTest, SettingsComeFromFlagThenVariableThenDataFolderThenEnvironment) {
    ScopedEnv xdg("XDG_DATA_HOME", root_.c_str());
    std::filesystem::create_directories(root_ / "glacier-sprint-hero");
    std::ofstream(root_ / "glacier-sprint-hero" / "settings.ini") << "packageId = from.data\n";
    std::ofstream(root_ / "env.ini") << "packageId = from.env\nroomServerPort = 9100\n";
    std::ofstream(root_ / "flag.ini") << "# a comment\npackageId = from.flag\n";
    std::string error;
    {
        // Unset here, or a value from the tester's own shell would win over the data folder.
        ScopedEnv var("GLACIER_SETTINGS", nullptr);
        Settings s;
        ASSERT_TRUE(LoadGameSettings(s, "", &error));
        EXPECT_EQ(s.Get("packageId"), "from.data");
    }
    // This guard lasts to the end of the test, so the flag cases below have to win against it.
    ScopedEnv var("GLACIER_SETTINGS", (root_ / "env.ini").c_str());
    {
        Settings s;
        ASSERT_TRUE(LoadGameSettings(s, "", &error));
        EXPECT_EQ(s.Get("packageId"), "from.env");
    }
    {
        Settings s;
        ASSERT_TRUE(LoadGameSettings(s, (root_ / "flag.ini").string(), &error));
        EXPECT_EQ(s.Get("packageId"), "from.flag");
        // The port is set only in env.ini, to 9100. Reading 9090 shows that one file is chosen and
        // the files are not merged.
        EXPECT_EQ(s.Get("roomServerPort"), "9090");  // the variable's file was not read
    }
    {
        // A variable for a single key beats even the file named by the flag.
        ScopedEnv over("GLACIER_PACKAGE_ID", "from.override");
        Settings s;
        ASSERT_TRUE(LoadGameSettings(s, (root_ / "flag.ini").string(), &error));
        EXPECT_EQ(s.Get("packageId"), "from.override");
    }
    Settings s;
    // A missing file named by the flag is an error that names the file. There is no fallback to
    // env.ini, which the variable still points to.
    EXPECT_FALSE(LoadGameSettings(s, (root_ / "missing.ini").string(), &error));
    EXPECT_NE(error.find("missing.ini"), std::string::npos);
}

}  // namespace
}  // namespace glacier
