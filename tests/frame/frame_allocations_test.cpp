// The game's frames allocate nothing from the heap once a run is going: a long autoplay run with
// its pickups and power-ups, from the frame after the run starts until the frame its end begins,
// counted by the test's own allocator (operator new and malloc alike, any thread). The fixture
// can also draw each frame with the offscreen renderer (allocations inside the GL driver are the
// driver's and are counted apart); SQLite's own allocations while it writes a frame's saves are
// counted apart as well and reported.
#include <gtest/gtest.h>

#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppServices.h"
#include "app/Options.h"
#include "backends/render/GameWindow.h"
#include "backends/render/GlRenderer.h"
#include "backends/render/RenderTarget.h"
#include "backends/text/TextRenderer.h"
#include "content/GameData.h"
#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "core/Modules.h"
#include "frame/AllocationProbe.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace glacier {
namespace {

using test::AllocationProbe;

namespace fs = std::filesystem;

/// What one counted frame did, for naming the first frame that allocated.
struct FrameRecord {
    long logic = 0, drawing = 0;  // own allocations in the game's frame and in its drawing
    uint64_t firstDrawings = 0;   // drawing work done for the first time in the process
    long store = 0, driver = 0;   // SQLite's inside the frame's commit, the GL driver's
    int coins = 0;
    StatusGame status = StatusGame::menu;
    bool skis = false, power = false, magnet = false, rocket = false, jumper = false, xpoint = false, cable = false;
    int panels = 0;  // power-up timer panels on the run screen
};

std::string Describe(size_t index, const FrameRecord& f, const FrameRecord* before) {
    std::string s = "frame " + std::to_string(index) + " of the run (" + std::to_string(index / 60.0).substr(0, 5) +
                    " s): " + std::to_string(f.logic) + " in the game's frame, " + std::to_string(f.drawing) +
                    " in its drawing; status " + std::to_string(static_cast<int>(f.status)) + ", coins " +
                    std::to_string(f.coins);
    if (before && before->coins != f.coins) s += " (a coin picked up)";
    std::string on;
    auto add = [&](bool b, bool was, const char* name) {
        if (b) on += std::string(" ") + name + (was ? "" : " (starts)");
        else if (was) on += std::string(" ") + name + " (ends)";
    };
    add(f.skis, before && before->skis, "board");
    add(f.power, before && before->power, "shoes");
    add(f.magnet, before && before->magnet, "magnet");
    add(f.rocket, before && before->rocket, "jetpack");
    add(f.jumper, before && before->jumper, "jumper");
    add(f.xpoint, before && before->xpoint, "multiplier");
    add(f.cable, before && before->cable, "hoverbike");
    s += "; power-ups:" + (on.empty() ? std::string(" none") : on);
    s += "; timer panels " + std::to_string(f.panels);
    s += "; drawing done for the first time: " + std::to_string(f.firstDrawings);
    if (before && before->panels != f.panels) s += " (was " + std::to_string(before->panels) + ")";
    return s;
}

int TimerPanels() {
    const GameObject* c = Modules::containMesItems.get();
    int n = 0;
    if (!c) return 0;
    for (int i = 0; i < c->childCount(); ++i)
        if (const GameObject* p = c->GetChild(i); p && !p->IsDestroyed() && p->activeSelf()) ++n;
    return n;
}

/// The real game, set up as the binary sets it up (settings, device, store in a temporary folder,
/// the shipped data, the autoplay bot), optionally with the offscreen renderer drawing each frame.
class FrameAllocationsTest : public ::testing::Test {
protected:
    void TearDown() override {
        Engine::Get().Reset();
        target_.reset();
        renderer_.reset();
        window_.reset();
        services_.Shutdown();
        if (!dir_.empty()) fs::remove_all(dir_);
    }

