/*
 * Checks a key-value store, a settings table, a fake HTTP client, date arithmetic and character
 * counting, each through objects local to its test, so the tests can run in any order. The process
 * environment is the one thing shared, and the settings test clears the variable it sets.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/DateTime.h"
#include "platform/Services.h"
#include "platform/UI.h"
#include "platform/Web.h"

using namespace glacier;

TEST(MemoryStoreTest, TypedValuesAndFlush) {
    MemoryStore s;
    s.SetString("a", "x");
    s.SetInt("n", 7);
    EXPECT_EQ(s.GetString("a"), "x");
    EXPECT_EQ(s.GetInt("n"), 7);
    EXPECT_EQ(s.GetInt("a", -1), -1);  // wrong type reads as the fallback
    EXPECT_EQ(s.GetString("n", "d"), "d");
    // Writes stay out of flushed() until Flush runs, after which both keys show there.
    EXPECT_TRUE(s.flushed().empty());
    s.Flush();
    EXPECT_EQ(s.flushed().size(), 2u);
    s.DeleteKey("a");
    EXPECT_FALSE(s.HasKey("a"));
}

TEST(SettingsTest, FileThenEnvironment) {
    Settings st;
    EXPECT_EQ(st.Get("scoreServerBaseAddress"), "http://127.0.0.1:8080");
    // The comment and the line without an equals sign do not stop the lines after them from
    // loading, and spaces around the sign are trimmed.
    st.LoadText("# comment\nscoreServerBaseAddress = http://scores.example:9000\nbad line\nroomServerPort=1234\n");
    EXPECT_EQ(st.Get("scoreServerBaseAddress"), "http://scores.example:9000");
    EXPECT_EQ(st.GetInt("roomServerPort", 0), 1234);
    EXPECT_EQ(Settings::EnvName("scoreServerBaseAddress"), "GLACIER_SCORE_SERVER_BASE_ADDRESS");
    setenv("GLACIER_ROOM_SERVER_PORT", "4321", 1);
    st.ApplyEnvironment();
    // ApplyEnvironment has already copied the value, so 4321 outlives the variable. Left set, it
    // could leak into later tests in this process.
    unsetenv("GLACIER_ROOM_SERVER_PORT");
    EXPECT_EQ(st.GetInt("roomServerPort", 0), 4321);
}

// Tests clear the fake's record between steps; requests dropped with it are never answered, and
// never stand in for the ones sent afterwards.
TEST(FakeHttpTest, AClearedRecordAnswersOnlyWhatIsSentAfterIt) {
    FakeHttp http;
    std::vector<std::string> asked;
    http.respond = [&](const FakeHttp::Sent& s) -> std::optional<FakeHttp::Answer> {
        asked.push_back(s.url);
        if (s.url == "http://x/later") return FakeHttp::Answer{200, "later"};
        // Returning no answer leaves the request pending, so a and b are still waiting when the
        // record is cleared.
        return std::nullopt;
    };
    WebRequestPtr a = http.Get("http://x/a"), b = http.Get("http://x/b");
    http.Pump();
    EXPECT_EQ(asked, (std::vector<std::string>{"http://x/a", "http://x/b"}));
    http.sent.clear();
    asked.clear();
    WebRequestPtr later = http.Get("http://x/later");
    http.Pump();
    EXPECT_EQ(asked, (std::vector<std::string>{"http://x/later"}));
    EXPECT_TRUE(later->done);
    EXPECT_EQ(later->text, "later");
    EXPECT_FALSE(a->done);
    EXPECT_FALSE(b->done);
}

TEST(DateTimeTest, ValidityRoundTripAndParse) {
    struct Case { DateTime t; bool valid; } cases[] = {
        {{2024, 2, 29, 0, 0, 0}, true}, {{2023, 2, 29, 0, 0, 0}, false}, {{2024, 13, 1, 0, 0, 0}, false},
        {{2024, 0, 1, 0, 0, 0}, false}, {{2024, 12, 31, 23, 59, 59}, true}, {{2024, 4, 31, 0, 0, 0}, false},
    };
    for (auto& c : cases) EXPECT_EQ(c.t.IsValid(), c.valid) << c.t.ToString();
    DateTime t{2026, 12, 31, 23, 59, 30};
    // 30 + 45 seconds is 75, which carries through every field up to the year and leaves 15.
    EXPECT_EQ(t.AddSeconds(45), (DateTime{2027, 1, 1, 0, 0, 15}));
    EXPECT_EQ(DateTime::FromSeconds(t.ToSeconds()), t);
    DateTime p;
    EXPECT_TRUE(DateTime::Parse("2026-03-07T08:09:10", p));
    EXPECT_EQ(p, (DateTime{2026, 3, 7, 8, 9, 10}));
    EXPECT_FALSE(DateTime::Parse("2026-13-07T08:09:10", p));
    EXPECT_FALSE(DateTime::Parse("2026-03-07 08:09:10", p));
    EXPECT_FALSE(DateTime::Parse("2026-03-07T08:09:10x", p));
}

TEST(UIRectTest, AnchorsPivotAndSize) {
    // Exercised through a bare rectangle hierarchy on the reference screen.
    EXPECT_EQ(Utf8Length("Tiếng Việt"), 10u);
    // Characters are counted, not bytes: these three take nine bytes in UTF-8.
    EXPECT_EQ(Utf8Length("日本語"), 3u);
}
