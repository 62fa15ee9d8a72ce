#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
};

/// Conversion between the 480 x 800 reference screen and the real screen (Screen::width/height).
/// Horizontal values scale by width / 480, vertical ones by height / 800, as the game's screen-space
/// thresholds expect; both spaces have their origin at the bottom left.
struct UIScale {
    static float ScaleX();
    static float ScaleY();
    static Vec2 ReferenceToScreen(Vec2 reference);
    static Vec2 ScreenToReference(Vec2 screen);
    static Rect ReferenceToScreen(const Rect& reference);
};

/// The placement of a user-interface object. The rectangle is computed from the parent's rectangle
/// (the reference screen for a top-level one): the anchors pick a point or an area of the parent,
/// `anchoredPosition` and the transform's local x and y move the pivot from there, `sizeDelta` adds
/// to the anchored area's size. The transform's local scale scales the object and its subtree about
/// the pivot (panels pop in and out by their animator's scale).
class UIRect : public Behaviour<UIRect> {
public:
    static constexpr float kReferenceWidth = 480.0f;
    static constexpr float kReferenceHeight = 800.0f;

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};

    /// The rectangle in reference-screen units with every scale up the chain applied.
    Rect WorldRect() const;
    /// The rectangle before any scale is applied (what layout works with).
    Rect LayoutRect() const;
    /// WorldRect in real screen pixels.
    Rect ScreenRect() const;
    float width() const { return LayoutRect().width; }
    float height() const { return LayoutRect().height; }
    /// Sets the width (or height) keeping the anchors.
    void SetWidth(float w);
    void SetHeight(float h);
    /// Anchors and pivot at one point of the parent (0..1 each), size `size`, pivot offset `pos`.
    void Place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivotAt = {0.5f, 0.5f});
    /// Stretches over the whole parent, inset by `inset` on every side.
    void Stretch(float inset = 0.0f);
};

enum class TextAlign { Left, Center, Right };

/// A rim drawn around the letters, so a text over the world reads on snow, fog and ice alike.
/// The width is in reference units at the label's font size (it shrinks with the text).
struct TextOutline {
    Color color{0.02f, 0.07f, 0.16f, 0.92f};
    float width = 0.0f;  // 0 = none
};

/// A copy of the letters drawn under them, moved by `offset` reference units (y up).
struct TextShadow {
    Color color{0.0f, 0.03f, 0.1f, 0.55f};
    Vec2 offset{};  // zero = none
};

/// A text label. `fontList` says which of the language's two fonts the screen gives it
/// (0 = list A for titles and buttons, 1 = list B for descriptive lines). The text is laid out
/// in the label's rectangle: it wraps at word boundaries (and between Chinese or Japanese
/// characters) into as many lines as the rectangle holds, and is drawn smaller only when
/// wrapping cannot make it fit.
class Label : public Behaviour<Label> {
public:
    std::string text;
    Font font;
    int fontList = 0;
    float fontSize = 28.0f;
    Color color = Color::white();
    TextAlign align = TextAlign::Center;
    bool richText = true;
    bool wrap = true;  // off: one line per "\n" paragraph, shrunk to the width
    TextOutline outline;
    TextShadow shadow;
    /// Number of characters (code points) of the text, tags included.
    size_t CharacterCount() const;
};

/// A colour gradient over a text: every vertex of the label is coloured by its place between the
/// text's lowest and highest (or leftmost and rightmost) vertex, from EndColor (bottom or left) to
/// StartColor (top or right); the label's own colour gives way to it. The text renderer reads it
/// next to the label.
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

enum class FillMethod { None, Horizontal, Vertical, Radial };
/// Where a horizontal or vertical fill starts: the left (bottom) edge, or the right (top) edge.
enum class FillOrigin { Start, End };

