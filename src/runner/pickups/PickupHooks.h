#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/TypeItems.h"
#include "platform/Math.h"
#include "platform/Connection.h"

namespace glacier {

class GameObject;

/// Calls from the pickups and power-ups into parts of the game the runner does not link (the run
/// screen's timer panels and effects, missions and challenges, the camera, the chaser, the
/// scenery).
/// Connections (platform/Connection.h): the content layer binds each when it builds a scene
/// (src/content/Wiring.cpp; stand-ins for subsystems not built yet in NotBuiltYet.cpp).
/// The four inventory rewards (1 keys, 2 boards, 3 head starts, 4 score boosters) of `amount`,
/// capped and saved at once; other indexes grant nothing. What a reward is while the missions
/// subsystem is not built yet.
void GrantInventoryReward(int32_t index, int32_t amount);

struct PickupHooks {
    // Run screen (timer panels and effects).
    /// Modules.SetPanelShowItem: shows the power-up's timer panel, or restarts the one it has.
    static inline Connection<void(TypeItems code, std::string_view icon)>
        setPanelShowItem{"PickupHooks.setPanelShowItem"};
    /// Ends every timer panel of that power-up at once, with its power-up (RemovePanel(true)).
    static inline Connection<void(TypeItems code)> removeProgress{"PickupHooks.removeProgress"};
    /// True while a timer panel of that power-up is shown and not yet closing.
    static inline Connection<bool(TypeItems code)> timerShown{"PickupHooks.timerShown"};
    /// Modules.ShowPanelEffectAddPoint: a "+amount" effect under `parent`, removed after `seconds`.
    static inline Connection<void(int32_t amount, Vec3 location, GameObject* parent, float seconds)>
        showPanelEffectAddPoint{"PickupHooks.showPanelEffectAddPoint"};

    // Missions and challenges.
    /// Modules.BonusMissionsChallenge: grants reward `index` (1 keys, 2 boards, 3 head starts,
    /// 4 score boosters, ...) of `amount`, with its banner text and position.
    static inline Connection<void(int32_t index, std::string_view text, int32_t amount, Vec3 location)>
        bonusMissionsChallenge{"PickupHooks.bonusMissionsChallenge"};
    /// Modules.UpdateValueMissions / UpdateValueChallenge: refresh the run panels' progress.
    static inline Connection<void()> updateValueMissions{"PickupHooks.updateValueMissions"};
    static inline Connection<void()> updateValueChallenge{"PickupHooks.updateValueChallenge"};

    // Camera (its controller).
    /// Follows `target` with the given smoothing time (a camera gate).
    static inline Connection<void(GameObject* target, float timeFollow)> cameraFollow{"PickupHooks.cameraFollow"};
    /// Adds to the camera's follow offset (UpdateDeltaPoint), or restores it (ResetDeltaPoint).
    static inline Connection<void(Vec3 add)> updateDeltaPoint{"PickupHooks.updateDeltaPoint"};
    static inline Connection<void()> resetDeltaPoint{"PickupHooks.resetDeltaPoint"};
    /// A scripted shot: jump to the point and angles, hold, glide back with the new follow time.
    static inline Connection<void(Vec3 point, Vec3 angles, float timeStay, float timeFollow)>
        setPointAngle{"PickupHooks.setPointAngle"};
    /// Switches the balloon ride's height fog on.
    static inline Connection<void()> startHeightFog{"PickupHooks.startHeightFog"};

    // Chaser and shadow.
    /// Shows (true) or hides the chaser's figure.
    static inline Connection<void(bool show)> chaserMesh{"PickupHooks.chaserMesh"};
    /// Switches the hero's blob shadow on or off.
    static inline Connection<void(GameObject* hero, bool on)> heroShadow{"PickupHooks.heroShadow"};

    /// Unbinds every connection of this group (tests).
    static void Clear() { Connections::UnbindGroup("PickupHooks"); }
};

}  // namespace glacier
