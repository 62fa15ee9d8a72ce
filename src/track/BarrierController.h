#pragma once
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace glacier {

/// An obstacle that decides for itself whether it appears when its segment is laid, moves
/// towards the hero once it is near (sleds and trains) and may sound its horn once.
class BarrierController : public Behaviour<BarrierController> {
public:
    float lengthBarrier = 0.0f;   // length along z; its position is its centre
    int percentShow = 100;        // chance in percent that it is shown
    float speedMove = 0.0f;       // z per fixed step at speedGame 1; negative moves towards the hero
    Ref<GameObject> objectOther;  // shown instead when the obstacle does not appear
    float farMoreHide = 0.0f;     // extra distance behind the hero before it is switched off
    Ref<GameObject> listLights;   // warning lights, on together with the horn
    const AudioClip* audioHorn = nullptr;
    int percentPlay = 100;        // chance in percent that horn and lights are used
    float distancePlay = 70.0f;   // z at or below which the horn decision is made
    bool statusPlay = false;      // the horn decision has been made
    bool startNow = false;        // live: moves and may sound

    /// Decides whether the obstacle is shown (just switched on by its segment's reset).
    void CallStart();
    /// Makes the obstacle inert without switching it off.
    void ResetBarrier() { startNow = false; }

    void FixedUpdate() override;
    void RemapReferences(const CloneMap& map) override {
        objectOther = map.Remap(objectOther);
        listLights = map.Remap(listLights);
    }

    /// Starts an object shown in place of another: an obstacle decides for itself, an item
    /// record decides for itself, a plain group shows and starts each of its children.
    static void StartReplacement(GameObject* other);
};

}  // namespace glacier
