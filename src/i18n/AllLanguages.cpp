/*
 * Serves texts, lists and language data from one process-wide table, which is read from the data
 * folder the first time an accessor needs it. Lookups fall back instead of failing: an unknown
 * slot name gets an empty entry, and a language index out of range becomes English.
 * LoadLanguageTable reads another folder into the same table.
 */
#include "i18n/AllLanguages.h"

#include <cstdlib>

#include "i18n/TextsInternal.h"

namespace glacier {

using i18n_detail::Table;
using i18n_detail::TheTable;

const std::string AllLanguages::gameName = "Glacier Sprint Hero";

std::vector<Font> AllLanguages::listFontLangA;
std::vector<Font> AllLanguages::listFontLangB;
std::vector<std::string> AllLanguages::listIconLang;

namespace i18n_detail {

Table& TheTable() {
    static Table table;
    if (!table.loaded) {
        // Set before the reading, so a call to TheTable made meanwhile would get the table back
        // instead of starting a second read.
        table.loaded = true;
        // The data folder named by the environment when there is one (the game's "dataDir"
        // setting may name another later, which LoadLanguageTable then reads), else the built-in one.
#ifdef GLACIER_DATA_DIR
        std::string dir = GLACIER_DATA_DIR;
#else
        std::string dir = "data";
#endif
        // A variable that is set but empty counts as unset.
        if (const char* env = std::getenv("GLACIER_DATA_DIR"); env && env[0] != '\0') dir = env;
        table.faults = ReadLanguageFiles(dir, table);
    }
    return table;
}

}  // namespace i18n_detail

const LangText& TextSlot(std::string_view name) {
    Table& t = TheTable();
    auto it = t.texts.find(name);
    // An unknown name is inserted with empty texts, so the returned reference points into the
    // table and not at a temporary.
    if (it == t.texts.end()) it = t.texts.emplace(std::string(name), LangText{}).first;
    return it->second;
}

const std::vector<LangText>& TextListSlot(std::string_view name) {
    Table& t = TheTable();
    auto it = t.lists.find(name);
    if (it == t.lists.end()) it = t.lists.emplace(std::string(name), std::vector<LangText>{}).first;
    return it->second;
}

const LangText& LanguageNamesSlot() { return TheTable().names; }
const LangText& LanguageCodesSlot() { return TheTable().codes; }
const std::array<bool, kLanguageCount>& LanguageSupportSlot() { return TheTable().supported; }
const std::vector<LanguageInfo>& TableLanguages() { return TheTable().languages; }

bool LanguageRightToLeft(int indexLanguage) {
    const std::vector<LanguageInfo>& languages = TableLanguages();
    // The bound is the number of languages actually read, not kLanguageCount; an index beyond it
    // counts as left to right.
    if (indexLanguage < 0 || indexLanguage >= static_cast<int>(languages.size())) return false;
    return languages[static_cast<size_t>(indexLanguage)].fontA.rightToLeft;
}

// The key macro turns each name into a string and the list macro expands to nothing, so the
// include leaves only the key names; DeclaredTextLists swaps the two roles.
const std::vector<std::string_view>& DeclaredTextKeys() {
    static const std::vector<std::string_view> keys = {
#define GLACIER_TEXT_KEY(key) #key,
#define GLACIER_TEXT_LIST(list)
#include "i18n/TextKeys.inc"
#undef GLACIER_TEXT_KEY
#undef GLACIER_TEXT_LIST
    };
    return keys;
}

const std::vector<std::string_view>& DeclaredTextLists() {
    static const std::vector<std::string_view> lists = {
#define GLACIER_TEXT_KEY(key)
#define GLACIER_TEXT_LIST(list) #list,
#include "i18n/TextKeys.inc"
#undef GLACIER_TEXT_KEY
#undef GLACIER_TEXT_LIST
    };
    return lists;
}

const std::string& Text(const LangText& key, int indexLanguage) {
    // Both -1 and kLanguageCount end up as kLangEN. Only the index falls back: a text that is
    // empty in a valid language is returned empty.
    if (indexLanguage < 0 || indexLanguage >= kLanguageCount) indexLanguage = kLangEN;
    return key[static_cast<size_t>(indexLanguage)];
}

const std::string& Text(const std::vector<LangText>& list, int item, int indexLanguage) {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string kEmpty;
    if (item < 0 || static_cast<size_t>(item) >= list.size()) return kEmpty;
    return Text(list[static_cast<size_t>(item)], indexLanguage);
}

int LanguageIndexOfCode(std::string_view code) {
    const LangText& codes = TheTable().codes;
    for (int i = 0; i < kLanguageCount; ++i) {
        // Languages without a code are skipped, so an empty `code` gives -1 and not the first
        // unfilled index.
        if (!codes[static_cast<size_t>(i)].empty() && codes[static_cast<size_t>(i)] == code) return i;
    }
    return -1;
}

const std::vector<TextKeyEntry>& AllTextKeys() { return TheTable().keyEntries; }
const std::vector<TextListEntry>& AllTextLists() { return TheTable().listEntries; }

// Searches the entries one by one and, unlike TextSlot, adds nothing for an unknown name.
const LangText* FindTextKey(std::string_view name) {
    for (const TextKeyEntry& entry : AllTextKeys()) {
        if (entry.name == name) return entry.texts;
    }
    return nullptr;
}

std::vector<std::string> LoadLanguageTable(const std::string& dataDir) {
    // On a first call this already reads the default folder; `dataDir` is then read into the same
    // table, and its faults replace the earlier ones.
    Table& t = TheTable();
    t.faults = i18n_detail::ReadLanguageFiles(dataDir, t);
    return t.faults;
}

const std::string& LanguageTableDir() { return TheTable().dir; }
const std::vector<std::string>& LanguageTableFaults() { return TheTable().faults; }

}  // namespace glacier
