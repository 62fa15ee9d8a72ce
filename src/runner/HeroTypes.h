#pragma once
#include <cstdint>

namespace glacier {

/// The hero's coarse action, read by the chaser.
enum class StatusHero : int32_t {
    idle = 0,
    run = 1,
    jump = 2,
    down = 3,
    left = 4,
    right = 5,
    fall = 6,
    fallA = 7,
    fallB = 8,
    fallC = 9,
};

/// Every animation state of the hero, in a fixed order: the run families come first, then the
/// jumps, the falls, the side moves, the rolls and the rest.
enum class TypeAniRun : int32_t {
    none,
    idleMenu,
    runNormal,
    runMagnet,
    runSkis,
    runSkisMagnet,
    runRocket,
    runRocketMagnet,
    runCable,
    runCableMagnet,
    runJumper,
    runBonus,
    jumpNormal,
    jumpPower,
    jumpMagnet,
    jumpMagnetPower,
    jumpSkis,
    jumpSkisPower,
    jumpSkisMagnet,
    jumpSkisMagnetPower,
    fallNormal,
    fallMagnet,
    fallSkis,
    fallSkisMagnet,
    fallRocket,
    fallCable,
    fallJumper,
    moveNormalLeft,
    moveMagnetLeft,
    moveSkisLeft,
    moveSkisMagnetLeft,
    moveRocketLeft,
    moveRocketMagnetLeft,
    moveCableLeft,
    moveCableMagnetLeft,
    moveNormalRight,
    moveMagnetRight,
    moveSkisRight,
    moveSkisMagnetRight,
    moveRocketRight,
    moveRocketMagnetRight,
    moveCableRight,
    moveCableMagnetRight,
    downNormal,
    downMagnet,
    downSkis,
    downSkisMagnet,
    callSkis,
    balloonUp,
    balloonDown,
    balloonDriver,
    seeSideLeft,
    seeSideRight,
    wallLeftSkis,
    wallRightSkis,
    wallLeftSkisMagnet,
    wallRightSkisMagnet,
    dieFront,
    dieBack,
    dieBackScene,
    dieCatch,
};

/// A run state, `runNormal` to `runJumper`.
constexpr bool IsRunState(TypeAniRun t) {
    return t >= TypeAniRun::runNormal && t <= TypeAniRun::runJumper;
}
/// A jump state, `jumpNormal` to `jumpSkisMagnetPower`.
constexpr bool IsJumpState(TypeAniRun t) {
    return t >= TypeAniRun::jumpNormal && t <= TypeAniRun::jumpSkisMagnetPower;
}
/// A jump or fall state, `jumpNormal` to `fallJumper`.
constexpr bool IsJumpOrFallState(TypeAniRun t) {
    return t >= TypeAniRun::jumpNormal && t <= TypeAniRun::fallJumper;
}

}  // namespace glacier
