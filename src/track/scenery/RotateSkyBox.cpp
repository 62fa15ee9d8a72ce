/*
 * Derives the sky's angle from total game time rather than adding steps, so at speed 2 it reads 60
 * after 30 seconds.
 */
#include "track/scenery/RotateSkyBox.h"

#include "core/Modules.h"
#include "platform/Engine.h"

namespace glacier {

void RotateSkyBox::Update() {
    if (Modules::reducedEffect != 0 && Modules::reducedEffect != 1) return;  // low effects: keep the angle
    Material* sky = myMatSky ? myMatSky.get() : RenderSettings::skybox.get();
    if (sky) sky->SetFloat("_Rotation", static_cast<float>(Engine::Get().time.time) * speed);
}

}  // namespace glacier
