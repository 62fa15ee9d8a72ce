#include "content/ContentRegistry.h"
#include "content/SceneKit.h"
#include "content/Scenes.h"
#include "content/Wiring.h"
#include "core/startup/ListResourcesGame.h"
#include "core/startup/LoadController.h"
#include "core/startup/LoadDataGame.h"
#include "core/startup/QuitOnEscapeOrBack.h"
#include "core/startup/RunEffectPanel.h"
#include "i18n/AllLanguages.h"
#include "platform/Engine.h"

namespace glacier {

namespace {

// The glacier palette of the loading screen.
constexpr Color kNight{0.05f, 0.16f, 0.32f, 1};
constexpr Color kIce{0.78f, 0.9f, 0.98f, 1};
constexpr Color kBarBack{1, 1, 1, 0.18f};
constexpr Color kBarStart{0.3f, 0.7f, 0.95f, 1};
constexpr Color kBarEnd{0.88f, 0.97f, 1, 1};

// The loading scene's intro: hands over to the loader as soon as the scene runs.
class LoadingIntro : public Behaviour<LoadingIntro> {
public:
    Ref<LoadController> loader;
    void Start() override {
        if (LoadController* l = loader.get()) l->CallStart();
    }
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

    Label* title = MakeLabel(parts.canvas, "Title", AllLanguages::gameName, 44, 0, kIce);
    Place(title->gameObject(), {0.5f, 0.5f}, {0, 150}, {440, 120});

    Image* barBack = MakeImage(parts.canvas, "ProgressBack", kBarBack);
    Place(barBack->gameObject(), {0.5f, 0.5f}, {0, -180}, {360, 22});
    barBack->cornerRadius = 11;
    Image* bar = MakeImage(barBack->gameObject(), "ProgressFill", kBarStart);
    bar->fillMethod = FillMethod::Horizontal;
    bar->fillAmount = 0;
    bar->cornerRadius = 11;

    Label* wait = MakeLabel(parts.canvas, "TextWaitAMoment", "", 24, 1, kIce);
    Place(wait->gameObject(), {0.5f, 0.5f}, {0, -230}, {440, 40});
    parts.resources->textWaitAMoment = wait;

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
