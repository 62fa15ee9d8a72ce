#pragma once
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace glacier {

class Collider;

/// Which rule a magnet follows: the real magnet pulls every coin around it; the shoes and the
/// board only catch the coins the hero jumps or rides over.
enum class TypeMagnet : int32_t { magnet = 0, sneaker = 1, hoverboard = 2 };

/// A coin magnet on a model the hero wears (the magnet, the shoes, the board). Every 0.1 s it
/// looks for revealed coins around its object and sends them flying.
class MagnetController : public Behaviour<MagnetController> {
public:
    float radiusMagnet = 10.0f;  // search radius around the component's object
    float speedMove = 0.1f;      // distance a pulled coin moves per fixed step
    float radiusEnd = 0.1f;      // distance at which a pulled coin counts
    TypeMagnet typeMagnet = TypeMagnet::magnet;
    float oldTime = 0.0f;        // game time of the last search

    /// Sends `coin` flying to `objectFollow`.
    void SetupCoins(GameObject* coin, GameObject* objectFollow) const;
    /// True when this magnet's rule is in force (the real magnet takes over from shoes and board,
    /// shoes take over from the board).
    bool Working() const;

    void FixedUpdate() override;

private:
    void Search();
};

/// The pull of one coin towards a magnet. Every coin carries one, idle until a magnet starts it,
/// so nothing is created per pulled coin.
class MoveToMagnet : public Behaviour<MoveToMagnet> {
public:
    Ref<GameObject> myMagnet;   // where the coin flies to
    float speedMove = 0.1f;
    float radiusEnd = 0.1f;
    Ref<GameObject> oldParent;  // the segment the coin hung under
    bool pulling = false;       // the pull is under way

    /// Starts the pull: the coin leaves its segment (so it no longer scrolls) and its collider is
    /// switched off (so a touch cannot count it a second time).
    void Begin(GameObject* target, float speed, float endRadius);
    /// Ends the pull without counting: back under its segment, collider on, reset and hidden.
    void DestroyMe();

    void FixedUpdate() override;
    void RemapReferences(const CloneMap& map) override;
};

}  // namespace glacier
