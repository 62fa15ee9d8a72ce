#pragma once
#include <functional>
#include <string>

#include "platform/Font.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace glacier {

/// A rectangle of the user interface on the 480 x 800 reference screen (origin bottom left, y up),
/// placed in its parent rectangle by anchors, pivot, position and size like a layout rectangle.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

class UIRect : public Behaviour<UIRect> {
public:
    static constexpr float kReferenceWidth = 480.0f;
    static constexpr float kReferenceHeight = 800.0f;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    /// The rectangle in reference-screen units, from the parents' rectangles (the screen at the top).
    Rect WorldRect() const;
    float width() const { return WorldRect().width; }
    float height() const { return WorldRect().height; }
    /// Sets the width (or height) keeping the anchors.
    void SetWidth(float w);
    void SetHeight(float h);
};

enum class TextAlign { Left, Center, Right };

/// A text label. `fontList` says which of the language's two fonts the screen gives it
/// (0 = list A for titles and buttons, 1 = list B for descriptive lines).
class Label : public Behaviour<Label> {
public:
    std::string text;
    Font font;
    int fontList = 0;
    float fontSize = 28.0f;
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    bool richText = true;
    /// Number of characters (code points) of the text, tags included.
    size_t CharacterCount() const;
};

enum class FillMethod { None, Horizontal, Vertical, Radial };

/// An image: a named sprite (drawn procedurally by the renderer), tinted, optionally filled.
class Image : public Behaviour<Image> {
public:
    std::string sprite;
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    float cornerRadius = 12.0f;  // rounded panels
    bool raycastTarget = true;
};

/// A tappable button; shows pressed while the pointer holds it.
class Button : public Behaviour<Button> {
public:
    std::function<void()> onClick;
    bool interactable = true;
    bool pressed = false;
    /// Calls onClick when interactable.
    void Click();
};

/// Marks the root of a screen-space user interface; the renderer draws it over the world.
class Canvas : public Behaviour<Canvas> {
public:
    int sortingOrder = 0;
};

/// Size of one count-point character in a code-point count (UTF-8 aware).
size_t Utf8Length(std::string_view s);

}  // namespace glacier
