/*
 * Pins the lookup from a device's language name to a stored two-letter code, which answers with a
 * pointer to the code, or null for a name it does not list. The expected pairs are written out in
 * a constant table, so a change to a listed code must be made here as well. A second set of near
 * misses shows that a name has to match exactly.
 */
#include <gtest/gtest.h>

#include <string>

#include "i18n/DeviceLanguages.h"

namespace glacier {
namespace {

struct Row {
    const char* language;
    const char* code;
};

// The whole table as the score server knows it, odd codes included.
constexpr Row kRows[] = {
    {"Afrikaans", "ZA"},  {"Finnish", "FI"},    {"Polish", "PL"},         {"Arabic", "SA"},
    {"French", "FR"},     {"Portuguese", "PT"}, {"Basque", "US"},         {"German", "DE"},
    {"Romanian", "RO"},   {"Belarusian", "BY"}, {"Greek", "JR"},          {"Russian", "RU"},
    {"Bulgarian", "BJ"},  {"Hebrew", "IL"},     {"Serbo-Croatian", "SP"}, {"Catalan", "ES"},
    {"Hungarian", "HU"},  {"Slovak", "SK"},     {"Chinese", "CN"},        {"Icelandic", "IS"},
    {"Slovenian", "SI"},  {"Czech", "HK"},      {"Indonesian", "ID"},     {"Spanish", "ES"},
    {"Danish", "DK"},     {"Italian", "IT"},    {"Swedish", "SE"},        {"Dutch", "BE"},
    {"Japanese", "JP"},   {"Thai", "TH"},       {"English", "US"},        {"Korean", "KR"},
    {"Turkish", "TR"},    {"Estonian", "EE"},   {"Latvian", "LV"},        {"Ukrainian", "UA"},
    {"Faroese", "FU"},    {"Lithuanian", "LT"}, {"Vietnamese", "VN"},     {"Chinese (simplified)", "CN"},
    {"Norwegian", "NO"},  {"Chinese (traditional)", "CN"},
};

TEST(DeviceLanguages, EveryListedLanguageMapsToItsStoredCode) {
    for (const Row& row : kRows) {
        const std::string* code = CountryCodeForDeviceLanguage(row.language);
        // Stops the test on null, because the next line reads through the pointer.
        ASSERT_NE(code, nullptr) << row.language;
        EXPECT_EQ(*code, row.code) << row.language;
    }
}

TEST(DeviceLanguages, UnlistedNamesAreUnknown) {
    // Case and spaces count: "English" is listed, yet "english" and "English " must both give
    // null.
    for (const char* name : {"", "Unknown", "Klingon", "english", "ENGLISH", "Chinese(simplified)", "Hindi",
                             " English", "English "}) {
        EXPECT_EQ(CountryCodeForDeviceLanguage(name), nullptr) << '"' << name << '"';
    }
    EXPECT_EQ(kUnknownCountryCode, "Null");
}

}  // namespace
}  // namespace glacier
