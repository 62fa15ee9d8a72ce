/*
 * Reads the scheme of an outside address, and lets a recording browser accept or refuse an address
 * by looking that scheme up in its set of handled ones.
 */
#include "platform/SystemApps.h"

#include <cctype>

namespace glacier {

std::string AddressScheme(std::string_view address) {
    // RFC 3986: a letter, then letters, digits, '+', '-' or '.', up to the first ':'.
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos || colon == 0) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) {
        const auto c = static_cast<unsigned char>(address[i]);
        const bool ok = std::isalpha(c) || (i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'));
        if (!ok) return {};
        scheme += static_cast<char>(std::tolower(c));
    }
    return scheme;
}

bool RecordingBrowser::CanOpen(std::string_view address) const {
    return schemes.find(AddressScheme(address)) != schemes.end();
}

bool RecordingBrowser::Open(const std::string& address) {
    if (!CanOpen(address)) return false;
    opened.push_back(address);
    return true;
}

}  // namespace glacier