    void Open(const std::string& language, bool drawn, int width = 240, int height = 400) {
        dir_ = fs::temp_directory_path() / ("glacier-frame-allocs-" + std::to_string(::getpid()) + "-" + language);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        setenv("XDG_DATA_HOME", dir_.c_str(), 1);
        width_ = width;
        height_ = height;
        if (drawn) {
            setenv("SDL_VIDEODRIVER", "offscreen", 0);
            std::string error;
            GameWindow::Config cfg;
            cfg.visible = false;
            cfg.vsync = false;
            window_ = GameWindow::Open(cfg, error);
            if (!window_) GTEST_SKIP() << "no offscreen GL here: " << error;
            renderer_ = std::make_unique<GlRenderer>();
            ASSERT_TRUE(renderer_->Init(error)) << error;
            target_ = std::make_unique<RenderTarget>();
            ASSERT_TRUE(target_->Resize(width, height));
        }
        Options options;
        options.headless = true;
        options.storePath = (dir_ / "store.db").string();
        options.deviceLanguage = language;
        options.deviceId = "alloc0test0device";
        std::string error;
        ASSERT_TRUE(services_.Setup(options, error)) << error;
        ASSERT_TRUE(LoadGameData().empty());
        services_.CommitSavesOncePerFrame();
        // The bot steers the first 40 s of each run, then lets the hero crash: the run ends.
        EnableAutoplay({false, 40.0f});
        Random::Seed(5);
        RegisterGameScenes();
        Engine::Get().LoadSceneNow(kLoadingSceneName);
    }

    long Logic(FrameRecord* f = nullptr) {
        AllocationProbe::Start();
        Input::BeginFrame();
        Engine::Get().Frame(1.0 / 60.0);
        services_.store().EndFrame();
        services_.store().RetryPending();
        AllocationProbe::Stop();
        if (f) f->store += AllocationProbe::storeLibrary();
        return AllocationProbe::own();
    }
    long Draw(FrameRecord* f = nullptr) {
        if (!renderer_) return 0;
        const uint64_t firstBefore = FirstDrawings::count;
        AllocationProbe::Start();
        target_->Bind();
        renderer_->Render({0, 0, width_, height_}, width_, height_);
        glFinish();
        AllocationProbe::Stop();
        if (f) {
            f->driver += AllocationProbe::driver();
            f->firstDrawings += FirstDrawings::count - firstBefore;
        }
        return AllocationProbe::own();
    }
    void Step() {
        Logic();
        Draw();
    }

    /// Plays from the loading scene into a run and on to its end; the frames strictly between the
    /// run's start and its end (the frame the status turns to play, and the one it leaves it, may
    /// allocate) must allocate nothing. Returns the records of the counted frames.
    void PlayOneRun(std::vector<FrameRecord>& run) {
        for (int i = 0; i < 1200 && Engine::Get().sceneName() != kMainGameSceneName; ++i) Step();
        ASSERT_EQ(Engine::Get().sceneName(), kMainGameSceneName);
        Modules::gameGuide = "NO";  // a player's run after the tutorial
        Modules::autoTapPlay = true;
        int waited = 0;
        for (; waited < 1200 && Modules::statusGame != StatusGame::play; ++waited) Step();
        ASSERT_EQ(Modules::statusGame, StatusGame::play) << "the run never started";
        // A few frames of the running game first: the driver compiles its shader variants and
        // every pool and cache fills once.
        Step();
        AllocationProbe::Prepare();
        run.assign(6000, FrameRecord{});
        size_t n = 0;
        for (; n < run.size(); ++n) {
            FrameRecord& f = run[n];
            f.logic = Logic(&f);
            if (Modules::statusGame != StatusGame::play && Modules::statusGame != StatusGame::bonusEffect &&
                Modules::statusGame != StatusGame::flyScene)
                break;  // the run's end: this frame is not counted
            f.drawing = Draw(&f);
            f.status = Modules::statusGame;
            f.coins = Modules::coinPlayer;
            f.skis = Modules::useSkis;
            f.power = Modules::usePower;
            f.magnet = Modules::useMagnet;
            f.rocket = Modules::useRocket;
            f.jumper = Modules::useJumper;
            f.xpoint = Modules::useXPoint;
            f.cable = Modules::useCable;
            f.panels = TimerPanels();
        }
        ASSERT_LT(n, run.size()) << "the run did not end";
        run.resize(n);
    }

