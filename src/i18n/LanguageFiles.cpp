// Reads and checks the language files: data/i18n/languages.json names one file per language, in
// language order; each file holds the language's code, display name, two fonts, every text key
// and the per-item lists.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>

#include "i18n/TextsInternal.h"
#include "platform/FileText.h"

namespace glacier {
namespace {

using Json = nlohmann::ordered_json;

// One language file after checking. The texts and lists are pairs in a vector rather than a map,
// so the order of the file survives until ReadLanguageFiles builds the key entries from it.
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
        // The lead byte tells how many continuation bytes follow, or -1 when it cannot start a
        // character. For C3 A9, C3 >> 5 is 6, so one byte follows; A9 & C0 is 80, so it fits, and
        // `i` moves on by two.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        // Catches a character cut off by the end of the text, and must run before the loop below
        // reads ahead: a lone C3 in a one-byte text gives 0 + 1 >= 1.
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xC0) != 0x80) return false;
        i += static_cast<size_t>(extra) + 1;
    }
    return true;
}

// Text keys and lists become C++ field names, so they must be spelled like one. Language file
// names pass the same test, which keeps dots and slashes out of the paths built from them. The
// casts are needed because the ctype functions are undefined for negative char values.
bool IsIdentifier(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

// A text as a label shows it: filled, well-formed UTF-8, no tabs or carriage returns.
std::string TextFault(const std::string& text) {
    // The result is the end of a sentence that the caller starts with the key; an empty result
    // means no fault. Line feeds are let through.
    if (text.empty()) return "is empty";
    if (!ValidUtf8(text)) return "is not valid UTF-8";
    if (text.find('\t') != std::string::npos || text.find('\r') != std::string::npos)
        return "holds a tab or a carriage return";
    return {};
}

// A scalar as the reader met it.
struct Scalar {
    // kOther stands for a null, a binary value or a nested container. A kNumber carries no value,
    // since no field accepts a fraction; the kind alone is enough to report it.
    enum Kind { kNone, kText, kWhole, kNumber, kBoolean, kOther } kind = kNone;
    std::string text;
    int64_t whole = 0;
    bool boolean = false;
};

// What one language file holds, gathered in one pass of the parser's events (no document tree
// is built: reading the eleven files is most of the table's start-up cost).
struct RawLanguage {
    // std::less<> lets these maps be searched with a plain C string without building a std::string
    // first.
    std::map<std::string, Scalar, std::less<>> top;                          // code, name, supported
    std::map<std::string, std::map<std::string, Scalar, std::less<>>, std::less<>> fonts;  // fontA, fontB
    std::set<std::string> notObjects;     // fontA, fontB, texts or lists given as something else
    bool hasTexts = false, hasLists = false;
    std::vector<std::pair<std::string, Scalar>> texts;
    std::vector<std::pair<std::string, std::vector<Scalar>>> lists;
    std::vector<std::string> badLists;    // named lists that are not lists of texts
    std::vector<std::string> unknown;     // unknown top-level fields, and font fields as "fontA.x"
    std::set<std::string> twice;          // keys written twice in one object
};

// Sorts the parser's events into a RawLanguage. Each container start pushes a Frame and each end
// pops one, so the top frame tells where the next value belongs: key() notes its name, then
// Value() or Open() files it. Misplaced content is recorded rather than refused, so one pass
// gathers the material for all later checks; only a syntax error stops the parse.
class LanguageReader : public nlohmann::json_sax<Json> {
public:
    explicit LanguageReader(RawLanguage& out) : out_(out) {}

    bool null() override { return Value(Scalar{Scalar::kOther}); }
    bool boolean(bool v) override { return Value(Scalar{Scalar::kBoolean, {}, 0, v}); }
    bool number_integer(number_integer_t v) override { return Value(Scalar{Scalar::kWhole, {}, v}); }
    bool number_unsigned(number_unsigned_t v) override {
        // The parser reports non-negative whole numbers here, so a face of 3 arrives as unsigned.
        // Capping at INT64_MAX keeps a huge value from turning negative in the cast; it then still
        // fails the range check in CheckFont.
        return Value(Scalar{Scalar::kWhole, {}, static_cast<int64_t>(std::min<uint64_t>(v, INT64_MAX))});
    }
    bool number_float(number_float_t, const string_t&) override { return Value(Scalar{Scalar::kNumber}); }
    bool string(string_t& v) override { return Value(Scalar{Scalar::kText, std::move(v)}); }
    bool binary(binary_t&) override { return Value(Scalar{Scalar::kOther}); }

    bool start_object(std::size_t) override {
        Open(true);
        return true;
    }
    bool end_object() override {
        stack_.pop_back();
        return true;
    }
    bool start_array(std::size_t) override {
        Open(false);
        return true;
    }
    bool end_array() override {
        stack_.pop_back();
        return true;
    }
    bool key(string_t& k) override {
        Frame& f = stack_.back();
        // The set belongs to the frame, so the same name in two different objects is no duplicate.
        // The insert copies `k` and has to come before the move below.
        if (!f.keys.insert(k).second) out_.twice.insert(k);
        f.key = std::move(k);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        failed = true;
        return false;
    }
    bool failed = false;
    bool topIsObject = false;

private:
    // Where the reader is: the top object (depth 1), a font, the texts, the lists, a list, or a
    // value nobody reads (skipped whole).
    enum class Place { top, font, texts, lists, list, skipped };
    // `key` is the last key met in this object and names the value that follows; in a list it
    // stays empty. `keys` holds the names seen so far, to find duplicates.
    struct Frame {
        Place place;
        bool object;
        std::string key;
        std::set<std::string> keys;
        std::string name;  // the font's or the list's name
    };

    // A container begins as the value of the current key (or item).
    void Open(bool object) {
        // The first container is the document itself. If it is an array, its contents are skipped
        // and ParseLanguage rejects the file through `topIsObject`.
        if (stack_.empty()) {
            topIsObject = object;
            stack_.push_back({object ? Place::top : Place::skipped, object, {}, {}, {}});
            return;
        }
        // This reference is good only until the push_back at the end, which may move the frames;
        // the name is therefore copied out before that.
        Frame& f = stack_.back();
        Place place = Place::skipped;
        std::string name;
        switch (f.place) {
            case Place::top:
                if (f.key == "fontA" || f.key == "fontB") {
                    if (object) {
                        place = Place::font;
                        name = f.key;
                        // Creates the entry even if the object turns out to be empty, so that
                        // "fontA": {} is reported for its missing fields and not as a missing
                        // font.
                        out_.fonts[f.key];
                    } else {
                        out_.notObjects.insert(f.key);
                    }
                } else if (f.key == "texts") {
                    out_.hasTexts = true;
                    if (object) place = Place::texts;
                    else out_.notObjects.insert(f.key);
                } else if (f.key == "lists") {
                    out_.hasLists = true;
                    if (object) place = Place::lists;
                    else out_.notObjects.insert(f.key);
                } else {
                    // Covers unknown fields and also a container given for "code", "name" or
                    // "supported", which is stored as kOther and fails the type check later.
                    TopValue(Scalar{Scalar::kOther});
                }
                break;
            case Place::font: out_.fonts[f.name][f.key] = Scalar{Scalar::kOther}; break;
            case Place::texts: out_.texts.emplace_back(f.key, Scalar{Scalar::kOther}); break;
            case Place::lists:
                if (!object) {
                    place = Place::list;
                    name = f.key;
                    // Added when the list opens, so an empty list still exists with no items. The
                    // values that follow go to lists.back(), which stays the right one because
                    // containers inside a list are never opened as lists.
                    out_.lists.emplace_back(f.key, std::vector<Scalar>{});
                } else {
                    out_.badLists.push_back(f.key);
                }
                break;
            // Holds the place of a nested container so later items keep their numbers: in ["a",
            // ["b"], "c"], item 1 is reported and "c" is still item 2.
            case Place::list: out_.lists.back().second.push_back(Scalar{Scalar::kOther}); break;
            case Place::skipped: break;
        }
        // Skipped containers are pushed as well, because every end event pops a frame; whatever
        // lies inside them is then ignored at any depth.
        stack_.push_back({place, object, {}, {}, std::move(name)});
    }

    // Files a value by the current key of the top object. A font, "texts" or "lists" that arrives
    // here is a scalar where an object belongs, so it is noted as the wrong kind rather than as
    // missing.
    void TopValue(Scalar v) {
        const std::string& k = stack_.back().key;
        if (k == "code" || k == "name" || k == "supported")
            out_.top[k] = std::move(v);
        else if (k == "fontA" || k == "fontB" || k == "texts" || k == "lists") {
            out_.notObjects.insert(k);
            if (k == "texts") out_.hasTexts = true;
            if (k == "lists") out_.hasLists = true;
        } else
            out_.unknown.push_back(k);
    }

    // Files a scalar by the place of the innermost container. A scalar directly under "lists",
    // such as "lists": {"x": 5}, is a bad list, since only an array can be one.
    bool Value(Scalar v) {
        if (stack_.empty()) return true;  // a document that is a bare value
        Frame& f = stack_.back();
        switch (f.place) {
            case Place::top: TopValue(std::move(v)); break;
            case Place::font: out_.fonts[f.name][f.key] = std::move(v); break;
            case Place::texts: out_.texts.emplace_back(f.key, std::move(v)); break;
            case Place::lists: out_.badLists.push_back(f.key); break;
            case Place::list: out_.lists.back().second.push_back(std::move(v)); break;
            case Place::skipped: break;
        }
        return true;
    }

    RawLanguage& out_;
    std::vector<Frame> stack_;
};

// Checks the fields of one font and copies the good ones. A faulty field leaves the default in
// `out`, and the checks go on, so one call reports all faults of the font. "file" and "script" are
// required; "face" and "rightToLeft" may be left out and then mean 0 and false.
void CheckFont(const std::map<std::string, Scalar, std::less<>>& fields, const std::string& where,
               LanguageFontSpec& out, std::vector<std::string>& faults) {
    for (const auto& [key, value] : fields)
        if (key != "file" && key != "face" && key != "script" && key != "rightToLeft")
            faults.push_back(where + " has an unknown field \"" + key + "\"");
    auto find = [&](const char* k) -> const Scalar* {
        auto it = fields.find(k);
        return it == fields.end() ? nullptr : &it->second;
    };
    const Scalar* file = find("file");
    if (!file || file->kind != Scalar::kText || file->text.empty())
        faults.push_back(where + ".file must name a font file");
    else
        out.file = file->text;
    if (const Scalar* face = find("face")) {
        if (face->kind != Scalar::kWhole || face->whole < 0 || face->whole > 1000)
            faults.push_back(where + ".face must be a whole number from 0");
        else
            out.face = static_cast<int>(face->whole);
    }
    const Scalar* script = find("script");
    if (!script || script->kind != Scalar::kText || script->text.size() != 4)
        faults.push_back(where + ".script must be a four-letter script code");
    else
        out.script = script->text;
    if (const Scalar* rtl = find("rightToLeft")) {
        if (rtl->kind != Scalar::kBoolean)
            faults.push_back(where + ".rightToLeft must be true or false");
        else
            out.rightToLeft = rtl->boolean;
    }
}

// One file; every fault is prefixed with its path.
ParsedLanguage ParseLanguage(const LanguageFile& file, std::vector<std::string>& faults) {
    ParsedLanguage out;
    const std::string& p = file.path;
    RawLanguage raw;
    LanguageReader reader(raw);
    // The last argument makes the parser strict: anything after the closing brace of the document
    // is an error.
    const bool ok = Json::sax_parse(file.jsonText, &reader, nlohmann::json::input_format_t::json, true);
    if (!ok || reader.failed || !reader.topIsObject) {
        faults.push_back(p + ": not a JSON object");
        // The empty result still takes its place in the list of languages, so CrossCheck will also
        // report the keys and lists this file lacks.
        return out;
    }
    // A key written twice in one object would silently lose one of its texts.
    for (const std::string& k : raw.twice) faults.push_back(p + ": \"" + k + "\" is written twice");
    for (const std::string& k : raw.unknown) faults.push_back(p + ": unknown field \"" + k + "\"");

    auto top = [&](const char* k) -> const Scalar* {
        auto it = raw.top.find(k);
        return it == raw.top.end() ? nullptr : &it->second;
    };
    const Scalar* code = top("code");
    // The length is tested before the two characters are read, so a shorter code never gets
    // indexed.
    if (!code || code->kind != Scalar::kText || code->text.size() != 2 ||
        !std::isupper(static_cast<unsigned char>(code->text[0])) ||
        !std::isupper(static_cast<unsigned char>(code->text[1])))
        faults.push_back(p + ": \"code\" must be two capital letters");
    else
        out.code = code->text;
    const Scalar* name = top("name");
    if (!name || name->kind != Scalar::kText || !TextFault(name->text).empty())
        faults.push_back(p + ": \"name\" must be the language's own name");
    else
        out.name = name->text;
    // Optional: a file without the field counts as supported.
    if (const Scalar* s = top("supported")) {
        if (s->kind == Scalar::kBoolean)
            out.supported = s->boolean;
        else
            faults.push_back(p + ": \"supported\" must be true or false");
    }
    for (const char* f : {"fontA", "fontB"}) {
        const auto it = raw.fonts.find(f);
        // Tested before the missing case, because a font of the wrong kind has no entry in `fonts`
        // and would otherwise be called missing.
        if (raw.notObjects.count(f))
            faults.push_back(p + ": " + f + " is not an object");
        else if (it == raw.fonts.end())
            faults.push_back(p + ": \"" + f + "\" is missing");
        else
            CheckFont(it->second, p + ": " + f, f[4] == 'A' ? out.info.fontA : out.info.fontB, faults);
    }

    if (!raw.hasTexts || raw.notObjects.count("texts")) {
        faults.push_back(p + ": \"texts\" must be an object of text keys");
    } else {
        for (auto& [key, value] : raw.texts) {
            if (!IsIdentifier(key)) {
                faults.push_back(p + ": text key \"" + key + "\" is not a name");
                continue;
            }
            if (value.kind != Scalar::kText) {
                faults.push_back(p + ": text \"" + key + "\" is not a text");
                continue;
            }
            // A text with a fault is reported but kept, so CrossCheck does not report its key as
            // missing too. The check has to run before the text is moved out on the next step.
            if (std::string f = TextFault(value.text); !f.empty()) faults.push_back(p + ": text \"" + key + "\" " + f);
            out.texts.emplace_back(key, std::move(value.text));
        }
    }
    // A file without "lists" is no fault here; CrossCheck reports each list that is expected and
    // not there.
    if (raw.notObjects.count("lists")) faults.push_back(p + ": \"lists\" must be an object of per-item lists");
    for (const std::string& key : raw.badLists)
        faults.push_back(p + ": list \"" + key + "\" must be a named list of texts");
    for (auto& [key, values] : raw.lists) {
        if (!IsIdentifier(key)) {
            faults.push_back(p + ": list \"" + key + "\" must be a named list of texts");
            continue;
        }
        std::vector<std::string> items;
        items.reserve(values.size());
        for (size_t i = 0; i < values.size(); ++i) {
            if (values[i].kind != Scalar::kText) {
                faults.push_back(p + ": list \"" + key + "\" item " + std::to_string(i) + " is not a text");
                // An empty text keeps the place of the bad item, so the items after it keep their
                // index and the item count compared in CrossCheck stays right.
                items.emplace_back();
                continue;
            }
            items.push_back(std::move(values[i].text));
            if (std::string f = TextFault(items.back()); !f.empty())
                faults.push_back(p + ": list \"" + key + "\" item " + std::to_string(i) + " " + f);
        }
        out.lists.emplace_back(key, std::move(items));
    }
    return out;
}

// Every language must carry exactly the keys and lists of the first file, and the first file
// every key and list the game declares.
void CrossCheck(const std::vector<LanguageFile>& files, const std::vector<ParsedLanguage>& langs,
                std::vector<std::string>& faults) {
    // The first file is held against the fields of this build, and every other file against the
    // first. A declared key that all files lack is therefore reported once, for the first file.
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
        // An empty code was already reported by ParseLanguage; without this test, two files with
        // bad codes would also seem to share one.
        if (!l.code.empty() && !codes.insert(l.code).second) faults.push_back(p + ": code " + l.code + " is used twice");
        // Only now is the first file skipped, since its code has to be in the set before the
        // others are compared with it.
        if (i == 0) continue;
        std::set<std::string> keys, lists;
        for (const auto& [k, v] : l.texts) {
            // A key written twice in the file is compared once, so it gives one message.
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

// Parses all files and then compares them. `langs` gets one entry per file, even for a file that
// failed, so langs[i] belongs to files[i]; CrossCheck and ReadLanguageFiles rely on that. A wrong
// number of files is a fault but does not stop the rest.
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

// Works on a local list that is dropped on return, so the game's text table is not touched.
std::vector<std::string> ValidateLanguageFiles(const std::vector<LanguageFile>& files) {
    std::vector<ParsedLanguage> langs;
    return ParseAll(files, langs);
}

namespace i18n_detail {

// Reads the list of languages, then their files, checks them all and refills the table with what
// could be used. Faults do not stop it: the old texts are replaced in any case, and a language
// that could not be read leaves its entries empty.
std::vector<std::string> ReadLanguageFiles(const std::string& dataDir, Table& table) {
    std::vector<std::string> faults;
    const std::string base = dataDir + "/i18n/";
    const std::string listPath = base + "languages.json";
    std::string listText;
    std::vector<std::string> names;
    if (!ReadFileText(listPath, listText)) {
        faults.push_back(listPath + ": cannot be read");
    } else {
        // With exceptions turned off, malformed text gives a discarded value, which is tested
        // below.
        Json j = Json::parse(listText, nullptr, false);
        const auto it = j.is_object() ? j.find("languages") : j.end();
        // The order matters: `it` may be looked into only after the tests before it have shown
        // that "languages" was found.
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
        // An unreadable file is added too, with no text. Leaving it out would shift every later
        // language to a wrong index and break the match with `names`.
        files.push_back(std::move(f));
    }
    std::vector<ParsedLanguage> langs;
    std::vector<std::string> more = ParseAll(files, langs);
    // An unreadable file is reported once, not again as "not a JSON object".
    for (std::string& f : more) {
        bool unread = false;
        // rfind with position 0 tests whether the fault starts with this path. That also drops
        // CrossCheck's long run of missing keys for the unread file.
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
    // Languages beyond kLanguageCount have no place in the fixed arrays and are left out; with
    // fewer files, the remaining indexes stay empty.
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
            // The list only grows, so the longest language sets its length. If English has 3 items
            // and French 2, the French text of item 2 stays empty.
            if (it->second.size() < items.size()) it->second.resize(items.size());
            for (size_t item = 0; item < items.size(); ++item) it->second[item][i] = items[item];
        }
    }
    // Done after all slots are filled, when each key of the first file is sure to be found. Name
    // and pointer are taken from the table, not from `langs`, which is gone after the return.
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
    // Recorded even when the read had faults, so it names the folder last tried.
    table.dir = dataDir;
    return faults;
}

}  // namespace i18n_detail
}  // namespace glacier
