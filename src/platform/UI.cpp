/*
 * Lays out rectangles on a fixed reference screen, runs the controls placed on them and sends
 * pointer input to the right component. A rectangle is computed on demand from its anchors and the
 * nearest UIRect above it, then scaled for hit tests, so a changed anchor shows in the next query.
 * Layout groups instead write positions into their children, so Rebuild has to run again after a
 * child changes. UIEventSystem::Process turns the mouse state into down, hold, drag, up and cancel
 * calls, keeping the pressed component and the possible drag taker between frames.
 */
#include "platform/UI.h"

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"

namespace glacier {

// ---- reference screen ---------------------------------------------------------------------------

float UIScale::ScaleX() { return static_cast<float>(Screen::width) / UIRect::kReferenceWidth; }
float UIScale::ScaleY() { return static_cast<float>(Screen::height) / UIRect::kReferenceHeight; }

Vec2 UIScale::ReferenceToScreen(Vec2 r) { return {r.x * ScaleX(), r.y * ScaleY()}; }

Vec2 UIScale::ScreenToReference(Vec2 s) {
    // A screen with zero width or height gives a zero scale; that axis then maps to 0 instead of
    // dividing by zero.
    float sx = ScaleX(), sy = ScaleY();
    return {sx != 0 ? s.x / sx : 0.0f, sy != 0 ? s.y / sy : 0.0f};
}

Rect UIScale::ReferenceToScreen(const Rect& r) {
    return {r.x * ScaleX(), r.y * ScaleY(), r.width * ScaleX(), r.height * ScaleY()};
}

// ---- rectangles ---------------------------------------------------------------------------------

static const UIRect* ParentRect(const GameObject* go) {
    // Objects without a UIRect are skipped, so a plain grouping object does not break the chain.
    // With none above, LayoutRect falls back to the whole reference screen.
    for (GameObject* p = go->parent(); p; p = p->parent())
        if (auto* pr = p->GetComponent<UIRect>()) return pr;
    return nullptr;
}

// Works up the parents recursively and ignores scale. For a parent from 0 to 100, anchors 0 and 1,
// sizeDelta -20 and pivot 0.5, the width is 80, the pivot lands at 50 and the rectangle starts at
// 50 - 40 = 10.
Rect UIRect::LayoutRect() const {
    Rect parent{0, 0, kReferenceWidth, kReferenceHeight};
    if (const UIRect* pr = ParentRect(gameObject())) parent = pr->LayoutRect();
    float ax0 = parent.x + parent.width * anchorMin.x, ay0 = parent.y + parent.height * anchorMin.y;
    float ax1 = parent.x + parent.width * anchorMax.x, ay1 = parent.y + parent.height * anchorMax.y;
    float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
    // The pivot sits at the anchor reference point plus the anchored position and the local offset.
    const Vec3& lp = transform().localPosition;
    float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x + lp.x;
    float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y + lp.y;
    return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect UIRect::WorldRect() const {
    Rect r = LayoutRect();
    // Each scaled rectangle up the chain (this one first) scales its subtree about its own pivot.
    for (const GameObject* go = gameObject(); go; go = go->parent()) {
        const UIRect* ur = go->GetComponent<UIRect>();
        if (!ur) continue;
        Vec3 s = go->transform().localScale;
        if (s.x == 1.0f && s.y == 1.0f) continue;
        // The pivot comes from the unscaled layout, which is right because scaling runs from the
        // inside out: the scales further up have not touched r yet. With the pivot at 0 and scale
        // 0.5, a span of 40 to 60 becomes 20 to 30.
        Rect l = ur->LayoutRect();
        float px = l.x + l.width * ur->pivot.x, py = l.y + l.height * ur->pivot.y;
        float x0 = px + (r.x - px) * s.x, x1 = px + (r.xMax() - px) * s.x;
        float y0 = py + (r.y - py) * s.y, y1 = py + (r.yMax() - py) * s.y;
        // A negative scale swaps the two edges; taking the minimum and the absolute difference
        // keeps the size from going negative, which Contains and the drag code rely on.
        r = {std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    }
    return r;
}

Rect UIRect::ScreenRect() const { return UIScale::ReferenceToScreen(WorldRect()); }

// Adds the difference instead of assigning, because sizeDelta is only what is added to the anchor
// span. With a span of 100 and sizeDelta -20 the width is 80, and asking for 90 makes sizeDelta
// -10.
void UIRect::SetWidth(float w) { sizeDelta.x += w - width(); }
void UIRect::SetHeight(float h) { sizeDelta.y += h - height(); }

void UIRect::Place(Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivotAt) {
    anchorMin = anchorMax = anchor;
    pivot = pivotAt;
    anchoredPosition = pos;
    sizeDelta = size;
}

// The centred pivot splits the size change evenly: an inset of 10 in a parent 200 wide gives a
// width of 180, from 10 to 190. A negative inset reaches outside the parent.
void UIRect::Stretch(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {0, 0};
    sizeDelta = {-2 * inset, -2 * inset};
}

// ---- text ---------------------------------------------------------------------------------------

size_t Utf8Length(std::string_view s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a two-byte letter
    // counts once. The result is code points, so a letter followed by a combining accent counts as
    // two.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

size_t Label::CharacterCount() const { return Utf8Length(text); }

Color Gradient::ColorAt(float coordinate, float lowest, float highest) const {
    const float span = highest - lowest;
    // Written as a negated test so that a NaN span also takes this exit, along with an empty or
    // reversed one.
    if (!(span > 0.0f)) return StartColor;
    // With bounds 0 and 10, coordinate 5 and Offset 0.25, t is 0.25: a quarter of the way from
    // EndColor to StartColor.
    const float t = (coordinate - lowest) / span - Offset;
    return Lerp(EndColor, StartColor, t);
}

// ---- controls -----------------------------------------------------------------------------------

void Button::Click() {
    if (interactable && onClick) onClick();
}

void Button::OnPointerUp(Vec2, bool over) {
    // The flag is cleared before Click runs, so onClick sees the button already released, and
    // nothing here touches the button after the callback.
    bool wasPressed = pressed;
    pressed = false;
    if (wasPressed && over) Click();
}

void PointerArea::OnPointerDown(Vec2 p) {
    pressed = true;
    if (onDown) onDown(p);
}

void PointerArea::OnPointerHold(Vec2 p) {
    if (onHold) onHold(p);
}

// Unlike Button, the release is reported wherever the pointer is, so whatever onDown began can be
// ended in onUp.
void PointerArea::OnPointerUp(Vec2 p, bool) {
    pressed = false;
    if (onUp) onUp(p);
}

float Slider::Clean(float v) const {
    // std::clamp requires its low bound not to exceed the high one, so the bounds are sorted
    // first; a slider may run backwards, with minValue above maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    if (wholeNumbers) v = std::round(v);
    return v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Clean(v);
    UpdateVisuals();
}

// Compares the cleaned values, so a whole-number slider moved from 2.2 to 2.4 stays at 2 and does
// not notify. The visuals are updated before the callback runs.
void Slider::SetValue(float v) {
    float old = value_;
    SetValueWithoutNotify(v);
    if (value_ != old && onValueChanged) onValueChanged(value_);
}

float Slider::normalizedValue() const {
    // The signed span makes reversed ranges work: from 10 down to 0, a value of 2.5 gives -7.5 /
    // -10 = 0.75. An empty range gives 0.
    float span = maxValue - minValue;
    return span == 0 ? 0.0f : Clamp01((value_ - minValue) / span);
}

void Slider::Drag(Vec2 p) {
    if (!interactable) return;
    auto* rect = gameObject()->GetComponent<UIRect>();
    if (!rect) return;
    // Uses the scaled rectangle, since the pointer position is where the player sees the slider.
    // With r.x 100 and width 200, a pointer at 150 gives t 0.25, which on a range of 0 to 8 sets
    // 2.
    Rect r = rect->WorldRect();
    if (r.width <= 0) return;
    float t = Clamp01((p.x - r.x) / r.width);
    SetValue(minValue + (maxValue - minValue) * t);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    // The fill is sized by anchors alone, so it follows its parent rectangle when that is resized.
    // The handle below keeps its own sizeDelta, and so its width, and only its anchor moves.
    if (UIRect* f = fillRect.get()) {
        f->anchorMin = {0, 0};
        f->anchorMax = {t, 1};
        f->sizeDelta = {0, 0};
        f->anchoredPosition = {0, 0};
    }
    if (UIRect* h = handleRect.get()) {
        h->anchorMin = {t, 0};
        h->anchorMax = {t, 1};
        h->anchoredPosition = {0, 0};
    }
}

void Slider::RemapReferences(const CloneMap& map) {
    fillRect = map.Remap(fillRect);
    handleRect = map.Remap(handleRect);
    // A copied callback would still act on whatever it captured for the source object, so the
    // clone starts with none and needs its own.
    onValueChanged = nullptr;
}

std::string InputField::Filter(std::string_view t) const {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < t.size();) {
        unsigned char c = static_cast<unsigned char>(t[i]);
        // The lead byte gives the sequence length; a stray continuation byte or invalid lead
        // counts as one byte, so the loop still advances. The next line keeps a sequence cut off
        // at the end of the text from reading past it.
        size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
        len = std::min(len, t.size() - i);
        bool keep = c >= 0x20 && c != 0x7F;  // no control characters in a one-line field
        if (contentType == ContentType::Alphanumeric)
            keep = len == 1 && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'));
        else if (contentType == ContentType::IntegerNumber)
            keep = len == 1 && ((c >= '0' && c <= '9') || (c == '-' && out.empty()));
        if (keep) {
            // The limit counts kept characters, not bytes or rejected input: with a limit of 3, an
            // alphanumeric field turns "a-b c d" into "abc". Zero or less means no limit.
            if (characterLimit > 0 && chars >= static_cast<size_t>(characterLimit)) break;
            out.append(t.substr(i, len));
            ++chars;
        }
        i += len;
    }
    return out;
}

void InputField::SetText(std::string_view t) {
    // Filter builds a new string before text_ changes, so t may point into text_ itself, as it
    // does for the backspace in Update.
    std::string filtered = Filter(t);
    if (filtered == text_) {
        Refresh();
        return;
    }
    text_ = std::move(filtered);
    Refresh();
    if (onValueChanged) onValueChanged(text_);
}

void InputField::Refresh() {
    if (Label* l = textComponent.get()) l->text = text_;
    if (Label* p = placeholder.get()) p->gameObject()->SetActive(text_.empty());
}

void InputField::DeactivateInputField() {
    // Focus is dropped before onEndEdit runs, so a second call, even one made from inside the
    // callback, does nothing and the edit ends once.
    if (!focused_) return;
    focused_ = false;
    if (onEndEdit) onEndEdit(text_);
}

void InputField::Update() {
    if (!focused_) return;
    std::string_view typed = Input::inputString();
    if (!typed.empty()) SetText(text_ + std::string(typed));
    if (Input::GetKeyDown(KeyCode::Backspace) && !text_.empty()) {
        // Steps back over continuation bytes to the lead byte, so one backspace removes a whole
        // UTF-8 character and does not leave half of one.
        size_t cut = text_.size() - 1;
        while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80) --cut;
        SetText(std::string_view(text_).substr(0, cut));
    }
    if (Input::GetKeyDown(KeyCode::Enter)) DeactivateInputField();
    // A press anywhere else ends the edit.
    if (Input::GetMouseButtonDown()) {
        auto* rect = gameObject()->GetComponent<UIRect>();
        Vec2 p = UIScale::ScreenToReference(Input::mousePosition());
        if (!rect || !rect->WorldRect().Contains(p)) DeactivateInputField();
    }
}

void InputField::RemapReferences(const CloneMap& map) {
    textComponent = map.Remap(textComponent);
    placeholder = map.Remap(placeholder);
    onValueChanged = onEndEdit = nullptr;
}

Rect ScrollView::ViewRect() const {
    // Layout rectangles are used for both view and content, so scaling higher up does not change
    // the scroll sums. Without a viewport the object's own rectangle serves, and without that an
    // empty one.
    if (const UIRect* v = viewport.get()) return v->LayoutRect();
    if (auto* own = gameObject()->GetComponent<UIRect>()) return own->LayoutRect();
    return {};
}

// One axis of a rectangle: its start and its size.
struct Span {
    float start, size;
};
static Span AxisOf(const Rect& r, bool vertical) { return vertical ? Span{r.y, r.height} : Span{r.x, r.width}; }

// Scroll position along one axis: 0 when the content's start meets the viewport's start, 1 when
// its far end meets the viewport's far end.
static float NormalizedAlong(const UIRect* content, const Rect& view, bool vertical) {
    if (!content) return 0;
    Span v = AxisOf(view, vertical), c = AxisOf(content->LayoutRect(), vertical);
    // Travel is how much longer the content is than the view. With a view of 0 to 100 and content
    // of size 300 starting at -50, travel is 200 and the position 50 / 200 = 0.25. Content that
    // fits reports 0.
    float travel = std::max(0.0f, c.size - v.size);
    return travel <= 0 ? 0.0f : Clamp01((v.start - c.start) / travel);
}

static void SetNormalizedAlong(UIRect* content, const Rect& view, bool vertical, float t) {
    if (!content) return;
    Span v = AxisOf(view, vertical), c = AxisOf(content->LayoutRect(), vertical);
    float travel = std::max(0.0f, c.size - v.size);
    // The inverse of NormalizedAlong: the start that t calls for, less the present start. In the
    // same example t 0.5 wants a start of -100, so the shift is -50. Adding it to anchoredPosition
    // moves the rectangle by just that much.
    float shift = (v.start - Clamp01(t) * travel) - c.start;
    (vertical ? content->anchoredPosition.y : content->anchoredPosition.x) += shift;
}

float ScrollView::verticalNormalizedPosition() const { return NormalizedAlong(content.get(), ViewRect(), true); }
void ScrollView::SetVerticalNormalizedPosition(float t) { SetNormalizedAlong(content.get(), ViewRect(), true, t); }
float ScrollView::horizontalNormalizedPosition() const { return NormalizedAlong(content.get(), ViewRect(), false); }
void ScrollView::SetHorizontalNormalizedPosition(float t) {
    SetNormalizedAlong(content.get(), ViewRect(), false, t);
}

void ScrollView::OnDrag(Vec2 delta) {
    UIRect* c = content.get();
    if (!c) return;
    Rect view = ViewRect();
    for (bool vert : {true, false}) {
        if (vert ? !vertical : !horizontal) continue;
        Span v = AxisOf(view, vert), r = AxisOf(c->LayoutRect(), vert);
        // Content that fits the view has no travel, so the clamp below pins its start to the
        // view's start. With travel 200 and a view start of 0, content at -190 dragged by -30
        // stops at -200 and moves only -10.
        float travel = std::max(0.0f, r.size - v.size);
        // The content's start may sit between (viewport start - travel) and the viewport start.
        float to = std::clamp(r.start + (vert ? delta.y : delta.x), v.start - travel, v.start);
        (vert ? c->anchoredPosition.y : c->anchoredPosition.x) += to - r.start;
    }
}

void ScrollView::RemapReferences(const CloneMap& map) {
    content = map.Remap(content);
    viewport = map.Remap(viewport);
}

// ---- layout -------------------------------------------------------------------------------------

Vec2 LayoutGroup::ChildSize(const GameObject& child) {
    Vec2 size{};
    if (auto* r = child.GetComponent<UIRect>()) size = {r->width(), r->height()};
    // Negative element values mean unset. A preferred size replaces the rectangle's own and a
    // minimum then raises it: a rectangle 80 wide with preferred 50 and minimum 60 is laid out as
    // 60.
    if (auto* e = child.GetComponent<LayoutElement>()) {
        if (e->preferredWidth >= 0) size.x = e->preferredWidth;
        if (e->preferredHeight >= 0) size.y = e->preferredHeight;
        if (e->minWidth >= 0) size.x = std::max(size.x, e->minWidth);
        if (e->minHeight >= 0) size.y = std::max(size.y, e->minHeight);
    }
    return size;
}

void LayoutGroup::Rebuild() {
    auto* own = gameObject()->GetComponent<UIRect>();
    if (!own) return;
    auto& items = items_;
    // The list is a member so its storage is reused between rebuilds; clearing it first drops the
    // pointers gathered last time.
    items.clear();
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* ch = gameObject()->GetChild(i);
        if (!ch || ch->IsDestroyed() || !ch->activeSelf()) continue;
        auto* r = ch->GetComponent<UIRect>();
        if (!r) continue;
        if (auto* e = ch->GetComponent<LayoutElement>(); e && e->ignoreLayout) continue;
        items.push_back({r, ChildSize(*ch)});
    }
    float along = 0;
    for (size_t i = 0; i < items.size(); ++i)
        along += (axis == Axis::Vertical ? items[i].second.y : items[i].second.x) + (i ? spacing : 0);
    // Fitting comes before the box is read below, because children that fill the group's width or
    // height need the new size. Spacing lies only between items: three of 20 with spacing 5 need
    // 70 plus padding.
    if (fitContent) {
        if (axis == Axis::Vertical)
            own->SetHeight(paddingTop + along + paddingBottom);
        else
            own->SetWidth(paddingLeft + along + paddingRight);
    }
    Rect box = own->LayoutRect();
    // Children are placed relative to the group's top-left corner, which their anchors point at.
    float innerW = box.width - paddingLeft - paddingRight, innerH = box.height - paddingTop - paddingBottom;
    float cursor = 0;
    for (auto& [r, size] : items) {
        Vec2 s = size;
        if (axis == Axis::Vertical && childControlWidth) s.x = innerW;
        if (axis == Axis::Horizontal && childControlHeight) s.y = innerH;
        r->anchorMin = r->anchorMax = {0, 1};
        r->pivot = {0, 1};
        r->sizeDelta = s;
        // LayoutRect adds the local position to the anchored one, so an offset left here would
        // push the child out of its slot.
        r->gameObject()->transform().localPosition.x = 0;
        r->gameObject()->transform().localPosition.y = 0;
        if (axis == Axis::Vertical) {
            // Reference y grows upwards, so going down the list is negative: with top padding 10,
            // spacing 5 and a first child 20 high, the first two children sit at -10 and -35.
            r->anchoredPosition = {paddingLeft, -(paddingTop + cursor)};
            cursor += s.y + spacing;
        } else {
            r->anchoredPosition = {paddingLeft + cursor, -paddingTop};
            cursor += s.x + spacing;
        }
    }
}

// ---- pointer dispatch ---------------------------------------------------------------------------

static PointerHandler* AsHandler(Component* c) {
    if (!c || !c->isActiveAndEnabled()) return nullptr;
    // PointerHandler is a separate interface that a component may also implement, so this is a
    // cross-cast found at run time; it gives null for components that take no pointer.
    return dynamic_cast<PointerHandler*>(c);
}

static Component* HandlerOn(const GameObject* go) {
    for (auto& c : go->components())
        if (AsHandler(c.get())) return c.get();
    return nullptr;
}

static bool TakesPointer(const GameObject* go) {
    if (HandlerOn(go)) return true;
    auto* img = go->GetComponent<Image>();
    // An image without a handler still takes the hit when raycastTarget is set, which lets a panel
    // shield the controls behind it.
    return img && img->isActiveAndEnabled() && img->raycastTarget;
}

// Depth first in drawing order: the last object containing the point is drawn on top.
static void LastHit(const GameObject* go, Vec2 p, const GameObject*& hit) {
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
    if (auto* r = go->GetComponent<UIRect>(); r && TakesPointer(go) && r->WorldRect().Contains(p)) hit = go;
    // Children are tried even when this object's rectangle misses the point, since they may extend
    // beyond it. A later hit overwrites an earlier one.
    for (int i = 0; i < go->childCount(); ++i) LastHit(go->GetChild(i), p, hit);
}

static void CollectCanvases(const GameObject* go, std::vector<const Canvas*>& out) {
    if (go->IsDestroyed() || !go->activeInHierarchy()) return;
    if (auto* c = go->GetComponent<Canvas>(); c && c->isActiveAndEnabled()) {
        out.push_back(c);
        return;  // a canvas inside a canvas draws with its parent
    }
    for (int i = 0; i < go->childCount(); ++i) CollectCanvases(go->GetChild(i), out);
}

Component* UIEventSystem::HitTest(Vec2 p) {
    static std::vector<const Canvas*> canvases;  // reused: a press allocates nothing
    canvases.clear();
    for (auto& r : Engine::Get().roots()) CollectCanvases(r.get(), canvases);
    // Highest sorting order first, ties in scene order: an insertion sort, which (unlike
    // stable_sort's buffer) allocates nothing for the handful of canvases a scene has.
    for (size_t i = 1; i < canvases.size(); ++i)
        for (size_t j = i; j > 0 && canvases[j - 1]->sortingOrder < canvases[j]->sortingOrder; --j)
            std::swap(canvases[j - 1], canvases[j]);
    // The first canvas with a hit decides, even if nothing there handles the press; lower canvases
    // are tried only when this one has no hit at all.
    for (const Canvas* c : canvases) {
        const GameObject* hit = nullptr;
        LastHit(c->gameObject(), p, hit);
        if (!hit) continue;
        // The press goes to the nearest handler at or above the object hit; a plain image with no
        // handler above it swallows the press.
        for (const GameObject* g = hit; g; g = g->parent())
            if (Component* h = HandlerOn(g)) return h;
        return nullptr;
    }
    return nullptr;
}

// Starts at the pressed object itself and climbs, so a button inside a scrolling list finds the
// list as its drag taker.
static Component* DragHandlerAbove(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent())
        for (auto& c : g->components())
            if (PointerHandler* h = AsHandler(c.get()); h && h->HandlesDrag()) return c.get();
    return nullptr;
}

