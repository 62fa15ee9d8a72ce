#pragma once
#include <cstdint>
#include <string>

#include "core/TypeItems.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "track/SegmentItem.h"

namespace glacier {

class MoveToMagnet;

/// The record of one pickup: its kind and how it appears. Pickups on segments are armed by their
/// segment each time it is laid (CallStart); air pickups are armed by the air stream. A coin's (or
/// an air pickup's) children are its visible body: they stay hidden until the pickup comes near,
/// and a coin counts only once its first child shows.
class ItemInformation : public Behaviour<ItemInformation>, public SegmentItem {
public:
    TypeItems typeItem = TypeItems::coin;
    int percentShow = 100;         // chance in percent that the pickup is shown when armed
    Ref<GameObject> objectOther;   // shown instead when the pickup is not shown
    Ref<GameObject> pointFllow;    // nextGate only: the point the camera follows for a moment
    Ref<GameObject> meshShow;      // the visible model that spins
    float speedRotate = 50.0f;     // degrees per second about the vertical axis
    bool heightItem = false;       // an air pickup: its body shows only during flights
    std::string valueText;         // challenge only: the letter this token stands for
    int indexText = -1;            // challenge only: its position in the required list
    bool checkShowItems = false;   // children still hidden, waiting to be revealed
    bool startNow = false;         // armed and live

    /// Arms the pickup: decides whether it is shown (or what is shown in its place).
    void CallStart() override;
    /// Not live any more; the spinning model back at zero rotation.
    void ResetItem();
    /// Reveals a coin or air pickup once it is near enough ahead of the hero.
    void UpdateShowItems();
    /// True for kinds whose body is revealed as it comes near: coins and air pickups.
    bool RevealsNear() const { return typeItem == TypeItems::coin || heightItem; }
    /// True when the first child (the visible body) is shown.
    bool BodyShown() const;
    /// True while the flight state keeps it hidden: air pickups show only in flight, ground ones
    /// not during a jetpack or hoverbike flight.
    bool FlightHidesIt() const;
    /// True while a magnet pulls this coin.
    bool Pulled() const;
    /// Taken off its segment while armed (a magnet's pull): its place no longer follows the
    /// segment's.
    void LeaveSegment();
    /// Reset and hidden (collection, clearing).
    void ResetAndHide();

    void Awake() override;
    void FixedUpdate() override;
    void RemapReferences(const CloneMap& map) override;

private:
    void Hide();
    void SetChildrenActive(bool on) const;
    void RevealAt(float z);
    bool ArmChallenge();
    void ArmMission();
    /// While the pickup waits hidden where no fixed step can change what shows (ahead out of a
    /// reveal's reach, or far behind before a run), the size its model has there; else 0. A step
    /// asleep only counts the turn its hidden model owes.
    float SleepScale() const;
    /// Gives the spinning model the turns it missed while asleep, one step's turn at a time, so
    /// its angle is the one stepping it every time would have left.
    void CatchUpSpin();
    /// Remembers the segment the pickup is armed on (the nearest ancestor with a segment record)
    /// and its place along it; `z` is its forward coordinate now.
    void NoteSegment(float z);
    MoveToMagnet* pull_ = nullptr;  // the coin's pooled pull, found on wake
    // A pickup armed on a segment: the segment's transform and the pickup's forward place
    // relative to it when armed (nothing moves a pickup on its segment; a pull takes it off), and
    // the steps of spin its hidden model has not been given yet.
    const Transform* segment_ = nullptr;
    float alongSegment_ = 0.0f;
    int64_t owedSpin_ = 0;
    float sleptScale_ = 1.0f;
};

}  // namespace glacier
