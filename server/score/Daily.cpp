/*
 * Builds the semicolon-separated record for a day's mission or challenge, either from a built-in
 * rotation or from fields an operator supplies. The rotation turns the date into a day number and
 * takes it modulo the table's length, so a given day yields the same record on any server with the
 * same tables. Operator fields go through bounded parsing, and the first bad one sets the error
 * text. No state is kept between calls.
 */
#include "Daily.h"

#include <array>
#include <charconv>

namespace glacier::score {
namespace {

struct Mission {
    int kind, count, reward, amount;
};
struct Challenge {
    const char* word;
    int reward, lo, hi;
};

// A fortnight of missions and a week of challenges, cycled by the day's number: every reward kind
// and every token kind comes round, the counts and words growing and easing through the cycle.
constexpr std::array<Mission, 14> kMissions = {{
    {0, 10, 0, 250}, {1, 15, 1, 2},  {2, 20, 0, 500}, {3, 10, 3, 1},  {0, 25, 2, 3},
    {1, 30, 0, 750}, {2, 12, 4, 1},  {3, 20, 1, 3},   {0, 40, 0, 1000}, {1, 18, 2, 2},
    {2, 35, 3, 2},   {3, 15, 0, 400}, {0, 20, 4, 2},   {1, 50, 1, 5},
}};
// An entry's position decides its days and is also the N of its "sN" tag. Adding or removing an
// entry changes the modulus, so the challenges of other days shift as well.
constexpr std::array<Challenge, 7> kChallenges = {{
    {"RUN", 0, 200, 600},  {"SNOW", 1, 1, 4},   {"GLACIER", 0, 800, 1500}, {"ICE", 2, 1, 3},
    {"SPRINT", 3, 1, 3},   {"FROST", 4, 1, 3},  {"HERO", 0, 400, 900},
}};

// Days since 1970-01-01 of a proleptic Gregorian date.
long DaysFromCivil(int y, unsigned m, unsigned d) {
    // January and February count as the last months of the year before, which puts the leap day at
    // the end of the counted year.
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    // Days since 1 March. After February the unsigned sum wraps round to m - 3; for 1 January it
    // is (153 * 10 + 2) / 5 + 0 = 306.
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 400 years have 146097 days. For 1970-01-01, era is 4 and doe 135080, so 584388 + 135080 -
    // 719468 = 0.
    return era * 146097L + static_cast<long>(doe) - 719468;
}

std::optional<int> Number(std::string_view s, int lo, int hi) {
    // Nine digits at most always fit an int, so the conversion below cannot overflow.
    if (s.empty() || s.size() > 9) return std::nullopt;
    for (char c : s)
        if (c < '0' || c > '9') return std::nullopt;
    int v = 0;
    std::from_chars(s.data(), s.data() + s.size(), v);
    if (v < lo || v > hi) return std::nullopt;
    return v;
}

// Touches error only on failure, so a message from an earlier field survives when later ones are
// skipped.
std::optional<int> Field(const std::string& text, const char* what, int lo, int hi, std::string& error) {
    auto v = Number(text, lo, hi);
    if (!v) error = std::string(what) + " must be a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
    return v;
}

}  // namespace

std::string UtcDay(std::time_t t) {
    std::tm tm{};
    // The reentrant call fills a local tm, so threads share no buffer.
    gmtime_r(&t, &tm);
    char buf[16];
    std::strftime(buf, sizeof buf, "%Y-%m-%d", &tm);
    return buf;
}

bool ValidDay(std::string_view day) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    const auto y = Number(day.substr(0, 4), 1970, 9999), m = Number(day.substr(5, 2), 1, 12),
               d = Number(day.substr(8, 2), 1, 31);
    if (!y || !m || !d) return false;
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (*y % 4 == 0 && *y % 100 != 0) || *y % 400 == 0;
    // The leap day is added for February only: 2000 has 29 February, 2100 does not.
    return *d <= kDays[*m - 1] + (*m == 2 && leap ? 1 : 0);
}

