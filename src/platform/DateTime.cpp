/*
 * Converts between calendar fields and a count of seconds from 1970, and between those fields and
 * fixed-width text. Both numeric directions go through a day number and apply no time zone or
 * daylight saving. ToSeconds does not validate its fields, whereas Parse accepts a result only
 * after IsValid.
 */
#include "platform/DateTime.h"

#include <cstdio>

namespace glacier {

static bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DateTime::DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Guards the table index; a length of 0 also makes every day of such a month invalid.
    if (m < 1 || m > 12) return 0;
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

bool DateTime::IsValid() const {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 &&
           day <= DaysInMonth(year, month) && hour >= 0 && hour < 24 && minute >= 0 && minute < 60 &&
           second >= 0 && second < 60;
}

// Days from civil date (H. Hinnant's algorithm).
static int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the previous one and the
    // leap day falls last.
    y -= m <= 2;
    // Rounds towards minus infinity, since plain division would put negative years in the wrong
    // 400-year era.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01, era is 4, yoe 369, doy 306 and doe 135080, so 584388 + 135080 - 719468 gives
    // 0.
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

int64_t DateTime::ToSeconds() const {
    return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
           hour * 3600 + minute * 60 + second;
}

DateTime DateTime::FromSeconds(int64_t s) {
    int64_t days = s / 86400, rem = s % 86400;
    // Division truncates towards zero, so -1 first gives day 0 and remainder -1; this makes it day
    // -1, 23:59:59.
    if (rem < 0) { rem += 86400; --days; }
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    // mp counts from March as 0, so 10 and 11 are January and February, whose year is raised by
    // one below.
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    DateTime t;
    t.year = static_cast<int>(y + (m <= 2));
    t.month = static_cast<int>(m);
    t.day = static_cast<int>(d);
    t.hour = static_cast<int>(rem / 3600);
    t.minute = static_cast<int>(rem % 3600 / 60);
    t.second = static_cast<int>(rem % 60);
    return t;
}

std::string DateTime::ToString() const {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d", year, month, day, hour, minute, second);
    return buf;
}

bool DateTime::Parse(const std::string& text, DateTime& out) {
    DateTime t;
    char sep1, sep2, tee, c1, c2;
    int n = 0;
    if (std::sscanf(text.c_str(), "%4d%c%2d%c%2d%c%2d%c%2d%c%2d%n", &t.year, &sep1, &t.month, &sep2, &t.day, &tee,
                    &t.hour, &c1, &t.minute, &c2, &t.second, &n) != 11)
        return false;
    // Comparing n with the size rejects trailing text, including anything after an embedded null
    // character.
    if (static_cast<size_t>(n) != text.size() || text.size() != 19 || sep1 != '-' || sep2 != '-' ||
        tee != 'T' || c1 != ':' || c2 != ':' || !t.IsValid())
        return false;
    // Written only on success, so a failed parse leaves the caller's value untouched.
    out = t;
    return true;
}

}  // namespace glacier
