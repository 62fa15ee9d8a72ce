#pragma once
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Render.h"
#include "platform/UI.h"

namespace glacier {

/// A colour gradient over a text: every vertex of the label is coloured by its place between the
/// text's lowest and highest (or leftmost and rightmost) vertex, from EndColor (bottom or left) to
/// StartColor (top or right). The text renderer reads it next to the label.
class Gradient : public Behaviour<Gradient> {
public:
    enum class Type { Vertical = 0, Horizontal = 1 };
    Type GradientType = Type::Vertical;
    float Offset = 0.0f;
    Color StartColor = Color::white();
    Color EndColor = Color::black();

    /// The colour of a vertex at `coordinate` when the text spans `lowest` to `highest` along the
    /// gradient's axis (a text with no extent takes StartColor).
    Color ColorAt(float coordinate, float lowest, float highest) const;
};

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
