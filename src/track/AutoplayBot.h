#pragma once
#include <array>
#include <functional>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"

namespace glacier {

class BarrierController;
class Collider;
class TerrainController;
class TerrainInformation;

/// What the bot can do: the four moves, bound to the hero's MoveLeft, MoveRight, MoveUp and MoveDown
/// (the argument is their checkMoreMove flag), the double tap that calls a board, and a press of
/// the run screen's head-start button.
struct HeroControls {
    std::function<void(bool)> moveLeft, moveRight, moveUp, moveDown;
    std::function<void()> useSkis, useHeadStart;
};

/// Plays the run: reads the obstacles of the shown segments ahead of the hero every frame and
/// steers round what it cannot pass, jumps what is low and rolls under what is high. Used for
/// soak tests, benchmarks and the attract mode. It allocates nothing per frame.
class AutoplayBot : public Behaviour<AutoplayBot> {
public:
    HeroControls controls;
    /// Starts a run from the main page (the attract mode); called after `menuWait` seconds there.
    std::function<void()> startRun;
    float menuWait = 1.0f;
    /// Moves on from the pages that follow a run (a tap on "Tap to continue"); called every
    /// `overWait` seconds while the run is over, so a save-me offer is left to run out first.
    std::function<void()> continueAfterRun;
    float overWait = 2.0f;
    /// Pickups worth a detour (power-ups, keys, tokens, boxes; not coins nor markers), asked once
    /// per pooled object, and whether one is out on the track now. Unset: the bot only dodges.
    std::function<bool(const GameObject*)> isPickup, isLive;
    float pickupReach = 1.6f;    // seconds ahead it looks for a pickup to take
    /// Closes an advert that covers the game, once it may be closed; true while one is on the
    /// screen (the game's clock stands then, and the bot does nothing else). Tried every
    /// `overWait` seconds of real time.
    std::function<bool()> closeAdvert;
    Ref<GameObject> hero;        // empty: Modules::mainCharacter
    Ref<GameObject> heroVolume;  // the hero's collision volume; empty: the hero's "Collider" child
    float laneWidth = 5.0f;
    float jumpLead = 0.2f;       // seconds before contact to jump
    float rollLead = 0.28f;      // seconds before contact to roll
    float changeLead = 1.1f;     // seconds before a blocked lane's obstacle to leave the lane
    float horizon = 2.5f;        // seconds of track it looks at
    float guideWait = 0.8f;      // seconds it reads a tutorial hint before doing what it asks
    /// Seconds of each run it steers; after that it lets the hero run into whatever comes (a
    /// player who gives up: tests crash a hero on cue). Negative: the whole run.
    float steerFor = -1.0f;

    // What it has done (tests and the benchmark report it).
    int laneChanges = 0, jumps = 0, rolls = 0, guideActions = 0, detours = 0;
    float runSeconds() const { return runTime_; }

    void Update() override;

    /// What the bot makes of an obstacle box: nothing, a jump, a roll, or a lane change.
    enum class Threat { None, Jump, Roll, Solid };
    /// The answer for a box spanning heights [minY, maxY] to a hero standing at `feet`.
    static Threat Classify(float minY, float maxY, float feet);

private:
    /// In the first-run tutorial: does what the shown hint asks, after reading it for `guideWait`.
    void PlayGuide(float dt, float heroX);

    struct Seen {
        float nearZ, farZ;  // along the track, relative to the hero
        float minX, maxX;
        Threat threat;
        float speed;        // its own speed towards the hero, units per second
    };
    void Scan(const TerrainController& tc, float feet);
    bool SideClear(int lane, float reach) const;
    float FreeTime(int lane, float closing) const;
    const Seen* FirstIn(int lane) const;
    bool Covers(const Seen& s, int lane) const;

    // What each pooled segment carries, gathered the first time the bot sees it: its display and
    // alternate objects with their obstacle colliders (segments are never created or destroyed
    // during play, so the lists stay true; an object destroyed anyway reads as empty).
    // A part that never moves on its segment (everything but a moving train) also keeps where its
    // obstacle boxes reach along the segment, and a pickup where it lies, relative to the
    // segment's own place: the scan then passes over what lies beyond its reach without reading
    // the objects.
    struct Part {
        Ref<GameObject> object;
        const BarrierController* controller = nullptr;
        std::vector<Ref<Collider>> colliders;
        bool fixed = false;
        float nearRel = 0, farRel = 0;
    };
    struct Pickup {
        Ref<GameObject> object;
        float rel = 0;
    };
    struct Learned {
        std::vector<Part> parts;
        std::vector<Pickup> pickups;
    };
    const Learned& PartsOf(const TerrainInformation& seg);
    std::unordered_map<const TerrainInformation*, Learned> parts_;
    /// The shown segments with what was learned of each, in the track's order; found again only
    /// when the track lays or retires a segment.
    struct ShownSegment {
        const TerrainInformation* segment;
        const Learned* learned;
    };
    const std::vector<ShownSegment>& Shown(const TerrainController& tc);
    std::vector<ShownSegment> shown_;
    /// The lane of the soonest pickup worth taking that a lane change can reach safely; -2 when
    /// there is none.
    int PickupLane(const TerrainController& tc, int lane);

    std::array<Seen, 128> seen_{};
    int seenCount_ = 0;
    bool learned_ = false;
    float menuTime_ = 0;
    float overTime_ = 0;
    float advertTime_ = 0;
    float guideTime_ = 0;
    int targetLane_ = 0;
    float runTime_ = 0;  // seconds of the current run
    float jumpCooldown_ = 0, rollCooldown_ = 0, laneCooldown_ = 0;
    float closing_ = 0;
    float lastFeet_ = 0;
    float groundFeet_ = 0;  // height of what the hero last ran on
    int steadyFrames_ = 0;
};

}  // namespace glacier
