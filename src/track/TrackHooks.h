#pragma once
#include <functional>
#include <string>

#include "core/TypeItems.h"
#include "platform/GameObject.h"
#include "platform/Connection.h"

namespace glacier {

/// Calls from the track into subsystems it does not link (the hero, the run screen, the score
/// server client, the pickups).
/// Connections (platform/Connection.h): the content layer binds each when it builds a scene
/// (src/content/Wiring.cpp; stand-ins for subsystems not built yet in NotBuiltYet.cpp).
struct TrackHooks {
    /// The hero's ground reading under the middle lane (the restart record's w); 0 when unset.
    static inline Connection<float()> heroGroundNear{"TrackHooks.heroGroundNear"};
    /// Shows the run screen's bonus-road banner of the given kind.
    static inline Connection<void(int typeMessage)> showMessageBonusRoad{"TrackHooks.showMessageBonusRoad"};
    /// Downloads a rival's avatar; `done` receives the sprite name, or is never called on failure.
    static inline Connection<void(const std::string& url, std::function<void(const std::string&)> done)>
        downloadAvatar{"TrackHooks.downloadAvatar"};
    /// Called by the content builder for every pickup spot of a segment template, so the pickup
    /// subsystem can put its own item record on it.
    static inline Connection<void(GameObject* spot, TypeItems kind)> decoratePickup{"TrackHooks.decoratePickup"};

    /// Unbinds every connection of this group (tests).
    static void Clear() { Connections::UnbindGroup("TrackHooks"); }
};

}  // namespace glacier
