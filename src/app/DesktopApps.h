#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/SystemApps.h"

namespace glacier {

/// The desktop's browser: addresses go to the system's URL opener (SDL_OpenURL, xdg-open on
/// Linux). Web pages always have a handler; other schemes ("market:") only when an application
/// registered itself for them in the desktop's MIME associations.
class DesktopBrowser : public Browser {
public:
    bool CanOpen(std::string_view address) const override;
    bool Open(const std::string& address) override;

    /// The association files searched for scheme handlers, most specific first (XDG base dirs).
    static std::vector<std::string> AssociationFiles();
    /// Whether `fileText` (a mimeapps.list or mimeinfo.cache) names a handler for `scheme`.
    static bool NamesHandler(std::string_view fileText, std::string_view scheme);
};

/// The desktop's clipboard (SDL_SetClipboardText); needs the window's video subsystem.
class SdlClipboard : public Clipboard {
public:
    bool SetText(const std::string& text) override;
};

/// What a run without a window uses: the addresses and texts are recorded and written to standard
/// output ("glacier: open <address>", "glacier: clipboard <text>") instead of leaving the game,
/// so a headless run never starts a browser and stays the same every time.
class PrintingBrowser : public RecordingBrowser {
public:
    bool Open(const std::string& address) override;
};
class PrintingClipboard : public RecordingClipboard {
public:
    bool SetText(const std::string& text) override;
};

}  // namespace glacier
