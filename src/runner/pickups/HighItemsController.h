#pragma once
#include <vector>

#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace glacier {

/// A small burst of sparks, the game's particle system: its children fly out from its origin and
/// shrink away over `duration`. Switched off, it stops.
class ParticleBurst : public Behaviour<ParticleBurst> {
public:
    float duration = 0.45f;  // seconds of one burst
    float spread = 1.2f;     // distance the sparks travel
    float rise = 0.6f;       // extra upward travel
    bool loop = false;       // a looping effect (the flight streaks) plays until stopped

    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }

    void Update() override;
    void OnDisable() override { Stop(); }

private:
    void Pose(float t) const;
    bool playing_ = false;
    float time_ = 0.0f;
};

/// A pooled effect: plays its sound and starts every burst among its children.
class PlayParticle : public Behaviour<PlayParticle> {
public:
    const AudioClip* audioPlay = nullptr;

    /// True while the first child's burst plays.
    bool IsPlay() const;
    /// Plays the sound (as a coin sound when `isCoins`) and starts every child burst.
    void Play(bool isCoins);
};

/// A one-shot effect object: plays a sound on start and destroys itself after its burst (plus
/// `timeMore`; a negative `timeMore` keeps it).
class DestroyParticle : public Behaviour<DestroyParticle> {
public:
    const AudioClip* sound = nullptr;
    std::vector<const AudioClip*> listSound;  // one is picked at random when not empty
    float timeMore = 0.0f;

    void Start() override;
};

/// The pickup pool (Modules.poolOthers, kept across scene loads): the stream of coins and items
/// fed into the air while the hero flies, and the pooled collection effects.
class HighItemsController : public Behaviour<HighItemsController> {
public:
    float heighItems = 27.0f;   // height of the air stream
    float farMaxItems = 50.0f;  // forward distance at which air pickups are placed
    Vec2 rangeChange{15, 30};   // bounds of the number of coins in one straight run
    int percentItems = 5;       // chance in percent of items in a run
    std::vector<Ref<GameObject>> listCoins, listItems;
    std::vector<Ref<GameObject>> listParCoins, listParEatCoins, listParEatItems;
    bool lockAllItem = true;    // the air pool has been cleared since the last flight
    int oldIndexCoins = 0;
    int runCoinLane = 0;
    int totalCoinLane = 15;
    int indexLane = 0;
    int oldLane = 0;
    float distance = 5.0f;      // spacing of air coins along the track

    /// Plays a pooled coin (or item) collection effect at `point`; none when all are busy.
    void PlayEffectEatCoins(Vec3 point);
    void PlayEffectEatItems(Vec3 point);
    /// Plays a pooled sparkle on a coin that is just revealed.
    void PlayEffectCoin(GameObject* parent);
    /// Deactivates every air coin and air item and returns them to the pool.
    void ResetAllItems();

    /// The pool of the game, or nullptr.
    static HighItemsController* Current();
    /// The run's coin label shows Modules.coinPlayer.
    static void ShowCoins();

    void Awake() override;
    void OnDestroy() override;
    void FixedUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Place(GameObject* obj, float x) const;
    void PlaceItems();
    int FirstFreeCoin() const;
    static void PlayFirstIdle(const std::vector<Ref<GameObject>>& list, Vec3 point, bool isCoins);
    std::vector<int> candidates_;  // scratch, capacity kept
};

}  // namespace glacier
