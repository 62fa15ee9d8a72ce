#pragma once
#include <functional>
#include <optional>

namespace glacier {

class GameObject;

/// Calls from the hero into parts of the game that live in libraries the runner does not link
/// (the run screen, game over, the online race) or that are wired in later (the camera). Each is
/// set by the subsystem that owns the behaviour; an empty hook is a no-op unless noted.
struct HeroHooks {
    /// Ends the run (Modules.HandleGameOver of the game-over pages).
    static inline std::function<void()> handleGameOver;
    /// Locks (false) or unlocks (true) the head-start button (Modules.SetAllowHoverbike of the run
    /// page). Empty: only Modules::allowUseHoverbike is set.
    static inline std::function<void(bool)> setAllowHoverbike;
    /// Resets the online race room through Modules.networkManager (the race leaves the room).
    static inline std::function<void()> cancelOnlineRoom;
    /// Shows the missions and challenge panels of the run page (the tutorial has ended).
    static inline std::function<void()> showMissionsChallenge;
    /// Camera: restores its follow time (CameraController.ResetTimeFollow).
    static inline std::function<void()> resetTimeFollow;
    /// Camera: sets its follow smoothing time, in seconds (always > 0).
    static inline std::function<void(float)> setTimeFollow;
    /// Camera: lowers its pitch (rotation about x) by this many degrees, not below 0.
    static inline std::function<void(float)> lowerCameraPitch;
    /// Bonus-road pieces: nullopt when `hit` is not one, else whether its trap drop has started.
    static inline std::function<std::optional<bool>(GameObject* hit)> bonusPieceDropped;
    /// Removes the blob-shadow component of a display hero.
    static inline std::function<void(GameObject* hero)> removeBlobShadow;
    /// Ends every hoverboard timer panel at once (its RemovePanel(true)), which takes the board
    /// off the hero. Empty: Modules::useSkis is cleared.
    static inline std::function<void()> endSkisTimers;
    /// Resets and hides the pickup on `obj` unless it is a gate or tunnel marker (a board's or a
    /// revival's clearing); false when `obj` is no pickup. Empty: track pickup spots are hidden.
    static inline std::function<bool(GameObject* obj)> clearPickup;
    /// The board's sparks on the wall side of a wall ride (true: the left).
    static inline std::function<void(bool left)> playSparksSkis;
    /// Resets the camera's height fog and switches it off (a balloon landing).
    static inline std::function<void()> resetHeightFog;
    /// Modules.ShowBonusFirst: the first-time bonus offer when a save-me runs out. Empty: the run
    /// ends.
    static inline std::function<void()> showBonusFirst;

    /// Empties every hook (tests).
    static void Clear() {
        handleGameOver = nullptr;
        setAllowHoverbike = nullptr;
        cancelOnlineRoom = nullptr;
        showMissionsChallenge = nullptr;
        resetTimeFollow = nullptr;
        setTimeFollow = nullptr;
        lowerCameraPitch = nullptr;
        bonusPieceDropped = nullptr;
        removeBlobShadow = nullptr;
        endSkisTimers = nullptr;
        clearPickup = nullptr;
        playSparksSkis = nullptr;
        resetHeightFog = nullptr;
        showBonusFirst = nullptr;
    }
};

}  // namespace glacier
