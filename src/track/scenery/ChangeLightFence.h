#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"

namespace glacier {

/// A signal lamp on the scenery that changes at random intervals: red, green, then yellow when it
/// has a yellow look, and red again. It keeps its authored look until the first change, which is
/// always to green.
class ChangeLightFence : public Behaviour<ChangeLightFence> {
public:
    std::shared_ptr<Material> lightRed, lightGreen, lightYellow;  // yellow may be empty
    Vec2 timeChange{5.0f, 10.0f};  // seconds between two changes
    bool lightRedNow = true;
    bool lightYellowNow = false;
    Ref<MeshRenderer> myMesh;

    /// Takes the renderer and schedules the first change.
    void Start() override;
    /// Shows the next light and schedules the change after it.
    void UpdateNewLight();
    void RemapReferences(const CloneMap& map) override { myMesh = map.Remap(myMesh); }

private:
    void Show(const std::shared_ptr<Material>& look);
    void ScheduleNext();
};

}  // namespace glacier
