#pragma once
#include <cstdint>
#include <string>

namespace glacier {

/// A local calendar date and time to the second.
struct DateTime {
    int year = 2000, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    /// True when the fields form a real date and time (month 1-12, day within the month, ...).
    bool IsValid() const;
    /// Seconds since 1970-01-01 00:00:00 of the same (local) calendar.
    int64_t ToSeconds() const;
    static DateTime FromSeconds(int64_t seconds);
    DateTime AddSeconds(int64_t s) const { return FromSeconds(ToSeconds() + s); }
    /// "YYYY-MM-DDTHH:MM:SS"; Parse accepts that form and rejects anything else.
    std::string ToString() const;
    static bool Parse(const std::string& text, DateTime& out);
    bool operator==(const DateTime&) const = default;
    static int DaysInMonth(int year, int month);
};

}  // namespace glacier
