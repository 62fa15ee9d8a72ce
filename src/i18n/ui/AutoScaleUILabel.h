#pragma once
#include <cstddef>

#include "platform/Component.h"
#include "platform/UI.h"

namespace glacier {

/// Widens a label and its backdrop with the length of its text, for texts whose length differs
/// between languages. The margin between backdrop and label found at start is kept.
class AutoScaleUILabel : public Behaviour<AutoScaleUILabel> {
public:
    float widthStart = 100.0f;    // backdrop width of an empty text
    float widthPerUnit = 7.0f;    // added per character (code point)
    Ref<UIRect> background;       // the label's backdrop
    Ref<Label> myText;            // the label on this object, found at start
    float deltaWidth = 0.0f;      // backdrop width minus label width, measured at start

    /// Backdrop width for a text of `characters` code points.
    float BackdropWidth(size_t characters) const {
        return widthStart + widthPerUnit * static_cast<float>(characters);
    }

    void Start() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;
};

}  // namespace glacier
