// The run screen in play: the main page's layout, the hero, the chaser and the camera, four
// power-up timer panels counting, and a swipe every 20 frames through the pointer, the event
// system and the swipe recognizer. Reports the time of one 60 Hz frame and the heap allocations
// of steady-state frames; and the cost of one press's hit test on the main page.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Services.h"
#include "platform/physics/Physics.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "ui/MainGameHooks.h"
#include "ui/MainGameLayout.h"
#include "ui/PageMainGame.h"
#include "ui/PanelShowUseItem.h"

namespace {

std::atomic<long> gAllocations{0};
std::atomic<bool> gCounting{false};

}  // namespace

// Counts every heap allocation while a measured stretch runs.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t n) {
    if (gCounting.load(std::memory_order_relaxed)) gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace glacier {
namespace {

MemoryStore gStore;
long gCreated = 0;
constexpr TypeItems kPowerUps[] = {TypeItems::magnet, TypeItems::sneaker, TypeItems::xpoint, TypeItems::hoverboard};

PageMainGame* BuildScene() {
    Engine::Get().Reset();
    Input::Reset();
    Services::store = &gStore;
    Modules::RestoreDefaults();
    MainGameHooks::Clear();
    HeroHooks::Clear();
    Random::Seed(5);
    Modules::gameGuide = "NO";
    Modules::totalHeadStart = 1;  // a consumable button in the left column, panels on the right
    Modules::levelUpgradeMagnet = Modules::levelUpgradePower = Modules::levelUpgradeXPoint =
        Modules::levelUpgradeSkis = 10;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform().localPosition = {0, -0.5f, 0};
    ground->AddComponent<BoxCollider>()->size = {40, 1, 400};
    GameObject* camera = GameObject::Create("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<Camera>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIRect>()->Stretch();
    GameObject* root = GameObject::Create("MainGame", canvas);
    root->AddComponent<UIRect>()->Stretch();
    PageMainGame* page = BuildMainGameLayout(camera, canvas, root);
    // Scene-data speeds, snappier than the code defaults, so each move ends before the next swipe.
    if (auto* hero = Modules::listHeroUse.front()->GetComponent<HeroController>()) {
        hero->speedMoveLeftRight = 6.0f;
        hero->speedJumpNormal = 6.0f;
    }
    Modules::autoTapPlay = true;  // the run starts at once
    for (int i = 0; i < 400 && Modules::statusGame != StatusGame::play; ++i) Engine::Get().Frame(1.0 / 60.0);
    return page;
}

// One frame: a swipe every 20 frames (left, up, right, down) and panels picked up again as they
// go; true when a panel was created (a pickup frame, not a steady one).
bool Frame(long frame) {
    const long before = gCreated;
    Input::BeginFrame();
    const long phase = frame % 20;
    static const Vec2 kDir[] = {{-90, 0}, {0, 90}, {90, 0}, {0, -90}};
    const Vec2 d = kDir[(frame / 20) % 4];
    const Vec2 from{240, 400};
    if (phase == 0) Input::PointerDown(UIScale::ReferenceToScreen(from));
    if (phase >= 1 && phase <= 3) Input::PointerMove(UIScale::ReferenceToScreen(from + d * (phase / 3.0f)));
    if (phase == 4) Input::PointerUp(UIScale::ReferenceToScreen(from + d));
    if (phase == 10)
        for (TypeItems k : kPowerUps)
            if (!PanelShowUseItem::Shown(k)) { ++gCreated; Modules::SetPanelShowItem(k, "icon"); }
    Engine::Get().Frame(1.0 / 60.0);
    return gCreated != before;
}

void BM_RunScreenFrame(benchmark::State& state) {
    BuildScene();
    long frame = 0;
    for (int i = 0; i < 1200; ++i) Frame(frame++);  // warm up: buffers and timer lists reach their size
    long steadyAllocs = 0, steadyFrames = 0, pickupFrames = 0;
    gCounting = true;
    for (auto _ : state) {
        const long before = gAllocations.load(std::memory_order_relaxed);
        if (Frame(frame++)) {
            ++pickupFrames;
        } else {
            steadyAllocs += gAllocations.load(std::memory_order_relaxed) - before;
            ++steadyFrames;
        }
    }
    gCounting = false;
    int panels = 0;
    for (TypeItems k : kPowerUps) panels += PanelShowUseItem::Shown(k) ? 1 : 0;
    state.counters["panels"] = panels;
    state.counters["pickup_frames"] = static_cast<double>(pickupFrames);
    state.counters["playing"] = Modules::statusGame == StatusGame::play ? 1 : 0;
    state.counters["allocs_per_steady_frame"] =
        static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames > 0 ? steadyFrames : 1);
    Engine::Get().Reset();
}
BENCHMARK(BM_RunScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_MainPageHitTest(benchmark::State& state) {
    BuildScene();
    Modules::autoTapPlay = false;
    PageMainGame::Current()->ResetGame();
    Engine::Get().Frame(1.0 / 60.0);
    const Vec2 points[] = {{240, 400}, {295, 150}, {90, 754}, {420, 60}};
    long i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(UIEventSystem::HitTest(points[i++ % 4]));
    Engine::Get().Reset();
}
BENCHMARK(BM_MainPageHitTest)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace glacier

BENCHMARK_MAIN();
