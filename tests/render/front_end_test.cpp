// The window's input translation and the screenshots of a headless run.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include "app/AppServices.h"
#include "app/Options.h"
#include "content/Scenes.h"
#include "core/Modules.h"
#include "platform/Random.h"
#include "backends/render/WindowInput.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"

using namespace glacier;

namespace {

namespace fs = std::filesystem;

TEST(FitPortrait, KeepsThePortraitShapeCentredInAnyWindow) {
    struct Case {
        int w, h;
        Viewport vp;
    };
    const Case cases[] = {
        {480, 800, {0, 0, 480, 800}},
        {1000, 800, {260, 0, 480, 800}},    // wide: bars left and right
        {480, 1000, {0, 100, 480, 800}},    // tall: bars above and below
        {960, 1600, {0, 0, 960, 1600}},
    };
    for (const Case& c : cases) {
        const Viewport vp = FitPortrait(c.w, c.h);
        EXPECT_EQ(vp.x, c.vp.x) << c.w << "x" << c.h;
        EXPECT_EQ(vp.y, c.vp.y) << c.w << "x" << c.h;
        EXPECT_EQ(vp.width, c.vp.width) << c.w << "x" << c.h;
        EXPECT_EQ(vp.height, c.vp.height) << c.w << "x" << c.h;
    }
    // Window pixels count from the top left, the game's from the bottom left of its viewport.
    const Viewport vp = FitPortrait(1000, 800);
    EXPECT_EQ(DrawableToScreen({260, 0}, vp, 800), (Vec2{0, 800}));
    EXPECT_EQ(DrawableToScreen({740, 800}, vp, 800), (Vec2{480, 0}));
}

// What a touch pad on the whole screen receives, in reference pixels.
class KeyGestureRun : public ::testing::Test {
protected:
    struct Event {
        char kind;  // 'd'own, 'h'old, 'u'p
        Vec2 at;
        int64_t frame;
    };
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Screen::width = 960;  // a phone twice the reference size
        Screen::height = 1600;
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<UIEventSystem>();
        ui->AddComponent<Canvas>();
        GameObject* pad = GameObject::Create("Pad", ui);
        pad->AddComponent<UIRect>()->Stretch();
        auto* area = pad->AddComponent<PointerArea>();
        area->onDown = [this](Vec2 p) { events.push_back({'d', p, Engine::Get().time.frameCount}); };
        area->onHold = [this](Vec2 p) { events.push_back({'h', p, Engine::Get().time.frameCount}); };
        area->onUp = [this](Vec2 p) { events.push_back({'u', p, Engine::Get().time.frameCount}); };
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        Screen::width = 480;
        Screen::height = 800;
    }
    void RunFrames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            gestures.Step();
            Engine::Get().Frame(1.0 / 60.0);
        }
    }
    KeyGestures gestures;
    std::vector<Event> events;
};

TEST_F(KeyGestureRun, ASwipeKeyIsAPressThatTravelsPastTheThresholdAndLifts) {
    gestures.Push(KeyGesture::SwipeLeft);
    RunFrames(6);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events.front().kind, 'd');
    EXPECT_EQ(events.back().kind, 'u');
    // By the first held frame the press has moved more than the largest threshold (60) to the left.
    ASSERT_EQ(events[1].kind, 'h');
    EXPECT_LT(events[1].at.x - events[0].at.x, -60.0f);
    EXPECT_NEAR(events[1].at.y, events[0].at.y, 0.01f);
    EXPECT_FALSE(gestures.busy());

    events.clear();
    gestures.Push(KeyGesture::SwipeUp);
    RunFrames(6);
    ASSERT_GE(events.size(), 2u);
    EXPECT_GT(events[1].at.y - events[0].at.y, 60.0f);
}

