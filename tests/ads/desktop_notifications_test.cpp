// The desktop's reminder: the record in the data folder, the user timer it is handed to, and
// argument vectors that nothing the game passes can turn into another command.
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#include "AdsFixture.h"
#include "backends/ads/DesktopNotifications.h"

namespace glacier {
namespace {

// Tests pass the scheduler a runner that only stores each argument vector in `ran`, so no timer is
// really created. The folder name holds the process id and the test name, which keeps parallel
// runs apart.
class DesktopReminder : public test::AdsFixture {
protected:
    void SetUp() override {
        test::AdsFixture::SetUp();
        dir = std::filesystem::temp_directory_path() /
              ("glacier-reminder-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Only cleared, not created: nothing here makes the "data" folder before the scheduler
        // writes its record.
        std::filesystem::remove_all(dir);
    }
    void TearDown() override {
        std::filesystem::remove_all(dir);
        test::AdsFixture::TearDown();
    }
    std::string Record() const { return (dir / "data" / "reminder.json").string(); }
    nlohmann::json ReadRecord() const {
        std::ifstream in(Record());
        return nlohmann::json::parse(in);
    }
    // The id keeps its default, which the record shows as 1; that is why the tests cancel with 1.
    static LocalNotification Reminder(std::string title, std::string text, int64_t delay, int64_t repeat) {
        LocalNotification n;
        n.title = std::move(title);
        n.text = std::move(text);
        n.delaySeconds = delay;
        n.repeatSeconds = repeat;
        n.largeIcon = "app_icon";
        return n;
    }
    static DesktopTimerTools Tools() {
        DesktopTimerTools t;
        t.systemdRun = "/usr/bin/systemd-run";
        t.systemctl = "/usr/bin/systemctl";
        t.notifySend = "/usr/bin/notify-send";
        t.userManager = true;
        return t;
    }
    std::filesystem::path dir;
    std::vector<std::vector<std::string>> ran;
};

TEST_F(DesktopReminder, WithoutADesktopSchedulerTheReminderIsRecordedAndLogged) {
    DesktopNotificationScheduler s(Record(), DesktopTimerTools{}, [this](const std::vector<std::string>& a) {
        ran.push_back(a);
        return 0;
    });
    s.Cancel(1);  // nothing pending: no error
    // 376200 s is 4 days, 8 hours and 30 minutes, so from the fixture's start of 7 March 10:30 the
    // reminder falls due on 11 March at 19:00.
    s.ScheduleRepeating(Reminder("Glacier Sprint Hero", "Hurry back!", 376200, 376200));
    EXPECT_TRUE(ran.empty());
    nlohmann::json r = ReadRecord();
    EXPECT_EQ(r["id"], 1);
    EXPECT_EQ(r["text"], "Hurry back!");
    EXPECT_EQ(r["delaySeconds"], 376200);
    EXPECT_EQ(r["repeatSeconds"], 376200);
    EXPECT_EQ(r["scheduledAt"], "2026-03-07T10:30:00");
    EXPECT_EQ(r["dueAt"], "2026-03-11T19:00:00");
    EXPECT_EQ(r["desktopTimer"], "");
    EXPECT_TRUE(Logged("no scheduler of user timers"));
    // A new one replaces it; cancelling removes it.
    s.ScheduleOnce(Reminder("Glacier Sprint Hero", "Again", 90000, 0));
    EXPECT_EQ(ReadRecord()["text"], "Again");
    EXPECT_EQ(ReadRecord()["repeatSeconds"], 0);
    // An id other than the recorded one must leave the pending reminder alone.
    s.Cancel(2);
    EXPECT_TRUE(std::filesystem::exists(Record()));
    s.Cancel(1);
    EXPECT_FALSE(std::filesystem::exists(Record()));
}

TEST_F(DesktopReminder, HandedToOneUserTimerWithFixedCommandsWhateverTheText) {
    DesktopNotificationScheduler s(Record(), Tools(), [this](const std::vector<std::string>& a) {
        ran.push_back(a);
        return 0;
    });
    // Holds an option look-alike, shell syntax, a percent specifier, a variable and a line break,
    // to show that each arrives as plain text.
    const std::string nasty = "--help; rm -rf ~ $(reboot) `id` %h\n$HOME";
    s.ScheduleRepeating(Reminder("-t 0", nasty, 376200, 376200));
    ASSERT_EQ(ran.size(), 3u);
    // The one before is stopped first.
    EXPECT_EQ(ran[0], (std::vector<std::string>{"/usr/bin/systemctl", "--user", "stop",
                                                "glacier-sprint-hero-reminder.timer"}));
    // The second "--" keeps "-t 0" and "--help" from being read as notify-send options. Each
    // dollar sign is doubled because systemd expands variables in a command line and takes "$$" as
    // a literal one; the line break becomes a space.
    const std::vector<std::string> expected = {
        "/usr/bin/systemd-run", "--user", "--quiet", "--collect", "--unit=glacier-sprint-hero-reminder",
        "--description=Glacier Sprint Hero reminder", "--on-active=376200s", "--on-unit-active=376200s",
        "--timer-property=AccuracySec=5min", "--", "/usr/bin/notify-send", "--app-name=Glacier Sprint Hero",
        "--urgency=normal", "--", "-t 0", "--help; rm -rf ~ $$(reboot) `id` %h $$HOME"};
    EXPECT_EQ(ran[2], expected);
    EXPECT_EQ(ReadRecord()["desktopTimer"], "glacier-sprint-hero-reminder.timer");
    EXPECT_EQ(ReadRecord()["text"], nasty);  // the record keeps the text as it was

    ran.clear();
    s.ScheduleOnce(Reminder("T", "x", 60, 0));
    ASSERT_EQ(ran.size(), 3u);
    // A repeat of 0 means a single firing, so the 60 s delay must not turn up as an interval as
    // well.
    EXPECT_EQ(std::count(ran[2].begin(), ran[2].end(), "--on-unit-active=60s"), 0);
    EXPECT_EQ(ran[2][6], "--on-active=60s");
    ran.clear();
    s.Cancel(1);
    ASSERT_FALSE(ran.empty());
    EXPECT_EQ(ran[0][3], "glacier-sprint-hero-reminder.timer");
    EXPECT_FALSE(std::filesystem::exists(Record()));
}

TEST_F(DesktopReminder, ProgramsRunOnlyByAbsolutePathWithoutAShell) {
    // A bare name is refused with -1 instead of being searched for in PATH, and so is an empty
    // vector. Otherwise the program's own exit code comes back, as the 0 and 1 below show.
    EXPECT_EQ(RunProgram({"true"}), -1);
    EXPECT_EQ(RunProgram({}), -1);
    if (std::filesystem::exists("/bin/true")) {
        EXPECT_EQ(RunProgram({"/bin/true"}), 0);
    }
    if (std::filesystem::exists("/bin/false")) {
        EXPECT_EQ(RunProgram({"/bin/false"}), 1);
    }
    // A shell's syntax in an argument is only text.
    const std::string marker = (dir / "made").string();
    // The folder must exist, or touch would fail even under a shell and the missing marker would
    // prove nothing.
    std::filesystem::create_directories(dir);
    if (std::filesystem::exists("/bin/echo")) {
        EXPECT_EQ(RunProgram({"/bin/echo", "x; touch " + marker}), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(marker));
}

}  // namespace
}  // namespace glacier
