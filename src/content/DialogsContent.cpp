// The settings, pause, rate and share dialogs inside their shells on the main page (data/ui
// settings.json, pause.json, rate.json, share.json), the note that the share texts were copied,
// and the main page's connections that prepare and re-label them and share.
#include <functional>
#include <string>
#include <vector>

#include "content/ContentRegistry.h"
#include "content/ScreenData.h"
#include "content/Wiring.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/UI.h"
#include "ui/MainGameHooks.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"
#include "ui/UiBuild.h"
#include "ui/dialogs/Dialogs.h"

namespace glacier {

namespace {

using namespace ui;

// What these dialogs bind on their screens; a file without one of them stops the game at start.
std::vector<ScreenNeed> SettingsNeeds() {
    // Gives 18 needs: seven value labels, six row buttons, three further buttons, the flag image
    // and the slider object. BuildSettings looks these parts up by name, so a row added there
    // needs its name in this list too.
    std::vector<ScreenNeed> needs;
    for (const char* row : {"RowLanguage", "RowVolumeBG", "RowVolumeAT", "RowReducedEffect", "RowSkyEffect",
                            "RowCountryEnemy", "RowCurvedWorld"}) {
        // The sky row only shows its value: it has no button.
        if (std::string_view(row) != "RowSkyEffect") needs.push_back({row, ScreenPart::Button});
        // "RowVolumeBG", for example, yields a Button need "RowVolumeBG" and a Label need
        // "RowVolumeBG/Value".
        needs.push_back({std::string(row) + "/Value", ScreenPart::Label});
    }
    for (const char* b : {"ButtonPrivacyPolicy", "ButtonQuitGame", "ButtonClose"}) needs.push_back({b, ScreenPart::Button});
    needs.push_back({"RowLanguage/IconFlag", ScreenPart::Image});
    // Declared as a plain object; BuildSettings looks for the Slider component on it itself and
    // leaves the slider unconnected when there is none.
    needs.push_back({"RowSensitivity/SliderSensitivity", ScreenPart::Object});
    return needs;
}
// The two buttons BuildOffer binds, shared by the rate and share screens because both are built by
// that one template.
std::vector<ScreenNeed> OfferNeeds() {
    return {{"ButtonAction", ScreenPart::Button}, {"ButtonClose", ScreenPart::Button}};
}
// The declarations are namespace-scope objects, so they are constructed during static
// initialisation and not when the scene is built. Their needs may not depend on the engine or the
// page. The first argument must match the screen name handed to FillPanel.
const ScreenNeedsDeclaration kSettingsNeeds("settings", SettingsNeeds());
const ScreenNeedsDeclaration kPauseNeeds("pause", {{"ButtonResume", ScreenPart::Button},
                                                   {"ButtonResume/Text", ScreenPart::Label},
                                                   {"ButtonSetting", ScreenPart::Button},
                                                   {"ButtonSetting/Text", ScreenPart::Label},
                                                   {"ButtonGoHome", ScreenPart::Button},
                                                   {"ButtonGoHome/Text", ScreenPart::Label},
                                                   {"butShareVideo", ScreenPart::Button},
                                                   {"butShareVideo/Text", ScreenPart::Label}});
const ScreenNeedsDeclaration kRateNeeds("rate", OfferNeeds());
const ScreenNeedsDeclaration kShareNeeds("share", OfferNeeds());

// The panel of a dialog shell with its content built in it, or nullptr.
GameObject* FillPanel(GameObject* shell, std::string_view screen) {
    // A null shell is accepted and gives nullptr, so callers can pass a page's reference on
    // without testing it.
    GameObject* panel = shell ? Child(shell, "Panel") : nullptr;
    // On failure the callers return before adding their dialog component, and the connections
    // below, which look for that component, then pass over the shell.
    if (!panel || !BuildScreen(screen, panel)) return nullptr;
    // Taps on the panel stay on it.
    if (!panel->GetComponent<PointerArea>()) panel->AddComponent<PointerArea>();
    return panel;
}

// Goes through the row first, because the value label has the same name, "Value", in each row.
// Gives nullptr when the row is absent.
Label* ValueOf(GameObject* panel, std::string_view row) {
    GameObject* r = Child(panel, row);
    return r ? LabelOf(r, "Value") : nullptr;
}

void BuildSettings(PageMainGame& page, GameObject* canvas) {
    GameObject* shell = page.mesSetting.get();
    GameObject* panel = FillPanel(shell, "settings");
    if (!panel) return;
    // The component sits on the shell, not on the panel: prepareDialog and DialogOf search the
    // shell object for it.
    auto* s = shell->AddComponent<MessageSetting>();
    s->valueLanguage = ValueOf(panel, "RowLanguage");
    s->valueVolumeBG = ValueOf(panel, "RowVolumeBG");
    s->valueVolumeAT = ValueOf(panel, "RowVolumeAT");
    s->valueReducedEffect = ValueOf(panel, "RowReducedEffect");
    s->valueSkyEffect = ValueOf(panel, "RowSkyEffect");
    s->valueCountryEnemy = ValueOf(panel, "RowCountryEnemy");
    s->valueCurvedWorld = ValueOf(panel, "RowCurvedWorld");
    s->iconFlag = ImageOf(panel, "IconFlag");
    s->listLanguages = page.listLanguageBox;
    // Looked up by name once, here, so the object has to exist before this builder runs.
    s->curvedWorld = Engine::Get().FindObject("CurvedWorld");
    // The sky row is left out of these bindings, and the sensitivity row works through its
    // slider's callback instead of a button.
    BindButton(panel, "RowLanguage", s, &MessageSetting::ButtonLanguageClick);
    BindButton(panel, "RowVolumeBG", s, &MessageSetting::ButtonVolumeBGClick);
    BindButton(panel, "RowVolumeAT", s, &MessageSetting::ButtonVolumeATClick);
    BindButton(panel, "RowReducedEffect", s, &MessageSetting::ButtonReducedEffects);
    BindButton(panel, "RowCountryEnemy", s, &MessageSetting::ButtonCountryEnemy);
    BindButton(panel, "RowCurvedWorld", s, &MessageSetting::ButtonCurvedWorld);
    BindButton(panel, "ButtonPrivacyPolicy", s, &MessageSetting::ButtonPrivacyPolicy);
    BindButton(panel, "ButtonQuitGame", s, &MessageSetting::ButtonQuitGame);
    BindButton(panel, "ButtonClose", s, &MessageSetting::ButtonCloseMessage);
    if (GameObject* go = Child(panel, "SliderSensitivity")) {
        if (Slider* slider = go->GetComponent<Slider>()) {
            s->sliderSensitivity = slider;
            // The callback holds a Ref and tests it on each change, since a captured plain pointer
            // would dangle if the slider outlived the dialog component.
            Ref<MessageSetting> ref(s);
            slider->onValueChanged = [ref](float v) {
                if (MessageSetting* m = ref.get()) m->SliderSensitivity(v);
            };
        }
    }
    // The language list opens over the settings (and the pause dialog under them): it is drawn
    // after every dialog shell.
    if (GameObject* list = page.listLanguageBox.get(); list && canvas && list->parent() == canvas)
        list->SetSiblingIndex(canvas->childCount() - 1);
    // Reached only once the panel is filled; a shell whose panel or screen could not be built
    // stays without this component.
    shell->AddComponent<ScreenBuilt>();
}

void BuildPause(PageMainGame& page) {
    GameObject* shell = page.mesPauseGame.get();
    GameObject* panel = FillPanel(shell, "pause");
    if (!panel) return;
    auto* p = shell->AddComponent<MessagePauseGame>();
    p->countTimeResume = page.mesCountTime;
    // Takes the settings shell itself, not its MessageSetting, so it does not matter whether
    // BuildSettings succeeded.
    p->settingBox = page.mesSetting;
    // Each label is searched for inside its own button, as all of them are named "Text".
    if (GameObject* b = Child(panel, "ButtonResume")) p->textResume = LabelOf(b, "Text");
    if (GameObject* b = Child(panel, "ButtonSetting")) p->textSetting = LabelOf(b, "Text");
    if (GameObject* b = Child(panel, "ButtonGoHome")) p->textGoHome = LabelOf(b, "Text");
    // The share-video button only carries its label: this game records no video, so it stays hidden.
    if (GameObject* b = Child(panel, "butShareVideo")) {
        p->butShareVideo = b;
        p->textButUpVideo = LabelOf(b, "Text");
    }
    // Resuming is the same action as closing the dialog, hence the close handler.
    BindButton(panel, "ButtonResume", p, &MessagePauseGame::ButtonCloseClick);
    BindButton(panel, "ButtonSetting", p, &MessagePauseGame::ButtonSettingClick);
    BindButton(panel, "ButtonGoHome", p, &MessagePauseGame::ButtonHomeClick);
    shell->AddComponent<ScreenBuilt>();
}

// Dialog must offer ButtonCloseClick; only the main action differs and is passed in. For "rate",
// ButtonAction calls MessageRate::ButtonRateClick and ButtonClose calls
// MessageRate::ButtonCloseClick.
template <class Dialog>
void BuildOffer(GameObject* shell, std::string_view screen, void (Dialog::*action)()) {
    GameObject* panel = FillPanel(shell, screen);
    if (!panel) return;
    auto* d = shell->AddComponent<Dialog>();
    BindButton(panel, "ButtonAction", d, action);
    BindButton(panel, "ButtonClose", d, &Dialog::ButtonCloseClick);
    shell->AddComponent<ScreenBuilt>();
}

void BuildDialogs(MainGameParts& parts) {
    // The shells come from the current page, so without one nothing is built, not even the copied
    // note.
    PageMainGame* page = PageMainGame::Current();
    if (!page) return;
    BuildSettings(*page, parts.canvas);
    BuildPause(*page);
    BuildOffer<MessageRate>(page->rateBox.get(), "rate", &MessageRate::ButtonRateClick);
    BuildOffer<MessageShareFB>(page->shareFBBox.get(), "share", &MessageShareFB::ButtonShareClick);
    // The note is built directly on the canvas rather than in a dialog shell, and becomes current
    // only if its screen was built.
    if (parts.canvas)
        if (GameObject* note = BuildScreen("share_note", parts.canvas))
            ShareCopiedNote::current = note->AddComponent<ShareCopiedNote>();
}

// Gives nullptr both for an empty reference and for a shell whose dialog was never built, so
// callers need a single test.
template <class T>
T* DialogOf(const Ref<GameObject>& box) {
    GameObject* b = box.get();
    return b ? b->GetComponent<T>() : nullptr;
}

}  // namespace

// The hooks capture nothing and find the page or dialog when called, so they hold no pointers into
// a scene that may since have been rebuilt.
void WireDialogsConnections() {
    // The name is ignored: the component found on the box decides what is prepared, and a box with
    // none of the four is left as it is.
    MainGameHooks::prepareDialog = [](std::string_view, GameObject* box) {
        if (!box) return;
        if (auto* s = box->GetComponent<MessageSetting>()) s->StartShowMessage();
        if (auto* p = box->GetComponent<MessagePauseGame>()) p->ShowMessageBox();
        if (auto* r = box->GetComponent<MessageRate>()) r->StartShowMessage();
        if (auto* f = box->GetComponent<MessageShareFB>()) f->StartShowMessage();
    };
    // Pause only has its texts updated, without running ShowMessageBox again. Rate and share are
    // not touched here; they go through StartShowMessage when prepareDialog receives their box.
    MainGameHooks::relabelDialogs = [] {
        PageMainGame* page = PageMainGame::Current();
        if (!page) return;
        if (auto* s = DialogOf<MessageSetting>(page->mesSetting)) s->StartShowMessage();
        if (auto* p = DialogOf<MessagePauseGame>(page->mesPauseGame)) p->UpdateLanguages();
    };
    MainGameHooks::checkReceivedFB = [] { return Modules::CheckReceivedFB(); };
    MainGameHooks::clickShareFB = [] { Modules::ClickShareFB(); };
}

// Builders run by ascending order, so one added with the default 0 runs before this 20 even if it
// was registered later. Among builders of order 20, registration order decides.
void RegisterDialogsContent() {
    // After the main page's layout, whose shells these fill, and the scenery's bend.
    ContentRegistry::AddMainGameBuilder([](MainGameParts& parts) { BuildDialogs(parts); }, 20);
}

}  // namespace glacier
