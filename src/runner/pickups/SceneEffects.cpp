/*
 * Small scene behaviours: one keeps a chain of randomly delayed animator triggers going, the
 * others set their object's rotation on each fixed step or frame.
 */
#include "runner/pickups/SceneEffects.h"

#include <algorithm>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"

namespace glacier {

void CallAniRandom::Start() { ScheduleNext(); }

void CallAniRandom::ScheduleNext() {
    Invoke("PlayAnimation", &CallAniRandom::PlayAnimation, Random::Range(timeRandom.x, timeRandom.y));
}

void CallAniRandom::PlayAnimation() {
    const GameObject* self = gameObject();
    const GameObject* parent = self->parent();
    const GameObject* page = Modules::containMainGame.get();
    if (self->activeSelf() && (!parent || parent->activeSelf()) && page && page->activeInHierarchy())
        if (Animator* a = myAnimator.get()) a->SetTrigger(nameTrigger);
    // Outside the test above, because each call books only one successor: skipping it while hidden
    // would end the chain.
    ScheduleNext();
}

void RotateQuads::FixedUpdate() { transform().localEulerAngles.z += speedRotate * Time::fixedDeltaTime; }

float RotateParticleSpeed::Heading(float numChange, int width, int height) {
    // Integer division keeps whole ratios only: with numChange 15, 1080x1920 gives 0 and -135,
    // 1920x1080 gives 1 and -135 + 25 = -110, where wider screens stay clamped.
    const int k = height > 0 ? width / height : 0;
    return std::clamp(-120.0f - numChange + numChange * static_cast<float>(k) * 1.6666666f, -135.0f, -110.0f);
}

void RotateParticleSpeed::Update() {
    transform().SetEulerAngles({0, Heading(numChange, Screen::width, Screen::height), 0});
}

}  // namespace glacier
