// The desktop's browser decides whether something opens "market:" links from the desktop's MIME
// associations (the rate dialog otherwise falls back to the store's web page).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/DesktopApps.h"

namespace glacier {
namespace {

// Checks the decision at two levels: first the text of a single associations file, then the
// browser's answer for whole links, which depends on such files in the XDG folders. The second
// test points those folders at a temporary directory, so the result does not hang on the machine's
// own desktop.
TEST(DesktopBrowser, AFileNamesAHandlerOnlyInAnEntryOfItsOwnWithAnApplication) {
    struct Case {
        const char* text;
        bool names;
    };
    // An empty list, a lone separator, a commented line and a longer scheme that merely begins
    // with "market" must not count; several applications and a Windows line ending still do.
    for (const Case& c : {Case{"[Default Applications]\nx-scheme-handler/market=store.desktop\n", true},
                          Case{"[MIME Cache]\nx-scheme-handler/market=a.desktop;b.desktop;\r\n", true},
                          Case{"x-scheme-handler/market=\n", false},
                          Case{"x-scheme-handler/market=;\n", false},
                          Case{"#x-scheme-handler/market=store.desktop\n", false},
                          Case{"x-scheme-handler/marketplace=store.desktop\n", false},
                          Case{"x-scheme-handler/https=firefox.desktop\n", false}})
        EXPECT_EQ(DesktopBrowser::NamesHandler(c.text, "market"), c.names) << c.text;
}

TEST(DesktopBrowser, WebPagesAlwaysOpenAndStoreLinksOnlyWithARegisteredHandler) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("glacier-mime-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "config");
    std::filesystem::create_directories(dir / "data/applications");
    ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
    ::setenv("XDG_CONFIG_DIRS", (dir / "none").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    ::setenv("XDG_DATA_DIRS", (dir / "none").c_str(), 1);
    DesktopBrowser browser;
    EXPECT_TRUE(browser.CanOpen("https://example.org/privacy"));
    // The scheme is matched whatever its case.
    EXPECT_TRUE(browser.CanOpen("HTTP://example.org/"));
    EXPECT_FALSE(browser.CanOpen("market://details?id=com.glacier.sprinthero"));
    EXPECT_FALSE(browser.CanOpen("no scheme here"));
    // The temporary stream closes at the end of this statement, so the entry is on disk before the
    // next question.
    std::ofstream(dir / "data/applications/mimeinfo.cache") << "[MIME Cache]\nx-scheme-handler/market=store.desktop;\n";
    // The same browser object refused this link above, so an earlier refusal must not be
    // remembered.
    EXPECT_TRUE(browser.CanOpen("market://details?id=com.glacier.sprinthero"));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace glacier
