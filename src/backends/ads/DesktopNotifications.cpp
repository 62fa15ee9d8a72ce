// The desktop's reminder: a record in the data folder and, where there is one, a user timer of the
// desktop's service manager that runs notify-send at the time.
#include "backends/ads/DesktopNotifications.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/Log.h"
#include "platform/Services.h"

extern char** environ;

namespace glacier {

namespace {

std::string Tool(const char* name) {
    for (const char* dir : {"/usr/bin/", "/bin/"}) {
        std::string path = std::string(dir) + name;
        if (::access(path.c_str(), X_OK) == 0) return path;
    }
    return {};
}

// The service manager expands "$NAME" in a command's arguments; "$$" is a plain "$". Line breaks
// and other control characters become spaces: a notification line is one line.
std::string ForTimer(const std::string& text) {
    std::string out;
    for (char c : text) {
        if (c == '$') out += "$$";
        else if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) out += ' ';
        else out += c;
    }
    return out;
}

std::string Hex(Color c) {
    auto byte = [](float v) { return static_cast<int>(v <= 0 ? 0 : v >= 1 ? 255 : v * 255.0f + 0.5f); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
    return buf;
}

}  // namespace

int RunProgram(const std::vector<std::string>& argv) {
    if (argv.empty() || argv[0].empty() || argv[0][0] != '/') return -1;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0)
        if (errno != EINTR) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

DesktopTimerTools DesktopTimerTools::Find() {
    DesktopTimerTools t;
    t.systemdRun = Tool("systemd-run");
    t.systemctl = Tool("systemctl");
    t.notifySend = Tool("notify-send");
    // A user manager listens on its private socket in the user's runtime folder.
    std::string runtime;
    if (const char* r = std::getenv("XDG_RUNTIME_DIR"); r && r[0] == '/') runtime = r;
    else runtime = "/run/user/" + std::to_string(::getuid());
    std::error_code ec;
    t.userManager = std::filesystem::exists(runtime + "/systemd/private", ec);
    return t;
}

DesktopNotificationScheduler::DesktopNotificationScheduler(std::string recordPath, DesktopTimerTools tools,
                                                           ProgramRunner runner)
    : recordPath_(std::move(recordPath)), tools_(std::move(tools)), run_(std::move(runner)) {}

void DesktopNotificationScheduler::StopTimer() {
    if (!tools_.usable()) return;
    // No error when there is none to stop.
    run_({tools_.systemctl, "--user", "stop", std::string(kUnitName) + ".timer"});
    run_({tools_.systemctl, "--user", "reset-failed", std::string(kUnitName) + ".timer", std::string(kUnitName) + ".service"});
}

void DesktopNotificationScheduler::Cancel(int id) {
    std::error_code ec;
    std::ifstream in(recordPath_);
    if (in) {
        nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
        in.close();
        // A record that does not read is no reminder of anyone's: it goes too.
        if (doc.is_discarded() || !doc.is_object() || doc.value("id", -1) == id) std::filesystem::remove(recordPath_, ec);
    }
    StopTimer();
}

std::vector<std::string> DesktopNotificationScheduler::TimerCommand(const LocalNotification& n, bool repeating) const {
    std::vector<std::string> argv = {
        tools_.systemdRun,
        "--user",
        "--quiet",
        "--collect",
        std::string("--unit=") + kUnitName,
        "--description=Glacier Sprint Hero reminder",
        "--on-active=" + std::to_string(std::max<int64_t>(1, n.delaySeconds)) + "s",
    };
    if (repeating) argv.push_back("--on-unit-active=" + std::to_string(std::max<int64_t>(1, n.repeatSeconds)) + "s");
    // An inexact reminder lets the desktop fold it in with its other wake-ups.
    argv.push_back(std::string("--timer-property=AccuracySec=") + (n.exact ? "1s" : "5min"));
    argv.insert(argv.end(), {"--", tools_.notifySend, "--app-name=Glacier Sprint Hero", "--urgency=normal", "--",
                             ForTimer(n.title), ForTimer(n.text)});
    return argv;
}

void DesktopNotificationScheduler::Schedule(const LocalNotification& n, bool repeating) {
    const DateTime now = Services::Dev().LocalNow();
    const bool handed = tools_.usable();
    nlohmann::json doc = {
        {"id", n.id},
        {"title", n.title},
        {"text", n.text},
        {"delaySeconds", n.delaySeconds},
        {"repeatSeconds", repeating ? n.repeatSeconds : 0},
        {"scheduledAt", now.ToString()},
        {"dueAt", now.AddSeconds(n.delaySeconds).ToString()},
        {"exact", n.exact},
        {"accent", Hex(n.accent)},
        {"sound", n.sound},
        {"vibrate", n.vibrate},
        {"lights", n.lights},
        {"largeIcon", n.largeIcon},
        {"smallIcon", n.smallIcon},
        {"desktopTimer", handed ? std::string(kUnitName) + ".timer" : std::string()},
    };
    // Written beside the record and renamed over it, so a crash leaves the old record or the new.
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(recordPath_).parent_path(), ec);
    const std::string temp = recordPath_ + ".tmp";
    bool written = false;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
        out.flush();
        written = static_cast<bool>(out);
    }
    if (written) std::filesystem::rename(temp, recordPath_, ec);
    if (!written || ec) {
        std::filesystem::remove(temp, ec);
        Log::Write("Reminder: cannot write " + recordPath_);
    }

    if (!handed) {
        Log::Write("Reminder: recorded in " + recordPath_ + " for " + doc["dueAt"].get<std::string>() +
                   "; this desktop has no scheduler of user timers to show it");
        return;
    }
    StopTimer();  // the one before goes, whether or not it was cancelled
    const int status = run_(TimerCommand(n, repeating));
    if (status != 0)
        Log::Write("Reminder: the desktop's timer was not set (systemd-run ended with " + std::to_string(status) +
                   "); recorded in " + recordPath_);
}

}  // namespace glacier
