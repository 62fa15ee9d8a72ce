/*
 * Spends one stocked consumable on the running hero and closes the button when the stock runs out.
 * ClickButton checks the game state, then the item's own conditions, then the count, and saves the
 * reduced count before the effect starts. An emptied button calls AddForeDown to move its
 * neighbours, while RemoveGuide runs on a timer after the tutorial's press.
 */
#include "ui/ButtonItemBuy.h"

#include "core/Modules.h"
#include "core/TypeItems.h"
#include "platform/Animator.h"
#include "platform/UI.h"
#include "runner/HeroController.h"
#include "ui/PageMainGame.h"
#include "ui/PanelFall.h"

namespace glacier {

void ButtonItemBuy::ClickButton() {
    if (Modules::statusGame != StatusGame::play) return;
    GameObject* heroObj = Modules::mainCharacter.get();
    HeroController* hero = heroObj ? heroObj->GetComponent<HeroController>() : nullptr;
    const bool guide = Modules::gameGuide == "YES";
    // The branches below either set both count and effect or return, so neither is read unset.
    int* count = nullptr;
    TypeItems effect;
    if (codeItem == "headStart") {
        if (!Modules::allowUseHoverbike) return;
        if (guide) {
            // The head start is the tutorial's last step; using it there ends the tutorial.
            if (Modules::stepGuide != 5) return;
            if (hero) hero->SetNextStepGuide();
            Invoke("RemoveGuide", &ButtonItemBuy::RemoveGuide, 1.0f);
        }
        count = &Modules::totalHeadStart;
        effect = TypeItems::hoverbike;
    } else if (codeItem == "scoreBooster") {
        if (guide) return;
        count = &Modules::totalScoreBooster;
        effect = TypeItems::scoreBooster;
    } else {
        return;
    }
    if (*count < 1) return;
    *count -= 1;
    if (effect == TypeItems::hoverbike)
        Modules::SaveHeadStart();
    else
        Modules::SaveScoreBooster();
    if (GameObject* n = gameObject()->Find("Number"))
        if (Label* l = n->GetComponent<Label>()) l->text = std::to_string(*count);
    if (hero) hero->RunFunctionItem(effect, heroObj->transform().position().x, true);
    if (*count <= 0) {
        *count = 0;
        // Blocks further presses while the button is still on screen closing.
        if (Button* b = gameObject()->GetComponent<Button>()) b->interactable = false;
        if (Animator* a = gameObject()->GetComponent<Animator>()) a->SetTrigger("TriClose");
        AddForeDown();
    }
}

void ButtonItemBuy::AddForeDown() {
    GameObject* parent = Modules::containButtonBuy.get();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* other = parent->GetChild(i);
        // Skips this button, which is closing, and children already destroyed but still listed
        // under the parent.
        if (!other || other == gameObject() || other->IsDestroyed()) continue;
        if (auto* body = other->GetComponent<PanelFall>()) {
            body->restHeight = 0.0f;  // the bottom place, the only one there is to free
            body->Push({1.0f, -7000.0f});
        }
    }
}

// Runs a second after the press, so it fetches the panel and the page afresh and copes with either
// being gone by then.
void ButtonItemBuy::RemoveGuide() {
    if (GameObject* panel = Modules::panelGameGuide.get()) panel->SetActive(false);
    if (PageMainGame* page = PageMainGame::Current()) page->ShowMissionsChallenge();
}

}  // namespace glacier
