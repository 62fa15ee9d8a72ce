/*
 * Drives two notices laid over a canvas. SaveWarning polls the store's status on each update and
 * touches its banner only when the status or the language has changed. ProgressKeptNotice shows on
 * the menu while keyChangedAtStart is set, and retires once it sees another game state. The Build
 * functions create both boxes hidden and hand them to their controllers.
 */
#include "ui/SaveWarning.h"

#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "ui/UiBuild.h"
#include "ui/gameover/LabelText.h"

namespace glacier {

void SaveWarning::Update() {
    const SaveStatus now = Services::Store().Status();
    if (now == shown_ && language_ == Modules::indexLanguage) return;
    shown_ = now;
    language_ = Modules::indexLanguage;
    if (GameObject* b = banner.get()) b->SetActive(now != SaveStatus::saving);
    // The text is left alone while the banner is hidden; the status change that shows the banner
    // also writes it in the current language.
    if (Label* l = label.get(); l && now != SaveStatus::saving)
        gameover::SetLangText(l, now == SaveStatus::anotherCopy ? AllLanguages::topAlreadyRunning
                                                                : AllLanguages::topNotSaving,
                              1);
}

void ProgressKeptNotice::Update() {
    GameObject* p = panel.get();
    if (!p || done_) return;
    const bool show = Modules::keyChangedAtStart && Modules::statusGame == StatusGame::menu;
    if (!show) {
        if (Modules::keyChangedAtStart) done_ = true;  // a run began: the player has seen it
        if (p->activeSelf()) p->SetActive(false);
        return;
    }
    if (!p->activeSelf()) p->SetActive(true);
    if (language_ != Modules::indexLanguage) {
        language_ = Modules::indexLanguage;
        gameover::SetLangText(label.get(), AllLanguages::topProgressKeptAside, 1);
    }
}

ProgressKeptNotice* BuildProgressKeptNotice(GameObject* canvas) {
    using namespace ui;
    GameObject* box = Box("ProgressKeptNotice", canvas, {0.5f, 1}, {0, -350}, {420, 104});
    AddImage(box, "panel", Color{0.10f, 0.20f, 0.42f, 0.92f})->raycastTarget = false;
    Label* text = AddLabel(Fill("Text", box, 10), "", 18, 1);
    // The controller sits on the canvas, not on the box: it switches the box off, and on an
    // inactive object its own Update would stop and could not bring the box back.
    auto* notice = canvas->AddComponent<ProgressKeptNotice>();
    notice->panel = box;
    notice->label = text;
    box->SetActive(false);
    return notice;
}

SaveWarning* BuildSaveWarning(GameObject* canvas) {
    using namespace ui;
    // Centred between the top-left buttons and the score column, high on the screen: readable,
    // and never over the lanes the player watches.
    GameObject* pill = Box("SaveWarning", canvas, {0.5f, 1}, {0, -176}, {300, 44});
    AddImage(pill, "panel", Color{0.45f, 0.08f, 0.08f, 0.88f})->raycastTarget = false;
    Label* text = AddLabel(Fill("Text", pill, 6), "", 18, 1);
    text->wrap = false;
    auto* warning = canvas->AddComponent<SaveWarning>();
    warning->banner = pill;
    warning->label = text;
    pill->SetActive(false);
    return warning;
}

}  // namespace glacier
