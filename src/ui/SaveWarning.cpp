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
    if (Label* l = label.get(); l && now != SaveStatus::saving)
        gameover::SetLangText(l, now == SaveStatus::anotherCopy ? AllLanguages::topAlreadyRunning
                                                                : AllLanguages::topNotSaving,
                              1);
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
