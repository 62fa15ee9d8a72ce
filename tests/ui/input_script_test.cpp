/*
 * Checks an input script from its text to a played run. Bad text must be refused with a message
 * that names the line, and good text must become a list of events ordered by frame. The last test
 * feeds such a list to the main page frame by frame and watches the hero hooks and the pause
 * dialog.
 */
#include <string>
#include <vector>

#include "MainPageFixture.h"
#include "platform/InputScript.h"

using namespace glacier;

namespace {

TEST(InputScriptParse, ReportsTheFirstBadLine) {
    struct Case {
        const char* script;
        const char* error;
    };
    const Case cases[] = {
        {"10 tap\n-1 tap", "line 2: the frame must be a whole number >= 0, not '-1'"},
        {"x tap", "line 1: the frame must be a whole number >= 0, not 'x'"},
        {"5 jump", "line 1: unknown event 'jump'"},
        {"5 down 10", "line 1: down needs X Y"},
        {"5 swipe sideways", "line 1: swipe needs left, right, up or down, not 'sideways'"},
        {"5 swipe left 1 2 3 4", "line 1: swipe takes [X Y [DISTANCE]]"},
        {"# fine\n\n5 key menu", "line 3: unknown key 'menu'"},
    };
    for (const Case& c : cases) {
        InputScript s;
        std::string error;
        EXPECT_FALSE(s.Parse(c.script, error)) << c.script;
        EXPECT_EQ(error, c.error) << c.script;
    }
}

TEST(InputScriptParse, ExpandsGesturesIntoPointerEdgesInFrameOrder) {
    InputScript s;
    std::string error;
    ASSERT_TRUE(s.Parse("20 swipe up 100 200 40  # from (100,200)\n3 doubletap\n30 text héllo\n", error)) << error;
    using K = InputScript::Event::Kind;
    std::vector<std::pair<int64_t, K>> got;
    for (auto& e : s.events()) got.push_back({e.frame, e.kind});
    EXPECT_EQ(got, (std::vector<std::pair<int64_t, K>>{{3, K::Down}, {4, K::Up}, {9, K::Down}, {10, K::Up},
                                                      {20, K::Down}, {21, K::Move}, {22, K::Move}, {23, K::Move},
                                                      {24, K::Move}, {25, K::Up}, {30, K::Text}}));
    // A tap without X Y lands at (240,400). Index 9 is the swipe's release at frame 25, with 40
    // added to y = 200. The length is one past the last event's frame, 30.
    EXPECT_EQ(s.events()[0].position, (Vec2{240, 400}));
    EXPECT_EQ(s.events()[9].position, (Vec2{100, 240}));
    EXPECT_EQ(s.events()[10].text, "héllo");
    EXPECT_EQ(s.length(), 31);
}

class InputScriptRun : public test::MainPageFixture {};

TEST_F(InputScriptRun, AScriptedRunStartsWithATapAndSteersWithSwipes) {
    Screen::width = 720;
    Screen::height = 1280;
    InputScript script;
    std::string error;
    ASSERT_TRUE(script.Parse("5 tap 240 400\n"
                             "300 swipe left\n"
                             "330 swipe up 240 300\n"
                             "360 doubletap 200 500\n"
                             "400 key back\n",
                             error))
        << error;
    std::vector<std::string> log;
    int boards = 0;
    MainGameHooks::heroMove = [&](SwipeMove m, bool) { log.push_back(m == SwipeMove::left ? "left" : m == SwipeMove::up ? "up" : "other"); };
    MainGameHooks::heroUseSkis = [&] { ++boards; };
    for (int64_t f = 0; f < 420; ++f) {
        Input::BeginFrame();
        script.Apply(f);
        Engine::Get().Frame(1.0 / 60);
        // Checked one frame before the first swipe: it can only steer the hero if the tap at frame
        // 5 has led to play by now.
        if (f == 299) EXPECT_EQ(Modules::statusGame, StatusGame::play);
    }
    EXPECT_EQ(log, (std::vector<std::string>{"left", "up"}));
    EXPECT_EQ(boards, 1);
    EXPECT_TRUE(page->mesPauseGame->activeSelf());  // the back key in a run pauses
}

}  // namespace
