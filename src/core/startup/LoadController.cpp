/*
 * Runs the loading scene as a chain of delayed calls: CallStart publishes the pools, CallRun
 * starts the build, CheckProgress reschedules itself until the build is complete, and NextScene
 * changes the scene. Each step schedules the one after it, so CallStart sets the whole chain
 * going.
 */
#include "core/startup/LoadController.h"

#include "core/Modules.h"
#include "core/startup/RunEffectPanel.h"
#include "platform/Engine.h"

namespace glacier {

PoolBuilder* LoadController::Builder() const {
    GameObject* pool = poolTerrains.get();
    if (!pool) return nullptr;
    // PoolBuilder is not itself a component type, so each live component is tested with a cast;
    // the first match wins.
    for (const auto& c : pool->components())
        if (!c->IsDestroyed())
            if (auto* b = dynamic_cast<PoolBuilder*>(c.get())) return b;
    return nullptr;
}

void LoadController::CallStart() {
    Modules::poolTerrains = poolTerrains;
    Modules::poolOthers = poolOthers;
    Invoke("CallRun", &LoadController::CallRun, kDelayRun);
}

void LoadController::CallRun() {
    if (PoolBuilder* b = Builder()) b->StartBuild();
    Invoke("CheckProgress", &LoadController::CheckProgress, kCheckInterval);
}

void LoadController::CheckProgress() {
    // A pool with nothing to build is complete.
    const PoolBuilder* b = Builder();
    const float fill = b ? Clamp01(b->Progress()) : 1.0f;
    if (Image* img = imgProgress.get()) {
        img->fillAmount = fill;
        img->color = Lerp(colorStart, colorEnd, fill);
    }
    if (fill < 1.0f) {
        Invoke("CheckProgress", &LoadController::CheckProgress, kCheckInterval);
        return;
    }
    if (GameObject* panel = effectPanel.get()) {
        panel->SetActive(true);
        if (auto* effect = panel->GetComponent<RunEffectPanel>()) effect->CallClose();
    }
    // With nothing to build, the scene changes about 2.22 s after CallStart: 1.0 + 0.02 + 1.2.
    Invoke("NextScene", &LoadController::NextScene, kDelayNextScene);
}

void LoadController::NextScene() {
    CancelInvoke();
    Engine::Get().LoadScene(nameSceneLoad);
}

}  // namespace glacier
