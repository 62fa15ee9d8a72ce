/*
 * Casts a ray down on each Update and moves one shadow copy, made at the first hit, to the point
 * found. It works only while the main or the high-score container is shown, and shadowShow carries
 * the copy from frame to frame. BuildBlobShadow makes an inactive disc that can serve as the
 * template.
 */
#include "track/scenery/ShadowFixed.h"

#include "core/Modules.h"
#include "platform/Render.h"

namespace glacier {

void ShadowFixed::Update() {
    GameObject* main = Modules::containMainGame.get();
    GameObject* highScore = Modules::containHighScore.get();
    const bool mainShown = main && main->activeInHierarchy();
    const bool highScoreShown = highScore && highScore->activeInHierarchy();
    if (!mainShown && !highScoreShown) return;
    GameObject* copy = shadowShow.get();
    if (Modules::statusGame == StatusGame::bonusEffect) {
        if (copy) copy->SetActive(false);
        return;
    }
    GameObject* probe = pointRaycast.get();
    if (!probe) return;
    if (!Physics::Raycast(probe->transform().position(), Vec3::down(), hit, kRayLength, colliderAllow)) {
        if (copy) copy->SetActive(false);
        return;
    }
    if (!copy) {
        const GameObject* original = fakeShadow.get();
        if (!original) return;
        // The copy hangs under the page's container, not under the hero; the high-score page wins
        // when both are shown.
        copy = GameObject::Instantiate(original, hit.point, Vec3{}, highScoreShown ? highScore : main);
        copy->SetActive(true);
        shadowShow = copy;
    } else if (!copy->activeSelf()) {
        copy->SetActive(true);
    }
    copy->transform().SetPosition(hit.point + Vec3{0, kLift, 0});
}

// Needed because the copy is no child of the hero and would outlive it. Emptying the reference
// lets a later ground hit make a new copy.
void ShadowFixed::RemoveShadow() {
    if (GameObject* copy = shadowShow.get()) GameObject::Destroy(copy);
    shadowShow.reset();
}

// Hiding lasts only until an Update finds ground again, since that switches an inactive copy back
// on.
void ShadowFixed::SetActiveShadow(bool value) {
    if (GameObject* copy = shadowShow.get()) copy->SetActive(value);
}

void ShadowFixed::RemapReferences(const CloneMap& map) {
    fakeShadow = map.Remap(fakeShadow);
    pointRaycast = map.Remap(pointRaycast);
    shadowShow.reset();  // a copied hero makes its own shadow
}

GameObject* BuildBlobShadow(GameObject* parent, float diameter) {
    GameObject* shadow = GameObject::Create("FakeShadow", parent);
    shadow->transform().localScale = {diameter, 1, diameter};
    auto* r = shadow->AddComponent<MeshRenderer>();
    r->shape = MeshShape::Plane;
    r->castShadow = false;
    r->material.name = "BlobShadow";
    r->material.color = {0.05f, 0.12f, 0.25f, 0.45f};  // a cold blue shade on the snow
    r->material.unlit = true;
    r->material.transparent = true;
    r->material.radialFade = true;
    shadow->SetActive(false);
    return shadow;
}

}  // namespace glacier
