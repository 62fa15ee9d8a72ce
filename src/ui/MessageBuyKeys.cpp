// Not enough keys for a save-me, and the welcome gift of the first run that ends unsaved.
#include "ui/MessageBuyKeys.h"

#include <algorithm>
#include <string>

#include "core/GameCatalog.h"
#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "runner/HeroHooks.h"
#include "ui/PageMainGame.h"

namespace glacier {

namespace {

void Trigger(GameObject* obj, const char* trigger) {
    if (!obj) return;
    if (Animator* a = obj->GetComponent<Animator>()) a->SetTrigger(trigger);
}

}  // namespace

// ---- The not-enough-keys dialog ---------------------------------------------------------------------

bool MessageBuyKeys::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "StartShowMessage") return false;
    StartShowMessage();
    return true;
}

void MessageBuyKeys::StartShowMessage() {
    // The flag starts out true, so the buttons and the back key do nothing until the dialog is
    // shown; clearing it here lets one answer through.
    answered_ = false;
    if (PageMainGame* page = PageMainGame::Current()) {
        // The price is capped before it is narrowed to int: 3,000,000,000 would show as
        // 2,147,483,647 instead of wrapping to a negative number.
        page->UpdateNeedKeys(static_cast<int>(std::min<int64_t>(Modules::PriceSaveMe(), INT32_MAX)));
        page->UpdateKeys();
    }
}

// Game over is reached on both branches: at once when the gift was given before, otherwise from
// ShowBonusFirst when it finds no box or from the box's close button.
void MessageBuyKeys::EndRunOrGift() {
    if (Modules::bonusFirst == 0) Modules::ShowBonusFirst();
    else HeroHooks::handleGameOver();
}

void MessageBuyKeys::Close() { Trigger(gameObject(), "TriClose"); }

void MessageBuyKeys::ButtonApply() {
    if (answered_) return;
    // Set before the save-me is tried, so a second press or the back key cannot spend keys or end
    // the run again.
    answered_ = true;
    if (Modules::HandleReborn()) {
        Close();
        return;
    }
    EndRunOrGift();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    Close();
}

void MessageBuyKeys::ButtonCancel() {
    if (answered_) return;
    answered_ = true;
    EndRunOrGift();
    Close();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageBuyKeys::Update() {
    // The back key declines, as Cancel does.
    if (!answered_ && gameObject()->activeInHierarchy() && Input::TakeKeyDown(KeyCode::Escape)) ButtonCancel();
}

// ---- The welcome gift ----------------------------------------------------------------------------------

void Modules::ShowBonusFirst() {
    if (bonusFirst >= 1) {
        // Given once per install: a second ending goes straight to game over.
        HeroHooks::handleGameOver();
        return;
    }
    totalCoin = AddSaturated(totalCoin, GameCatalog::freeRewards.welcomeCoins);
    SaveCoin();
    // The reward board may already be owned; the search keeps its code from entering the list
    // twice.
    if (std::find(listSkisUnlock.begin(), listSkisUnlock.end(), codeSkisReward) == listSkisUnlock.end()) {
        listSkisUnlock.push_back(codeSkisReward);
        SaveListSkisUnlock();
    }
    bonusFirst = 1;
    SaveBonusWinFirst();
    if (GameObject* box = bonusFirstBox.get()) {
        // Activating the box runs OnEnable, which clears closed_ so that its button answers.
        box->SetActive(true);
        Trigger(box, "TriOpen");
    } else {
        HeroHooks::handleGameOver();  // no box to close: the run ends here
    }
}

void MessageBonusFirst::ButtonCloseBox() {
    if (closed_) return;
    // Without this flag a second press during the closing animation would call handleGameOver
    // again.
    closed_ = true;
    Trigger(gameObject(), "TriClose");
    HeroHooks::handleGameOver();
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

void MessageBonusFirst::Update() {
    if (!closed_ && Input::TakeKeyDown(KeyCode::Escape)) ButtonCloseBox();
}

}  // namespace glacier
