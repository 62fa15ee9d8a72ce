#include "ui/HudTemplates.h"

#include "platform/Animator.h"
#include "ui/PanelFall.h"
#include "ui/UiBuild.h"

namespace glacier::ui {

namespace {
constexpr Color kPanel{0.08f, 0.2f, 0.38f, 0.85f};
constexpr Color kBarColor{0.45f, 0.85f, 1.0f, 1};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
}  // namespace

GameObject* BuildTimerPanelTemplate(GameObject* parent, bool left) {
    // The left column's panels hang from their left edge, the right column's from their right
    // edge, so both columns keep to the screen's sides.
    GameObject* panel = Box(left ? "PanelShowEatItemsLeft" : "PanelShowEatItemsRight", parent, {0.5f, 0.5f}, {0, 0},
                            {220, 52}, {left ? 0.0f : 1.0f, 0.0f});
    AddImage(panel, "panel", kPanel)->raycastTarget = false;
    GameObject* icon = Box("Icon", panel, {0, 0.5f}, {28, 0}, {44, 44});
    AddImage(icon, "", Color::white())->raycastTarget = false;
    // The time bar runs between the icon and the number, which stands on its own at the right end.
    GameObject* track = Box("RunTimeBack", panel, {0, 0.5f}, {58, 0}, {112, 14}, {0, 0.5f});
    AddImage(track, "bar", Color{0, 0, 0, 0.35f})->raycastTarget = false;
    GameObject* bar = Box("RunTime", panel, {0, 0.5f}, {58, 0}, {112, 14}, {0, 0.5f});
    Image* fill = AddImage(bar, "bar", kBarColor);
    fill->fillMethod = FillMethod::Horizontal;
    fill->raycastTarget = false;
    AddLabel(Box("Number", panel, {1, 0.5f}, {-24, 0}, {40, 36}), "", 26, 0, kGold);
    Animator::SetupPanel(*panel->AddComponent<Animator>(), 0.25f, 0.2f, false);
    panel->AddComponent<PanelFall>();
    panel->SetActive(false);
    return panel;
}

GameObject* BuildConsumableButtonTemplate(GameObject* parent) {
    GameObject* b = Box("PanelShowBuyItems", parent, {0.5f, 0.5f}, {0, 0}, {96, 96}, {0, 0});
    AddImage(b, "round", kPanel);
    b->AddComponent<Button>();
    AddImage(Box("Icon", b, {0.5f, 0.5f}, {0, 6}, {64, 64}), "")->raycastTarget = false;
    AddLabel(Box("Number", b, {1, 0}, {-14, 14}, {40, 28}), "", 24, 0, kGold);
    GameObject* lock = Fill("IconLock", b);
    Image* veil = AddImage(lock, "round", Color{0, 0, 0, 0.55f});
    veil->raycastTarget = false;
    veil->SetEnabled(false);
    GameObject* badge = Box("Lock", lock, {0.5f, 0.5f}, {0, 0}, {40, 40});
    AddImage(badge, "lock", Color::white())->raycastTarget = false;
    badge->SetActive(false);
    Animator::SetupPanel(*b->AddComponent<Animator>(), 0.25f, 0.2f, true);
    b->AddComponent<PanelFall>();
    b->SetActive(false);
    return b;
}

GameObject* BuildAddPointTemplate(GameObject* parent) {
    GameObject* e = Box("PanelEffectAddPoint", parent, {0.5f, 0.5f}, {0, 0}, {120, 48});
    OverWorld(AddLabel(Fill("TextXPoint", e), "+1", 34, 0, kGold));
    auto* anim = e->AddComponent<Animator>();
    anim->states = {{"Rise", 0.3f, false, "", {}, true, {0.7f, 0.7f, 1}, {1.2f, 1.2f, 1}, false}};
    anim->entryState = "Rise";
    e->SetActive(false);
    return e;
}

}  // namespace glacier::ui