TEST_F(KeyGestureRun, QuickSwipesNeverReadAsADoubleTapButSpaceDoes) {
    // Two presses within 10 reference pixels and 0.25 s make a double tap.
    for (KeyGesture g : {KeyGesture::SwipeRight, KeyGesture::SwipeLeft, KeyGesture::SwipeRight, KeyGesture::SwipeDown})
        gestures.Push(g);
    RunFrames(20);
    std::vector<Event> downs;
    for (const Event& e : events)
        if (e.kind == 'd') downs.push_back(e);
    ASSERT_EQ(downs.size(), 4u);
    for (size_t i = 1; i < downs.size(); ++i) {
        const Vec2 d = downs[i].at - downs[i - 1].at;
        EXPECT_GT(std::sqrt(d.x * d.x + d.y * d.y), 10.0f) << i;
    }

    events.clear();
    gestures.Push(KeyGesture::DoubleTap);
    RunFrames(6);
    downs.clear();
    for (const Event& e : events)
        if (e.kind == 'd') downs.push_back(e);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].at, downs[1].at);
    EXPECT_LE(downs[1].frame - downs[0].frame, 15);  // well within 0.25 s
}

// The keys through the real main page: Enter starts the run, the four swipe keys and space take
// the first-run tutorial through its steps (left, right, jump, roll, board).
TEST(KeyGesturesInTheGame, StartARunAndPlayTheTutorial) {
    const fs::path dir = fs::temp_directory_path() / ("glacier-keys-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    setenv("XDG_DATA_HOME", dir.c_str(), 1);
    {
        AppServices services;
        Options options;
        options.headless = true;
        std::string error;
        ASSERT_TRUE(services.Setup(options, error)) << error;
        Random::Seed(1);
        RegisterGameScenes();
        Engine& engine = Engine::Get();
        engine.LoadSceneNow(kLoadingSceneName);
        KeyGestures keys;
        auto play = [&](int frames) {
            for (int i = 0; i < frames; ++i) {
                Input::BeginFrame();
                keys.Step();
                engine.Frame(1.0 / 60.0);
            }
        };
        play(400);  // loading, then the main page
        ASSERT_EQ(engine.sceneName(), kMainGameSceneName);
        ASSERT_EQ(Modules::statusGame, StatusGame::menu);
        keys.Push(KeyGesture::Tap);
        play(200);
        EXPECT_EQ(Modules::statusGame, StatusGame::play);
        ASSERT_EQ(Modules::gameGuide, "YES");
        int expectedStep = 0;
        for (KeyGesture g : {KeyGesture::SwipeLeft, KeyGesture::SwipeRight, KeyGesture::SwipeUp, KeyGesture::SwipeDown,
                             KeyGesture::DoubleTap}) {
            keys.Push(g);
            play(100);
            EXPECT_EQ(Modules::stepGuide, ++expectedStep) << static_cast<int>(g);
        }
        EXPECT_TRUE(Modules::useSkis);  // the double tap called a board
        engine.Reset();
        services.Shutdown();
    }
    unsetenv("XDG_DATA_HOME");
    fs::remove_all(dir);
}

TEST(ScreenshotFlags, ParseAndRejectBadValues) {
    Options o;
    std::string error;
    ASSERT_TRUE(ParseOptions({"--screenshot", "a.png", "--screenshot-at", "10:b.png", "--screenshot-at=0:c:d.png"}, o, error))
        << error;
    EXPECT_EQ(o.screenshotPath, "a.png");
    ASSERT_EQ(o.screenshotsAt.size(), 2u);
    EXPECT_EQ(o.screenshotsAt[0].frame, 10);
    EXPECT_EQ(o.screenshotsAt[1].path, "c:d.png");
    EXPECT_TRUE(o.WantsScreenshots());
    for (const char* bad : {"x.png", "-1:x.png", "5:", "five:x.png"}) {
        Options p;
        EXPECT_FALSE(ParseOptions({"--screenshot-at", bad}, p, error)) << bad;
    }
}

// The game binary itself, headless with no display at all: the pictures come from the offscreen
// driver and the run is the same as without them.
TEST(HeadlessScreenshots, AreWrittenForTheFramesAskedAndTheLast) {
    const fs::path dir = fs::temp_directory_path() / ("glacier-shots-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=") +
                            (dir / "xdg").string() + " " + GLACIER_GAME_BINARY + " --headless --frames 40 --screenshot-at 25:" +
                            (dir / "early.png").string() + " --screenshot " + (dir / "last.png").string() + " > " +
                            (dir / "out.txt").string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    for (const char* name : {"early.png", "last.png"}) {
        int w = 0, h = 0, n = 0;
        unsigned char* px = stbi_load((dir / name).string().c_str(), &w, &h, &n, 4);
        ASSERT_NE(px, nullptr) << name;
        EXPECT_EQ(w, 480);
        EXPECT_EQ(h, 800);
        // A real picture: not one flat colour.
        int differing = 0;
        for (int i = 0; i < w * h; i += 97)
            if (std::memcmp(px + i * 4, px, 3) != 0) ++differing;
        EXPECT_GT(differing, 50) << name;
        stbi_image_free(px);
    }
    fs::remove_all(dir);
}

// The game window (on the offscreen driver) from launch to its main page, as its --frame-stats
// record it, in a data folder and a Mesa shader cache of its own.
class WindowedStartup : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("glacier-startup-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    /// Runs the window for `frames` frames; false when the game failed.
    bool Run(int frames) {
        const std::string cmd = std::string("env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy XDG_DATA_HOME=") +
                                (dir / "xdg").string() + " XDG_CACHE_HOME=" + (dir / "cache").string() + " " +
                                GLACIER_GAME_BINARY + " --window 480x800 --frames " + std::to_string(frames) +
                                " --frame-stats " + (dir / "frames.csv").string() + " > " + (dir / "out.txt").string() +
                                " 2>&1";
        launched = fs::file_time_type::clock::now();
        const int status = std::system(cmd.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            ADD_FAILURE() << std::ifstream(dir / "out.txt").rdbuf();
            return false;
        }
        std::ifstream in(dir / "frames.csv");
        std::string line;
        if (!std::getline(in, line)) return false;
        header = Split(line);
        rows.clear();
        while (std::getline(in, line)) rows.push_back(Split(line));
        return true;
    }
    size_t Column(const char* name) const {
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    }
    /// The first frame of the main scene, or -1.
    int FirstMainFrame() const {
        const size_t main = Column("main_scene");
        for (size_t i = 0; i < rows.size(); ++i)
            if (main < rows[i].size() && rows[i][main] == "1") return static_cast<int>(i);
        return -1;
    }
    static std::vector<std::string> Split(const std::string& line) {
        std::vector<std::string> out;
        for (size_t a = 0, b; a <= line.size(); a = b + 1) {
            b = std::min(line.find(',', a), line.size());
            out.push_back(line.substr(a, b - a));
        }
        return out;
    }
    fs::path dir;
    fs::file_time_type launched;
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
};

// The loading frames have the renderer compile its programs one a frame, and the main page's
// frames find them all ready.
TEST_F(WindowedStartup, TheLoadingFramesCompileTheProgramsAndTheMainPageCompilesNothing) {
    ASSERT_TRUE(Run(320));
    const size_t mainCol = Column("main_scene"), compiledCol = Column("compiled");
    ASSERT_LT(compiledCol, header.size());
    int loadingCompiles = 0, mainFrames = 0;
    for (size_t frame = 0; frame < rows.size(); ++frame) {
        const std::vector<std::string>& v = rows[frame];
        ASSERT_GT(v.size(), std::max(mainCol, compiledCol));
        const int compiled = std::atoi(v[compiledCol].c_str());
        if (v[mainCol] == "1") {
            ++mainFrames;
            EXPECT_EQ(compiled, 0) << "main-page frame " << frame << " compiled " << compiled << " programs";
        } else if (frame > 0) {
            loadingCompiles += compiled;
            EXPECT_LE(compiled, 1) << "loading frame " << frame << " compiled more than one program";
        }
    }
    EXPECT_GT(loadingCompiles, 0);
    EXPECT_GT(mainFrames, 10) << "the main page did not show within the run";
}

// The game's clock starts once the first picture is on the screen, so the loading scene's timed
// waits count from what the player sees: the first frame's own drawing (long: the loading screen's
// text and programs are made for it) does not count as game time.
TEST_F(WindowedStartup, TheGameClockStartsWhenTheFirstPictureIsShown) {
    ASSERT_TRUE(Run(30));
    ASSERT_GE(rows.size(), 3u);
    const auto at = [&](size_t frame, const char* column) { return std::atof(rows[frame][Column(column)].c_str()); };
    // Frame 0 counts its own 1/60 s; frame 1 only the moment from the first picture to itself.
    const double shown0 = at(0, "at") + at(0, "input") + at(0, "logic") + at(0, "draw") + at(0, "swap");
    EXPECT_NEAR(at(0, "clock"), 1000.0 / 60.0, 0.01);
    EXPECT_LE(at(1, "clock") - at(0, "clock"), at(1, "at") - shown0 + 0.5);
    EXPECT_GT(at(0, "draw"), 1.0) << "the first frame drew nothing";
    // The milestones before it, in order, the first picture among them.
    std::ifstream marks(dir / "frames.csv.startup");
    std::string line;
    ASSERT_TRUE(std::getline(marks, line));
    EXPECT_EQ(line, "mark,at");
    double last = 0;
    bool firstShown = false;
    while (std::getline(marks, line)) {
        const std::vector<std::string> v = Split(line);
        ASSERT_EQ(v.size(), 2u) << line;
        const double ms = std::atof(v[1].c_str());
        EXPECT_GE(ms, last) << line;
        last = ms;
        if (v[0] == "first frame shown") {
            firstShown = true;
            EXPECT_NEAR(ms, shown0, 1.0);
        }
    }
    EXPECT_TRUE(firstShown);
}

// On a first launch (an empty shader cache) every piece of machine code the driver builds for the
// game's drawing is built in the loading frames: Mesa files each one in its shader cache as it is
// built, and none is filed once the main page shows (its frames would wait for the compiler). The
// driver builds code for a vertex array's layout too, which changes once the array's pointers
// have moved between a few draws, as the main page's batches move them.
TEST_F(WindowedStartup, OnAFirstLaunchTheMainPageWaitsForNoShaderCompile) {
    ASSERT_TRUE(Run(330));
    const int first = FirstMainFrame();
    ASSERT_GE(first, 0) << "the main page did not show within the run";
    const double mainAtMs = std::atof(rows[static_cast<size_t>(first)][Column("at")].c_str());
    const fs::path cache = dir / "cache" / "mesa_shader_cache";
    if (!fs::exists(cache)) GTEST_SKIP() << "this GL driver keeps no Mesa shader cache";
    // `at` counts from the game's own start, a little after the launch: the main page showed no
    // sooner than `mainAt` after the launch.
    const auto mainAt = launched + std::chrono::duration_cast<fs::file_time_type::duration>(
                                       std::chrono::duration<double, std::milli>(mainAtMs));
    int entries = 0;
    for (const auto& e : fs::recursive_directory_iterator(cache)) {
        if (!e.is_regular_file() || e.path().filename() == "index") continue;
        ++entries;
        const double afterMain =
            std::chrono::duration<double, std::milli>(e.last_write_time() - mainAt).count();
        EXPECT_LT(afterMain, 0.0) << e.path().filename() << " was compiled " << afterMain
                                  << " ms after the main page showed";
    }
    EXPECT_GT(entries, 5) << "the driver filed nothing in its cache";
}

// The game itself from a store that starts the run just before the balloon segment, with one
// swipe into the balloon's lane: frame -> picture, for the frames asked.
class BalloonRun : public ::testing::Test {
protected:
    struct Picture {
        int w = 0, h = 0;
        std::vector<unsigned char> px;
        Color At(int x, int y) const {
            const unsigned char* p = px.data() + (static_cast<size_t>(y) * w + x) * 4;
            return Color{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1};
        }
    };
    void SetUp() override {
        dir = fs::temp_directory_path() / ("glacier-balloon-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::vector<Picture> Run(std::initializer_list<int> frames) {
        {
            std::ofstream seed(dir / "seed.json");
            seed << R"({"SaveGameGuide": "NO", "SaveGameGuidemh": "a0", "SaveIndexTypeTerrain": "2", )"
                    R"("SaveIndexTypeTerrainmh": "u", "SaveIndexRunTerrain": "9", "SaveIndexRunTerrainmh": "B", )"
                    R"("SaveVersionCode": 2})";
            std::ofstream input(dir / "input.txt");
            input << "400 swipe left\n";
        }
        std::string cmd = std::string("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_DATA_HOME=") +
                          (dir / "xdg").string() + " " + GLACIER_GAME_BINARY + " --headless --autoplay --frames " +
                          std::to_string(std::max(frames) + 1) +
                          " --device-id shotdevice --store " + (dir / "b.db").string() + " --store-json " +
                          (dir / "seed.json").string() + " --input " + (dir / "input.txt").string();
        for (int f : frames) cmd += " --screenshot-at " + std::to_string(f) + ":" + (dir / (std::to_string(f) + ".png")).string();
        cmd += " > " + (dir / "out.txt").string() + " 2>&1";
        std::vector<Picture> out;
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        for (int f : frames) {
            Picture pic;
            int n = 0;
            unsigned char* px = stbi_load((dir / (std::to_string(f) + ".png")).string().c_str(), &pic.w, &pic.h, &n, 4);
            EXPECT_NE(px, nullptr) << "frame " << f;
            if (!px) return {};
            pic.px.assign(px, px + static_cast<size_t>(pic.w) * pic.h * 4);
            stbi_image_free(px);
            EXPECT_EQ(pic.w, 480);
            EXPECT_EQ(pic.h, 800);
            out.push_back(std::move(pic));
        }
        return out;
    }
    fs::path dir;
};

// Just after the run starts the chaser runs close behind the hero and to its left, its yellow
// band in the lower left of the picture, while the hero (its orange jacket) stands clear above it.
TEST_F(BalloonRun, TheNearChaserRunsBehindTheHeroWithoutHidingIt) {
    const std::vector<Picture> pics = Run({380});
    ASSERT_EQ(pics.size(), 1u);
    const Picture& pic = pics[0];
    int band = 0, jacket = 0, bandTop = pic.h, jacketBottom = 0;
    for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) {
            const Color c = pic.At(x, y);
            if (c.r > 0.8f && c.g > 0.6f && c.b < 0.25f && x < pic.w / 3 && y > pic.h / 2) {
                ++band;
                bandTop = std::min(bandTop, y);
            }
            if (c.r > 0.75f && c.g > 0.3f && c.g < 0.6f && c.b < 0.3f) {
                ++jacket;
                jacketBottom = std::max(jacketBottom, y);
            }
        }
    EXPECT_GT(band, 300);
    EXPECT_GT(jacket, 800);
    EXPECT_LT(jacketBottom, bandTop);  // the chaser's band stays below the hero's jacket
}

// At the top of the ride, 100 units up (arriving, and settled a second and a half later), the
// hero (its dark blue trousers and backpack) hangs under the pink envelope in full view, the
// envelope does not fill the screen, and the world below lies in the pale fog.
TEST_F(BalloonRun, TheRideShowsTheHeroUnderTheBalloonOverTheFog) {
    const std::vector<Picture> pics = Run({900, 1000});
    ASSERT_EQ(pics.size(), 2u);
    for (const Picture& pic : pics) {
        int hero = 0, envelope = 0, fog = 0;
        for (int y = 160; y < pic.h; ++y)  // under the score and the rival marker
            for (int x = 0; x < pic.w; ++x) {
                if (x < 124 && y > 540 && y < 664) continue;  // the head-start button
                const Color c = pic.At(x, y);
                const float sum = c.r + c.g + c.b;
                if (y >= 400 && c.b > 0.3f && c.b > c.r + 0.15f && c.b > c.g + 0.05f && sum < 1.4f) ++hero;
                if (c.r > 0.75f && c.b > 0.45f && c.g < 0.8f * c.r && c.r > c.b) ++envelope;
                if (y >= 680 && c.r > 0.7f && c.b > 0.85f && c.b >= c.r) ++fog;
            }
        EXPECT_GT(hero, 800);                       // legs and backpack, below the envelope
        EXPECT_GT(envelope, 20000);                 // the balloon reads as a balloon
        EXPECT_LT(envelope, 480 * 640 * 45 / 100);  // but leaves room around it
        EXPECT_GT(fog, 480 * 120 * 6 / 10);         // the bottom of the picture is the fog below
    }
}

}  // namespace
