#pragma once
#include "platform/Component.h"

namespace glacier {

/// First component of the loading scene: counts the launch and loads the saved state into Modules,
/// all while it is created, before any other component of the scene starts.
class LoadDataGame : public Behaviour<LoadDataGame> {
public:
    /// Highest launch count kept.
    static constexpr int kMaxTotalUseGame = 1000;

    void Awake() override;
    /// The launch count after `stored`: one more, never above kMaxTotalUseGame.
    static int NextTotalUseGame(int stored);
};

}  // namespace glacier
