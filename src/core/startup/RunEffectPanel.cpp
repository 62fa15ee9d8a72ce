/*
 * Drives the transition panel through its animator's triggers; an opening panel is destroyed after
 * timeRun even without an animator.
 */
#include "core/startup/RunEffectPanel.h"

#include "platform/Animator.h"
#include "platform/GameObject.h"

namespace glacier {

void RunEffectPanel::Start() {
    // A panel kept for CallClose needs startOpen false, or it is destroyed here too.
    if (!startOpen) return;
    if (auto* animator = gameObject()->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
    GameObject::Destroy(gameObject(), timeRun);
}

void RunEffectPanel::CallClose() {
    if (auto* animator = gameObject()->GetComponent<Animator>()) animator->SetTrigger("TriClose");
}

}  // namespace glacier