/// An image: a named sprite (drawn procedurally by the renderer), tinted, optionally filled.
/// `enabled()` is whether it is drawn; a disabled image also stops catching the pointer.
class Image : public Behaviour<Image> {
public:
    std::string sprite;
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1.0f;
    FillOrigin fillOrigin = FillOrigin::Start;
    float cornerRadius = 12.0f;  // rounded panels
    bool raycastTarget = true;
    /// The part of the sprite's picture shown, in 0..1 of its width and height from the bottom
    /// left (one cell of a picture that holds several).
    Rect uvRect{0, 0, 1, 1};
};

/// Receives the pointer when it presses the object's rectangle (or a child that does not take the
/// pointer itself). Positions are in reference-screen units.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;
    /// The pointer went down over this object.
    virtual void OnPointerDown(Vec2 position) {}
    /// Every frame while the press that began here is held (after the down frame).
    virtual void OnPointerHold(Vec2 position) {}
    /// The press ended; `over` tells whether the pointer is still over this object.
    virtual void OnPointerUp(Vec2 position, bool over) {}
    /// The press moved further than the drag threshold and was handed to a scroll view: forget it.
    virtual void OnPointerCancel() {}
    /// A scroll view takes a press that starts moving over it (buttons inside a list stay tappable).
    virtual bool HandlesDrag() const { return false; }
    /// Movement of a press this handler took as a drag, in reference units since the last call.
    virtual void OnDrag(Vec2 delta) {}
};

/// A tappable button; shows pressed while the pointer holds it and clicks when the press ends over
/// it.
class Button : public Behaviour<Button>, public PointerHandler {
public:
    std::function<void()> onClick;
    bool interactable = true;
    bool pressed = false;
    /// Calls onClick when interactable.
    void Click();

    void OnPointerDown(Vec2) override { pressed = interactable; }
    void OnPointerUp(Vec2, bool over) override;
    void OnPointerCancel() override { pressed = false; }
    void OnDisable() override { pressed = false; }
    void RemapReferences(const CloneMap&) override { onClick = nullptr; }
};

/// A touch area that reports the raw press: down, every held frame, and up (the run's swipe pad).
class PointerArea : public Behaviour<PointerArea>, public PointerHandler {
public:
    std::function<void(Vec2)> onDown;
    std::function<void(Vec2)> onHold;
    std::function<void(Vec2)> onUp;
    bool pressed = false;

    void OnPointerDown(Vec2 p) override;
    void OnPointerHold(Vec2 p) override;
    void OnPointerUp(Vec2 p, bool over) override;
    void OnPointerCancel() override { pressed = false; }
    void RemapReferences(const CloneMap&) override { onDown = onHold = onUp = nullptr; }
};

/// A horizontal slider from `minValue` to `maxValue`; dragging over its rectangle sets the value.
/// `fillRect` (optional) is stretched to the value, `handleRect` (optional) sits at it.
class Slider : public Behaviour<Slider>, public PointerHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    bool interactable = true;
    Ref<UIRect> fillRect;
    Ref<UIRect> handleRect;
    std::function<void(float)> onValueChanged;

    float value() const { return value_; }
    /// Sets the value (clamped, rounded when whole numbers) and calls onValueChanged if it changed.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    /// Value between 0 and 1.
    float normalizedValue() const;

    void OnPointerDown(Vec2 p) override { Drag(p); }
    void OnPointerHold(Vec2 p) override { Drag(p); }
    void RemapReferences(const CloneMap& map) override;

private:
    void Drag(Vec2 p);
    float Clean(float v) const;
    void UpdateVisuals();
    float value_ = 0.0f;
};

/// A one-line text entry. A tap focuses it; while focused it takes the typed text of the frame
/// (Input::inputString), Backspace removes the last character and Enter ends the edit.
class InputField : public Behaviour<InputField>, public PointerHandler {
public:
    enum class ContentType { Standard, Alphanumeric, IntegerNumber };
    Ref<Label> textComponent;
    Ref<Label> placeholder;
    int characterLimit = 0;  // 0 = no limit, counted in characters (code points)
    ContentType contentType = ContentType::Standard;
    bool interactable = true;
    std::function<void(const std::string&)> onValueChanged;
    std::function<void(const std::string&)> onEndEdit;