void UIEventSystem::Process() {
    Vec2 p = UIScale::ScreenToReference(Input::mousePosition());
    // A press whose control went away (destroyed, hidden, disabled) is dropped.
    if (pressed_.get() && !AsHandler(pressed_.get())) {
        pressed_.reset();
        dragger_.reset();
    }
    bool downFrame = false;
    if (Input::GetMouseButtonDown()) {
        // A new press while an old one is still held means its release was not seen, so the old
        // control is cancelled before being replaced.
        if (PointerHandler* old = AsHandler(pressed_.get())) old->OnPointerCancel();
        downFrame = true;
        Component* h = HitTest(p);
        pressed_ = h;
        dragger_ = h ? DragHandlerAbove(h->gameObject()) : nullptr;
        // A control that handles drags itself starts dragging at once, with no threshold;
        // otherwise the drag taker waits for the pointer to move far enough.
        dragging_ = h && dragger_.get() == h;
        pressStart_ = last_ = p;
        if (PointerHandler* ph = AsHandler(h)) ph->OnPointerDown(p);
    }
    // Read again from pressed_, because OnPointerDown may have removed the control.
    Component* cur = pressed_.get();
    if (!cur) return;
    // The release frame counts as held, so the last movement is delivered before OnPointerUp. The
    // press frame is left out unless the button was also released in it.
    bool held = Input::GetMouseButton() || Input::GetMouseButtonUp();
    if (held && (!downFrame || Input::GetMouseButtonUp())) {
        if (!dragging_ && dragger_.get() && dragger_.get() != cur) {
            Vec2 d = p - pressStart_;
            if (std::sqrt(d.x * d.x + d.y * d.y) > dragThreshold) {
                // Past the threshold the drag taker takes over for the rest of the press. The
                // first control is cancelled, not released, so a button dragged with its list does
                // not get the release that would click it.
                AsHandler(cur)->OnPointerCancel();
                pressed_ = dragger_;
                cur = dragger_.get();
                dragging_ = true;
            }
        }
        if (PointerHandler* h = AsHandler(cur)) {
            if (dragging_)
                h->OnDrag(p - last_);
            else
                h->OnPointerHold(p);
        }
        last_ = p;
    }
    if (Input::GetMouseButtonUp()) {
        cur = pressed_.get();
        // The second argument tells whether the release landed on the same component; Button
        // clicks only then. The state is cleared after the call, so the handler runs while still
        // registered as pressed.
        if (PointerHandler* h = AsHandler(cur)) h->OnPointerUp(p, HitTest(p) == cur);
        pressed_.reset();
        dragger_.reset();
        dragging_ = false;
    }
}

}  // namespace glacier
