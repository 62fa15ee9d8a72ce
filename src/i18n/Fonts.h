#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"

namespace glacier {

// Folders searched for the default fonts, in order: the entries of the environment
// variable GLACIER_FONT_DIRS (separated by ':'), then the usual system font folders.
std::vector<std::string> DefaultFontSearchDirs();

// The first regular file named `fileName` found under `dirs` (searched recursively,
// in order), or an empty text when there is none.
std::string FindFontFile(std::string_view fileName, const std::vector<std::string>& dirs);

// The default fonts of every language, in language order: list A bold (titles and
// buttons), list B regular (body texts). A font whose file is not found has an empty path.
struct DefaultFontLists {
    std::vector<Font> listA;
    std::vector<Font> listB;
    bool complete = false;  // every file was found
};
DefaultFontLists BuildDefaultFonts(const std::vector<std::string>& dirs);

// Publishes the default Noto fonts into AllLanguages::listFontLangA / listFontLangB.
// Returns false when some font file could not be found (its entry then has an empty path).
bool PublishDefaultFonts();
bool PublishDefaultFonts(const std::vector<std::string>& dirs);

// The published font of list `fontList` (0 = A, 1 = B) for language `indexLanguage`; nullptr
// when that list has no entry for it.
const Font* LanguageFont(int fontList, int indexLanguage);

}  // namespace glacier
