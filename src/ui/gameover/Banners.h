#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace glacier {

/// The background and glow colours of the race result: one pair for a win, one for a loss.
class ColorBGWinLose : public Behaviour<ColorBGWinLose> {
public:
    std::shared_ptr<Material> matBackground;
    std::shared_ptr<Material> matGlow;
    Color winBackground{0.2f, 0.55f, 0.95f, 1};
    Color loseBackground{0.55f, 0.2f, 0.25f, 1};
    Color winGlow{1.0f, 0.9f, 0.35f, 1};
    Color loseGlow{0.9f, 0.35f, 0.3f, 1};

    /// Colours both materials for a win or a loss.
    void SetColor(bool win);
};

/// Sounds the bonus-text clip whenever its object appears.
class PlayAudioOnEnable : public Behaviour<PlayAudioOnEnable> {
public:
    void OnEnable() override;
};

}  // namespace glacier
