#pragma once
#include <functional>
#include <optional>
#include "platform/Connection.h"

namespace glacier {

class GameObject;

/// Calls from the hero into parts of the game that live in libraries the runner does not link
/// (the run screen, game over, the online race) or that are wired in later (the camera).
/// Connections (platform/Connection.h): the content layer binds each when it builds a scene
/// (src/content/Wiring.cpp; stand-ins for subsystems not built yet in NotBuiltYet.cpp).
struct HeroHooks {
    /// Ends the run (Modules.HandleGameOver of the game-over pages).
    static inline Connection<void()> handleGameOver{"HeroHooks.handleGameOver"};
    /// Locks (false) or unlocks (true) the head-start button (Modules.SetAllowHoverbike of the run
    /// page). Unbound (a test of the hero alone): only Modules::allowUseHoverbike is set.
    static inline Connection<void(bool)> setAllowHoverbike{"HeroHooks.setAllowHoverbike"};
    /// Resets the online race room through Modules.networkManager (the race leaves the room).
    static inline Connection<void()> cancelOnlineRoom{"HeroHooks.cancelOnlineRoom"};
    /// Shows the missions and challenge panels of the run page (the tutorial has ended).
    static inline Connection<void()> showMissionsChallenge{"HeroHooks.showMissionsChallenge"};
    /// Camera: restores its follow time (CameraController.ResetTimeFollow).
    static inline Connection<void()> resetTimeFollow{"HeroHooks.resetTimeFollow"};
    /// Camera: sets its follow smoothing time, in seconds (always > 0).
    static inline Connection<void(float)> setTimeFollow{"HeroHooks.setTimeFollow"};
    /// Camera: lowers its pitch (rotation about x) by this many degrees, not below 0.
    static inline Connection<void(float)> lowerCameraPitch{"HeroHooks.lowerCameraPitch"};
    /// Bonus-road pieces: nullopt when `hit` is not one, else whether its trap drop has started.
    static inline Connection<std::optional<bool>(GameObject* hit)> bonusPieceDropped{"HeroHooks.bonusPieceDropped"};
    /// Removes the blob-shadow component of a display hero.
    static inline Connection<void(GameObject* hero)> removeBlobShadow{"HeroHooks.removeBlobShadow"};
    /// Ends every hoverboard timer panel at once (its RemovePanel(true)), which takes the board
    /// off the hero. Unbound (a test of the hero alone): Modules::useSkis is cleared.
    static inline Connection<void()> endSkisTimers{"HeroHooks.endSkisTimers"};
    /// Resets and hides the pickup on `obj` unless it is a gate or tunnel marker (a board's or a
    /// revival's clearing); false when `obj` is no pickup. Unbound: track pickup spots are hidden.
    static inline Connection<bool(GameObject* obj)> clearPickup{"HeroHooks.clearPickup"};
    /// The board's sparks on the wall side of a wall ride (true: the left).
    static inline Connection<void(bool left)> playSparksSkis{"HeroHooks.playSparksSkis"};
    /// Resets the camera's height fog and switches it off (a balloon landing).
    static inline Connection<void()> resetHeightFog{"HeroHooks.resetHeightFog"};
    /// Modules.ShowBonusFirst: the first-time welcome gift when a save-me runs out (until its dialog
    /// exists, the run ends).
    static inline Connection<void()> showBonusFirst{"HeroHooks.showBonusFirst"};

    /// Unbinds every connection of this group (tests).
    static void Clear() { Connections::UnbindGroup("HeroHooks"); }
};

}  // namespace glacier
