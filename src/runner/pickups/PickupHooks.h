#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/TypeItems.h"
#include "platform/Math.h"

namespace glacier {

class GameObject;

/// Calls from the pickups and power-ups into parts of the game the runner does not link (the run
/// screen's timer panels and effects, missions and challenges, the camera, the chaser, the
/// scenery). Each is set by the subsystem that owns the behaviour; an empty hook makes its step a
/// no-op (or uses the fallback named below).
struct PickupHooks {
    // Run screen (timer panels and effects).
    /// Modules.SetPanelShowItem: shows the power-up's timer panel, or restarts the one it has.
    static inline std::function<void(TypeItems code, std::string_view icon)> setPanelShowItem;
    /// Ends every timer panel of that power-up at once, with its power-up (RemovePanel(true)).
    static inline std::function<void(TypeItems code)> removeProgress;
    /// True while a timer panel of that power-up is shown and not yet closing.
    static inline std::function<bool(TypeItems code)> timerShown;
    /// Modules.ShowPanelEffectAddPoint: a "+amount" effect under `parent`, removed after `seconds`.
    static inline std::function<void(int32_t amount, Vec3 location, GameObject* parent, float seconds)>
        showPanelEffectAddPoint;

    // Missions and challenges.
    /// Modules.BonusMissionsChallenge: grants reward `index` (1 keys, 2 boards, 3 head starts,
    /// 4 score boosters, ...) of `amount`, with its banner text and position.
    static inline std::function<void(int32_t index, std::string_view text, int32_t amount, Vec3 location)>
        bonusMissionsChallenge;
    /// Modules.UpdateValueMissions / UpdateValueChallenge: refresh the run panels' progress.
    static inline std::function<void()> updateValueMissions;
    static inline std::function<void()> updateValueChallenge;

    // Camera (its controller).
    /// Follows `target` with the given smoothing time (a camera gate).
    static inline std::function<void(GameObject* target, float timeFollow)> cameraFollow;
    /// Adds to the camera's follow offset (UpdateDeltaPoint), or restores it (ResetDeltaPoint).
    static inline std::function<void(Vec3 add)> updateDeltaPoint;
    static inline std::function<void()> resetDeltaPoint;
    /// A scripted shot: jump to the point and angles, hold, glide back with the new follow time.
    static inline std::function<void(Vec3 point, Vec3 angles, float timeStay, float timeFollow)> setPointAngle;
    /// Switches the balloon ride's height fog on.
    static inline std::function<void()> startHeightFog;

    // Chaser and shadow.
    /// Shows (true) or hides the chaser's figure.
    static inline std::function<void(bool show)> chaserMesh;
    /// Switches the hero's blob shadow on or off.
    static inline std::function<void(GameObject* hero, bool on)> heroShadow;

    /// Empties every hook (tests).
    static void Clear() {
        setPanelShowItem = nullptr;
        removeProgress = nullptr;
        timerShown = nullptr;
        showPanelEffectAddPoint = nullptr;
        bonusMissionsChallenge = nullptr;
        updateValueMissions = nullptr;
        updateValueChallenge = nullptr;
        cameraFollow = nullptr;
        updateDeltaPoint = nullptr;
        resetDeltaPoint = nullptr;
        setPointAngle = nullptr;
        startHeightFog = nullptr;
        chaserMesh = nullptr;
        heroShadow = nullptr;
    }
};

}  // namespace glacier
