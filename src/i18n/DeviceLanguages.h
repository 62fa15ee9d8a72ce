#pragma once
#include <string>
#include <string_view>

namespace glacier {

// The two-letter code the game stores for a device language name ("English",
// "Chinese (simplified)", ...), or nullptr for a language the table does not list.
// Codes are kept exactly as the score server already stores them, including the
// few that are not ISO country codes ("JR" Greek, "BJ" Bulgarian, "HK" Czech, ...).
const std::string* CountryCodeForDeviceLanguage(std::string_view languageName);

// The code stored for a language the table does not list.
inline constexpr std::string_view kUnknownCountryCode = "Null";

}  // namespace glacier
