// The launch reminder: cancel the pending one, work out the day and time of the next, hand it to
// the device's notification scheduler.
#include "ads/CallNotifications.h"

#include <charconv>

#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/Log.h"
#include "platform/Notifications.h"
#include "platform/Services.h"

namespace glacier {

namespace {

// Plans a single reminder some days ahead. Start takes today's weekday, moves minDate days on,
// looks from there for the first weekday that allows a reminder, and turns the distance and that
// day's clock time into a delay in seconds. Two numberings meet here: Weekday counts from Sunday
// as 0, while dayOfWeek starts with Monday at 0, and TargetIndex converts between them. The old
// reminder is cancelled first, so it is gone even when no new one can be planned.
constexpr int kDaysInWeek = 7;

// Accepts one or two digits and nothing else, so signs and spaces fail. out may already hold the
// number when it is over maxValue, so callers use it only on true.
bool ReadPart(std::string_view s, int maxValue, int& out) {
    if (s.empty() || s.size() > 2) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    std::from_chars(s.data(), s.data() + s.size(), out);
    return out <= maxValue;
}

}  // namespace

int CallNotifications::Weekday(const DateTime& date) {
    // 1970-01-01 was a Thursday.
    DateTime midnight = date;
    midnight.hour = midnight.minute = midnight.second = 0;
    const int64_t days = midnight.ToSeconds() / 86400;
    // Sunday is 0, so day 0 gives 4, a Thursday. The second + 7 is for dates before 1970: day -5
    // gives -1 % 7 = -1, which becomes 6, a Saturday.
    return static_cast<int>(((days + 4) % kDaysInWeek + kDaysInWeek) % kDaysInWeek);
}

// "2019-02-06T19:00" splits at the T, skips the date and gives 19:00:00; "7:30 PM" gives 19:30:00.
// The three results are written only on success.
bool CallNotifications::ParseTimeOfDay(std::string_view text, int& hour, int& minute, int& second) {
    // The clock is the word with a ':' in it (a date in front of it is skipped), maybe followed
    // by "AM" or "PM".
    std::string_view clock, half;
    bool afterClock = false;
    size_t p = 0;
    while (p < text.size()) {
        while (p < text.size() && (text[p] == ' ' || text[p] == 'T')) ++p;
        size_t e = p;
        while (e < text.size() && text[e] != ' ' && !(text[e] == 'T' && clock.empty())) ++e;
        std::string_view word = text.substr(p, e - p);
        if (!word.empty()) {
            // One word may follow the clock, and it must prove to be AM or PM below; a second one
            // makes the text unreadable.
            if (afterClock) {
                if (!half.empty()) return false;
                half = word;
            } else if (word.find(':') != std::string_view::npos) {
                clock = word;
                afterClock = true;
            }
        }
        p = e;
    }
    if (clock.empty()) return false;
    const bool am = half == "AM" || half == "am", pm = half == "PM" || half == "pm";
    if (!half.empty() && !am && !pm) return false;
    const size_t c1 = clock.find(':');
    const size_t c2 = clock.find(':', c1 + 1);
    int h = 0, m = 0, s = 0;
    if (!ReadPart(clock.substr(0, c1), 23, h)) return false;
    // The minutes run to the second colon, or to the end when there is none; the seconds then stay
    // 0.
    if (!ReadPart(clock.substr(c1 + 1, c2 == std::string_view::npos ? std::string_view::npos : c2 - c1 - 1), 59, m))
        return false;
    if (c2 != std::string_view::npos && !ReadPart(clock.substr(c2 + 1), 59, s)) return false;
    if (am || pm) {
        // With AM or PM the hour must be on a 12-hour clock, so "19:00 PM" is refused although 19
        // passed the check above.
        if (h < 1 || h > 12) return false;
        h = h % 12 + (pm ? 12 : 0);
    }
    hour = h;
    minute = m;
    second = s;
    return true;
}

// Monday must come first: TargetIndex and Allows work by position, not by name.
std::vector<DayOfWeek> CallNotifications::DefaultWeek() {
    const char* names[] = {"Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    std::vector<DayOfWeek> week;
    for (const char* n : names) week.push_back({n, true, "19:00"});
    return week;
}

// Takes today's weekday plus minDate, 1 to 13 from Start. Wednesday (3) + 2 = 5 gives index 4,
// Friday; Saturday (6) + 3 = 9 wraps to 2 and gives index 1, Tuesday.
int CallNotifications::TargetIndex(int minDateRemind) {
    const int d = minDateRemind < 8 ? minDateRemind : minDateRemind - kDaysInWeek;
    return ((d - 1) % kDaysInWeek + kDaysInWeek) % kDaysInWeek;
}

// An index beyond the list counts as a day without reminders, so a week with fewer than seven
// entries can still be searched.
bool CallNotifications::Allows(int index) const {
    return index >= 0 && index < static_cast<int>(dayOfWeek.size()) && dayOfWeek[static_cast<size_t>(index)].alowRemind;
}

// Returns the extra days to wait after the target: for a Friday target with only Monday allowed,
// indexes 4, 5, 6 and 0 are tried and the result is 3. -1 means that no day is allowed.
int CallNotifications::CountToDate(int minDateRemind) const {
    // From the target weekday onwards, round the end of the week to Monday, to the first weekday
    // that allows a reminder: the reminder is never earlier than minDate days.
    const int target = TargetIndex(minDateRemind);
    for (int k = 0; k < kDaysInWeek; ++k)
        if (Allows((target + k) % kDaysInWeek)) return k;
    return -1;
}

int CallNotifications::SecondOnDate(int index) const {
    int h = 0, m = 0, s = 0;
    // A time that cannot be read, or an index outside the list, counts as midnight.
    if (index >= 0 && index < static_cast<int>(dayOfWeek.size()))
        if (!ParseTimeOfDay(dayOfWeek[static_cast<size_t>(index)].time, h, m, s)) h = m = s = 0;
    const DateTime now = Services::Dev().LocalNow();
    // Negative when the clock time has already passed today: at 20:15:30 a 19:00 reminder gives
    // -3600 - 900 - 30 = -4530. Start adds whole days to it.
    return (h - now.hour) * 3600 + (m - now.minute) * 60 + (s - now.second);
}

void CallNotifications::Start() {
    NotificationScheduler* scheduler = Services::notifications;
    if (scheduler) scheduler->Cancel(kReminderId);

    // The weekday arithmetic below holds for 1 to 7 days only.
    if (minDate < 1 || minDate > kDaysInWeek) {
        const int32_t clamped = minDate < 1 ? 1 : kDaysInWeek;
        Log::Write("Reminder: minDate " + std::to_string(minDate) + " is outside 1 to 7, using " +
                   std::to_string(clamped));
        minDate = clamped;
    }
    const int w = Weekday(Services::Dev().LocalNow());
    const int m = minDate + w;
    const int k = CountToDate(m);
    if (k < 0) {
        Log::Write("Reminder: no weekday allows a reminder; none is scheduled");
        return;
    }
    const int days = k + minDate;
    // The same index at which CountToDate stopped, so the clock time comes from the day that was
    // chosen.
    const int chosen = (TargetIndex(m) + k) % kDaysInWeek;
    // On a Wednesday at 20:15:30 with minDate 2 and Friday 19:00 allowed, this is 2 x 86400 - 4530
    // = 168270. days is at least 1 and the second part is never below -86399, so the delay stays
    // positive.
    timeDelay = days * 86400 + SecondOnDate(chosen);
    Log::Write("=====\nRimind after: " + std::to_string(days) + " days count down: " + std::to_string(timeDelay) +
               " secs\n======");
    // Tested only now, so timeDelay and the log line are there even on a device without a
    // scheduler.
    if (!scheduler) return;

    const int lang = Modules::indexLanguage;
    LocalNotification n;
    n.id = kReminderId;
    n.delaySeconds = timeDelay;
    n.title = Text(AllLanguages::notifiTitle, lang);
    n.text = Text(AllLanguages::notifiContent, lang);
    n.accent = Color{1.0f, 68.0f / 255.0f, 68.0f / 255.0f, 1.0f};
    n.sound = n.vibrate = n.lights = true;
    n.largeIcon = "app_icon";
    n.smallIcon = "notify_icon_small";
    if (loopRemind) {
        n.repeatSeconds = timeDelay;
        scheduler->ScheduleRepeating(n);
    } else {
        n.exact = false;
        scheduler->ScheduleOnce(n);
    }
}

}  // namespace glacier
