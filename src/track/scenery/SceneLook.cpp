/*
 * Blends the global fog and skybox colours towards the look of the track's current scene. Start
 * jumps there with a factor of 1 and LateUpdate repeats a partial blend; both take their target
 * from Current, and a null from it leaves the colours alone.
 */
#include "track/scenery/SceneLook.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "track/TerrainController.h"

namespace glacier {

const SceneLook::Look* SceneLook::Current() const {
    if (const uint64_t v = Engine::Get().sceneVersion(); v != trackVersion_) {
        trackVersion_ = v;
        track_ = gameObject()->GetComponent<TerrainController>();
    }
    const TerrainController* tc = track_.get();
    if (!tc || tc->indexScenesNow < 0 || static_cast<size_t>(tc->indexScenesNow) >= looks.size()) return nullptr;
    return &looks[static_cast<size_t>(tc->indexScenesNow)];
}

void SceneLook::Start() {
    if (const Look* l = Current()) Apply(*l, 1.0f);
}

void SceneLook::LateUpdate() {
    const Look* l = Current();
    if (!l) return;
    const float dt = Engine::Get().time.unscaledDeltaTime;
    // The factor applies to what is left, not to the whole way: with blendTime 1.5, a frame of
    // 0.03 seconds covers 2% of the remaining difference.
    Apply(*l, blendTime > 0 ? std::clamp(dt / blendTime, 0.0f, 1.0f) : 1.0f);
}

void SceneLook::Apply(const Look& look, float k) {
    // A step of the way each frame: eases in and settles exactly on the target.
    auto toward = [k](Color& c, const Color& target) {
        c = Lerp(c, target, k);
        if (std::fabs(c.r - target.r) + std::fabs(c.g - target.g) + std::fabs(c.b - target.b) < 1e-3f) c = target;
    };
    toward(RenderSettings::fogColor, look.fog);
    if (Material* sky = RenderSettings::skybox.get()) toward(sky->color, look.sky);
}

}  // namespace glacier
