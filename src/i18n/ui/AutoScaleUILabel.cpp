/*
 * Sets a backdrop's width from its label's character count each frame, then resizes the label to
 * keep the margin measured in Start.
 */
#include "i18n/ui/AutoScaleUILabel.h"

namespace glacier {

void AutoScaleUILabel::Start() {
    myText = gameObject()->GetComponent<Label>();
    const UIRect* own = gameObject()->GetComponent<UIRect>();
    if (const UIRect* back = background.get(); back && own) deltaWidth = back->width() - own->width();
}

void AutoScaleUILabel::Update() {
    const Label* label = myText.get();
    UIRect* back = background.get();
    if (!label || !back) return;
    // With the defaults, 10 characters give 100 + 7 * 10 = 170; a deltaWidth of 20 leaves the
    // label 150.
    const float width = BackdropWidth(label->CharacterCount());
    back->SetWidth(width);
    if (UIRect* own = gameObject()->GetComponent<UIRect>()) own->SetWidth(width - deltaWidth);
}

void AutoScaleUILabel::RemapReferences(const CloneMap& map) {
    background = map.Remap(background);
    myText = map.Remap(myText);
}

}  // namespace glacier
