// Reads and checks the language files: data/i18n/languages.json names one file per language, in
// language order; each file holds the language's code, display name, two fonts, every text key
// and the per-item lists.
#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <set>

#include "i18n/TextsInternal.h"
#include "platform/FileText.h"

namespace glacier {
namespace {

using Json = nlohmann::ordered_json;

struct ParsedLanguage {
    LanguageInfo info;
    std::string code, name;
    bool supported = true;
    std::vector<std::pair<std::string, std::string>> texts;
    std::vector<std::pair<std::string, std::vector<std::string>>> lists;
};

bool ValidUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// A text as a label shows it: filled, well-formed UTF-8, no tabs or carriage returns.
std::string TextFault(const std::string& text) {
    if (text.empty()) return "is empty";
    if (!ValidUtf8(text)) return "is not valid UTF-8";
    if (text.find('\t') != std::string::npos || text.find('\r') != std::string::npos)
        return "holds a tab or a carriage return";
    return {};
}

void ParseFont(const Json& j, const std::string& where, LanguageFontSpec& out, std::vector<std::string>& faults) {
    if (!j.is_object()) {
        faults.push_back(where + " is not an object");
        return;
    }
    for (const auto& [key, value] : j.items())
        if (key != "file" && key != "face" && key != "script" && key != "rightToLeft")
            faults.push_back(where + " has an unknown field \"" + key + "\"");
    const auto file = j.find("file");
    if (file == j.end() || !file->is_string() || file->get<std::string>().empty())
        faults.push_back(where + ".file must name a font file");
    else
        out.file = file->get<std::string>();
    const auto face = j.find("face");
    if (face != j.end() && (!face->is_number_integer() || face->get<int>() < 0))
        faults.push_back(where + ".face must be a whole number from 0");
    else if (face != j.end())
        out.face = face->get<int>();
    const auto script = j.find("script");
    if (script == j.end() || !script->is_string() || script->get<std::string>().size() != 4)
        faults.push_back(where + ".script must be a four-letter script code");
    else
        out.script = script->get<std::string>();
    const auto rtl = j.find("rightToLeft");
    if (rtl != j.end() && !rtl->is_boolean())
        faults.push_back(where + ".rightToLeft must be true or false");
    else if (rtl != j.end())
        out.rightToLeft = rtl->get<bool>();
}

// One file; every fault is prefixed with its path.
ParsedLanguage ParseLanguage(const LanguageFile& file, std::vector<std::string>& faults) {
    ParsedLanguage out;
    const std::string& p = file.path;
    // A key written twice in one object would silently lose one of its texts: the parser's
    // callback sees every key as it is read.
    std::vector<std::set<std::string>> open;
    std::set<std::string> twice;
    Json::parser_callback_t noteKeys = [&](int, Json::parse_event_t event, Json& parsed) {
        if (event == Json::parse_event_t::object_start) open.emplace_back();
        else if (event == Json::parse_event_t::object_end && !open.empty()) open.pop_back();
        else if (event == Json::parse_event_t::key && !open.empty() && parsed.is_string())
            if (!open.back().insert(parsed.get<std::string>()).second) twice.insert(parsed.get<std::string>());
        return true;
    };
    Json j = Json::parse(file.jsonText, noteKeys, false);
    if (j.is_discarded() || !j.is_object()) {
        faults.push_back(p + ": not a JSON object");
        return out;
    }
    for (const std::string& k : twice) faults.push_back(p + ": \"" + k + "\" is written twice");
    static const std::set<std::string> kFields = {"code", "name", "supported", "fontA", "fontB", "texts", "lists"};
    for (const auto& [key, value] : j.items())
        if (!kFields.count(key)) faults.push_back(p + ": unknown field \"" + key + "\"");

    const auto code = j.find("code");
    if (code == j.end() || !code->is_string() || code->get<std::string>().size() != 2 ||
        !std::isupper(static_cast<unsigned char>(code->get<std::string>()[0])) ||
        !std::isupper(static_cast<unsigned char>(code->get<std::string>()[1])))
        faults.push_back(p + ": \"code\" must be two capital letters");
    else
        out.code = code->get<std::string>();
    const auto name = j.find("name");
    if (name == j.end() || !name->is_string() || !TextFault(name->get<std::string>()).empty())
        faults.push_back(p + ": \"name\" must be the language's own name");
    else
        out.name = name->get<std::string>();
    if (const auto s = j.find("supported"); s != j.end()) {
        if (s->is_boolean())
            out.supported = s->get<bool>();
        else
            faults.push_back(p + ": \"supported\" must be true or false");
    }
    for (const char* f : {"fontA", "fontB"}) {
        const auto it = j.find(f);
        if (it == j.end())
            faults.push_back(p + ": \"" + f + "\" is missing");
        else
            ParseFont(*it, p + ": " + f, f[4] == 'A' ? out.info.fontA : out.info.fontB, faults);
    }

    const auto texts = j.find("texts");
    if (texts == j.end() || !texts->is_object()) {
        faults.push_back(p + ": \"texts\" must be an object of text keys");
    } else {
        for (const auto& [key, value] : texts->items()) {
            if (!IsIdentifier(key)) {
                faults.push_back(p + ": text key \"" + key + "\" is not a name");
                continue;
            }
            if (!value.is_string()) {
                faults.push_back(p + ": text \"" + key + "\" is not a text");
                continue;
            }
            const std::string text = value.get<std::string>();
            if (std::string f = TextFault(text); !f.empty()) faults.push_back(p + ": text \"" + key + "\" " + f);
            out.texts.emplace_back(key, text);
        }
    }
    if (const auto lists = j.find("lists"); lists != j.end()) {
        if (!lists->is_object()) {
            faults.push_back(p + ": \"lists\" must be an object of per-item lists");
        } else {
            for (const auto& [key, value] : lists->items()) {
                if (!IsIdentifier(key) || !value.is_array()) {
                    faults.push_back(p + ": list \"" + key + "\" must be a named list of texts");
                    continue;
                }
                std::vector<std::string> items;
                for (size_t i = 0; i < value.size(); ++i) {
                    const std::string where = p + ": list \"" + key + "\" item " + std::to_string(i);
                    if (!value[i].is_string()) {
                        faults.push_back(where + " is not a text");
                        items.emplace_back();
                        continue;
                    }
                    items.push_back(value[i].get<std::string>());
                    if (std::string f = TextFault(items.back()); !f.empty()) faults.push_back(where + " " + f);
                }
                out.lists.emplace_back(key, std::move(items));
            }
        }
    }
    return out;
}

// Every language must carry exactly the keys and lists of the first file, and the first file
// every key and list the game declares.
void CrossCheck(const std::vector<LanguageFile>& files, const std::vector<ParsedLanguage>& langs,
                std::vector<std::string>& faults) {
    if (langs.empty()) return;
    const ParsedLanguage& first = langs[0];
    std::set<std::string> firstKeys, firstLists;
    std::map<std::string, size_t> firstCounts;
    for (const auto& [k, v] : first.texts) firstKeys.insert(k);
    for (const auto& [k, v] : first.lists) {
        firstLists.insert(k);
        firstCounts[k] = v.size();
    }
    for (std::string_view k : DeclaredTextKeys())
        if (!firstKeys.count(std::string(k)))
            faults.push_back(files[0].path + ": text key \"" + std::string(k) + "\", which the game uses, is missing");
    for (std::string_view k : DeclaredTextLists())
        if (!firstLists.count(std::string(k)))
            faults.push_back(files[0].path + ": list \"" + std::string(k) + "\", which the game uses, is missing");

    std::set<std::string> codes;
    for (size_t i = 0; i < langs.size(); ++i) {
        const ParsedLanguage& l = langs[i];
        const std::string& p = files[i].path;
        if (!l.code.empty() && !codes.insert(l.code).second) faults.push_back(p + ": code " + l.code + " is used twice");
        if (i == 0) continue;
        std::set<std::string> keys, lists;
        for (const auto& [k, v] : l.texts) {
            if (!keys.insert(k).second) continue;
            if (!firstKeys.count(k)) faults.push_back(p + ": text key \"" + k + "\" is not in " + files[0].path);
        }
        for (const std::string& k : firstKeys)
            if (!keys.count(k)) faults.push_back(p + ": text key \"" + k + "\" is missing");
        for (const auto& [k, v] : l.lists) {
            lists.insert(k);
            auto it = firstCounts.find(k);
            if (it == firstCounts.end())
                faults.push_back(p + ": list \"" + k + "\" is not in " + files[0].path);
            else if (v.size() != it->second)
                faults.push_back(p + ": list \"" + k + "\" has " + std::to_string(v.size()) + " items, " +
                                 files[0].path + " has " + std::to_string(it->second));
        }
        for (const std::string& k : firstLists)
            if (!lists.count(k)) faults.push_back(p + ": list \"" + k + "\" is missing");
    }
}

std::vector<std::string> ParseAll(const std::vector<LanguageFile>& files, std::vector<ParsedLanguage>& langs) {
    std::vector<std::string> faults;
    if (files.size() != static_cast<size_t>(kLanguageCount))
        faults.push_back("the language list names " + std::to_string(files.size()) + " languages, the game has " +
                         std::to_string(kLanguageCount));
    for (const LanguageFile& f : files) {
        langs.push_back(ParseLanguage(f, faults));
    }
    CrossCheck(files, langs, faults);
    return faults;
}

}  // namespace

std::vector<std::string> ValidateLanguageFiles(const std::vector<LanguageFile>& files) {
    std::vector<ParsedLanguage> langs;
    return ParseAll(files, langs);
}

namespace i18n_detail {

std::vector<std::string> ReadLanguageFiles(const std::string& dataDir, Table& table) {
    std::vector<std::string> faults;
    const std::string base = dataDir + "/i18n/";
    const std::string listPath = base + "languages.json";
    std::string listText;
    std::vector<std::string> names;
    if (!ReadFileText(listPath, listText)) {
        faults.push_back(listPath + ": cannot be read");
    } else {
        Json j = Json::parse(listText, nullptr, false);
        const auto it = j.is_object() ? j.find("languages") : j.end();
        if (j.is_discarded() || !j.is_object() || it == j.end() || !it->is_array()) {
            faults.push_back(listPath + ": must be an object whose \"languages\" lists the language files");
        } else {
            for (const auto& n : *it) {
                if (!n.is_string() || !IsIdentifier(n.get<std::string>()))
                    faults.push_back(listPath + ": a language file must be named by a plain name");
                else if (std::find(names.begin(), names.end(), n.get<std::string>()) != names.end())
                    faults.push_back(listPath + ": " + n.get<std::string>() + " is listed twice");
                else
                    names.push_back(n.get<std::string>());
            }
        }
    }
    std::vector<LanguageFile> files;
    for (const std::string& n : names) {
        LanguageFile f{base + n + ".json", {}};
        if (!ReadFileText(f.path, f.jsonText)) faults.push_back(f.path + ": cannot be read");
        files.push_back(std::move(f));
    }
    std::vector<ParsedLanguage> langs;
    std::vector<std::string> more = ParseAll(files, langs);
    // An unreadable file is reported once, not again as "not a JSON object".
    for (std::string& f : more) {
        bool unread = false;
        for (const LanguageFile& file : files)
            if (file.jsonText.empty() && f.rfind(file.path + ":", 0) == 0) unread = true;
        if (!unread) faults.push_back(std::move(f));
    }

    // Fill the slots in place: every slot the game holds is kept, its texts replaced.
    for (auto& [k, v] : table.texts) v = LangText{};
    for (auto& [k, v] : table.lists) v.clear();
    table.keyEntries.clear();
    table.listEntries.clear();
    table.names = {};
    table.codes = {};
    table.supported = {};
    table.languages.clear();
    const size_t count = std::min(langs.size(), static_cast<size_t>(kLanguageCount));
    for (size_t i = 0; i < count; ++i) {
        const ParsedLanguage& l = langs[i];
        table.names[i] = l.name;
        table.codes[i] = l.code;
        table.supported[i] = l.supported;
        LanguageInfo info = l.info;
        info.fileName = names[i];
        table.languages.push_back(std::move(info));
        for (const auto& [k, text] : l.texts) {
            auto it = table.texts.find(k);
            if (it == table.texts.end()) it = table.texts.emplace(k, LangText{}).first;
            it->second[i] = text;
        }
        for (const auto& [k, items] : l.lists) {
            auto it = table.lists.find(k);
            if (it == table.lists.end()) it = table.lists.emplace(k, std::vector<LangText>{}).first;
            if (it->second.size() < items.size()) it->second.resize(items.size());
            for (size_t item = 0; item < items.size(); ++item) it->second[item][i] = items[item];
        }
    }
    if (!langs.empty()) {
        for (const auto& [k, text] : langs[0].texts) {
            auto it = table.texts.find(k);
            table.keyEntries.push_back({it->first, &it->second});
        }
        for (const auto& [k, items] : langs[0].lists) {
            auto it = table.lists.find(k);
            table.listEntries.push_back({it->first, &it->second});
        }
    }
    table.dir = dataDir;
    return faults;
}

}  // namespace i18n_detail
}  // namespace glacier