std::string ScheduledRecord(TableKind kind, const std::string& day) {
    // Needs a day that passes ValidDay, since std::stoi throws on text that is not a number.
    const long n = DaysFromCivil(std::stoi(day.substr(0, 4)), static_cast<unsigned>(std::stoi(day.substr(5, 2))),
                                 static_cast<unsigned>(std::stoi(day.substr(8, 2))));
    // Stays within 0 to size - 1 even for a negative n. Day number 19723 gives 19723 % 7 = 4, the
    // SPRINT challenge, and 19723 % 14 = 11, mission s11.
    const auto at = [n](std::size_t size) { return static_cast<std::size_t>(((n % static_cast<long>(size)) + static_cast<long>(size)) % static_cast<long>(size)); };
    if (kind == TableKind::Challenges) {
        const std::size_t i = at(kChallenges.size());
        const Challenge& c = kChallenges[i];
        return day + ";s" + std::to_string(i) + ";" + c.word + ";" + std::to_string(c.reward) + ";" +
               std::to_string(c.lo) + "," + std::to_string(c.hi);
    }
    const std::size_t i = at(kMissions.size());
    const Mission& m = kMissions[i];
    return day + ";s" + std::to_string(i) + ";" + std::to_string(m.kind) + ";" + std::to_string(m.count) + ";" +
           std::to_string(m.reward) + ";" + std::to_string(m.amount);
}

std::optional<std::string> OperatorMission(const std::string& day, const std::vector<std::string>& f,
                                           std::string& error) {
    if (!ValidDay(day)) return error = "the day must be a date written YYYY-MM-DD", std::nullopt;
    if (f.size() != 4) return error = "a mission is KIND COUNT REWARD-KIND AMOUNT", std::nullopt;
    // Each field is parsed only if the one before it passed, so a valid amount proves all four and
    // error names the first bad field.
    const auto kind = Field(f[0], "KIND", 0, kMissionKinds - 1, error);
    const auto count = kind ? Field(f[1], "COUNT", 1, kMaxMissionCount, error) : std::nullopt;
    const auto reward = count ? Field(f[2], "REWARD-KIND", 0, kRewardKinds - 1, error) : std::nullopt;
    const auto amount = reward ? Field(f[3], "AMOUNT", 1, kMaxRewardAmount, error) : std::nullopt;
    if (!amount) return std::nullopt;
    // Printing the parsed numbers normalizes them: a count given as "007" is stored as 7.
    return day + ";op;" + std::to_string(*kind) + ";" + std::to_string(*count) + ";" + std::to_string(*reward) + ";" +
           std::to_string(*amount);
}

std::optional<std::string> OperatorChallenge(const std::string& day, const std::vector<std::string>& f,
                                             std::string& error) {
    if (!ValidDay(day)) return error = "the day must be a date written YYYY-MM-DD", std::nullopt;
    if (f.size() != 3) return error = "a challenge is WORD REWARD-KIND LOW,HIGH", std::nullopt;
    const std::string& word = f[0];
    bool letters = !word.empty() && word.size() <= kMaxWordLetters;
    // Only A to Z pass, so the word cannot contain the record's own ";" or "," separators.
    for (char c : word) letters = letters && c >= 'A' && c <= 'Z';
    if (!letters)
        return error = "WORD must be 1 to " + std::to_string(kMaxWordLetters) + " capital letters A to Z", std::nullopt;
    const auto reward = Field(f[1], "REWARD-KIND", 0, kRewardKinds - 1, error);
    if (!reward) return std::nullopt;
    const auto comma = f[2].find(',');
    const auto lo = comma == std::string::npos ? std::nullopt : Number(f[2].substr(0, comma), 1, kMaxRewardAmount);
    // The lower bound *lo + 1 enforces LOW < HIGH: "5,5" fails because HIGH must be at least 6. A
    // second comma fails too, as Number takes digits only.
    const auto hi = lo ? Number(f[2].substr(comma + 1), *lo + 1, kMaxRewardAmount + 1) : std::nullopt;
    if (!hi)
        return error = "the range must be LOW,HIGH with 1 <= LOW < HIGH <= " + std::to_string(kMaxRewardAmount + 1),
               std::nullopt;
    return day + ";op;" + word + ";" + std::to_string(*reward) + ";" + std::to_string(*lo) + "," + std::to_string(*hi);
}

}  // namespace glacier::score
