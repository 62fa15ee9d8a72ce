#include "content/SceneKit.h"

#include "core/startup/RunEffectPanel.h"
#include "platform/Animator.h"
#include "platform/Layers.h"
#include "platform/Render.h"

namespace glacier::scenekit {

UIRect* Stretch(GameObject* obj) {
    auto* r = obj->GetComponent<UIRect>();
    if (!r) r = obj->AddComponent<UIRect>();
    r->anchorMin = {0, 0};
    r->anchorMax = {1, 1};
    r->anchoredPosition = {0, 0};
    r->sizeDelta = {0, 0};
    return r;
}

UIRect* Place(GameObject* obj, Vec2 anchor, Vec2 pos, Vec2 size) {
    auto* r = obj->GetComponent<UIRect>();
    if (!r) r = obj->AddComponent<UIRect>();
    r->anchorMin = anchor;
    r->anchorMax = anchor;
    r->anchoredPosition = pos;
    r->sizeDelta = size;
    return r;
}

GameObject* MakeCanvas(const std::string& name, int sortingOrder) {
    GameObject* canvas = GameObject::Create(name);
    canvas->layer = 5;  // UI
    canvas->AddComponent<Canvas>()->sortingOrder = sortingOrder;
    Stretch(canvas);
    return canvas;
}

GameObject* MakeMainCamera(Vec3 position, Vec3 euler, Color background) {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->transform().localPosition = position;
    cam->transform().localEulerAngles = euler;
    auto* c = cam->AddComponent<Camera>();
    c->background = background;
    // The race result's stage has a camera of its own.
    c->cullingMask = ~Layers::Mask(Layers::ResultStage);
    return cam;
}

Image* MakeImage(GameObject* parent, const std::string& name, Color color, const std::string& sprite) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->layer = parent ? parent->layer : 5;
    Stretch(obj);
    auto* img = obj->AddComponent<Image>();
    img->color = color;
    img->sprite = sprite;
    return img;
}

Label* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                 int fontList, Color color) {
    GameObject* obj = GameObject::Create(name, parent);
    obj->layer = parent ? parent->layer : 5;
    Stretch(obj);
    auto* label = obj->AddComponent<Label>();
    label->text = text;
    label->fontSize = fontSize;
    label->fontList = fontList;
    label->color = color;
    return label;
}

RunEffectPanel* MakeTransitionPanel(GameObject* canvas, const std::string& name, bool opening, Color color) {
    Image* img = MakeImage(canvas, name, color);
    img->cornerRadius = 0;
    // A closing panel swallows taps while it covers the screen (nothing is tapped on the way
    // out); an opening one only uncovers its page, which takes taps from its first frame.
    img->raycastTarget = !opening;
    GameObject* obj = img->gameObject();
    if (!opening) obj->SetActive(false);  // added components wake when it is first shown

    // "Covered" until a trigger: TriOpen shrinks the cover away, TriClose grows it back.
    auto* animator = obj->AddComponent<Animator>();
    animator->states = {
        {"Covered", 0.0f, false, "", {}, true, {1, 1, 1}, {1, 1, 1}, false},
        {"Open", 0.9f, false, "", {}, true, {1, 1, 1}, {1, 0, 1}, true},
        {"Close", 0.9f, false, "", {}, true, {1, 0, 1}, {1, 1, 1}, false},
    };
    animator->transitions = {{"", "TriOpen", "Open"}, {"", "TriClose", "Close"}, {"", "TriReset", "Covered"}};
    animator->entryState = "Covered";
    animator->unscaledTime = true;
    animator->Play("Covered");

    auto* effect = obj->AddComponent<RunEffectPanel>();
    effect->startOpen = opening;
    return effect;
}

}  // namespace glacier::scenekit
