/*
 * Finds the font files that the language table names and turns them into two font lists in
 * language order. BuildDefaultFonts takes each language's two specs from TableLanguages and
 * resolves them through FindFontFile; PublishDefaultFonts moves the result into the shared
 * AllLanguages lists, where LanguageFont looks entries up. Publishing again replaces those lists,
 * so a pointer from LanguageFont must not be kept across it.
 */
#include "i18n/Fonts.h"

#include <cstdlib>
#include <filesystem>
#include <map>
#include <system_error>

#include "i18n/AllLanguages.h"

namespace glacier {
namespace {

namespace fs = std::filesystem;

std::string StemOf(std::string_view fileName) {
    // A name without a dot gives npos here, and substr then keeps the whole name.
    const size_t dot = fileName.rfind('.');
    return std::string(fileName.substr(0, dot));
}

bool IsFileNamed(const fs::directory_entry& entry, std::string_view fileName) {
    std::error_code ec;
    return entry.is_regular_file(ec) && entry.path().filename() == fileName;
}

}  // namespace

std::vector<std::string> DefaultFontSearchDirs() {
    std::vector<std::string> dirs;
    if (const char* env = std::getenv("GLACIER_FONT_DIRS")) {
        std::string_view rest(env);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            const std::string_view part = rest.substr(0, colon);
            if (!part.empty()) dirs.emplace_back(part);
            // This must come before the step past the colon: npos + 1 wraps to 0, which would
            // remove nothing and loop forever. "/a::/b" gives "/a" and "/b", the empty part being
            // skipped.
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // The Debian packages' own folders first, so the usual case is a short search.
    for (const char* dir : {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
                            "/usr/local/share/fonts", "/usr/share/fonts"}) {
        dirs.emplace_back(dir);
    }
    return dirs;
}

std::string FindFontFile(std::string_view fileName, const std::vector<std::string>& dirs) {
    for (const std::string& dir : dirs) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) continue;
        const fs::path direct = fs::path(dir) / fileName;
        if (fs::is_regular_file(direct, ec)) return direct.string();
        // Errors land in `ec` instead of being thrown; one ends the walk of this folder and the
        // search goes on with the next.
        fs::recursive_directory_iterator it(dir, fs::directory_options::skip_permission_denied, ec);
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (IsFileNamed(*it, fileName)) return it->path().string();
        }
    }
    return {};
}

DefaultFontLists BuildDefaultFonts(const std::vector<std::string>& dirs) {
    DefaultFontLists lists;
    lists.complete = true;
    // Several languages share a file; look each name up once.
    std::map<std::string_view, std::string> found;
    // A failed search is stored too, as an empty path, so a missing file costs one walk of the
    // folders. The keys are views into the specs of TableLanguages, which outlive this map.
    auto find = [&](std::string_view fileName) -> const std::string& {
        auto it = found.find(fileName);
        if (it == found.end()) it = found.emplace(fileName, FindFontFile(fileName, dirs)).first;
        return it->second;
    };
    // Each language's file names its two fonts: list A bold, list B regular.
    auto font = [&](const LanguageFontSpec& spec) {
        const std::string path = find(spec.file);
        if (path.empty()) lists.complete = false;
        return Font{StemOf(spec.file), path, spec.face, spec.script, spec.rightToLeft};
    };
    const std::vector<LanguageInfo>& languages = TableLanguages();
    if (languages.size() != static_cast<size_t>(kLanguageCount)) lists.complete = false;
    for (const LanguageInfo& lang : languages) {
        lists.listA.push_back(font(lang.fontA));
        lists.listB.push_back(font(lang.fontB));
    }
    return lists;
}

bool PublishDefaultFonts(const std::vector<std::string>& dirs) {
    DefaultFontLists lists = BuildDefaultFonts(dirs);
    // The lists are published even when incomplete, so the fonts that were found can still be
    // used.
    AllLanguages::listFontLangA = std::move(lists.listA);
    AllLanguages::listFontLangB = std::move(lists.listB);
    return lists.complete;
}

bool PublishDefaultFonts() { return PublishDefaultFonts(DefaultFontSearchDirs()); }

const Font* LanguageFont(int fontList, int indexLanguage) {
    const std::vector<Font>& fonts = fontList == 0 ? AllLanguages::listFontLangA : AllLanguages::listFontLangB;
    if (indexLanguage < 0 || indexLanguage >= static_cast<int>(fonts.size())) return nullptr;
    return &fonts[static_cast<size_t>(indexLanguage)];
}

}  // namespace glacier
