/*
 * Turns the POSIX locale of the environment into the English language names the game uses.
 * MessagesLocale picks the locale string, and LanguageFromLocale cuts it into language and
 * territory and looks the language up in kCodes, with Chinese decided by territory or script.
 * Whatever it returns is also an entry of kNames, so IsDeviceLanguageName accepts it; a name added
 * to kCodes has to be added to kNames too.
 */
#include "backends/device/DeviceLanguage.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace glacier {

namespace {

constexpr std::string_view kNames[] = {
    "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech",
    "Danish", "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek",
    "Hebrew", "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian",
    "Lithuanian", "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "Serbo-Croatian",
    "Slovak", "Slovenian", "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese",
    "Chinese (simplified)", "Chinese (traditional)", "Unknown"};

// ISO 639 language codes (with the old ones still seen on some systems) to names.
constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"eu", "Basque"},     {"be", "Belarusian"},
    {"bg", "Bulgarian"}, {"ca", "Catalan"},    {"cs", "Czech"},      {"da", "Danish"},
    {"nl", "Dutch"},     {"en", "English"},    {"et", "Estonian"},   {"fo", "Faroese"},
    {"fi", "Finnish"},   {"fr", "French"},     {"de", "German"},     {"el", "Greek"},
    {"he", "Hebrew"},    {"iw", "Hebrew"},     {"hu", "Hungarian"},  {"is", "Icelandic"},
    {"id", "Indonesian"}, {"in", "Indonesian"}, {"it", "Italian"},   {"ja", "Japanese"},
    {"ko", "Korean"},    {"lv", "Latvian"},    {"lt", "Lithuanian"}, {"no", "Norwegian"},
    {"nb", "Norwegian"}, {"nn", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"},
    {"ro", "Romanian"},  {"ru", "Russian"},    {"sh", "Serbo-Croatian"}, {"sr", "Serbo-Croatian"},
    {"hr", "Serbo-Croatian"}, {"bs", "Serbo-Croatian"}, {"sk", "Slovak"}, {"sl", "Slovenian"},
    {"es", "Spanish"},   {"sv", "Swedish"},    {"th", "Thai"},       {"tr", "Turkish"},
    {"uk", "Ukrainian"}, {"vi", "Vietnamese"},
};

// The cast to unsigned char is needed because std::tolower is undefined for negative values, which
// a plain char above 0x7f can be.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

}  // namespace

std::span<const std::string_view> DeviceLanguageNames() { return kNames; }

// The match is exact, case included: "English" is accepted, "english" is not.
bool IsDeviceLanguageName(std::string_view name) {
    auto names = DeviceLanguageNames();
    return !name.empty() && std::find(names.begin(), names.end(), name) != names.end();
}

std::string LanguageFromLocale(std::string_view locale) {
    // language[_territory][.codeset][@modifier]
    std::string_view base = locale.substr(0, locale.find_first_of(".@"));
    // No locale at all is the C locale, whose (untranslated) messages are English.
    if (base.empty() || base == "C" || base == "POSIX") return "English";
    // "pt_BR.UTF-8" has become "pt_BR" by now, which splits into lang "pt" and rest "br" and ends
    // as "Portuguese".
    size_t sep = base.find_first_of("_-");
    std::string lang = Lower(base.substr(0, sep));
    // Without the npos case, sep + 1 would wrap to 0 and rest would repeat the language.
    std::string rest = sep == std::string_view::npos ? std::string() : Lower(base.substr(sep + 1));

    if (lang == "zh") {
        if (rest == "tw" || rest == "hk" || rest == "mo" || rest == "hant") return "Chinese (traditional)";
        if (rest == "cn" || rest == "sg" || rest == "hans") return "Chinese (simplified)";
        return "Chinese";
    }
    for (const auto& [code, name] : kCodes)
        if (lang == code) return std::string(name);
    return "Unknown";
}

std::string MessagesLocale() {
    // The order is the POSIX precedence, LC_ALL overriding the others. A variable set to an empty
    // string counts as unset, so the search goes on.
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* v = std::getenv(var); v && v[0] != '\0') return v;
    return {};
}

}  // namespace glacier
