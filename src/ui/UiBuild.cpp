/*
 * Builders that assemble screen objects from code, and lookups that find them again by name. Box
 * and Fill create the object, put it on the UI layer and give it its rectangle; AddImage and
 * AddLabel then hang visuals on it, and MakeButton combines them all. The lookups return nullptr
 * when the name is not found.
 */
#include "ui/UiBuild.h"

#include "core/Modules.h"
#include "platform/Layers.h"

namespace glacier::ui {

GameObject* Box(std::string name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, Vec2 pivot) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->layer = Layers::UI;
    go->AddComponent<UIRect>()->Place(anchor, pos, size, pivot);
    return go;
}

GameObject* Fill(std::string name, GameObject* parent, float inset) {
    GameObject* go = GameObject::Create(std::move(name), parent);
    go->layer = Layers::UI;
    go->AddComponent<UIRect>()->Stretch(inset);
    return go;
}

Image* AddImage(GameObject* go, std::string_view sprite, Color color) {
    auto* img = go->AddComponent<Image>();
    img->sprite = std::string(sprite);
    img->color = color;
    return img;
}

Label* AddLabel(GameObject* go, std::string_view text, float size, int fontList, Color color) {
    auto* l = go->AddComponent<Label>();
    l->text = std::string(text);
    l->fontSize = size;
    l->fontList = fontList;
    l->color = color;
    return l;
}

// The shadow follows the rim: a width of 2.5 gives an offset of (0, -2.5). A null label passes
// straight through, so calls can be chained.
Label* OverWorld(Label* label, float width) {
    if (!label) return label;
    label->outline.width = width;
    label->shadow.offset = {0.0f, -width};
    return label;
}

Button* MakeButton(std::string name, GameObject* parent, Vec2 anchor, Vec2 pos, Vec2 size, std::string_view text,
                   Color background) {
    // Background and Button share one object; the text sits on a child inset by 6 units.
    GameObject* go = Box(std::move(name), parent, anchor, pos, size);
    AddImage(go, "panel", background);
    auto* b = go->AddComponent<Button>();
    AddLabel(Fill("Text", go, 6), text, 26, 0);  // labelled now or by the page's language pass
    return b;
}

GameObject* Child(const GameObject* root, std::string_view name) { return Modules::GetChildObject(root, name); }

// Only the object Child finds is examined: if it has no Label the result is nullptr.
Label* LabelOf(const GameObject* root, std::string_view name) {
    GameObject* go = Child(root, name);
    return go ? go->GetComponent<Label>() : nullptr;
}

Image* ImageOf(const GameObject* root, std::string_view name) {
    GameObject* go = Child(root, name);
    return go ? go->GetComponent<Image>() : nullptr;
}

}  // namespace glacier::ui
