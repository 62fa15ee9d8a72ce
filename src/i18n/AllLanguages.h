#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"

namespace glacier {

// Number of languages the game ships, in the fixed order of the table below.
inline constexpr int kLanguageCount = 11;

// One text in every language, indexed by Modules::indexLanguage.
using LangText = std::array<std::string, kLanguageCount>;

// Index of each language in every LangText (the order of listLangShort).
enum LanguageIndex : int {
    kLangEN = 0, kLangRU, kLangFR, kLangDE, kLangES, kLangPT, kLangSA, kLangJP, kLangKR, kLangCN, kLangVN
};

// The text of key `name` in every language, as the language files (data/i18n) give it. The
// table is read when it is first used; each key keeps its address for the whole process, so a
// reference taken once stays good (a reload rewrites the texts in place). A key the files do not
// have reads as empty texts; LoadLanguageTable reports it.
const LangText& TextSlot(std::string_view name);
// The per-item list `name` ([item][language]), kept the same way.
const std::vector<LangText>& TextListSlot(std::string_view name);

// The display names, codes and offered flags of the languages, kept like the text slots.
const LangText& LanguageNamesSlot();
const LangText& LanguageCodesSlot();
const std::array<bool, kLanguageCount>& LanguageSupportSlot();

// How one language draws, as its file gives it: list A (titles, buttons) and list B (body texts).
struct LanguageFontSpec {
    std::string file;         // font file name, found in the system's font folders
    int face = 0;             // face inside a collection (.ttc)
    std::string script;       // ISO 15924 script for shaping
    bool rightToLeft = false;
};

// The table's languages in index order: the file each came from and its two fonts.
struct LanguageInfo {
    std::string fileName;     // "English", ... (data/i18n/<fileName>.json)
    LanguageFontSpec fontA, fontB;
};
const std::vector<LanguageInfo>& TableLanguages();
// Whether the language at `indexLanguage` reads right to left (its file's fonts say so); an index
// outside the table reads as English, left to right.
bool LanguageRightToLeft(int indexLanguage);

// The game's text table: one list per text key, one entry per language. The keys are those of
// the language files: the build declares one field here for every key of data/i18n/English.json
// (TextKeys.inc is generated from it), so a new key is one line per language file and nothing
// else. Only the font and flag lists are replaced, once, by the resource registry at start-up.
struct AllLanguages {
    static const std::string gameName;

    static inline const LangText& listLanguage = LanguageNamesSlot();         // display names
    static inline const LangText& listLangShort = LanguageCodesSlot();        // "EN", "RU", ... "VN"
    static inline const std::array<bool, kLanguageCount>& listSupport = LanguageSupportSlot();  // offered

    static std::vector<Font> listFontLangA;        // titles and buttons, one per language
    static std::vector<Font> listFontLangB;        // body texts, one per language
    static std::vector<std::string> listIconLang;  // flag sprite names, one per language

#define GLACIER_TEXT_KEY(key) static inline const LangText& key = TextSlot(#key);
#define GLACIER_TEXT_LIST(list) static inline const std::vector<LangText>& list = TextListSlot(#list);
#include "i18n/TextKeys.inc"
#undef GLACIER_TEXT_KEY
#undef GLACIER_TEXT_LIST
};

// The entry of `key` for `indexLanguage`; an index outside the table reads as English.
const std::string& Text(const LangText& key, int indexLanguage);

// The entry of item `item` of a per-item list; a bad item reads as an empty text,
// a bad language as English.
const std::string& Text(const std::vector<LangText>& list, int item, int indexLanguage);

// Index of a language code ("EN", "SA", ...) in listLangShort, or -1 when unknown.
int LanguageIndexOfCode(std::string_view code);

// A named text key, for code that walks the whole table (tests, tools, renderer checks).
struct TextKeyEntry {
    std::string_view name;
    const LangText* texts;
};

// A named per-item list.
struct TextListEntry {
    std::string_view name;
    const std::vector<LangText>* items;
};

// Every single-level text key of the language files with its name, in the English file's order.
const std::vector<TextKeyEntry>& AllTextKeys();

// Every per-item list with its name.
const std::vector<TextListEntry>& AllTextLists();

// The text key named `name`, or nullptr when the language files have no such key.
const LangText* FindTextKey(std::string_view name);

// The keys and lists this build declares as fields of AllLanguages (from TextKeys.inc).
const std::vector<std::string_view>& DeclaredTextKeys();
const std::vector<std::string_view>& DeclaredTextLists();

// Reads the language table from `dataDir`/i18n: languages.json names the files in language
// order, one file per language. Returns every fault, each naming its file; empty when the files
// are sound. The table takes what could be read either way.
std::vector<std::string> LoadLanguageTable(const std::string& dataDir);

// The folder the table was last read from (the built-in data folder until LoadLanguageTable
// reads another), and the faults of that read.
const std::string& LanguageTableDir();
const std::vector<std::string>& LanguageTableFaults();

// Every fault of the language files' contents, for a table read from `files`: each file's
// language, fonts, keys and lists, and that every language has exactly the keys, lists and
// item counts of the first (English) file and of this build. Exposed for the tests.
struct LanguageFile {
    std::string path;      // for the messages
    std::string jsonText;  // the file's contents
};
std::vector<std::string> ValidateLanguageFiles(const std::vector<LanguageFile>& files);

}  // namespace glacier
