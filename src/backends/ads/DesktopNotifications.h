#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/Notifications.h"

namespace glacier {

/// Runs a program with exactly these arguments (argv[0] is its absolute path; no shell, no path
/// search); its exit status, or -1 when it could not be started. Its output is discarded.
int RunProgram(const std::vector<std::string>& argv);
using ProgramRunner = std::function<int(const std::vector<std::string>& argv)>;

/// The desktop's own scheduler of user timers: systemd-run and systemctl of a user manager that
/// is running, and notify-send to show the notification. Tools are looked for in /usr/bin and /bin
/// only.
struct DesktopTimerTools {
    std::string systemdRun, systemctl, notifySend;
    bool userManager = false;
    bool usable() const { return userManager && !systemdRun.empty() && !systemctl.empty() && !notifySend.empty(); }
    static DesktopTimerTools Find();
};

/// The desktop's local-notification scheduler. The one pending reminder is recorded in a file of
/// the data folder (replaced on every schedule, removed on cancel) and, where the desktop has a
/// scheduler of user timers, handed to it as one transient timer that shows a desktop
/// notification at the time, replacing the one before. Where it has none, the record is kept and
/// a log line says so.
class DesktopNotificationScheduler : public NotificationScheduler {
public:
    static constexpr const char* kUnitName = "glacier-sprint-hero-reminder";

    /// `recordPath`: the record file; `tools`: the desktop's scheduler (not usable: record only).
    DesktopNotificationScheduler(std::string recordPath, DesktopTimerTools tools, ProgramRunner runner = RunProgram);

    void Cancel(int id) override;
    void ScheduleOnce(const LocalNotification& n) override { Schedule(n, false); }
    void ScheduleRepeating(const LocalNotification& n) override { Schedule(n, true); }

    const std::string& recordPath() const { return recordPath_; }
    /// The arguments that hand `n` to the desktop's timers (tests read them).
    std::vector<std::string> TimerCommand(const LocalNotification& n, bool repeating) const;

private:
    void Schedule(const LocalNotification& n, bool repeating);
    void StopTimer();

    std::string recordPath_;
    DesktopTimerTools tools_;
    ProgramRunner run_;
};

}  // namespace glacier
