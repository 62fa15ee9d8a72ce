#pragma once
#include <functional>
#include <string>

#include "core/TypeItems.h"
#include "platform/GameObject.h"

namespace glacier {

/// Calls from the track into subsystems it does not link (the hero, the run screen, the score
/// server client, the pickups). Each is set by the subsystem that owns the behaviour; an empty
/// hook makes its step a no-op (or uses the fallback named below).
struct TrackHooks {
    /// The hero's ground reading under the middle lane (the restart record's w); 0 when unset.
    static inline std::function<float()> heroGroundNear;
    /// Shows the run screen's bonus-road banner of the given kind.
    static inline std::function<void(int typeMessage)> showMessageBonusRoad;
    /// Downloads a rival's avatar; `done` receives the sprite name, or is never called on failure.
    static inline std::function<void(const std::string& url, std::function<void(const std::string&)> done)>
        downloadAvatar;
    /// Called by the content builder for every pickup spot of a segment template, so the pickup
    /// subsystem can put its own item record on it.
    static inline std::function<void(GameObject* spot, TypeItems kind)> decoratePickup;

    /// Empties every hook (tests).
    static void Clear() {
        heroGroundNear = nullptr;
        showMessageBonusRoad = nullptr;
        downloadAvatar = nullptr;
        decoratePickup = nullptr;
    }
};

}  // namespace glacier
