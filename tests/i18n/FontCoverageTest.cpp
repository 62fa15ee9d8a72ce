// Every character the game can show in a language must be drawable by that
// language's two fonts. Reads the real font files through FreeType.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"

namespace glacier {
namespace {

// The code points of a UTF-8 text, without colour tags and line breaks.
// A malformed byte is returned as 0xFFFD so the test reports it.
std::vector<char32_t> CodePoints(std::string text) {
    for (std::string_view tag : {"<color=green>", "</color>"}) {
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag)) text.erase(at, tag.size());
    }
    std::vector<char32_t> out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + size_t(extra) >= text.size()) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((cc & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        i += size_t(extra) + 1;
        if (!ok) cp = 0xFFFD;
        if (cp != U'\n') out.push_back(cp);
    }
    return out;
}

class FontCoverage : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        ASSERT_TRUE(PublishDefaultFonts()) << "Noto fonts not found";
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
    }
    static void TearDownTestSuite() {
        for (auto& [key, face] : faces_) FT_Done_Face(face);
        faces_.clear();
        FT_Done_FreeType(library_);
    }

    static FT_Face FaceOf(const Font& font) {
        const std::string key = font.path + "#" + std::to_string(font.faceIndex);
        auto it = faces_.find(key);
        if (it != faces_.end()) return it->second;
        FT_Face face = nullptr;
        EXPECT_EQ(FT_New_Face(library_, font.path.c_str(), font.faceIndex, &face), 0) << key;
        faces_[key] = face;
        return face;
    }

    static bool Has(const Font& font, char32_t cp) {
        FT_Face face = FaceOf(font);
        return face != nullptr && FT_Get_Char_Index(face, FT_ULong(cp)) != 0;
    }

    // Everything language `lang` may put on screen: every key, every item, its own name.
    static std::vector<std::pair<std::string, std::string>> TextsOf(int lang) {
        std::vector<std::pair<std::string, std::string>> texts;
        for (const TextKeyEntry& key : AllTextKeys()) texts.emplace_back(key.name, (*key.texts)[size_t(lang)]);
        for (const TextListEntry& list : AllTextLists()) {
            for (size_t i = 0; i < list.items->size(); ++i) {
                texts.emplace_back(std::string(list.name) + "#" + std::to_string(i), (*list.items)[i][size_t(lang)]);
            }
        }
        texts.emplace_back("listLanguage", AllLanguages::listLanguage[size_t(lang)]);
        return texts;
    }

    static inline FT_Library library_ = nullptr;
    static inline std::map<std::string, FT_Face> faces_;
};

// Arabic labels may carry an ASCII run (the game's name, the "?" of the win count);
// the text renderer draws such a run with the Latin font, so those code points are
// checked against it instead. Everything else must be in the Arabic fonts.
TEST_F(FontCoverage, EveryCharacterOfEveryLanguageIsInItsFonts) {
    const Font& latinA = AllLanguages::listFontLangA[kLangEN];
    const Font& latinB = AllLanguages::listFontLangB[kLangEN];
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        const Font& fontA = AllLanguages::listFontLangA[size_t(lang)];
        const Font& fontB = AllLanguages::listFontLangB[size_t(lang)];
        std::map<char32_t, std::string> missing;  // code point -> first key that uses it
        for (const auto& [name, text] : TextsOf(lang)) {
            for (char32_t cp : CodePoints(text)) {
                ASSERT_NE(cp, char32_t(0xFFFD)) << name << " [" << lang << "] is not valid UTF-8";
                bool ok = Has(fontA, cp) && Has(fontB, cp);
                if (!ok && fontA.rightToLeft && cp < 0x80) ok = Has(latinA, cp) && Has(latinB, cp);
                if (!ok) missing.emplace(cp, name);
            }
        }
        std::ostringstream report;
        for (const auto& [cp, name] : missing) report << " U+" << std::hex << std::uppercase << unsigned(cp)
                                                      << std::dec << " (" << name << ")";
        EXPECT_TRUE(missing.empty()) << AllLanguages::listLangShort[size_t(lang)] << " lacks" << report.str();
    }
}

// Each language's name in the language list is drawn with that language's own font.
TEST_F(FontCoverage, LanguageNamesNeedNoFallback) {
    for (int lang = 0; lang < kLanguageCount; ++lang) {
        for (char32_t cp : CodePoints(AllLanguages::listLanguage[size_t(lang)])) {
            EXPECT_TRUE(Has(AllLanguages::listFontLangA[size_t(lang)], cp)) << lang << " U+" << std::hex << unsigned(cp);
        }
    }
}

}  // namespace
}  // namespace glacier
