// The short gesture forms of input scripts that steer the hero in headless runs.
#include <gtest/gtest.h>

#include "platform/InputScript.h"

namespace glacier {
namespace {

std::vector<InputScript::Event> Events(const char* text) {
    InputScript s;
    std::string error;
    EXPECT_TRUE(s.Parse(text, error)) << error;
    return s.events();
}

bool Same(const std::vector<InputScript::Event>& a, const std::vector<InputScript::Event>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].kind != b[i].kind || a[i].frame != b[i].frame || !(a[i].position == b[i].position)) return false;
    return true;
}

TEST(InputScriptShortForms, GesturesMeanTheirSwipes) {
    const std::pair<const char*, const char*> cases[] = {
        {"120 left", "120 swipe left"},   {"120 right", "120 swipe right"},
        {"40 up", "40 swipe up"},         {"40 down", "40 swipe down"},
        {"7 double-tap", "7 doubletap"},
    };
    for (auto [shortForm, longForm] : cases) EXPECT_TRUE(Same(Events(shortForm), Events(longForm))) << shortForm;
}

TEST(InputScriptShortForms, PointEdgesKeepTheirMeaning) {
    const auto ev = Events("300 down 240 400\n301 move 250 400\n302 up 260 400\n");
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[0].kind, InputScript::Event::Kind::Down);
    EXPECT_EQ(ev[0].position, (Vec2{240, 400}));
    EXPECT_EQ(ev[2].kind, InputScript::Event::Kind::Up);
    InputScript s;
    std::string error;
    EXPECT_FALSE(s.Parse("5 down 240", error));  // half a point is still an error
    // A short swipe may still name where it starts.
    EXPECT_TRUE(Same(Events("5 left 10 10"), Events("5 swipe left 10 10")));
}

TEST(InputScriptBounds, FramesNearTheLimitAndNonNumbersAreRefused) {
    // A gesture adds frames after its first: a frame near the 64-bit maximum would overflow.
    const char* bad[] = {
        "9223372036854775807 tap",      "9223372036854775801 doubletap", "9223372036854775806 swipe left",
        "1000000000001 up 240 400",     "-1 tap",                        "5 down nan 400",
        "5 swipe left 10 10 inf",
    };
    for (const char* line : bad) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(line, error)) << line;
        EXPECT_NE(error.find("line 1"), std::string::npos) << line << ": " << error;
    }
    const auto last = Events("1000000000000 doubletap");
    ASSERT_EQ(last.size(), 4u);
    EXPECT_EQ(last.back().frame, 1000000000007);
}

}  // namespace
}  // namespace glacier
