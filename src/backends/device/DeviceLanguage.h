#pragma once
#include <span>
#include <string>
#include <string_view>

namespace glacier {

/// The English names of the system languages a device can report, as the country guess and the
/// automatic language choice know them ("English", "Russian", "Chinese (simplified)", ...), and
/// "Unknown" for everything else.
std::span<const std::string_view> DeviceLanguageNames();
bool IsDeviceLanguageName(std::string_view name);

/// The language of a POSIX locale name ("ru_RU.UTF-8", "pt_BR", "zh_TW", "C"), by its English
/// name; "Unknown" when the language is not one a device reports.
std::string LanguageFromLocale(std::string_view locale);

/// The locale that decides the messages' language: the first non-empty of LC_ALL, LC_MESSAGES
/// and LANG (empty when none is set).
std::string MessagesLocale();

}  // namespace glacier
