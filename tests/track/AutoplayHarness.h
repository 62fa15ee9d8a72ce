#pragma once
// A headless run of the shipped track driven by the autoplay bot: the pool built from data/, the
// track controller on a camera, a stand-in hero with the game's movement timings and a referee
// that calls every touch of an obstacle a crash. After a crash the track slides back, the
// restart record is stored through the hub and the next run starts where the last one ended.
#include <cstdint>
#include <string>

#include "content/TrackData.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Services.h"
#include "track/AutoplayBot.h"
#include "track/CreatePoolTerrains.h"
#include "track/TerrainController.h"

namespace glacier {
class HeroController;
}

namespace glacier::testing {

/// A hero with the movement of the game's hero and nothing else: lane changes, a jump that
/// rises, hangs and falls under gravity, a roll that halves its collision volume.
class StandInHero : public Behaviour<StandInHero> {
public:
    float laneWidth = 5.0f;
    float laneSpeed = 25.0f;   // units per second (numSpeedAct x speedMoveLeftRight)
    float riseSpeed = 24.0f;   // numSpeedAct x speedJumpNormal
    float jumpHeight = 5.0f;
    float hang = 0.2f;
    float rollTime = 0.6f;
    Ref<GameObject> volume;    // the collision box, 1.2 x 2.2 x 1, feet at the origin

    void MoveLeft(bool buffer) { Lane(-1, buffer); }
    void MoveRight(bool buffer) { Lane(1, buffer); }
    void MoveUp(bool buffer);
    void MoveDown(bool buffer);
    void ReStart();
    void Update() override;
    int lane() const { return lane_; }

private:
    void Lane(int d, bool buffer);
    int lane_ = 0;
    int buffered_ = 0;  // 1 left, 2 right, 3 up, 4 down
    bool rising_ = false, airborne_ = false;
    float hangLeft_ = 0, vy_ = 0, rollLeft_ = 0;
};

struct AutoplayStats {
    int crashes = 0;
    int runs = 1;
    double bestScore = 0;
    double distance = 0;
    int sceneChanges = 0;
    int bonusRoads = 0;
};

class AutoplayHarness {
public:
    /// Builds everything from `data` and starts the first run. With `gameHero` the game's own
    /// hero runs (built with GLACIER_HARNESS_GAME_HERO only): its collisions end the run, not the
    /// referee's.
    AutoplayHarness(const TrackData& data, uint64_t seed, bool gameHero = false);
    ~AutoplayHarness();
    /// One 1/60 s frame and the referee's call.
    void Frame();
    /// What is wrong with the track now ("" when its invariants hold).
    std::string CheckInvariants() const;
    /// A digest of the state after every frame so far.
    uint64_t checksum() const { return checksum_; }

    AutoplayStats stats;
    TerrainController* controller = nullptr;
    CreatePoolTerrains* pool = nullptr;
    AutoplayBot* bot = nullptr;
    StandInHero* hero = nullptr;          // the stand-in, or nullptr
    HeroController* gameHero = nullptr;   // the game's hero, or nullptr
    int64_t frame = 0;

private:
    void Referee();
    void Digest();
    void Tour();
    void RestartHero();
    Vec3 HeroPosition() const;
    static constexpr int kTourFrames = 2400;
    int sinceTour_ = 0, tours_ = 0, flyFrames_ = 0;
    MemoryStore store_;
    FakeDevice device_;
    int poolChildren_ = 0;
    int menuFrames_ = 0;
    bool overSeen_ = false;
    int instancesAfterLoad_ = 0;
    uint64_t checksum_ = 1469598103934665603ull;
};

}  // namespace glacier::testing
