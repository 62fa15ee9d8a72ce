/*
 * Runs a lamp as a chain of one-shot timers: each UpdateNewLight shows one look and ends by
 * scheduling the next.
 */
#include "track/scenery/ChangeLightFence.h"

#include "platform/GameObject.h"
#include "platform/Random.h"

namespace glacier {

void ChangeLightFence::Start() {
    lightRedNow = true;
    myMesh = gameObject()->GetComponent<MeshRenderer>();
    ScheduleNext();
}

void ChangeLightFence::ScheduleNext() {
    Invoke("UpdateNewLight", &ChangeLightFence::UpdateNewLight, Random::Range(timeChange.x, timeChange.y));
}

void ChangeLightFence::Show(const std::shared_ptr<Material>& look) {
    if (MeshRenderer* mesh = myMesh.get(); mesh && look) mesh->sharedMaterial = look;
}

void ChangeLightFence::UpdateNewLight() {
    // Two flags hold the phase. With a yellow look, red gives green and clears both, green gives
    // yellow, yellow gives red; lightYellowNow stays set through red.
    if (lightRedNow) {
        Show(lightGreen);
        lightRedNow = false;
        lightYellowNow = false;
    } else if (lightYellow && !lightYellowNow) {
        Show(lightYellow);
        lightYellowNow = true;
    } else {
        Show(lightRed);
        lightRedNow = true;
    }
    ScheduleNext();
}

}  // namespace glacier
