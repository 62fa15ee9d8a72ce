/*
 * Opens addresses and fills the clipboard, either through SDL or, for runs without a window, by
 * recording and printing what was given. For a scheme other than http and https, CanOpen walks the
 * paths from AssociationFiles, which are built from the XDG variables, and passes each file's text
 * to NamesHandler until one names a handler. Nothing is cached, so each such question reads the
 * disk again.
 */
#include "app/DesktopApps.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace glacier {

namespace {

// A variable set to an empty string takes the fallback too, just like one that is unset.
std::string Env(const char* name, const std::string& fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::string(v) : fallback;
}

// Empty parts are dropped: "/a::/b" gives two folders. Kept, an empty one would turn into
// "/mimeapps.list" at the file system's root.
std::vector<std::string> SplitPaths(const std::string& list) {
    std::vector<std::string> out;
    std::stringstream in(list);
    for (std::string part; std::getline(in, part, ':');)
        if (!part.empty()) out.push_back(part);
    return out;
}

}  // namespace

std::vector<std::string> DesktopBrowser::AssociationFiles() {
    const std::string home = Env("HOME", "");
    std::vector<std::string> files;
    files.push_back(Env("XDG_CONFIG_HOME", home + "/.config") + "/mimeapps.list");
    for (const std::string& d : SplitPaths(Env("XDG_CONFIG_DIRS", "/etc/xdg"))) files.push_back(d + "/mimeapps.list");
    std::vector<std::string> data{Env("XDG_DATA_HOME", home + "/.local/share")};
    for (const std::string& d : SplitPaths(Env("XDG_DATA_DIRS", "/usr/local/share:/usr/share"))) data.push_back(d);
    for (const std::string& d : data) {
        files.push_back(d + "/applications/mimeapps.list");
        files.push_back(d + "/applications/mimeinfo.cache");
    }
    return files;
}

bool DesktopBrowser::NamesHandler(std::string_view fileText, std::string_view scheme) {
    const std::string key = "x-scheme-handler/" + std::string(scheme) + "=";
    size_t at = 0;
    while ((at = fileText.find(key, at)) != std::string_view::npos) {
        // The key counts only at the start of a line, so "#x-scheme-handler/market=" is passed
        // over.
        const bool lineStart = at == 0 || fileText[at - 1] == '\n';
        const size_t valueAt = at + key.size();
        const size_t end = fileText.find('\n', valueAt);
        std::string_view value = fileText.substr(valueAt, end == std::string_view::npos ? end : end - valueAt);
        while (!value.empty() && (value.back() == '\r' || value.back() == ' ' || value.back() == ';')) value.remove_suffix(1);
        if (lineStart && !value.empty()) return true;
        // An entry whose value trims to nothing, such as "=;", does not end the search; a later
        // line may still name a handler.
        at = valueAt;
    }
    return false;
}

bool DesktopBrowser::CanOpen(std::string_view address) const {
    const std::string scheme = AddressScheme(address);
    if (scheme == "http" || scheme == "https") return true;
    if (scheme.empty()) return false;
    for (const std::string& path : AssociationFiles()) {
        // A file that is missing or unreadable is skipped, since the next may hold the entry.
        std::ifstream in(path);
        if (!in) continue;
        std::stringstream text;
        text << in.rdbuf();
        if (NamesHandler(text.str(), scheme)) return true;
    }
    return false;
}

bool DesktopBrowser::Open(const std::string& address) {
    // SDL hands the address to the system's opener as one argument (no shell).
    return SDL_OpenURL(address.c_str()) == 0;
}

bool SdlClipboard::SetText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

bool PrintingBrowser::Open(const std::string& address) {
    if (!RecordingBrowser::Open(address)) return false;
    std::printf("glacier: open %s\n", address.c_str());
    // Flushed at once so that a reader on a pipe sees the line while the game still runs.
    std::fflush(stdout);
    return true;
}

bool PrintingClipboard::SetText(const std::string& text) {
    RecordingClipboard::SetText(text);
    std::printf("glacier: clipboard %s\n", text.c_str());
    std::fflush(stdout);
    return true;
}

}  // namespace glacier
