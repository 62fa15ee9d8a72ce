#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Component.h"
#include "platform/DateTime.h"

namespace glacier {

/// One weekday of the reminder plan (a plain record, not the system's weekday type).
struct DayOfWeek {
    std::string dayName;     // for the scene's author only
    bool alowRemind = true;  // a reminder may fall on this weekday
    std::string time;        // time of day of the reminder on this weekday, e.g. "19:00"
};

/// At every launch replaces the game's one pending reminder (id 1) with a new one some days later,
/// at a time of day taken from the weekday plan. Runs once, when its object is created.
class CallNotifications : public Behaviour<CallNotifications> {
public:
    static constexpr int kReminderId = 1;

    /// Seven entries, Monday first (0 = Monday ... 6 = Sunday).
    std::vector<DayOfWeek> dayOfWeek;
    /// The least number of whole days between launch and reminder, 1 to 7.
    int32_t minDate = 4;
    /// The delay in seconds worked out at the last start.
    int32_t timeDelay = 10;
    /// True: the reminder repeats every timeDelay seconds; false: it comes once.
    bool loopRemind = true;

    void Start() override;

    /// Extra days k past the target weekday of `minDateRemind` (= minDate + today's weekday,
    /// Sunday 0) until the first weekday that allows a reminder, wrapping round the week: 0 when the
    /// target itself allows one; -1 when no weekday does.
    int CountToDate(int minDateRemind) const;
    /// Seconds from the current local time of day to the time of day of entry `index` (negative
    /// when that time is earlier); a time that does not read, or an entry that does not exist,
    /// counts as midnight.
    int SecondOnDate(int index) const;

    /// Sunday 0 ... Saturday 6.
    static int Weekday(const DateTime& date);
    /// Reads a time of day ("19:00", "7:05:30", "7:00 PM", or a date and time "2019-02-06 19:00"),
    /// false when it does not read.
    static bool ParseTimeOfDay(std::string_view text, int& hour, int& minute, int& second);

    /// The plan the game ships: every weekday allowed, at 19:00.
    static std::vector<DayOfWeek> DefaultWeek();

private:
    /// Position in the list (0 = Monday) of the weekday `minDateRemind` points at.
    static int TargetIndex(int minDateRemind);
    bool Allows(int index) const;
};

}  // namespace glacier
