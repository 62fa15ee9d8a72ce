#pragma once
// Whether a segment can be got through: the hero runs it from each lane at the near end, at the
// start speed of a run and at the top speed, and changes lane, jumps and rolls with the timings of
// the scene's tuning; every obstacle box of the segment (moving ones included) must be avoided on
// the way. The check steps through the segment frame by frame and keeps, for every state the hero
// can be in (running in a lane, half-way through a lane change, at a point of its jump or roll),
// which entry lanes can reach it without touching a box.
#include <string>
#include <vector>

#include "content/TrackData.h"

namespace glacier {

/// What the hero can do and how long it takes, in track units and seconds.
struct HeroReach {
    float laneWidth = 5.0f;
    float laneSpeed = 25.0f;    // numSpeedAct x speedMoveLeftRight: a lane change takes laneWidth / laneSpeed
    float riseSpeed = 24.0f;    // numSpeedAct x speedJumpNormal
    float jumpHeight = 5.0f;    // jumpNormalHeight
    float hang = 0.2f;          // the hang at the top of every jump
    float fallPush = 7.0f;      // the downward push that starts a fall, times speedGame x numSpeedAct
    float numSpeedAct = 2.0f;
    float gravity = 29.43f;     // the world's gravity (9.81 x 3)
    float rollTime = 0.8f;      // the roll clip (2.4 s) played at numSpeedAni
    float width = 1.2f, height = 2.2f, depth = 1.0f;  // the collision volume; a roll halves its height

    /// The reach of the hero with the scene's movement values.
    static HeroReach From(const TrackData& data);
};

/// The run speeds (Modules::speedGame) a segment is checked at: a run's start and the cap.
inline constexpr float kPassStartSpeed = 0.78f;

/// The entry lanes (-1, 0, 1) from which the segment can be got through at `speedGame`, as a mask
/// (bit 0 lane -1, bit 1 lane 0, bit 2 lane 1). For a lane that cannot, `closedAt` (when given)
/// receives the z along the segment where its last way was closed (indexed lane + 1).
int PassableLanes(const SegmentSpec& segment, const TrackData& data, float speedGame, float closedAt[3] = nullptr);

/// One line per segment of a scene that cannot be got through from some lane at some checked
/// speed, and per moving obstacle that would reach the hero before its own segment does.
std::vector<std::string> ValidatePassability(const TrackData& data);

}  // namespace glacier
