/*
 * Turns named nodes of one shared layout into templates for the run screen. A node that cannot be
 * built comes back as null with no component added, so callers have to allow for null.
 */
#include "ui/HudTemplates.h"

#include "content/ScreenData.h"
#include "platform/Animator.h"
#include "ui/PanelFall.h"

namespace glacier::ui {

// The templates' layouts are data/ui/hud_templates.json; the falling bodies and the plus-count's
// rise are behaviour, added here.

GameObject* BuildTimerPanelTemplate(GameObject* parent, bool left) {
    GameObject* panel =
        BuildScreenNode("hud_templates", left ? "PanelShowEatItemsLeft" : "PanelShowEatItemsRight", parent);
    if (panel) panel->AddComponent<PanelFall>();
    return panel;
}

GameObject* BuildConsumableButtonTemplate(GameObject* parent) {
    GameObject* b = BuildScreenNode("hud_templates", "PanelShowBuyItems", parent);
    if (b) b->AddComponent<PanelFall>();
    return b;
}

GameObject* BuildAddPointTemplate(GameObject* parent) {
    GameObject* e = BuildScreenNode("hud_templates", "PanelEffectAddPoint", parent);
    if (!e) return nullptr;
    auto* anim = e->AddComponent<Animator>();
    // The values are positional and follow the field order of AnimatorState, so a change of that
    // order changes their meaning here.
    anim->states = {{"Rise", 0.3f, false, "", {}, true, {0.7f, 0.7f, 1}, {1.2f, 1.2f, 1}, false}};
    // Must match the name of the state above.
    anim->entryState = "Rise";
    return e;
}

}  // namespace glacier::ui
