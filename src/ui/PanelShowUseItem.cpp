/*
 * Runs the countdown panels of active power-ups and the pool they come from.
 * Modules::SetPanelShowItem refreshes the panel already shown for a power-up, or else takes a
 * parked one (copying a template when none is parked) and puts it in a free slot. FixedUpdate then
 * counts steps up to totalTime, SetClosePanel plays the closing animation, and DestroyPanel ends
 * the power-up, lowers the panels above and parks the panel. Shown and parked panels are children
 * of the same container, so code that walks it must tell them apart by parked_.
 */
#include "ui/PanelShowUseItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "ui/PanelFall.h"

namespace glacier {

void PanelShowUseItem::ResetTime(Vec2 newTime) {
    timeUseItem = newTime;
    const float drawn = Random::Range(newTime.x, newTime.y);
    // The draw is rounded to a whole number before it is converted to steps: a draw of 9.6 is
    // converted as 10.
    totalTime = Modules::SecondsToTimePerFrame(static_cast<int>(std::lround(drawn)));
    runTimeCool = 0;
}

void PanelShowUseItem::Start() {
    Push();
    // A panel ended before its first step (a power-up cancelled in the frame it began) stays ended.
    const bool removed = runTimeCool >= totalTime && totalTime > 0;
    // Drawing the duration also sets runTimeCool back to 0, which is why `removed` is read before
    // this call and applied after it.
    ResetTime(timeUseItem);
    if (removed) runTimeCool = totalTime;
    started_ = true;
    if (!imgProgressBar)
        if (GameObject* bar = Modules::GetChildObject(gameObject(), "RunTime")) imgProgressBar = bar->GetComponent<Image>();
}

void PanelShowUseItem::Push() {
    if (auto* body = gameObject()->GetComponent<PanelFall>()) {
        // The resting height follows the current slot, so numberSlot must be set before this runs.
        // Slot 4 is row 4 / 2 = 2, at height 2 x 60 = 120.
        body->SetRestHeight(SlotHeight(numberSlot));
        body->Push(kPush);
    }
}

void PanelShowUseItem::FixedUpdate() {
    // At game over the panel is put away directly, without DestroyPanel: endPowerUpHook is not
    // called and the other panels keep their slots.
    if (Modules::statusGame == StatusGame::over) {
        Park();
        return;
    }
    // The end is tested before the count, so a panel of 3 steps counts 1, 2, 3 and begins to close
    // on the step after.
    if (runTimeCool >= totalTime) {
        if (Image* bar = imgProgressBar.get()) bar->fillAmount = 0.0f;
        // The count stays at its end while the close animation plays: close only once.
        if (!closing_) SetClosePanel();
        return;
    }
    // The jetpack and hoverbike timers are not held back by the flags below. The others stand
    // still while useRocket, useJumper or useCable is set, or while the status is not play.
    const bool ownFlight = codeItemNow == TypeItems::jetpack || codeItemNow == TypeItems::hoverbike;
    const bool othersRun = !Modules::useRocket && !Modules::useJumper && !Modules::useCable &&
                           Modules::statusGame == StatusGame::play;
    if (ownFlight || othersRun) ++runTimeCool;
    // The cast keeps the division from being a whole-number one: with 75 of 300 steps counted the
    // bar shows 225 / 300 = 0.75.
    if (Image* bar = imgProgressBar.get())
        bar->fillAmount = totalTime > 0 ? static_cast<float>(totalTime - runTimeCool) / totalTime : 0.0f;
}

void PanelShowUseItem::RemovePanel(bool handleContentInput) {
    if (!started_ && totalTime <= 0) totalTime = 1;  // marks the removal for Start to keep
    runTimeCool = totalTime;
    handleContent = handleContentInput;
}

void PanelShowUseItem::SetClosePanel() {
    // While this is set, FixedUpdate does not schedule a second DestroyPanel, and Shown reports
    // the panel as gone although Find still returns it.
    closing_ = true;
    if (auto* anim = gameObject()->GetComponent<Animator>()) anim->SetTrigger("TriClose");
    Invoke("DestroyPanel", &PanelShowUseItem::DestroyPanel, kCloseSeconds);
}

void PanelShowUseItem::Refresh(Vec2 newTime) {
    // A close already under way belongs to the old pickup: the new one keeps the panel.
    CancelInvoke("DestroyPanel");
    closing_ = false;
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    if (auto* anim = gameObject()->GetComponent<Animator>()) {
        // Both triggers are cleared first, so a TriClose not yet consumed cannot shut the panel
        // again after it opens.
        anim->ResetTrigger("TriOpen");
        anim->ResetTrigger("TriClose");
        anim->SetTrigger("TriOpen");
    }
    ResetTime(newTime);
}

void PanelShowUseItem::DestroyPanel() {
    if (handleContent) {
        switch (codeItemNow) {
            case TypeItems::sneaker:
            case TypeItems::xpoint:
            case TypeItems::magnet:
            case TypeItems::hoverboard: endPowerUpHook(codeItemNow); break;
            default: break;  // the hero's own logic ends the others
        }
    }
    if (GameObject* parent = gameObject()->parent()) {
        for (int i = 0; i < parent->childCount(); ++i) {
            GameObject* child = parent->GetChild(i);
            PanelShowUseItem* other = child && !child->IsDestroyed() ? child->GetComponent<PanelShowUseItem>() : nullptr;
            // A parked panel still carries its last numberSlot, so it must not be taken for one
            // standing in the column.
            if (!other || other == this || other->parked_) continue;
            // Slots of equal parity share a column, and one row is two slots. When slot 2 closes,
            // slot 4 becomes 2 and slot 6 becomes 4, while slot 3 in the other column stays.
            if (other->numberSlot % 2 != numberSlot % 2 || other->numberSlot <= numberSlot) continue;
            other->numberSlot -= 2;
            other->Push();
        }
    }
    Park();
}

void PanelShowUseItem::Park() {
    // Drops a pending DestroyPanel, which could otherwise strike the panel after it was taken out
    // again for another power-up.
    CancelInvoke();
    parked_ = true;
    gameObject()->SetActive(false);
}

namespace {

GameObject* ColumnTemplate(bool left) {
    return (left ? Modules::panelShowEatItemsLeft : Modules::panelShowEatItemsRight).get();
}

}  // namespace

PanelShowUseItem* PanelShowUseItem::MakeParked(GameObject* container, bool left) {
    GameObject* templ = ColumnTemplate(left);
    if (!templ) return nullptr;
    GameObject* panel = GameObject::Instantiate(templ, container);
    if (!panel) return nullptr;
    panel->SetActive(false);
    auto* state = panel->AddComponent<PanelShowUseItem>();
    // Records which template the copy came from; SetPanelShowItem matches on it when it looks for
    // a panel to reuse.
    state->leftColumn_ = left;
    state->Park();
    return state;
}

void PanelShowUseItem::ParkAll(GameObject* container, int perColumn) {
    if (!container) return;
    // Index 1 counts the left column and index 0 the right, matching `left` in the loop that tops
    // them up.
    int parked[2] = {0, 0};
    // Walked from the last child down, so that taking one away cannot shift those still to be
    // visited.
    for (int i = container->childCount() - 1; i >= 0; --i) {
        GameObject* child = container->GetChild(i);
        if (!child || child->IsDestroyed()) continue;
        auto* p = child->GetComponent<PanelShowUseItem>();
        // The container is meant for timer panels alone: a child without the component is
        // destroyed, not pooled.
        if (!p) {
            GameObject::Destroy(child);
            continue;
        }
        if (!p->parked_) p->Park();
        ++parked[p->leftColumn_ ? 1 : 0];
    }
    // Only the shortfall is made: with perColumn 2 and one left panel parked, one more left panel
    // is copied. A missing template ends that column's loop.
    for (int left = 0; left < 2; ++left)
        for (int n = parked[left]; n < perColumn; ++n)
            if (!MakeParked(container, left != 0)) break;
}

// ---- Modules.SetPanelShowItem -------------------------------------------------------------------

// Scratch of SetPanelShowItem, with room made at start-up: a pickup grows no list.
static std::vector<PanelShowUseItem*> gPanels = [] {
    std::vector<PanelShowUseItem*> v;
    v.reserve(32);
    return v;
}();
static std::vector<int> gUsedSlots = [] {
    std::vector<int> v;
    v.reserve(32);
    return v;
}();

static void PanelsUnder(GameObject* container, std::vector<PanelShowUseItem*>& out) {
    for (int i = 0; i < container->childCount(); ++i) {
        GameObject* child = container->GetChild(i);
        if (!child || child->IsDestroyed()) continue;
        // A closing panel is still listed, because it holds its slot until DestroyPanel parks it.
        if (auto* p = child->GetComponent<PanelShowUseItem>(); p && !p->parked()) out.push_back(p);
    }
}

/// The first free slot: the left column is kept for the consumable buttons while any are owned.
static int ChooseSlot(const std::vector<PanelShowUseItem*>& panels, bool onlyOdd) {
    if (panels.empty()) return onlyOdd ? 1 : 0;
    std::vector<int>& used = gUsedSlots;
    used.clear();
    for (auto* p : panels) used.push_back(p->numberSlot);
    // Sorting serves both binary_search and used.back(), which has to be the highest slot in use.
    std::sort(used.begin(), used.end());
    // The range reaches two past the highest used slot, so it holds a free slot of either parity.
    // With 0, 1 and 3 in use the result is 2, or 5 when only odd slots are allowed.
    for (int slot = 0; slot <= used.back() + 2; ++slot) {
        if (onlyOdd && slot % 2 == 0) continue;
        if (!std::binary_search(used.begin(), used.end(), slot)) return slot;
    }
    return used.back() + 2;  // not reached: the last candidate is always free
}

PanelShowUseItem* PanelShowUseItem::Find(TypeItems code) {
    // Asked every frame by the hero (is a flight's timer shown?). The container's panels, in child
    // order, are gathered again only once the scene has changed (a panel added, moved, switched
    // on or off); a panel gone since reads as empty, as it would be skipped. More panels than the
    // list holds (never in a run) are walked in place.
    struct Listed {
        Ref<GameObject> child;
        Ref<PanelShowUseItem> panel;
    };
    static std::array<Listed, 32> listed;
    static size_t count = 0;
    static bool whole = false;
    static const GameObject* listedFor = nullptr;
    static uint64_t listedAt = ~uint64_t{0};
    GameObject* container = Modules::containMesItems.get();
    if (!container) return nullptr;
    if (const uint64_t v = Engine::Get().sceneVersion(); container != listedFor || v != listedAt) {
        listedFor = container;
        listedAt = v;
        count = 0;
        whole = true;
        for (int i = 0; i < container->childCount() && whole; ++i) {
            GameObject* child = container->GetChild(i);
            if (!child || child->IsDestroyed()) continue;
            // Parked panels are listed too, since the parked flag and the power-up code are tested
            // afresh at each lookup.
            if (auto* p = child->GetComponent<PanelShowUseItem>()) {
                // A 33rd panel clears `whole`, which ends the gathering and sends lookups to the
                // plain walk below until the list is gathered again.
                if (count == listed.size()) whole = false;
                else listed[count++] = {child, p};
            }
        }
    }
    if (whole) {
        for (size_t i = 0; i < count; ++i) {
            if (!listed[i].child.get()) continue;
            if (PanelShowUseItem* p = listed[i].panel.get(); p && !p->parked() && p->codeItemNow == code) return p;
        }
        return nullptr;
    }
    for (int i = 0; i < container->childCount(); ++i) {
        GameObject* child = container->GetChild(i);
        if (!child || child->IsDestroyed()) continue;
        if (auto* p = child->GetComponent<PanelShowUseItem>(); p && !p->parked() && p->codeItemNow == code) return p;
    }
    return nullptr;
}

bool PanelShowUseItem::Shown(TypeItems code) {
    const PanelShowUseItem* p = Find(code);
    return p && !p->closing();
}

void PanelShowUseItem::Remove(TypeItems code) {
    if (PanelShowUseItem* p = Find(code)) p->RemovePanel(true);
}

void Modules::SetPanelShowItem(TypeItems codeItem, std::string_view icon) {
    GameObject* container = containMesItems.get();
    if (!container) return;
    // Find also returns a panel that is closing, so a pickup at that moment reopens it instead of
    // adding a second panel for the same power-up.
    if (PanelShowUseItem* shown = PanelShowUseItem::Find(codeItem)) {
        shown->Refresh(GetTimeItemUse(codeItem));
        return;
    }
    std::vector<PanelShowUseItem*>& panels = gPanels;
    panels.clear();
    PanelsUnder(container, panels);

    const bool onlyOdd = totalHeadStart != 0 || totalScoreBooster != 0;
    const int slot = ChooseSlot(panels, onlyOdd);
    const bool left = slot % 2 == 0;
    // A parked panel of the column comes back as a new copy would: last under the container,
    // its components renewed (Awake, OnEnable and Start run again, later in creation order than
    // all before), its animation and fall at rest, its timer new. Only an empty pool copies.
    PanelShowUseItem* state = nullptr;
    for (int i = 0; i < container->childCount() && !state; ++i) {
        GameObject* child = container->GetChild(i);
        auto* p = child && !child->IsDestroyed() ? child->GetComponent<PanelShowUseItem>() : nullptr;
        if (p && p->parked_ && p->leftColumn_ == left) state = p;
    }
    GameObject* panel = nullptr;
    if (state) {
        panel = state->gameObject();
        panel->SetSiblingIndex(container->childCount() - 1);
        Engine::Get().Renew(*panel);
        if (auto* anim = panel->GetComponent<Animator>()) anim->Rewind();
        if (auto* fall = panel->GetComponent<PanelFall>()) fall->Rest();
        // The timer is renewed after the panel's other components, just as a fresh copy has its
        // timer added last.
        Engine::Get().Renew(*state);
        state->timeUseItem = {};
        // Left as they were, the finished counts (runTimeCool equal to totalTime) would make Start
        // take the panel for one already removed.
        state->totalTime = state->runTimeCool = 0;
        state->imgProgressBar = nullptr;
        state->handleContent = true;
        state->closing_ = state->started_ = state->parked_ = false;
    } else {
        GameObject* templ = (left ? panelShowEatItemsLeft : panelShowEatItemsRight).get();
        if (!templ) return;
        panel = GameObject::Instantiate(templ, container);
        if (!panel) return;
    }
    // Slot 3, for example, is odd and in row 1, so it stands at x 250 and y 60.
    panel->transform().localPosition = {left ? PanelShowUseItem::kLeftX : PanelShowUseItem::kRightX,
                                        PanelShowUseItem::SlotHeight(slot), 0.0f};
    panel->transform().localEulerAngles = Vec3::zero();
    panel->SetActive(true);

    if (!state) {
        state = panel->AddComponent<PanelShowUseItem>();
        state->leftColumn_ = left;
    }
    state->numberSlot = slot;
    state->codeItemNow = codeItem;
    // Only the range is stored here; Start draws the duration from it.
    state->timeUseItem = GetTimeItemUse(codeItem);
    if (GameObject* iconObj = panel->Find("Icon"))
        if (Image* img = iconObj->GetComponent<Image>()) img->sprite.assign(icon);
    if (GameObject* bar = panel->Find("RunTime"))
        if (Image* img = bar->GetComponent<Image>()) {
            img->fillAmount = 1.0f;
            state->imgProgressBar = img;
        }
    // With totalSkis at 5 a hoverboard panel reads 4. For other power-ups the text is cleared,
    // since a reused panel may still carry a number.
    if (GameObject* number = panel->Find("Number"))
        if (Label* label = number->GetComponent<Label>())
            label->text = codeItem == TypeItems::hoverboard ? std::to_string(totalSkis - 1) : std::string();
    if (auto* anim = panel->GetComponent<Animator>()) anim->SetTrigger("TriOpen");
}

}  // namespace glacier
