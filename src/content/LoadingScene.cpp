#include <algorithm>
#include <cmath>
#include <string>

#include "content/ContentRegistry.h"
#include "content/SceneKit.h"
#include "content/Scenes.h"
#include "content/Wiring.h"
#include "core/startup/ListResourcesGame.h"
#include "core/startup/LoadController.h"
#include "core/startup/LoadDataGame.h"
#include "core/startup/QuitOnEscapeOrBack.h"
#include "core/startup/RunEffectPanel.h"
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"
#include "platform/Engine.h"

namespace glacier {

namespace {

// The glacier palette of the loading screen.
constexpr Color kNight{0.05f, 0.16f, 0.32f, 1};
constexpr Color kIce{0.78f, 0.9f, 0.98f, 1};
constexpr Color kBarBack{1, 1, 1, 0.18f};
constexpr Color kBarStart{0.3f, 0.7f, 0.95f, 1};
constexpr Color kBarEnd{0.88f, 0.97f, 1, 1};
constexpr Color kGlacier{0.72f, 0.86f, 0.96f, 1};
constexpr Color kSeam{0.45f, 0.68f, 0.88f, 1};
constexpr Color kPeak{0.3f, 0.48f, 0.7f, 1};

// The loading scene's intro: hands over to the loader as soon as the scene runs.
class LoadingIntro : public Behaviour<LoadingIntro> {
public:
    Ref<LoadController> loader;
    void Start() override {
        if (LoadController* l = loader.get()) l->CallStart();
    }
};

// The loading screen's own upkeep: the language's fonts once they are published, and the
// progress in whole percent next to the bar.
class LoadingScreen : public Behaviour<LoadingScreen> {
public:
    Ref<Label> title, wait, percent;
    Ref<Image> bar;
    void Start() override {
        // Started after the resources, which publish the fonts in their start.
        for (Label* l : {title.get(), wait.get(), percent.get()})
            if (l)
                if (const Font* f = LanguageFont(l->fontList, Modules::indexLanguage)) l->font = *f;
    }
    void Update() override {
        const Image* b = bar.get();
        Label* p = percent.get();
        if (!b || !p) return;
        const int now = static_cast<int>(std::lround(std::clamp(b->fillAmount, 0.0f, 1.0f) * 100.0f));
        if (now == shown_) return;
        shown_ = now;
        p->text = std::to_string(now) + "%";
    }

private:
    int shown_ = -1;
};

}  // namespace

void BuildLoadingScene() {
    using namespace scenekit;
    LoadingSceneParts parts;
    WireConnections();

    // 1. The saved state, before anything else of the scene is created or started.
    GameObject::Create("GameData")->AddComponent<LoadDataGame>();

    // 2. The shared resources; kept for the whole game (its sound players are published).
    GameObject* resources = GameObject::Create("Resources");
    Engine::Get().DontDestroyOnLoad(resources);
    parts.resources = resources->AddComponent<ListResourcesGame>();
    parts.resources->UseDefaultResources();

    // 3. The pools, kept across the scene change; the track and the pickups fill them.
    parts.poolTerrains = GameObject::Create("PoolTerrains");
    parts.poolOthers = GameObject::Create("PoolOthers");
    Engine::Get().DontDestroyOnLoad(parts.poolTerrains);
    Engine::Get().DontDestroyOnLoad(parts.poolOthers);

    // 4. Camera and screen.
    parts.camera = MakeMainCamera({0, 2, -6}, {10, 0, 0}, kNight);
    parts.canvas = MakeCanvas("Canvas");
    MakeImage(parts.canvas, "Background", kNight)->cornerRadius = 0;
    // A glacier under the night sky: a ridge of peaks behind a pale ice field with its
    // darker lane seams.
    constexpr float kRidge = 170.0f;  // height of the ice field's far edge above the bottom
    const float peaks[][2] = {{-175, 150}, {-45, 210}, {95, 170}, {210, 120}};  // x, size
    for (const auto& [x, size] : peaks) {
        Image* peak = MakeImage(parts.canvas, "Peak", kPeak);
        Place(peak->gameObject(), {0.5f, 0}, {x, kRidge}, {size, size});
        peak->gameObject()->transform().localEulerAngles = {0, 0, 45};
        peak->cornerRadius = 6;
    }
    Image* glacier = MakeImage(parts.canvas, "Glacier", kGlacier);
    Place(glacier->gameObject(), {0.5f, 0}, {0, kRidge * 0.5f}, {640, kRidge});
    glacier->cornerRadius = 0;
    for (float x : {-80.0f, 80.0f}) {
        Image* seam = MakeImage(parts.canvas, "Seam", kSeam);
        Place(seam->gameObject(), {0.5f, 0}, {x, kRidge * 0.5f}, {5, kRidge});
        seam->cornerRadius = 0;
    }

    // The game's name, large and bold, frosted from white at the top to ice blue below.
    Label* title = MakeLabel(parts.canvas, "Title", AllLanguages::gameName, 60, 0, Color::white());
    Place(title->gameObject(), {0.5f, 0.5f}, {0, 190}, {440, 170});
    title->outline.width = 3.5f;
    title->shadow.offset = {0, -4};
    auto* frost = title->gameObject()->AddComponent<Gradient>();
    frost->StartColor = Color::white();
    frost->EndColor = kBarStart;

    Image* barBack = MakeImage(parts.canvas, "ProgressBack", kBarBack);
    Place(barBack->gameObject(), {0.5f, 0.5f}, {-24, 30}, {330, 22});
    barBack->cornerRadius = 11;
    Image* bar = MakeImage(barBack->gameObject(), "ProgressFill", kBarStart);
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0;
    bar->cornerRadius = 11;
    Label* percent = MakeLabel(parts.canvas, "TextProgress", "0%", 26, 0, kIce);
    Place(percent->gameObject(), {0.5f, 0.5f}, {180, 30}, {80, 34});

    Label* wait = MakeLabel(parts.canvas, "TextWaitAMoment", "", 24, 1, kIce);
    Place(wait->gameObject(), {0.5f, 0.5f}, {0, -15}, {440, 40});
    parts.resources->textWaitAMoment = wait;

    auto* screen = parts.canvas->AddComponent<LoadingScreen>();
    screen->title = title;
    screen->wait = wait;
    screen->percent = percent;
    screen->bar = bar;

    MakeTransitionPanel(parts.canvas, "EffectOpen", true, kNight);
    RunEffectPanel* closing = MakeTransitionPanel(parts.canvas, "EffectClose", false, kNight);

    // 5. The loader, started by the intro.
    GameObject* flow = GameObject::Create("LoadController");
    parts.loader = flow->AddComponent<LoadController>();
    parts.loader->poolTerrains = parts.poolTerrains;
    parts.loader->poolOthers = parts.poolOthers;
    parts.loader->imgProgress = bar;
    parts.loader->colorStart = kBarStart;
    parts.loader->colorEnd = kBarEnd;
    parts.loader->effectPanel = closing->gameObject();
    flow->AddComponent<QuitOnEscapeOrBack>();
    flow->AddComponent<LoadingIntro>()->loader = parts.loader;

    ContentRegistry::BuildLoading(parts);
    RequireConnections(kLoadingSceneName);
}

}  // namespace glacier
