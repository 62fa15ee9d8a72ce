#pragma once
#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace glacier {

class TerrainController;

/// The haze and the sky of the scene being laid: when the track changes scene (after a balloon
/// ride, on the bonus road) the fog colour and the sky's colour overhead drift to the new scene's
/// over `blendTime` seconds, so the world changes as a run goes on. Lives on the main camera,
/// next to the track controller it reads.
class SceneLook : public Behaviour<SceneLook> {
public:
    struct Look {
        Color fog, sky;
    };
    std::vector<Look> looks;  // by scene index; a scene without one keeps the current look
    float blendTime = 1.5f;

    /// Takes the look of the current scene at once (the first frame, or after a reset).
    void Start() override;
    void LateUpdate() override;
    /// The look of the scene now laid, nullptr when it has none.
    const Look* Current() const;

private:
    void Apply(const Look& look, float k);
    // The track controller beside it, looked for again only once the scene has changed.
    mutable Ref<TerrainController> track_;
    mutable uint64_t trackVersion_ = ~uint64_t{0};
};

}  // namespace glacier
