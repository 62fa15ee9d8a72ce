#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace glacier {

/// The device's browser and store application: opens outside addresses (web pages, the store's
/// "market://" links) and hands control to them; nothing is waited for.
class Browser {
public:
    virtual ~Browser() = default;
    /// Whether something on the device opens addresses of this kind (by the scheme before ':').
    virtual bool CanOpen(std::string_view address) const = 0;
    /// Hands the address to the system; false when the system refused it.
    virtual bool Open(const std::string& address) = 0;
};

/// The device's clipboard.
class Clipboard {
public:
    virtual ~Clipboard() = default;
    /// Puts `text` on the clipboard; false when the system refused it.
    virtual bool SetText(const std::string& text) = 0;
};

/// The scheme of an address in lower case ("https", "market"), or empty when it has none.
std::string AddressScheme(std::string_view address);

/// A browser for tests and headless runs: records every address it is given and opens addresses
/// of the schemes it is told it has a handler for (by default web pages only, like a desktop
/// without a store application).
class RecordingBrowser : public Browser {
public:
    std::set<std::string, std::less<>> schemes{"http", "https"};
    std::vector<std::string> opened;
    bool CanOpen(std::string_view address) const override;
    bool Open(const std::string& address) override;
};

/// A clipboard for tests and headless runs: keeps every text it is given.
class RecordingClipboard : public Clipboard {
public:
    std::vector<std::string> texts;
    bool SetText(const std::string& text) override {
        texts.push_back(text);
        return true;
    }
};

}  // namespace glacier
