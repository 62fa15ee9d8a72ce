#pragma once
#include <string>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

class RunEffectPanel;

/// Small helpers for building scenes in code, in reference-screen units (480 x 800).
namespace scenekit {

/// A rectangle stretched over its parent (anchors 0..1, no margins).
UIRect* Stretch(GameObject* obj);
/// A rectangle of `size` at `pos` from the anchor point `anchor` of its parent (pivot centred).
UIRect* Place(GameObject* obj, Vec2 anchor, Vec2 pos, Vec2 size);
/// A root object with a Canvas stretched over the screen.
GameObject* MakeCanvas(const std::string& name, int sortingOrder = 0);
/// A camera object named "Main Camera", tagged "MainCamera".
GameObject* MakeMainCamera(Vec3 position, Vec3 euler, Color background);
/// An image child; `sprite` may be empty (a plain rounded panel).
Image* MakeImage(GameObject* parent, const std::string& name, Color color, const std::string& sprite = {});
/// A label child. `fontList` 0 is list A (titles, buttons), 1 list B (descriptive lines).
Label* MakeLabel(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                 int fontList, Color color = Color::white());
/// A full-screen transition panel: an opening one (covers the screen, then reveals it and
/// destroys itself) or a closing one (hidden until shown, then covers the screen on "TriClose").
RunEffectPanel* MakeTransitionPanel(GameObject* canvas, const std::string& name, bool opening, Color color);

}  // namespace scenekit
}  // namespace glacier
