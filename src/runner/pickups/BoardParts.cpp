/*
 * Shows the board on a hero's back while one is owned and none is ridden, and restarts the sparks
 * of one board edge on request.
 */
#include "runner/pickups/BoardParts.h"

#include "core/Modules.h"
#include "runner/pickups/HighItemsController.h"

namespace glacier {

void CheckUseSkis::FixedUpdate() {
    GameObject* mesh = meshShowSkis.get();
    if (!mesh) return;
    const GameObject* bone = boneControllSkis.get();
    bool riding = false;
    // A live child of the bone counts as a ridden board, even a switched-off one; a destroyed
    // child still listed doesn't.
    if (bone)
        for (int i = 0; i < bone->childCount() && !riding; ++i)
            if (const GameObject* ch = bone->GetChild(i); ch && !ch->IsDestroyed()) riding = true;
    const bool show = !riding && Modules::totalSkis > 0;
    if (mesh->activeSelf() != show) mesh->SetActive(show);
}

void PlaySparksSkis::PlayParticle(bool leftSide) {
    GameObject* side = (leftSide ? parLeft : parRight).get();
    if (!side) return;
    side->SetActive(true);
    if (auto* burst = side->GetComponent<ParticleBurst>()) {
        burst->Stop();
        burst->Play();
    }
}

}  // namespace glacier
