#include "ui/gameover/FocusPause.h"

#include <vector>

#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "ui/gameover/GameOverHooks.h"
#include "ui/gameover/MessageTimeCount.h"

namespace glacier {

bool RunInProgress() {
    switch (Modules::statusGame) {
        case StatusGame::start:
        case StatusGame::play:
        case StatusGame::flyScene:
        case StatusGame::bonusEffect: return true;
        case StatusGame::over: {
            // The save-me offer counts down in game time: it must not run out in the background.
            const GameObject* offer = Modules::mesSaveMeBox.get();
            return offer && offer->activeInHierarchy();
        }
        default: return false;
    }
}

void FocusPause::Update() {
    // Both edges can come in one frame (a quick switch away and back): the last state wins.
    if (Input::GetFocusLost()) Pause();
    if (Input::GetFocusGained() && Input::HasFocus()) Resume();
}

void FocusPause::Pause() {
    if (pausedByFocus_ || !RunInProgress()) return;
    GameObject* dialog = countDialog.get();
    // A resume countdown under way would start the clock again with nobody there: it stops, and
    // starts afresh on the return.
    std::vector<UpdateCountTime*> counting;
    if (dialog) dialog->GetComponentsInChildren(counting, true);
    for (UpdateCountTime* c : counting) GameObject::Destroy(c->gameObject());
    // The clock already stands for another reason (a dialog the player opened): leave it to it.
    if (counting.empty() && Engine::Get().time.timeScale == 0.0f) return;
    if (dialog) dialog->SetActive(false);
    Engine::Get().time.timeScale = 0.0f;
    pausedByFocus_ = true;
    // With a pause dialog, the player resumes from it (through the countdown) when back.
    pauseDialogOpen_ = GameOverHooks::openPauseDialog();
}

void FocusPause::Resume() {
    if (!pausedByFocus_) return;
    pausedByFocus_ = false;
    if (pauseDialogOpen_) return;  // the pause dialog waits for the player
    if (Engine::Get().time.timeScale != 0.0f) return;  // something else restarted the clock
    GameObject* dialog = countDialog.get();
    auto* count = dialog ? dialog->GetComponent<MessageTimeCount>() : nullptr;
    if (!count) {
        Engine::Get().time.timeScale = 1.0f;  // no countdown to go through: go on at once
        return;
    }
    dialog->SetActive(true);
    if (auto* anim = dialog->GetComponent<Animator>()) anim->SetTrigger("TriOpen");
    count->StartCount();
}

}  // namespace glacier
