#include "content/ContentRegistry.h"
#include "content/SceneKit.h"
#include "content/Scenes.h"
#include "content/Wiring.h"
#include "core/startup/CheckActiveMain.h"
#include "core/startup/QuitOnEscapeOrBack.h"
#include "platform/Render.h"

namespace glacier {

namespace {
constexpr Color kSkyTop{0.16f, 0.38f, 0.7f, 1};
constexpr Color kNight{0.05f, 0.16f, 0.32f, 1};
}  // namespace

void BuildMainGameScene() {
    using namespace scenekit;
    MainGameParts parts;
    WireConnections();

    parts.camera = MakeMainCamera({0, 4.5f, -7.5f}, {14, 0, 0}, kSkyTop);

    parts.light = GameObject::Create("Directional Light");
    parts.light->AddComponent<Light>()->intensity = 1.1f;

    parts.canvas = MakeCanvas("Canvas");
    parts.mainPageRoot = GameObject::Create("MainGame", parts.canvas);
    parts.mainPageRoot->layer = parts.canvas->layer;
    Stretch(parts.mainPageRoot);
    // The track is seen only while the main page (the owner of the run) is shown.
    parts.mainPageRoot->AddComponent<CheckActiveMain>();
    parts.mainPageRoot->AddComponent<QuitOnEscapeOrBack>();

    ContentRegistry::BuildMainGame(parts);

    // Last, so it covers whatever the contributors put on the canvas while it opens.
    MakeTransitionPanel(parts.canvas, "EffectOpen", true, kNight);
    RequireConnections(kMainGameSceneName);
}

}  // namespace glacier
