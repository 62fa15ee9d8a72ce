#include "platform/UI.h"

namespace glacier {

Rect UIRect::WorldRect() const {
    Rect parent{0, 0, kReferenceWidth, kReferenceHeight};
    for (GameObject* p = gameObject()->parent(); p; p = p->parent())
        if (auto* pr = p->GetComponent<UIRect>()) { parent = pr->WorldRect(); break; }
    float ax0 = parent.x + parent.width * anchorMin.x, ay0 = parent.y + parent.height * anchorMin.y;
    float ax1 = parent.x + parent.width * anchorMax.x, ay1 = parent.y + parent.height * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    // The pivot sits at the anchor reference point plus the anchored position.
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

void UIRect::SetWidth(float w) { sizeDelta.x += w - width(); }
void UIRect::SetHeight(float h) { sizeDelta.y += h - height(); }

size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

size_t Label::CharacterCount() const { return Utf8Length(text); }

void Button::Click() {
    if (interactable && onClick) onClick();
}

}  // namespace glacier
