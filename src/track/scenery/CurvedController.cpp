#include "track/scenery/CurvedController.h"

#include "core/Modules.h"
#include "platform/GameObject.h"
#include "platform/Random.h"

namespace glacier {
namespace {

// A channel at rest draws its rate and moves from the next step on; a moving one runs until it
// passes a limit, where it stops exactly on the limit.
void StepChannel(float& value, float minValue, float maxValue, Vec2 speed, bool& moving, float& step) {
    if (!moving) {
        step = Random::Range(speed.x, speed.y) * Modules::speedGame;
        moving = true;
        return;
    }
    value += step;
    if (value > maxValue) {
        value = maxValue;
        moving = false;
    } else if (value < minValue) {
        value = minValue;
        moving = false;
    }
}

}  // namespace

void CurvedController::Start() {
    if (Modules::curvedWorld == 0) gameObject()->SetActive(false);
    myCurved = gameObject()->GetComponent<WorldBend>();
}

void CurvedController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    WorldBend* bend = myCurved.get();
    if (!bend) return;
    StepChannel(bend->xBend, minXBend, maxXBend, speedXBend, mesRunXBend, valueXBend);
    StepChannel(bend->yBend, minYBend, maxYBend, speedYBend, mesRunYBend, valueYBend);
    StepChannel(bend->xBias, minXBias, maxXBias, speedXBias, mesRunXBias, valueXBias);
    StepChannel(bend->yBias, minYBias, maxYBias, speedYBias, mesRunYBias, valueYBias);
}

}  // namespace glacier
