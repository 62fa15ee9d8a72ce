#pragma once
// Calls from the race controller into the opponent's live picture (capture, JPEG, the panel's
// picture), which lives in a library of its own. The content layer binds them when it builds the
// scene (src/content/RaceContent.cpp; stand-ins in NotBuiltYet.cpp until the picture exists).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/Connection.h"
#include "platform/GameObject.h"

namespace glacier {

struct RaceHooks {
    /// Starts the live view on one of the start handshake's objects: `writing`, it photographs the
    /// own screen and streams it as the object's state; otherwise it shows the frames that arrive
    /// for it on `picture`.
    static inline Connection<void(GameObject* syncObject, GameObject* picture, bool writing)>
        startLiveView{"RaceHooks.startLiveView"};
    /// A state frame the opponent streamed for `syncObject` (one of its objects here).
    static inline Connection<void(GameObject* syncObject, const std::vector<std::uint8_t>& bytes)>
        liveViewState{"RaceHooks.liveViewState"};
    /// The opponent's own picture (JPEG bytes) as a sprite name; empty when it is no picture.
    static inline Connection<std::string(const std::vector<std::uint8_t>& jpeg)> decodeAvatar{"RaceHooks.decodeAvatar"};

    /// Unbinds every connection of this group (tests).
    static void Clear() { Connections::UnbindGroup("RaceHooks"); }
};

}  // namespace glacier
