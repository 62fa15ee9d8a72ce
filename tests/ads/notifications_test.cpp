// The launch reminder: the delay for several weekdays, times and allowed-day lists, repeating and
// not, with the mended weekday walk and time-of-day entry.
#include "AdsFixture.h"
#include "ads/CallNotifications.h"
#include "i18n/AllLanguages.h"

namespace glacier {
namespace {

class Reminder : public test::AdsFixture {
protected:
    /// A reminder component started at `now` with `week` (all allowed at 19:00 when empty).
    CallNotifications* Launch(DateTime now, int minDate, std::vector<DayOfWeek> week = {}, bool loop = true) {
        device.start = now;
        Engine::Get().Reset();
        auto* c = GameObject::Create("CallNotifications")->AddComponent<CallNotifications>();
        c->dayOfWeek = week.empty() ? CallNotifications::DefaultWeek() : std::move(week);
        c->minDate = minDate;
        c->loopRemind = loop;
        Engine::Get().RunFrames(1);
        return c;
    }
    /// A week where only the listed days (0 = Monday) allow a reminder, each at its own time.
    static std::vector<DayOfWeek> Week(std::initializer_list<int> allowed,
                                       std::vector<std::string> times = std::vector<std::string>(7, "19:00")) {
        std::vector<DayOfWeek> week = CallNotifications::DefaultWeek();
        for (size_t i = 0; i < week.size(); ++i) {
            week[i].alowRemind = std::find(allowed.begin(), allowed.end(), static_cast<int>(i)) != allowed.end();
            week[i].time = times[i];
        }
        return week;
    }
};

TEST_F(Reminder, ASaturdayMorningAndALateEveningLaunch) {
    // Saturday 10:30, four days on at 19:00.
    CallNotifications* c = Launch({2026, 3, 7, 10, 30, 0}, 4);
    EXPECT_EQ(c->timeDelay, 376200);
    EXPECT_EQ(scheduler.calls, (std::vector<std::string>{"Cancel 1", "ScheduleRepeating 1"}));
    const LocalNotification* n = scheduler.Pending(1);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->delaySeconds, 376200);
    EXPECT_EQ(n->repeatSeconds, 376200);
    EXPECT_EQ(n->largeIcon, "app_icon");
    EXPECT_EQ(n->accent, (Color{1.0f, 68.0f / 255.0f, 68.0f / 255.0f, 1.0f}));
    EXPECT_TRUE(n->sound && n->vibrate && n->lights);
    EXPECT_TRUE(Logged("=====\nRimind after: 4 days count down: 376200 secs\n======"));
    // 21:00 with a 19:00 list time: two hours short of four whole days.
    c = Launch({2026, 3, 7, 21, 0, 0}, 4);
    EXPECT_EQ(c->timeDelay, 4 * 86400 - 7200);
}

TEST_F(Reminder, DayChoiceWrapsRoundTheWeekAndTakesAnAllowedTargetAsItIs) {
    struct Case {
        const char* what;
        DateTime now;
        int minDate;
        std::vector<DayOfWeek> week;
        int days;
    };
    const std::vector<Case> cases = {
        // Saturday + 4 is Wednesday (2).
        {"target allowed", {2026, 3, 7, 10, 0, 0}, 4, Week({2}), 4},
        {"target allowed though earlier days are not", {2026, 3, 7, 10, 0, 0}, 4, Week({2, 3, 4, 5, 6}), 4},
        {"next allowed day", {2026, 3, 7, 10, 0, 0}, 4, Week({3}), 5},
        // Thursday + 3 is Sunday (6); Sunday is not allowed, the walk wraps to Monday.
        {"wraps to Monday", {2026, 3, 5, 10, 0, 0}, 3, Week({0}), 4},
        {"wraps to Tuesday", {2026, 3, 5, 10, 0, 0}, 3, Week({1}), 5},
        // Sunday (w 0) + 1 is Monday; only the day before the target allows: six more days.
        {"a whole week round", {2026, 3, 8, 10, 0, 0}, 1, Week({6}), 7},
        // Saturday + 7 is Saturday again.
        {"seven days", {2026, 3, 7, 10, 0, 0}, 7, Week({5}), 7},
    };
    for (const Case& c : cases) {
        CallNotifications* r = Launch(c.now, c.minDate, c.week);
        const int s = (19 - c.now.hour) * 3600;
        EXPECT_EQ(r->timeDelay, c.days * 86400 + s) << c.what;
        EXPECT_GE(r->timeDelay, c.minDate * 86400 - 86400) << c.what;
    }
}

TEST_F(Reminder, TimeOfDayComesFromTheChosenWeekday) {
    // Saturday + 4: Wednesday is not allowed, Thursday (3) is, at 20:15; the others are at times
    // that would give other delays.
    std::vector<std::string> times = {"08:00", "09:00", "10:00", "20:15", "11:00", "12:00", "13:00"};
    CallNotifications* c = Launch({2026, 3, 7, 10, 30, 0}, 4, Week({3}, times));
    EXPECT_EQ(c->timeDelay, 5 * 86400 + (20 - 10) * 3600 + (15 - 30) * 60);
    // A time that does not read counts as midnight.
    times[3] = "soon";
    c = Launch({2026, 3, 7, 10, 30, 0}, 4, Week({3}, times));
    EXPECT_EQ(c->timeDelay, 5 * 86400 - (10 * 3600 + 30 * 60));
}

TEST_F(Reminder, MinDateOutsideTheWeekIsClampedWithALogLine) {
    CallNotifications* c = Launch({2026, 3, 7, 10, 0, 0}, 0);
    EXPECT_EQ(c->minDate, 1);
    EXPECT_EQ(c->timeDelay, 86400 + 9 * 3600);
    EXPECT_TRUE(Logged("minDate 0 is outside 1 to 7, using 1"));
    c = Launch({2026, 3, 7, 10, 0, 0}, 12);
    EXPECT_EQ(c->minDate, 7);
    EXPECT_EQ(c->timeDelay, 7 * 86400 + 9 * 3600);
    EXPECT_TRUE(Logged("minDate 12 is outside 1 to 7, using 7"));
}

TEST_F(Reminder, OnceOrNeverAndOneLeftPendingAfterTwoLaunches) {
    Launch({2026, 3, 7, 10, 30, 0}, 4, {}, false);
    ASSERT_EQ(scheduler.calls.back(), "ScheduleOnce 1");
    EXPECT_EQ(scheduler.Pending(1)->repeatSeconds, 0);
    EXPECT_FALSE(scheduler.Pending(1)->exact);
    // A later launch the same day replaces it: one pending, timed from the later launch.
    Launch({2026, 3, 7, 18, 0, 0}, 4);
    EXPECT_EQ(scheduler.pending.size(), 1u);
    EXPECT_EQ(scheduler.Pending(1)->delaySeconds, 4 * 86400 + 3600);
    // No weekday allows a reminder: the old one is cancelled and none comes.
    Launch({2026, 3, 7, 18, 0, 0}, 4, Week({}));
    EXPECT_TRUE(scheduler.pending.empty());
    EXPECT_TRUE(Logged("no weekday allows a reminder"));
}

TEST_F(Reminder, TitleIsTheGameWhateverTheLanguageTextFollowsIt) {
    for (int lang : {0, 1, 7, 10}) {
        Modules::indexLanguage = lang;
        Launch({2026, 3, 7, 10, 30, 0}, 4);
        EXPECT_EQ(scheduler.Pending(1)->title, "Glacier Sprint Hero");
        EXPECT_EQ(scheduler.Pending(1)->text, Text(AllLanguages::notifiContent, lang));
    }
    EXPECT_EQ(scheduler.Pending(1)->text, "Bạn có thể là người chơi tốt nhất! Hãy quay lại và trải nghiệm!");
}

TEST_F(Reminder, TimesOfDayRead) {
    struct Case {
        const char* text;
        bool ok;
        int h, m, s;
    };
    const Case cases[] = {
        {"19:00", true, 19, 0, 0},          {"7:05:30", true, 7, 5, 30},  {"7:00 PM", true, 19, 0, 0},
        {"12:00 AM", true, 0, 0, 0},        {"12:30:00 PM", true, 12, 30, 0}, {"2019-02-06 19:00:00", true, 19, 0, 0},
        {"2019-02-06T06:45", true, 6, 45, 0}, {"2/6/2019 8:30:52 AM", true, 8, 30, 52},
        {"", false, 0, 0, 0},               {"25:00", false, 0, 0, 0},    {"19", false, 0, 0, 0},
        {"7:00 XM", false, 0, 0, 0},        {"13:00 PM", false, 0, 0, 0}, {"ab:cd", false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        int h = -1, m = -1, s = -1;
        EXPECT_EQ(CallNotifications::ParseTimeOfDay(c.text, h, m, s), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::vector<int>({h, m, s}), std::vector<int>({c.h, c.m, c.s})) << c.text;
        }
    }
    EXPECT_EQ(CallNotifications::Weekday({2026, 3, 7, 23, 0, 0}), 6);  // a Saturday
    EXPECT_EQ(CallNotifications::Weekday({2026, 3, 8, 0, 0, 0}), 0);
    EXPECT_EQ(CallNotifications::Weekday({1970, 1, 1, 0, 0, 0}), 4);
}

}  // namespace
}  // namespace glacier
