/*
 * Assembles the run scene around a given camera, canvas and page root. BuildMainGameLayout puts
 * PageMainGame on the camera, builds the menu, the HUD and the dialogs from screen data, then
 * finds their nodes by name to fill the page's fields and to route clicks and touches to its
 * methods. Hidden holders keep the templates and default models. Order matters: the page must
 * exist before anything is bound to it, each screen before its nodes are looked up, and the fields
 * must be filled before the page publishes and labels them.
 */
#include "ui/MainGameLayout.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/ScreenData.h"
#include "core/ItemAddHero.h"
#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Render.h"
#include "runner/CameraController.h"
#include "runner/ChaserController.h"
#include "runner/HeroController.h"
#include "runner/HeroModel.h"
#include "ui/ButtonItemBuy.h"
#include "ui/HudTemplates.h"
#include "ui/PageMainGame.h"
#include "ui/SkisController.h"
#include "ui/SmallWidgets.h"
#include "ui/UiBuild.h"

namespace glacier {

namespace {

/// Room in every label and image of the subtree for a long text, font or sprite name: one set
/// later fits in place.
void KeepLabelRoom(GameObject* root) {
    // A panel that the layout lacks arrives here as null and is passed over.
    if (!root) return;
    if (Label* l = root->GetComponent<Label>()) {
        // Reserving leaves the text itself unchanged. A label of 20 characters gets room for 160,
        // while one of 200 keeps its 200; a text longer than the room still works but allocates
        // when it is set.
        l->text.reserve(std::max<size_t>(l->text.size(), 160));
        for (std::string* s : {&l->font.name, &l->font.path, &l->font.script}) s->reserve(std::max<size_t>(s->size(), 160));
    }
    if (Image* image = root->GetComponent<Image>()) image->sprite.reserve(std::max<size_t>(image->sprite.size(), 64));
    for (int i = 0; i < root->childCount(); ++i)
        if (GameObject* child = root->GetChild(i)) KeepLabelRoom(child);
}

}  // namespace

namespace {

using namespace ui;

// Binds a button's click to an operation of the page (skipped once the page is gone).
void Bind(Button* b, PageMainGame* page, void (PageMainGame::*fn)()) {
    // A control missing from the screen data arrives as null and is left unbound, which lets
    // callers pass the result of ButtonOf straight in.
    if (!b) return;
    // The handler keeps a Ref and not the raw pointer because the button and the page sit on
    // different objects, so the button can outlast the page.
    Ref<PageMainGame> ref(page);
    b->onClick = [ref, fn] {
        if (PageMainGame* p = ref.get()) (p->*fn)();
    };
}

// Null stands both for a missing child and for a child without a Button.
Button* ButtonOf(const GameObject* root, std::string_view name) {
    GameObject* go = Child(root, name);
    return go ? go->GetComponent<Button>() : nullptr;
}

// Goes by way of the button because the label's own name, "Text", is the same in each of them and
// would not tell them apart.
Label* TextOf(const GameObject* root, std::string_view button) {
    GameObject* b = Child(root, button);
    return b ? LabelOf(b, "Text") : nullptr;
}

// The parked patrol sled shown beside the track on the main page.
GameObject* PoliceSledTemplate(GameObject* holder) {
    GameObject* car = GameObject::Create("PoliceCar", holder);
    // Adds one coloured shape under the sled and hands back its renderer, so that the two lamps
    // can be given their glow afterwards.
    auto part = [car](const char* n, Vec3 pos, Vec3 size, Color c, MeshShape shape) {
        GameObject* p = GameObject::Create(n, car);
        p->transform().localPosition = pos;
        p->transform().localScale = size;
        auto* r = p->AddComponent<MeshRenderer>();
        r->shape = shape;
        r->material.color = c;
        return r;
    };
    part("Body", {0, 0.7f, 0}, {2.2f, 1.0f, 4.2f}, {0.92f, 0.95f, 1.0f, 1}, MeshShape::Box);
    // Scaled a little larger than the body, 2.25 against 2.2 across and 4.25 against 4.2 along, so
    // its sides stand just outside the body's instead of lying in the same plane.
    part("Stripe", {0, 0.75f, 0}, {2.25f, 0.25f, 4.25f}, {0.1f, 0.25f, 0.7f, 1}, MeshShape::Box);
    part("Cabin", {0, 1.5f, -0.3f}, {1.8f, 0.7f, 2.0f}, {0.25f, 0.45f, 0.65f, 1}, MeshShape::Box);
    auto* red = part("LightRed", {-0.45f, 2.0f, -0.3f}, {0.35f, 0.25f, 0.35f}, {1, 0.15f, 0.1f, 1}, MeshShape::Box);
    red->material.emission = {1, 0.1f, 0.05f, 1};
    auto* blue = part("LightBlue", {0.45f, 2.0f, -0.3f}, {0.35f, 0.25f, 0.35f}, {0.1f, 0.3f, 1, 1}, MeshShape::Box);
    blue->material.emission = {0.1f, 0.3f, 1, 1};
    // The runners mirror each other about x = 0 and, at 4.6, are longer than the 4.2 body, so they
    // show at both ends.
    part("RunnerLeft", {-0.9f, 0.1f, 0}, {0.15f, 0.15f, 4.6f}, {0.3f, 0.32f, 0.36f, 1}, MeshShape::Box);
    part("RunnerRight", {0.9f, 0.1f, 0}, {0.15f, 0.15f, 4.6f}, {0.3f, 0.32f, 0.36f, 1}, MeshShape::Box);
    car->SetActive(false);
    return car;
}

// Rosters for a scene that has none yet: the default hero "001" and its board "001".
void EnsureDefaultRoster(GameObject* holder) {
    // The two lists are checked separately and filled only when empty: a scene that brings heroes
    // but no boards keeps its heroes and gets just the default board.
    if (Modules::listHeroUse.empty()) {
        GameObject* hero = BuildHeroModel("Hero001", {}, holder);
        hero->SetActive(false);
        Modules::listHeroUse.push_back(hero);
    }
    if (Modules::listSkisUse.empty()) {
        GameObject* board = GameObject::Create("Skis001", holder);
        board->AddComponent<SkisController>();
        // Worn under the feet: the body's joint sits 0.95 above them.
        board->AddComponent<ItemAddHero>()->setupItem = {{HeroController{}.codeBody, "Body", {0, -0.89f, 0}}};
        auto* r = board->AddComponent<MeshRenderer>();
        r->shape = MeshShape::Box;
        // The board is 0.12 thick and hangs 0.89 below a joint that is 0.95 above the feet. Its
        // centre is therefore 0.06 up, half its thickness, which puts the underside level with the
        // feet.
        r->size = {0.9f, 0.12f, 2.2f};
        // Taken from the default look, so a change of colour there reaches this board too.
        r->material.color = HeroLook{}.board;
        board->SetActive(false);
        Modules::listSkisUse.push_back(board);
    }
}

// The camera's moves: the menu view, the move into the play position (whose end starts the run)
// and the run, where the camera controller takes over and follows the hero.
void CameraAnimator(GameObject* camera, PageMainGame* page) {
    // An animator already on the camera is reused, but its states, transitions and event handler
    // are replaced as a whole.
    auto* a = camera->GetComponent<Animator>();
    if (!a) a = camera->AddComponent<Animator>();
    a->states = {
        {"CameraMenu", 1.0f, true, "", {}, false, {1, 1, 1}, {1, 1, 1}, false},
        {"CameraMenuStart", 1.0f, false, "CameraMenuRun", {}, false, {1, 1, 1}, {1, 1, 1}, false},
        {"CameraMenuRun", 1.0f, true, "", {}, false, {1, 1, 1}, {1, 1, 1}, false},
    };
    // TriPlay is listed from CameraMenu alone, so the move into the play position has to begin
    // from the menu view.
    a->transitions = {{"", "TriReset", "CameraMenu"}, {"CameraMenu", "TriPlay", "CameraMenuStart"}};
    a->entryState = "CameraMenu";
    a->Play("CameraMenu");
    Ref<PageMainGame> ref(page);
    // The event's name is the state's name with ".end" added. Renaming CameraMenuStart without
    // changing this text would leave the run unstarted when the move ends.
    a->onEvent = [ref](std::string_view ev) {
        if (ev == "CameraMenuStart.end")
            if (PageMainGame* p = ref.get()) p->StartMainGame();
    };
    // A controller that is already there keeps its own origin. A new one takes the camera's
    // present world pose, so the camera has to be in place before the layout is built.
    if (!camera->GetComponent<CameraController>()) {
        auto* follow = camera->AddComponent<CameraController>();
        follow->originPoint = camera->transform().position();
        follow->originAngle = camera->transform().eulerAngles();
    }
}

}  // namespace

PageMainGame* BuildMainGameLayout(GameObject* camera, GameObject* canvas, GameObject* mainPageRoot) {
    // Checked before anything is created, so a null argument leaves the scene untouched.
    if (!camera || !canvas || !mainPageRoot) return nullptr;
    // Presses reach the controls before the other components update.
    bool haveEvents = false;
    // Only root objects are searched, which is also where the new event system goes. Finding one
    // avoids a second system handling the same presses.
    for (auto& r : Engine::Get().roots())
        if (!r->IsDestroyed() && r->GetComponent<UIEventSystem>()) haveEvents = true;
    if (!haveEvents) GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();

    // Holders of templates: hidden, never cleared by the run.
    GameObject* templates = GameObject::Create("Templates", canvas);
    templates->SetActive(false);
    // The models get a holder of their own outside the canvas. As the holder is inactive, nothing
    // below it is shown, whatever a child's own active flag says.
    GameObject* models = GameObject::Create("ModelTemplates");
    models->SetActive(false);

    // The camera hangs from a rig root that the page lifts to the ground of the rebuilt track.
    GameObject* rig = GameObject::Create("CameraRig");
    // The second argument keeps the camera's world pose while it changes parent.
    camera->SetParent(rig, true);

    // Added before any screen is built, because the click and touch handlers below take a Ref to
    // it.
    auto* page = camera->AddComponent<PageMainGame>();
    page->parentCam = rig;
    page->containMainGame = mainPageRoot;

    // ---- Main-page controls (data/ui/main_page.json) ----
    GameObject* menu = BuildScreen("main_page", mainPageRoot);
    // A null return from here on leaves the objects made so far in place: the holders, the rig and
    // the page component on the camera.
    if (!menu) return nullptr;
    page->containUIMenu = menu;
    // Two fields share one label here, and again for the keys below, so a text written through
    // either shows on the same button.
    page->textTotalSkis = page->textSkis = TextOf(menu, "ButtonSkisMenu");
    page->textTotalKeys = page->textKey = TextOf(menu, "ButtonKeyMenu");
    page->parentSkis = Child(menu, "ParentSkis");
    page->parentKey = Child(menu, "ParentKey");
    page->textNoteGetFree = LabelOf(menu, "TextNoteGetFree");
    page->textTapToPlay = LabelOf(menu, "TextTapToPlay");
    page->textButMission = TextOf(menu, "ButtonMissions");
    page->textButChallenge = TextOf(menu, "ButtonChallenge");
    page->textButUpVideo = TextOf(menu, "ButtonUpVideo");  // the free-reward video (adverts) binds this button
    page->textButTopRun = TextOf(menu, "ButtonTopRun");
    page->textButHero = TextOf(menu, "ButtonHero");
    page->textButShop = TextOf(menu, "ButtonShop");
    page->textButOnline = TextOf(menu, "ButtonOnline");
    Bind(ButtonOf(menu, "ButtonSkisMenu"), page, &PageMainGame::ButtonSkisMenuClick);
    Bind(ButtonOf(menu, "ButtonKeyMenu"), page, &PageMainGame::ButtonKeyMenuClick);
    Bind(ButtonOf(menu, "ButtonSetting"), page, &PageMainGame::ButtonSettingClick);
    Bind(ButtonOf(menu, "ButtonMissions"), page, &PageMainGame::ButtonMissionsClick);
    Bind(ButtonOf(menu, "ButtonChallenge"), page, &PageMainGame::ButtonChallengeClick);
    Bind(ButtonOf(menu, "ButtonTopRun"), page, &PageMainGame::ButtonRankingClick);
    Bind(ButtonOf(menu, "ButtonHero"), page, &PageMainGame::ButtonHeroClick);
    Bind(ButtonOf(menu, "ButtonShop"), page, &PageMainGame::ButtonShopClick);
    Bind(ButtonOf(menu, "ButtonOnline"), page, &PageMainGame::ButtonOnlineClick);
    Bind(ButtonOf(menu, "ButtonShare"), page, &PageMainGame::ButtonShareFacebook);
    Bind(ButtonOf(menu, "ButtonInvite"), page, &PageMainGame::ButtonInviteFacebook);
    Bind(ButtonOf(menu, "ButtonRate"), page, &PageMainGame::ButtonRateClick);
    // Bind takes only methods without arguments; this click passes true, so it has a handler of
    // its own with the same check for a page that is gone.
    if (Button* tap = ButtonOf(menu, "ButtonTapToPlay")) {
        Ref<PageMainGame> ref(page);
        tap->onClick = [ref] {
            if (PageMainGame* p = ref.get()) p->ClickPlayGame(true);
        };
    }

    // ---- Run HUD and the banners over the run (data/ui/run_hud.json) ----
    GameObject* play = BuildScreen("run_hud", mainPageRoot);
    if (!play) return nullptr;
    page->containUIPlay = play;
    if (GameObject* touch = Child(play, "TouchArea"))
        if (auto* area = touch->GetComponent<PointerArea>()) {
            // Each of the three handlers copies this Ref and tests it at every event, so a touch
            // still held when the page goes has no effect.
            Ref<PageMainGame> ref(page);
            area->onDown = [ref](Vec2 p) {
                if (PageMainGame* pg = ref.get()) pg->InputButtonDown(p);
            };
            area->onHold = [ref](Vec2 p) {
                if (PageMainGame* pg = ref.get()) pg->InputButtonStay(p);
            };
            area->onUp = [ref](Vec2 p) {
                if (PageMainGame* pg = ref.get()) pg->InputButtonUp(p);
            };
        }
    page->textScorePlay = LabelOf(play, "TextScorePlay");
    page->textCoinPlay = LabelOf(play, "TextCoinPlay");
    page->textXPointPlay = LabelOf(play, "TextXPointPlay");
    if (GameObject* pause = Child(play, "ButtonPause")) {
        Bind(pause->GetComponent<Button>(), page, &PageMainGame::ButtonPauseGameClick);
        auto* pauseState = pause->AddComponent<ButtonStatus>();
        pauseState->myBackground = pause->GetComponent<Image>();
        pauseState->myText = LabelOf(pause, "Text");
        pauseState->myIcon = ImageOf(pause, "Icon");
        // Read from the built image and not written here, so a new background colour in the screen
        // data carries over to the enabled state.
        if (Image* back = pause->GetComponent<Image>()) pauseState->enableColorBackground = back->color;
        page->buttonPause = pauseState;
    }
    page->panelHighScoreNow = Child(play, "PanelHighScoreNow");
    page->textHighScore = LabelOf(play, "TextScoreHighScore");
    page->panelViewEnemy = Child(play, "PanelViewEnemy");
    page->panelGameGuide = Child(play, "PanelGameGuide");
    page->panelMissions = Child(play, "PanelMissions");
    page->panelChallenge = Child(play, "PanelChallenge");
    page->containMesItems = Child(play, "ContainMesItems");
    page->containButtonBuy = Child(play, "ContainButtonBuy");
    page->containEffectAddPoint = Child(play, "ContainEffectAddPoint");
    // The banners are looked up from the page root and not from the HUD node, but still only after
    // the HUD screen has been built.
    page->panelBonus = Child(mainPageRoot, "PanelBonus");
    page->panelCrackGlass = Child(mainPageRoot, "PanelCrackGlass");
    page->panelBGEffectBonus = Child(mainPageRoot, "PanelBGEffectBonus");
    page->panelTextEffectBonus = Child(mainPageRoot, "PanelTextEffectBonus");
    page->panelTextEffectWinLose = Child(mainPageRoot, "PanelTextEffectWinLose");
    // The banners and the reward panel take their texts in the middle of a run: their labels
    // keep room for them from the start, so showing one allocates nothing.
    for (const Ref<GameObject>* panel : {&page->panelBonus, &page->panelTextEffectBonus, &page->panelTextEffectWinLose,
                                         &page->panelChallenge, &page->panelMissions})
        KeepLabelRoom(panel->get());

    // ---- Templates ----
    page->panelShowEatItemsLeft = BuildTimerPanelTemplate(templates, true);
    page->panelShowEatItemsRight = BuildTimerPanelTemplate(templates, false);
    GameObject* buy = BuildConsumableButtonTemplate(templates);
    // The template's codeItem stays empty, and ClickButton returns on a code it does not know, so
    // a copy does nothing until its code is set.
    buy->AddComponent<ButtonItemBuy>();
    page->panelShowBuyItems = buy;
    page->panelEffectAddPoint = BuildAddPointTemplate(templates);
    page->policeCar = PoliceSledTemplate(models);
    page->pointPoliceCar = {7.5f, 0, 9};
    // Off the menu view to the left; the chaser runs in from there to its near spot at the start.
    page->pointStartEnemyLeft = {-2.5f, 0, -3.5f};
    // A chaser that the page already has is kept; otherwise one is built under the hidden model
    // holder.
    if (!page->enemyLeft) {
        GameObject* chaser = BuildChaserModel("EnemyLeft", models);
        page->enemyLeft = chaser;
    }
    EnsureDefaultRoster(models);

    // ---- Dialogs (data/ui/dialogs.json, save_me.json, dialogs_run.json) and page roots ----
    BuildScreen("dialogs", canvas);
    BuildScreen("save_me", canvas);
    BuildScreen("dialogs_run", canvas);
    BuildScreen("page_roots", canvas);
    auto dialog = [canvas](std::string_view name) -> GameObject* {
        GameObject* d = Child(canvas, name);
        // The box component doubles as the mark of a dialog already fitted out: asking for the
        // same name again returns here, so the sound event is not added twice.
        if (!d || d->GetComponent<DeactiveMessageBox>()) return d;
        // Opening, the dialog sounds (its box plays the message sound); the end of its closing
        // animation switches it off.
        if (auto* animator = d->GetComponent<Animator>()) {
            for (AnimatorState& s : animator->states)
                if (s.name == "Open") s.events.emplace_back("PlayAudioShow", 0.001f);
            Ref<GameObject> box(d);
            // One handler serves all states of the dialog and passes on only the sound event; it
            // ignores any other event name.
            animator->onEvent = [box](std::string_view ev) {
                if (ev == "PlayAudioShow")
                    if (GameObject* b = box.get()) b->SendMessage(ev);
            };
        }
        d->AddComponent<DeactiveMessageBox>();
        return d;
    };
// The field's name is also the text searched for, so a field and its node must be spelt alike:
// mesSetting in the list would become page->mesSetting = dialog("mesSetting").
#define GLACIER_LAYOUT_DIALOG(name) page->name = dialog(#name);
    GLACIER_PAGE_DIALOG_FIELDS(GLACIER_LAYOUT_DIALOG)
#undef GLACIER_LAYOUT_DIALOG
    GameObject* saveMe = dialog("mesSaveMeBox");
    page->mesSaveMeBox = saveMe;
    page->textTotalKeySave = LabelOf(saveMe, "TextTotalKey");
    page->textNeedKeys = LabelOf(saveMe, "TextNeedKeys");
    page->mesNotEnoughKey = dialog("mesNotEnoughKey");
    GameObject* bonusFirst = dialog("bonusFirstBox");
    page->bonusFirstBox = bonusFirst;
    page->textTitleBonusFirst = LabelOf(bonusFirst, "Title");
    page->textContentBonusFirst = LabelOf(bonusFirst, "TextContent");
    page->textButtonBonusFirst = TextOf(bonusFirst, "ButtonOk");
    // Nothing else in this function assigns networkBox or findOpponentsBox, so these lookups have
    // to come after the dialog list above.
    page->textButApply = TextOf(page->networkBox.get(), "ButtonApply");
    page->textButCancel = TextOf(page->networkBox.get(), "ButtonCancel");
    page->textFindOpponents = LabelOf(page->findOpponentsBox.get(), "Title");
    page->resultOnlineBox = dialog("resultOnlineBox");
    page->parentResultOnline = Child(canvas, "ParentResultOnline");
    page->containHeroConstruct = Child(canvas, "ContainHeroConstruct");
    page->containAchievement = Child(canvas, "ContainAchievement");
    page->containShopItem = Child(canvas, "ContainShopItem");
    page->containHighScore = Child(canvas, "ContainHighScore");
    page->containOpenBox = Child(canvas, "ContainOpenBox");

    // Comes after the page is added and the camera is under its rig, since the animator's handler
    // refers to the page and the follow origin is read from the camera.
    CameraAnimator(camera, page);
    // The page woke before its references were set: publish them and label the page now.
    page->PublishReferences();
    // Kept after the lookups, because a text field filled later would miss this pass.
    page->ChangeAllLanguage();
    return page;
}

}  // namespace glacier
