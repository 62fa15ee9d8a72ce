#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Math.h"

namespace glacier {

/// A local notification as the game hands it to the device's scheduler.
struct LocalNotification {
    int id = 1;
    int64_t delaySeconds = 0;
    /// Seconds between repeats; 0 for a notification that comes once.
    int64_t repeatSeconds = 0;
    std::string title;
    std::string text;  // also the ticker text
    Color accent{1, 1, 1, 1};
    bool sound = true, vibrate = true, lights = true;
    std::string largeIcon;
    std::string smallIcon;
    /// The one-shot form may come a little late (inexact timing).
    bool exact = false;
};

/// The device's local-notification scheduler.
class NotificationScheduler {
public:
    virtual ~NotificationScheduler() = default;
    /// Removes the pending notification with that id; nothing when there is none.
    virtual void Cancel(int id) = 0;
    /// Shows `n` once, `n.delaySeconds` from now, also when the game is not running.
    virtual void ScheduleOnce(const LocalNotification& n) = 0;
    /// Shows `n` after `n.delaySeconds` and then once every `n.repeatSeconds` until cancelled.
    virtual void ScheduleRepeating(const LocalNotification& n) = 0;
};

/// A scheduler for tests: records the calls and keeps the pending notifications by id.
class RecordingNotificationScheduler : public NotificationScheduler {
public:
    std::vector<std::string> calls;  // "Cancel 1", "ScheduleOnce 1", "ScheduleRepeating 1"
    std::vector<LocalNotification> pending;

    void Cancel(int id) override;
    void ScheduleOnce(const LocalNotification& n) override;
    void ScheduleRepeating(const LocalNotification& n) override;
    /// The pending notification with that id, or nullptr.
    const LocalNotification* Pending(int id) const;
};

}  // namespace glacier
