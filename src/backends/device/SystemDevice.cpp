/*
 * Supplies the device's identity, language and local time. The constructor makes sure the folder
 * exists, then reads the id file or writes a new one, and falls back to an id held in memory when
 * neither works. The id is settled once there, while the clock is read anew on each call.
 */
#include "backends/device/SystemDevice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <random>

#include "backends/device/DataFolder.h"
#include "backends/device/DeviceLanguage.h"

namespace glacier {

namespace {

// Four 32-bit words give eight hex digits each, 32 in all. Digits are taken from the low end, so a
// word 0x1234abcd is written "dcba4321".
std::string NewId() {
    std::random_device rd;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string id;
    for (int i = 0; i < 4; ++i) {
        uint32_t word = rd();
        for (int j = 0; j < 8; ++j, word >>= 4) id += kHex[word & 15];
    }
    return id;
}

// What is wrong with the text of an id file (empty when it is one id: 1 to 128 printable ASCII
// characters without spaces, optionally followed by one line break, as the game writes it).
std::string IdFault(std::string text) {
    // Just one line break is trimmed, so "abc\n\n" still holds a '\n' and is refused below.
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0) text.resize(text.size() - 2);
    else if (!text.empty() && text.back() == '\n') text.pop_back();
    if (text.empty()) return "it is empty";
    if (text.size() > kMaxDeviceIdLength)
        return "it is longer than " + std::to_string(kMaxDeviceIdLength) + " characters";
    for (unsigned char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return "it holds more than one word";
        if (c < 0x21 || c > 0x7e) return "it is not text (binary or non-ASCII bytes)";
    }
    return {};
}

std::string Errno(const std::string& what) { return what + ": " + std::strerror(errno); }

// Writes `text` to `path` durably: a temporary file beside it, synced, renamed over, and the
// folder synced, so the file is either the old one or the whole new one after any crash.
bool WriteAtomically(const std::string& path, const std::string& text, std::string& error) {
    const std::string tmp = path + ".tmp";
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = Errno("cannot write " + tmp);
        return false;
    }
    // A short write counts as a failure too, since a cut id must not reach the rename.
    bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    if (!ok) error = Errno("cannot write " + tmp);
    // The data has to be on disk before the rename, or a crash could leave the final name on an
    // empty file.
    if (ok && ::fsync(fd) != 0) {
        error = Errno("cannot sync " + tmp);
        ok = false;
    }
    ::close(fd);
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) {
        error = Errno("cannot rename " + tmp + " to " + path);
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        return false;
    }
    // A bare file name has no parent path, so the current folder is synced instead. A failure here
    // is not reported, as the new file is already in place.
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
        ::fsync(dir);  // the rename itself is on disk
        ::close(dir);
    }
    return true;
}

}  // namespace

std::optional<std::string> LoadOrCreateDeviceId(const std::string& path, std::string& error) {
    const std::string advice = " (the saved progress is scrambled with this id: put the right file back, or remove "
                               "it to start with a new id)";
    struct stat st {};
    // Only ENOENT leads to a new id. lstat does not follow links, so a dangling link counts as
    // present and ends in a read error below rather than in a fresh id; other lstat failures, such
    // as a denied folder, take the same way.
    if (::lstat(path.c_str(), &st) == 0 || errno != ENOENT) {
        if (S_ISDIR(st.st_mode)) {
            error = "the device id file " + path + " is a folder" + advice;
            return std::nullopt;
        }
        // O_NONBLOCK keeps the open from hanging on a pipe that has no writer. The fstat below
        // then checks what was really opened, since lstat may have seen only a link.
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            error = Errno("cannot read the device id file " + path) + advice;
            return std::nullopt;
        }
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            error = "the device id file " + path + " is not a regular file" + advice;
            return std::nullopt;
        }
        // One byte more than the longest well-formed file tells an over-long one.
        char buffer[kMaxDeviceIdLength + 3];
        size_t got = 0;
        ssize_t n = 0;
        while (got < sizeof buffer && (n = ::read(fd, buffer + got, sizeof buffer - got)) > 0) got += static_cast<size_t>(n);
        ::close(fd);
        if (n < 0) {
            error = Errno("cannot read the device id file " + path) + advice;
            return std::nullopt;
        }
        std::string text(buffer, got);
        // The longest good file is 128 characters plus "\r\n", 130 bytes, so a full buffer of 131
        // means too long. The filler of 129 characters makes IdFault answer with the length
        // message.
        if (got == sizeof buffer) text.assign(kMaxDeviceIdLength + 1, 'x');  // over-long, whatever it holds
        if (const std::string fault = IdFault(text); !fault.empty()) {
            error = "the device id file " + path + " cannot be used: " + fault + advice;
            return std::nullopt;
        }
        // IdFault has passed the text, so it is not empty and a line break can only stand at its
        // end.
        if (text.back() == '\n') text.pop_back();
        if (!text.empty() && text.back() == '\r') text.pop_back();
        return text;
    }
    std::string id = NewId();
    if (!WriteAtomically(path, id + "\n", error)) {
        error = "cannot keep a new device id: " + error;
        return std::nullopt;
    }
    return id;
}

SystemDevice::SystemDevice(const std::string& folder) {
    EnsureFolder(folder);
    // On failure the file is left as it is and idError_ keeps the reason; the id made here is not
    // written, so the next start gets a different one.
    if (std::optional<std::string> id = LoadOrCreateDeviceId(folder + "/device-id", idError_)) id_ = *id;
    else id_ = NewId();
    language_ = LanguageFromLocale(MessagesLocale());
}

DateTime SystemDevice::LocalNow() const { return SystemLocalNow(); }
int64_t SystemDevice::UtcOffsetSeconds() const { return SystemUtcOffsetSeconds(); }

int64_t SystemUtcOffsetSeconds() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // Seconds east of UTC with daylight saving included: two hours ahead gives 7200.
    return tm.tm_gmtoff;
}

DateTime SystemLocalNow() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0, so tm_year 125 with tm_mon 0 is January 2025.
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

}  // namespace glacier
