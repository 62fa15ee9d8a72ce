#pragma once
// The language table's storage, shared by the lookups (AllLanguages.cpp) and the reader of the
// language files (LanguageFiles.cpp).
#include <map>
#include <string>
#include <vector>

#include "i18n/AllLanguages.h"

namespace glacier::i18n_detail {

struct Table {
    // Slots by name. std::map keeps every node where it is, so references handed out stay good.
    std::map<std::string, LangText, std::less<>> texts;
    std::map<std::string, std::vector<LangText>, std::less<>> lists;
    LangText names, codes;
    std::array<bool, kLanguageCount> supported{};
    std::vector<LanguageInfo> languages;
    // The keys and lists of the files, in the English file's order (AllTextKeys, AllTextLists).
    std::vector<TextKeyEntry> keyEntries;
    std::vector<TextListEntry> listEntries;
    std::string dir;
    std::vector<std::string> faults;
    bool loaded = false;
};

// The one table; the first call reads the built-in data folder.
Table& TheTable();
// Reads `dataDir` into `table`, replacing the texts in place; returns the faults.
std::vector<std::string> ReadLanguageFiles(const std::string& dataDir, Table& table);

}  // namespace glacier::i18n_detail
