#include "track/BonusRoadDown.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Random.h"
#include "platform/physics/Physics.h"

namespace glacier {

void BonusRoadDown::OnEnable() {
    statusRun = false;
    startRunStart = startRunEnd = startRunTrap = false;
    runStart = runEnd = runTrap = 0;
    CancelInvoke("StartTrap");
}

void BonusRoadDown::OnTouch(const GameObject* other) {
    if (statusRun || !other) return;
    if (Random::Range(0, 100) < percentPlay && other->layer == Layers::Hero) {
        statusRun = true;
        startRunStart = true;
        runStart = 0;
    }
}

void BonusRoadDown::OnCollisionEnter(const Collision& c) { OnTouch(c.gameObject); }

void BonusRoadDown::StartTrap() {
    runTrap = 0;
    startRunTrap = true;
}

// Each phase moves by its speed over exactly its duration: the last step of a phase is cut to
// the time left, so the sink and the rise cancel out and the piece comes back to its height.
void BonusRoadDown::Update() {
    GameObject* road = parentTran.get();
    const float dt = Engine::Get().time.deltaTime;
    if (startRunStart) {
        const float step = std::min(dt, std::max(0.0f, timeDownStart - runStart));
        if (road) road->transform().localPosition.y -= speedDownStart * step;
        runStart += step;
        if (runStart >= timeDownStart) {
            startRunStart = false;
            startRunEnd = true;
            runEnd = 0;
        }
    } else if (startRunEnd) {
        const float step = std::min(dt, std::max(0.0f, timeDownEnd - runEnd));
        if (road) road->transform().localPosition.y += speedDownEnd * step;
        runEnd += step;
        if (runEnd >= timeDownEnd) {
            startRunEnd = false;
            Invoke("StartTrap", &BonusRoadDown::StartTrap, Random::Range(timeFall.x, timeFall.y));
        }
    } else if (startRunTrap) {
        const float step = std::min(dt, std::max(0.0f, timeDownTrap - runTrap));
        if (road) road->transform().localPosition.y -= speedDownTrap * step;
        runTrap += step;
        if (runTrap >= timeDownTrap) startRunTrap = false;
    }
}

}  // namespace glacier