    /// Fails naming the first frame that allocated; also checks the run met what it must cover.
    static void ExpectNoAllocations(const std::vector<FrameRecord>& run) {
        long total = 0, frames = 0, store = 0, driver = 0;
        const FrameRecord* first = nullptr;
        size_t firstAt = 0;
        bool pickedUp = false, powerUp = false, panelShown = false;
        for (size_t i = 0; i < run.size(); ++i) {
            const FrameRecord& f = run[i];
            total += f.logic + f.drawing;
            store += f.store;
            driver += f.driver;
            if (f.logic + f.drawing > 0) {
                ++frames;
                if (!first) {
                    first = &f;
                    firstAt = i;
                }
            }
            if (i > 0 && f.coins > run[i - 1].coins) pickedUp = true;
            if (f.skis || f.power || f.magnet || f.rocket || f.jumper || f.xpoint || f.cable) powerUp = true;
            if (f.panels > 0) panelShown = true;
        }
        std::printf("%zu frames counted: %ld own allocations, %ld inside SQLite's commits of saves, %ld inside the GL driver\n",
                    run.size(), total, store, driver);
        EXPECT_GT(run.size(), 1800u) << "a run of at least half a minute";
        EXPECT_TRUE(pickedUp && powerUp && panelShown) << "the run must pick things up and wear power-ups";
        EXPECT_EQ(total, 0) << total << " allocations in " << frames << " of " << run.size()
                            << " frames; the first: "
                            << (first ? Describe(firstAt, *first, firstAt ? &run[firstAt - 1] : nullptr) : "");
    }

    fs::path dir_;
    AppServices services_;
    std::unique_ptr<GameWindow> window_;
    std::unique_ptr<GlRenderer> renderer_;
    std::unique_ptr<RenderTarget> target_;
    int width_ = 240, height_ = 400;
};

TEST_F(FrameAllocationsTest, AHeadlessRunWithPickupsAndPowerUpsAllocatesInNoFrame) {
    Open("English", false);
    std::vector<FrameRecord> run;
    PlayOneRun(run);
    if (HasFatalFailure()) return;
    ExpectNoAllocations(run);
}

// The same run drawn by the offscreen renderer at the game's own size. The labels that change
// as the run goes (score, coins, multiplier, distance, timers) are laid out from cached glyphs
// into their own slots and atlas places: no frame allocates for them. What remains is drawing
// done for the first time in the process (a power-up's icon the first time it is worn, a banner
// at each size its opening animation passes through, a glyph never drawn before at that size):
// a frame may allocate only while it does such work, and only for drawing.
TEST_F(FrameAllocationsTest, ADrawnRunAllocatesOnlyWhereItDrawsSomethingForTheFirstTime) {
    Open("English", true, 480, 800);
    if (IsSkipped() || HasFatalFailure()) return;
    std::vector<FrameRecord> run;
    PlayOneRun(run);
    if (HasFatalFailure()) return;
    long logic = 0, drawing = 0, frames = 0, firstFrames = 0, store = 0, driver = 0;
    for (size_t i = 0; i < run.size(); ++i) {
        const FrameRecord& f = run[i];
        logic += f.logic;
        drawing += f.drawing;
        store += f.store;
        driver += f.driver;
        if (f.firstDrawings > 0) ++firstFrames;
        if (f.logic + f.drawing > 0) ++frames;
        EXPECT_TRUE(f.drawing == 0 || f.firstDrawings > 0)
            << "drawing allocated with nothing drawn for the first time: " << Describe(i, f, i ? &run[i - 1] : nullptr);
    }
    std::printf("%zu drawn frames: %ld own allocations (%ld in the game's frames) in %ld frames; %ld frames drew something "
                "for the first time; %ld inside SQLite's commits of saves, %ld inside the GL driver\n",
                run.size(), logic + drawing, logic, frames, firstFrames, store, driver);
    EXPECT_GT(run.size(), 1800u) << "a run of at least half a minute";
    EXPECT_EQ(logic, 0) << "the game's frames allocate nothing, drawn or not";
    EXPECT_LT(frames * 50, static_cast<long>(run.size())) << "first drawings are rare: under 2% of the frames";
}

}  // namespace
}  // namespace glacier
