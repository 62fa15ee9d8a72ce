// The first-run tutorial: each accepted action moves the guide panel to its next line.
#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"
#include "platform/UI.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"

namespace glacier {

namespace {

// Does nothing when the panel, its text child or the label is missing. A language without a font
// of its own keeps the label's current one.
void SetGuideText(GameObject* panel, const LangText& line) {
    GameObject* g = panel ? panel->Find("TextGuide") : nullptr;
    Label* label = g ? g->GetComponent<Label>() : nullptr;
    if (!label) return;
    const int lang = Modules::indexLanguage;
    if (const Font* f = LanguageFont(label->fontList, lang)) label->font = *f;
    label->text = Text(line, lang);
}

// Sets an absolute angle, so the turns of successive steps never add up.
void TurnArrow(GameObject* panel, float degrees) {
    if (GameObject* a = panel ? panel->Find("ArrowGuide") : nullptr) a->transform().localEulerAngles.z = degrees;
}

// A child with an Image is hidden by disabling just that image, so its object stays active;
// showing it also activates the object, in case it was inactive. Other children are switched as a
// whole.
void ShowChild(GameObject* panel, const char* name, bool on) {
    GameObject* g = panel ? panel->Find(name) : nullptr;
    if (!g) return;
    if (Image* img = g->GetComponent<Image>()) {
        if (on) g->SetActive(true);
        img->SetEnabled(on);
    } else {
        g->SetActive(on);
    }
}

// Records the tutorial as finished and saves that; the panel is left as it is.
void EndGuide() {
    Modules::gameGuide = "NO";
    Modules::SaveGameGuide();
}

}  // namespace

// `stepGuide` selects the line to show and then moves on by one: at 1 the panel asks for a swipe
// up and the step becomes 2. From 6 on, calls change nothing.
void HeroController::SetNextStepGuide() {
    GameObject* panel = Modules::panelGameGuide.get();
    switch (Modules::stepGuide) {
        case 0:
            SetGuideText(panel, AllLanguages::playSwipeRight);
            TurnArrow(panel, 180.0f);
            break;
        case 1:
            SetGuideText(panel, AllLanguages::playSwipeUp);
            TurnArrow(panel, 270.0f);
            break;
        case 2:
            SetGuideText(panel, AllLanguages::playSwipeDown);
            TurnArrow(panel, 90.0f);
            break;
        case 3:
            SetGuideText(panel, AllLanguages::playUseHoverboard);
            // The board is called by a double tap, which has no direction to point at.
            if (GameObject* a = panel ? panel->Find("ArrowGuide") : nullptr) a->SetActive(false);
            break;
        case 4:
            // With a head start in stock the tutorial goes on to show it; otherwise it ends here.
            if (Modules::totalHeadStart >= 1) {
                SetGuideText(panel, AllLanguages::playUseHoverbike);
                SetAllowHoverbike(true);
                ShowChild(panel, "IconItemBuy", true);
            } else {
                SetGuideText(panel, AllLanguages::playBeginMove);
                EndGuide();
                // The delay leaves the closing line on screen for a second before the panel goes.
                Invoke("RemoveGuide", &HeroController::RemoveGuide, 1.0f);
            }
            break;
        case 5:
            SetGuideText(panel, AllLanguages::playBeginMove);
            ShowChild(panel, "IconItemBuy", false);
            EndGuide();
            break;
        default:
            return;
    }
    ++Modules::stepGuide;
}

// The hook runs even when there is no panel to hide.
void HeroController::RemoveGuide() {
    if (GameObject* panel = Modules::panelGameGuide.get()) panel->SetActive(false);
    HeroHooks::showMissionsChallenge();
}

}  // namespace glacier
