#include "track/scenery/ChangeHeightFog.h"

#include <algorithm>

#include "core/Modules.h"
#include "platform/GameObject.h"

namespace glacier {

void ChangeHeightFog::FixedUpdate() {
    GameObject* hero = Modules::mainCharacter.get();
    if (!hero || Modules::statusGame != StatusGame::flyScene) return;
    const float h = hero->transform().position().y;
    // A height of 0 or less authored as the top would divide by zero: the fog then stays normal.
    const float k = maxHeight > 0.0f ? h / maxHeight : 0.0f;
    RenderSettings::fogStartDistance = std::max(fogOrigin.x * (1.0f - k), fogMinValue.x);
    RenderSettings::fogEndDistance = std::max(fogOrigin.y * (1.0f - k), fogMinValue.y);
    if (matBGFakeCity) {
        Color c = colorOrigin;
        c.a = std::max(1.0f - k, 0.0f);
        matBGFakeCity->color = c;
    }
}

void ChangeHeightFog::ResetValue() {
    RenderSettings::fogStartDistance = fogOrigin.x;
    RenderSettings::fogEndDistance = fogOrigin.y;
    if (matBGFakeCity) matBGFakeCity->color = colorOrigin;
}

}  // namespace glacier
