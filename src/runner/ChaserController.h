#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "runner/HeroTypes.h"

namespace glacier {

class HeroController;

/// The chaser: runs behind the hero replaying its recorded path and actions a few fixed steps
/// late, slides close (and shows) after a stumble and back out of sight when the distance grows,
/// and stands or attacks when the run ends. Clip fields hold clip names of `aniEnemy`.
class EnemyController : public Behaviour<EnemyController> {
public:
    Ref<Animation> aniEnemy;
    std::string aniRun, aniJump, aniFall, aniStan, aniAttack, aniIdleStart;
    float numEditSpeed = 0.75f;            // multiplier of every clip speed
    StatusHero mesRunAniNow = StatusHero::run;
    StatusHero mesRunAniOld = StatusHero::run;
    Vec3 detalPoint{};                     // hero minus chaser position, taken on a restart
    int timeDelayFollow = 10;              // replay delay, in fixed steps
    bool playAudio = true;
    std::vector<Vec3> stepHero;            // recorded hero positions, one per fixed step
    std::vector<StatusHero> aniHero;       // recorded hero actions, one per fixed step
    int speedMoveNearFar = 15;
    float pointZNear = -3.0f;              // forward coordinate when near
    float pointZFar = -30.0f;              // forward coordinate when far
    float pointX = -1.2f;                  // sideways position given on a restart
    int oldDistanceEnemy = 1;
    bool mesMoveNearFar = false;
    bool overGame = false;
    Ref<HeroController> myHero;
    Vec3 pointNewEnemy{};                  // where the chaser heads sideways and vertically
    float speedMove = 1.0f;                // forward-backward speed, units per second
    float pointFinalMove = 1.0f;           // forward coordinate the move heads for
    int sightCheckMove = 1;                // +1 moving near, -1 moving far

    /// Empties the recordings and puts the chaser on its near or far spot behind the hero.
    void ReStart(bool firstStart);
    /// Puts the chaser at once on the near or far spot (distance > 1 is far); shown unless far.
    void SetNearFarPoint(bool newPointX);
    /// Shows the chaser's figure (not while the bonus road runs).
    void ShowMesh();
    void HideMesh();
    /// Plays a menu clip at that speed; its play time, 0 when the clip is missing.
    float CallAniMenu(std::string_view clip, float speedAni);
    /// Plays an in-run clip: speed numEditSpeed x speedMore + speedAdd, capped unless maxSpeed is -1.
    void CallAniNew(std::string_view clip, StatusHero typeAni, bool loopAni, float speedMore, float speedAdd,
                    float maxSpeed);
    /// The run-start walk: plays the run clip and returns where the walk ends.
    Vec3 StartRunPoint();

    /// The chaser of the run: the one created or restarted last, or nullptr.
    static EnemyController* Current() { return current_.get(); }

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    bool Paused() const;
    void StartMoveNearFar();
    void PlayClipFor(StatusHero state);
    static inline Ref<EnemyController> current_;
};

/// Builds the chaser: a root with an Animation holding its clips and an EnemyController wired to
/// them, and an articulated figure (bones "Body", "Head", "ArmL", "ArmR", "LegL", "LegR", each
/// pivoting at its joint) in the ice patrol's colours.
GameObject* BuildChaserModel(const std::string& name = "Chaser", GameObject* parent = nullptr);

}  // namespace glacier
