#pragma once
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/UI.h"

namespace glacier::ui {

// Small builders for screen layouts: each makes a named object with a rectangle under `parent`.

/// A rectangle anchored at one point of its parent (0..1 each), its pivot `pos` from there.
GameObject* Box(std::string name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot = {0.5f, 0.5f});
/// A rectangle stretched over its parent, inset on every side.
GameObject* Fill(std::string name, GameObject* parent, float inset = 0.0f);
/// Adds an image (a named sprite, tinted).
Image* AddImage(GameObject* go, std::string_view sprite, Color color = Color::white());
/// Adds a label; `fontList` 0 for titles and buttons, 1 for descriptive lines.
Label* AddLabel(GameObject* go, std::string_view text, float size, int fontList = 0, Color color = Color::white());
/// Gives a label drawn over the world a dark rim of `width` reference units and a soft drop
/// shadow, so it reads on snow, fog and ice alike; returns the label.
Label* OverWorld(Label* label, float width = 2.5f);
/// A button with a rounded background and a child label "Text" (which may start empty).
Button* MakeButton(std::string name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, std::string_view text,
                   Color background);
/// The label on a named descendant (first match, depth first), or nullptr.
Label* LabelOf(const GameObject* root, std::string_view name);
Image* ImageOf(const GameObject* root, std::string_view name);
GameObject* Child(const GameObject* root, std::string_view name);

/// Binds the button on the descendant named `name` below `root` to `fn` of `target`, which it
/// reaches through a reference (a destroyed target makes the press do nothing).
template <class T>
void BindButton(GameObject* root, std::string_view name, T* target, void (T::*fn)()) {
    GameObject* go = root ? Child(root, name) : nullptr;
    Button* b = go ? go->GetComponent<Button>() : nullptr;
    if (!b) return;
    Ref<T> ref(target);
    b->onClick = [ref, fn] {
        if (T* t = ref.get()) (t->*fn)();
    };
}

}  // namespace glacier::ui
