/*
 * Translates a device language name into a stored country code by scanning one fixed table, built
 * on the first call and kept from then on. The match is exact and case-sensitive, so "english"
 * finds nothing and gives nullptr.
 */
#include "i18n/DeviceLanguages.h"

#include <array>
#include <utility>

namespace glacier {
namespace {

struct DeviceLanguageCode {
    std::string_view language;
    std::string code;
};

// Device language -> country code. The list is short; a linear scan is fine.
const std::array<DeviceLanguageCode, 42>& CountryCodes() {
    // The 42 has to equal the number of rows: a shorter list would leave entries with an empty
    // name, which an empty `languageName` would then match, and a longer one does not compile.
    static const std::array<DeviceLanguageCode, 42> codes = {{
        {"Afrikaans", "ZA"},  {"Arabic", "SA"},     {"Basque", "US"},     {"Belarusian", "BY"},
        {"Bulgarian", "BJ"},  {"Catalan", "ES"},    {"Chinese", "CN"},    {"Czech", "HK"},
        {"Danish", "DK"},     {"Dutch", "BE"},      {"English", "US"},    {"Estonian", "EE"},
        {"Faroese", "FU"},    {"Finnish", "FI"},    {"French", "FR"},     {"German", "DE"},
        {"Greek", "JR"},      {"Hebrew", "IL"},     {"Hungarian", "HU"},  {"Icelandic", "IS"},
        {"Indonesian", "ID"}, {"Italian", "IT"},    {"Japanese", "JP"},   {"Korean", "KR"},
        {"Latvian", "LV"},    {"Lithuanian", "LT"}, {"Norwegian", "NO"},  {"Polish", "PL"},
        {"Portuguese", "PT"}, {"Romanian", "RO"},   {"Russian", "RU"},    {"Serbo-Croatian", "SP"},
        {"Slovak", "SK"},     {"Slovenian", "SI"},  {"Spanish", "ES"},    {"Swedish", "SE"},
        {"Thai", "TH"},       {"Turkish", "TR"},    {"Ukrainian", "UA"},  {"Vietnamese", "VN"},
        {"Chinese (simplified)", "CN"}, {"Chinese (traditional)", "CN"},
    }};
    return codes;
}

}  // namespace

const std::string* CountryCodeForDeviceLanguage(std::string_view languageName) {
    for (const DeviceLanguageCode& entry : CountryCodes()) {
        // Points into the static table, so the caller may keep it but does not own it.
        if (entry.language == languageName) return &entry.code;
    }
    return nullptr;
}

}  // namespace glacier
