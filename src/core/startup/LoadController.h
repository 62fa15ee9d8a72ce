#pragma once
#include <string>

#include "core/startup/PoolBuilder.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

/// Brings the loading scene to the main scene: publishes the pools, has the segment pool built
/// behind the progress bar, closes the transition panel and loads `nameSceneLoad`.
class LoadController : public Behaviour<LoadController> {
public:
    std::string nameSceneLoad = "MainGame";
    Ref<GameObject> poolTerrains;  // kept across the scene change by whoever made it
    Ref<GameObject> poolOthers;
    Ref<Image> imgProgress;
    Color colorStart = Color::white();
    Color colorEnd = Color::white();
    Ref<GameObject> effectPanel;   // a RunEffectPanel

    static constexpr float kDelayRun = 1.0f;       // CallStart to CallRun
    static constexpr float kCheckInterval = 0.02f;  // progress polling
    static constexpr float kDelayNextScene = 1.2f;  // closing transition to the scene change

    /// Publishes the pools and schedules "CallRun".
    void CallStart();
    /// Starts the pool build and the progress polling.
    void CallRun();
    /// Shows the progress; when complete, closes the transition and schedules "NextScene".
    void CheckProgress();
    /// Cancels this component's pending calls and loads the next scene.
    void NextScene();

    /// The builder on the segment pool; nullptr when there is no pool or nothing to build.
    PoolBuilder* Builder() const;
};

}  // namespace glacier
