/*
 * Exercises the search for font files and the per-language lists built from its results. Most
 * cases lay out a scratch folder tree whose files hold one byte instead of a font, so they depend
 * on file names and places alone. The last case fills the game's own static lists from the fonts
 * installed on the machine, and so needs those fonts to be present.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"

namespace glacier {
namespace {

namespace fs = std::filesystem;

// A throw-away font tree under the build's temp folder, with empty files for names.
class FakeFontTree : public ::testing::Test {
protected:
    void SetUp() override {
        // The running test's name is part of the folder name, so cases do not share a tree.
        // Leftovers of an aborted run are removed first, since some cases rely on a file being
        // absent.
        root_ = fs::temp_directory_path() /
                ("glacier_fonts_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(root_);
        fs::create_directories(root_);
    }
    void TearDown() override { fs::remove_all(root_); }

    void Touch(const fs::path& relative) {
        // An ofstream does not create folders, so the parents must exist before the file is
        // opened.
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }
    void TouchAllNoto(const std::string& prefix) {
        for (const char* name : {"NotoSans-Bold.ttf", "NotoSans-Regular.ttf", "NotoSansArabic-Bold.ttf",
                                 "NotoSansArabic-Regular.ttf"}) {
            Touch(fs::path(prefix) / "truetype/noto" / name);
        }
        for (const char* name : {"NotoSansCJK-Bold.ttc", "NotoSansCJK-Regular.ttc"}) {
            Touch(fs::path(prefix) / "opentype/noto" / name);
        }
    }

    fs::path root_;
};

TEST_F(FakeFontTree, FindsFilesInNestedFoldersInSearchOrder) {
    Touch("b/deep/er/NotoSans-Bold.ttf");
    Touch("a/NotoSans-Bold.ttf");
    // The folder that does not exist must be passed over without an error. The file deep under b
    // then wins over the shallower one in a, because b is listed first.
    const std::vector<std::string> dirs = {(root_ / "missing").string(), (root_ / "b").string(),
                                           (root_ / "a").string()};
    EXPECT_EQ(FindFontFile("NotoSans-Bold.ttf", dirs), (root_ / "b/deep/er/NotoSans-Bold.ttf").string());
    // A failed search gives an empty path, and so does an empty list of folders.
    EXPECT_EQ(FindFontFile("NotoSans-Regular.ttf", dirs), "");
    EXPECT_EQ(FindFontFile("NotoSans-Bold.ttf", {}), "");
}

TEST_F(FakeFontTree, DefaultListsFollowTheInstallPrefix) {
    TouchAllNoto("prefix/share/fonts");
    const DefaultFontLists lists = BuildDefaultFonts({root_.string()});
    ASSERT_TRUE(lists.complete);
    ASSERT_EQ(lists.listA.size(), size_t(kLanguageCount));
    ASSERT_EQ(lists.listB.size(), size_t(kLanguageCount));
    const std::string base = (root_ / "prefix/share/fonts").string();
    for (int i = 0; i < kLanguageCount; ++i) {
        const Font& a = lists.listA[size_t(i)];
        const Font& b = lists.listB[size_t(i)];
        // rfind with position 0 can match only at the start, so this tests for a prefix.
        EXPECT_EQ(a.path.rfind(base, 0), 0u) << a.path;
        EXPECT_NE(a.name.find("Bold"), std::string::npos) << i;
        EXPECT_NE(b.name.find("Regular"), std::string::npos) << i;
        // A language's bold and regular fonts must agree in face, script and direction, and only
        // Arabic runs right to left.
        EXPECT_EQ(a.faceIndex, b.faceIndex);
        EXPECT_EQ(a.script, b.script);
        EXPECT_EQ(a.rightToLeft, b.rightToLeft);
        EXPECT_EQ(a.rightToLeft, i == kLangSA) << i;
    }
    EXPECT_EQ(lists.listA[kLangSA].name, "NotoSansArabic-Bold");
    EXPECT_EQ(lists.listA[kLangSA].script, "Arab");
    EXPECT_EQ(lists.listB[kLangRU].name, "NotoSans-Regular");
    EXPECT_EQ(lists.listB[kLangRU].script, "Cyrl");
    EXPECT_EQ(lists.listA[kLangVN].name, "NotoSans-Bold");
    // These languages share one collection file per weight, so the face index tells them apart: 0,
    // 1 and 2.
    EXPECT_EQ(lists.listA[kLangJP].faceIndex, 0);
    EXPECT_EQ(lists.listA[kLangKR].faceIndex, 1);
    EXPECT_EQ(lists.listA[kLangCN].faceIndex, 2);
    EXPECT_EQ(lists.listB[kLangCN].name, "NotoSansCJK-Regular");
}

TEST_F(FakeFontTree, MissingFileLeavesAnEmptyEntryAndReportsIt) {
    TouchAllNoto("x");
    // Only the regular Arabic entry goes empty; the others keep their places, so indexing by
    // language still works.
    fs::remove(root_ / "x/truetype/noto/NotoSansArabic-Regular.ttf");
    const DefaultFontLists lists = BuildDefaultFonts({root_.string()});
    EXPECT_FALSE(lists.complete);
    EXPECT_TRUE(lists.listB[kLangSA].empty());
    EXPECT_FALSE(lists.listA[kLangSA].empty());
    EXPECT_FALSE(lists.listB[kLangEN].empty());
}

TEST(Fonts, PublishFillsBothListsFromTheSystemFonts) {
    ASSERT_TRUE(PublishDefaultFonts());
    ASSERT_EQ(AllLanguages::listFontLangA.size(), size_t(kLanguageCount));
    ASSERT_EQ(AllLanguages::listFontLangB.size(), size_t(kLanguageCount));
    for (int i = 0; i < kLanguageCount; ++i) {
        EXPECT_TRUE(fs::is_regular_file(AllLanguages::listFontLangA[size_t(i)].path)) << i;
        EXPECT_TRUE(fs::is_regular_file(AllLanguages::listFontLangB[size_t(i)].path)) << i;
    }
}

}  // namespace
}  // namespace glacier