    const std::string& text() const { return text_; }
    /// Sets the text (filtered and cut to the limit) and refreshes the labels.
    void SetText(std::string_view t);
    bool isFocused() const { return focused_; }
    void ActivateInputField() { focused_ = interactable; }
    void DeactivateInputField();

    void OnPointerUp(Vec2, bool over) override {
        if (over) ActivateInputField();
    }
    void Update() override;
    void OnDisable() override { focused_ = false; }
    void RemapReferences(const CloneMap& map) override;

private:
    std::string Filter(std::string_view t) const;
    void Refresh();
    std::string text_;
    bool focused_ = false;
};

/// A scrolling list: `content` moves inside `viewport` (this object's rectangle when empty) as the
/// pointer drags it; positions are clamped so the content never leaves the viewport's edges.
class ScrollView : public Behaviour<ScrollView>, public PointerHandler {
public:
    Ref<UIRect> content;
    Ref<UIRect> viewport;
    bool horizontal = false;
    bool vertical = true;

    /// 0 = the bottom (or left) end of the content shown, 1 = the top (or right) end.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float v);
    float horizontalNormalizedPosition() const;
    void SetHorizontalNormalizedPosition(float v);

    bool HandlesDrag() const override { return true; }
    void OnDrag(Vec2 delta) override;
    void RemapReferences(const CloneMap& map) override;

private:
    Rect ViewRect() const;
};

/// Sizes a child for its layout group; negative values mean "not set" (the rectangle's own size).
class LayoutElement : public Behaviour<LayoutElement> {
public:
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    bool ignoreLayout = false;
};

/// Arranges the active children of its object in a column (top down) or a row (left to right),
/// with padding and spacing; optionally resizes its own rectangle to fit them (list contents).
class LayoutGroup : public Behaviour<LayoutGroup> {
public:
    enum class Axis { Vertical, Horizontal };
    Axis axis = Axis::Vertical;
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    float spacing = 0;
    bool childControlWidth = false;   // vertical: stretch children to the inner width
    bool childControlHeight = false;  // horizontal: stretch children to the inner height
    bool fitContent = false;          // grow or shrink along the axis to the children's extent

    /// Places the children now (also done every LateUpdate).
    void Rebuild();
    void LateUpdate() override { Rebuild(); }
    /// The size a child takes along both axes (its LayoutElement's preferred size, else its rect's).
    static Vec2 ChildSize(const GameObject& child);

private:
    std::vector<std::pair<UIRect*, Vec2>> items_;  // reused every rebuild: no allocation per frame
};

/// Marks the root of a screen-space user interface; the renderer draws it over the world and the
/// pointer reaches higher sorting orders first.
class Canvas : public Behaviour<Canvas> {
public:
    int sortingOrder = 0;
};

/// Turns the pointer of Input into presses on the user interface: the topmost object under the
/// pointer that takes it (a handler, or an enabled Image with raycastTarget) receives it, handing it
/// up to the nearest handler among its parents. Put one on the first object of a scene so that
/// presses reach the controls before the other components update.
class UIEventSystem : public Behaviour<UIEventSystem> {
public:
    /// Reference units a press may move before a scroll view around it takes it as a drag.
    float dragThreshold = 10.0f;

    void Update() override { Process(); }
    /// Reads this frame's pointer edges and dispatches them.
    void Process();
    /// The handler component under the reference point, topmost first; nullptr when the point
    /// falls on no target or on a target with no handler above it.
    static Component* HitTest(Vec2 reference);
    /// The object whose handler holds the current press (empty when none).
    GameObject* pressedObject() const { return pressed_.get() ? pressed_->gameObject() : nullptr; }

private:
    Ref<Component> pressed_;
    Ref<Component> dragger_;
    Vec2 pressStart_{}, last_{};
    bool dragging_ = false;
};

/// Size of one count-point character in a code-point count (UTF-8 aware).
size_t Utf8Length(std::string_view s);

}  // namespace glacier
