#include "ui/MainGameLayout.h"

#include <string>
#include <vector>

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

using namespace ui;

constexpr Color kPanel{0.07f, 0.19f, 0.36f, 0.88f};
constexpr Color kButton{0.16f, 0.5f, 0.86f, 1};
constexpr Color kButtonWarm{0.98f, 0.62f, 0.16f, 1};
constexpr Color kDim{0.02f, 0.06f, 0.12f, 0.6f};
constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Color kIce{0.62f, 0.92f, 1.0f, 1};

// Binds a button's click to an operation of the page (skipped once the page is gone).
void Bind(Button* b, PageMainGame* page, void (PageMainGame::*fn)()) {
    Ref<PageMainGame> ref(page);
    b->onClick = [ref, fn] {
        if (PageMainGame* p = ref.get()) (p->*fn)();
    };
}

Label* TextOf(Button* b) { return LabelOf(b->gameObject(), "Text"); }

// A dialog shell: hidden, a dim backdrop that swallows taps, a centred panel with a "Title", an
// open/close animator that switches the dialog off at the end of its close.
GameObject* Dialog(const std::string& name, GameObject* parent, Vec2 size = {420, 420}) {
    GameObject* d = Fill(name, parent);
    Image* dim = AddImage(d, "", kDim);
    dim->cornerRadius = 0;
    GameObject* panel = Box("Panel", d, {0.5f, 0.5f}, {0, 0}, size);
    AddImage(panel, "panel", kPanel);
    AddLabel(Box("Title", panel, {0.5f, 1}, {0, -36}, {size.x - 40, 48}), "", 32, 0);
    // The panel pops in while the dim backdrop fades in over the whole screen.
    auto* animator = d->AddComponent<Animator>();
    Animator::SetupPanel(*animator, 0.25f, 0.2f, true);
    animator->scaleTarget = panel;
    animator->fadeImage = dim;
    // Opening, the dialog sounds (its box plays the message sound).
    for (AnimatorState& s : animator->states)
        if (s.name == "Open") s.events.emplace_back("PlayAudioShow", 0.001f);
    Ref<GameObject> box(d);
    animator->onEvent = [box](std::string_view ev) {
        if (ev == "PlayAudioShow")
            if (GameObject* b = box.get()) b->SendMessage(ev);
    };
    d->AddComponent<DeactiveMessageBox>();
    d->SetActive(false);
    return d;
}

// A page root with the child "MainCamera" where its page controller sits.
GameObject* PageRoot(const std::string& name, GameObject* canvas) {
    GameObject* root = Fill(name, canvas);
    Fill("MainCamera", root);
    root->SetActive(false);
    return root;
}

// A counter on the main page: a button with an icon, a number and a "+" anchor.
Button* Counter(const std::string& name, GameObject* parent, Vec2 pos, const char* icon, Color tint,
                const std::string& anchorName, Label*& number, GameObject*& anchor) {
    GameObject* go = Box(name, parent, {0, 1}, pos, {150, 52});
    AddImage(go, "panel", kPanel);
    auto* b = go->AddComponent<Button>();
    AddImage(Box("Icon", go, {0, 0.5f}, {26, 0}, {40, 40}), icon, tint)->raycastTarget = false;
    number = AddLabel(Box("Text", go, {0, 0.5f}, {92, 0}, {90, 44}), "0", 30, 0, tint);
    anchor = Box(anchorName, go, {0.5f, 0}, {0, -20}, {10, 10});
    return b;
}

// The parked patrol sled shown beside the track on the main page.
GameObject* PoliceSledTemplate(GameObject* holder) {
    GameObject* car = GameObject::Create("PoliceCar", holder);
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
    part("Stripe", {0, 0.75f, 0}, {2.25f, 0.25f, 4.25f}, {0.1f, 0.25f, 0.7f, 1}, MeshShape::Box);
    part("Cabin", {0, 1.5f, -0.3f}, {1.8f, 0.7f, 2.0f}, {0.25f, 0.45f, 0.65f, 1}, MeshShape::Box);
    auto* red = part("LightRed", {-0.45f, 2.0f, -0.3f}, {0.35f, 0.25f, 0.35f}, {1, 0.15f, 0.1f, 1}, MeshShape::Box);
    red->material.emission = {1, 0.1f, 0.05f, 1};
    auto* blue = part("LightBlue", {0.45f, 2.0f, -0.3f}, {0.35f, 0.25f, 0.35f}, {0.1f, 0.3f, 1, 1}, MeshShape::Box);
    blue->material.emission = {0.1f, 0.3f, 1, 1};
    part("RunnerLeft", {-0.9f, 0.1f, 0}, {0.15f, 0.15f, 4.6f}, {0.3f, 0.32f, 0.36f, 1}, MeshShape::Box);
    part("RunnerRight", {0.9f, 0.1f, 0}, {0.15f, 0.15f, 4.6f}, {0.3f, 0.32f, 0.36f, 1}, MeshShape::Box);
    car->SetActive(false);
    return car;
}

// Rosters for a scene that has none yet: the default hero "001" and its board "001".
void EnsureDefaultRoster(GameObject* holder) {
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
        r->size = {0.9f, 0.12f, 2.2f};
        r->material.color = HeroLook{}.board;
        board->SetActive(false);
        Modules::listSkisUse.push_back(board);
    }
}

// The camera's moves: the menu view, the move into the play position (whose end starts the run)
// and the run, where the camera controller takes over and follows the hero.
void CameraAnimator(GameObject* camera, PageMainGame* page) {
    auto* a = camera->GetComponent<Animator>();
    if (!a) a = camera->AddComponent<Animator>();
    a->states = {
        {"CameraMenu", 1.0f, true, "", {}, false, {1, 1, 1}, {1, 1, 1}, false},
        {"CameraMenuStart", 1.0f, false, "CameraMenuRun", {}, false, {1, 1, 1}, {1, 1, 1}, false},
        {"CameraMenuRun", 1.0f, true, "", {}, false, {1, 1, 1}, {1, 1, 1}, false},
    };
    a->transitions = {{"", "TriReset", "CameraMenu"}, {"CameraMenu", "TriPlay", "CameraMenuStart"}};
    a->entryState = "CameraMenu";
    a->Play("CameraMenu");
    Ref<PageMainGame> ref(page);
    a->onEvent = [ref](std::string_view ev) {
        if (ev == "CameraMenuStart.end")
            if (PageMainGame* p = ref.get()) p->StartMainGame();
    };
    if (!camera->GetComponent<CameraController>()) {
        auto* follow = camera->AddComponent<CameraController>();
        follow->originPoint = camera->transform().position();
        follow->originAngle = camera->transform().eulerAngles();
    }
}

}  // namespace

PageMainGame* BuildMainGameLayout(GameObject* camera, GameObject* canvas, GameObject* mainPageRoot) {
    if (!camera || !canvas || !mainPageRoot) return nullptr;
    // Presses reach the controls before the other components update.
    bool haveEvents = false;
    for (auto& r : Engine::Get().roots())
        if (!r->IsDestroyed() && r->GetComponent<UIEventSystem>()) haveEvents = true;
    if (!haveEvents) GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();

    // Holders of templates: hidden, never cleared by the run.
    GameObject* templates = GameObject::Create("Templates", canvas);
    templates->SetActive(false);
    GameObject* models = GameObject::Create("ModelTemplates");
    models->SetActive(false);

    // The camera hangs from a rig root that the page lifts to the ground of the rebuilt track.
    GameObject* rig = GameObject::Create("CameraRig");
    camera->SetParent(rig, true);

    auto* page = camera->AddComponent<PageMainGame>();
    page->parentCam = rig;
    page->containMainGame = mainPageRoot;

    // ---- Main-page controls ----
    GameObject* menu = Fill("ContainUIMenu", mainPageRoot);
    page->containUIMenu = menu;
    Label* skisNumber = nullptr;
    Label* keyNumber = nullptr;
    GameObject* skisAnchor = nullptr;
    GameObject* keyAnchor = nullptr;
    Bind(Counter("ButtonSkisMenu", menu, {90, -46}, "hoverboard", kIce, "ParentSkis", skisNumber, skisAnchor), page,
         &PageMainGame::ButtonSkisMenuClick);
    Bind(Counter("ButtonKeyMenu", menu, {250, -46}, "key", kIce, "ParentKey", keyNumber, keyAnchor), page,
         &PageMainGame::ButtonKeyMenuClick);
    page->textTotalSkis = page->textSkis = skisNumber;
    page->textTotalKeys = page->textKey = keyNumber;
    page->parentSkis = skisAnchor;
    page->parentKey = keyAnchor;
    page->textNoteGetFree =
        OverWorld(AddLabel(Box("TextNoteGetFree", menu, {0, 1}, {170, -88}, {320, 28}), "", 20, 1, kIce), 2.0f);
    Bind(MakeButton("ButtonSetting", menu, {1, 1}, {-118, -46}, {60, 60}, "", kPanel), page,
         &PageMainGame::ButtonSettingClick);
    AddImage(Box("Icon", Child(menu, "ButtonSetting"), {0.5f, 0.5f}, {0, 0}, {40, 40}), "gear")->raycastTarget = false;

    // The tap to play covers the middle of the screen, under the buttons.
    Button* tap = MakeButton("ButtonTapToPlay", menu, {0.5f, 0.5f}, {0, 40}, {480, 420}, "", Color::clear());
    {
        Ref<PageMainGame> ref(page);
        tap->onClick = [ref] {
            if (PageMainGame* p = ref.get()) p->ClickPlayGame(true);
        };
    }
    tap->gameObject()->SetSiblingIndex(0);
    // Above the hero, who stands in the middle of the lower half: white on a dark rim, so it reads
    // over the pale sky and over blue obstacles alike.
    page->textTapToPlay =
        OverWorld(AddLabel(Box("TextTapToPlay", tap->gameObject(), {0.5f, 1}, {0, -110}, {440, 56}), "", 40, 0), 3.5f);

    Bind(MakeButton("ButtonMissions", menu, {0, 1}, {82, -150}, {152, 56}, "", kButton), page,
         &PageMainGame::ButtonMissionsClick);
    Bind(MakeButton("ButtonChallenge", menu, {1, 1}, {-82, -150}, {152, 56}, "", kButton), page,
         &PageMainGame::ButtonChallengeClick);
    page->textButMission = TextOf(Child(menu, "ButtonMissions")->GetComponent<Button>());
    page->textButChallenge = TextOf(Child(menu, "ButtonChallenge")->GetComponent<Button>());
    Button* video = MakeButton("ButtonUpVideo", menu, {0.5f, 1}, {0, -150}, {150, 56}, "", kButtonWarm);
    page->textButUpVideo = TextOf(video);  // the free-reward video (adverts) binds this button

    struct NavButton {
        const char* name;
        const char* icon;
        Ref<Label> PageMainGame::*label;
        void (PageMainGame::*click)();
        Vec2 pos;
        Color color;
    };
    const NavButton nav[] = {
        {"ButtonTopRun", "trophy", &PageMainGame::textButTopRun, &PageMainGame::ButtonRankingClick, {-174, 150},
         kButton},
        {"ButtonHero", "avatar", &PageMainGame::textButHero, &PageMainGame::ButtonHeroClick, {-58, 150}, kButton},
        {"ButtonShop", "coin", &PageMainGame::textButShop, &PageMainGame::ButtonShopClick, {58, 150}, kButton},
        {"ButtonOnline", "play", &PageMainGame::textButOnline, &PageMainGame::ButtonOnlineClick, {174, 150},
         kButtonWarm},
    };
    for (const NavButton& n : nav) {
        Button* b = MakeButton(n.name, menu, {0.5f, 0}, n.pos, {112, 96}, "", n.color);
        Bind(b, page, n.click);
        AddImage(Box("Icon", b->gameObject(), {0.5f, 1}, {0, -26}, {38, 38}), n.icon)->raycastTarget = false;
        // The label sits under the icon, on one line or two ("ONLINE-" / "RENNEN").
        UIRect* text = Child(b->gameObject(), "Text")->GetComponent<UIRect>();
        text->Place({0.5f, 0}, {0, 26}, {106, 44});
        TextOf(b)->fontSize = 20;
        page->*n.label = TextOf(b);
    }
    struct SmallButton {
        const char* name;
        const char* icon;
        void (PageMainGame::*click)();
        Vec2 anchor, pos;
        Color color;
    };
    const SmallButton small[] = {
        {"ButtonShare", "ring", &PageMainGame::ButtonShareFacebook, {0, 0}, {60, 60}, kButton},
        {"ButtonInvite", "avatar", &PageMainGame::ButtonInviteFacebook, {0, 0}, {160, 60}, kButton},
        {"ButtonRate", "star", &PageMainGame::ButtonRateClick, {1, 0}, {-60, 60}, kButtonWarm},
    };
    for (const SmallButton& sb : small) {
        Button* b = MakeButton(sb.name, menu, sb.anchor, sb.pos, {90, 50}, "", sb.color);
        Bind(b, page, sb.click);
        AddImage(Box("Icon", b->gameObject(), {0.5f, 0.5f}, {0, 0}, {34, 34}), sb.icon)->raycastTarget = false;
    }

    // ---- Run HUD ----
    GameObject* play = Fill("ContainUIPlay", mainPageRoot);
    page->containUIPlay = play;
    GameObject* touch = Fill("TouchArea", play);
    auto* area = touch->AddComponent<PointerArea>();
    {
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
    GameObject* top = Box("TopHud", play, {1, 1}, {-12, -12}, {220, 150}, {1, 1});
    AddImage(Box("IconScore", top, {1, 1}, {-200, -24}, {30, 30}), "star", kGold)->raycastTarget = false;
    page->textScorePlay = OverWorld(AddLabel(Box("TextScorePlay", top, {1, 1}, {-90, -24}, {170, 40}), "0000000", 34, 0));
    page->textScorePlay->align = TextAlign::Left;
    AddImage(Box("IconCoin", top, {1, 1}, {-200, -70}, {30, 30}), "coin", kGold)->raycastTarget = false;
    page->textCoinPlay = OverWorld(AddLabel(Box("TextCoinPlay", top, {1, 1}, {-90, -70}, {170, 40}), "0", 34, 0, kGold));
    page->textCoinPlay->align = TextAlign::Left;
    GameObject* mult = Box("XPoint", top, {1, 1}, {-40, -116}, {64, 40});
    AddImage(mult, "panel", kButtonWarm)->raycastTarget = false;
    page->textXPointPlay = AddLabel(Fill("TextXPointPlay", mult), "x1", 28, 0);

    Button* pause = MakeButton("ButtonPause", play, {0, 1}, {40, -40}, {56, 56}, "", kPanel);
    Image* pauseIcon = AddImage(Box("Icon", pause->gameObject(), {0.5f, 0.5f}, {0, 0}, {34, 34}), "pause");
    pauseIcon->raycastTarget = false;
    Bind(pause, page, &PageMainGame::ButtonPauseGameClick);
    auto* pauseState = pause->gameObject()->AddComponent<ButtonStatus>();
    pauseState->myBackground = pause->gameObject()->GetComponent<Image>();
    pauseState->myText = TextOf(pause);
    pauseState->myIcon = pauseIcon;
    pauseState->enableColorBackground = kPanel;
    page->buttonPause = pauseState;

    GameObject* marker = Box("PanelHighScoreNow", play, {0, 1}, {120, -110}, {200, 64});
    AddImage(marker, "panel", kPanel)->raycastTarget = false;
    AddImage(Box("Avatar", marker, {0, 0.5f}, {34, 0}, {52, 52}), "")->raycastTarget = false;
    AddLabel(Box("TextHighScore", marker, {0, 1}, {126, -18}, {140, 26}), "", 20, 1);
    page->textHighScore = AddLabel(Box("TextScoreHighScore", marker, {0, 0}, {126, 20}, {140, 30}), "", 26, 0, kGold);
    marker->SetActive(false);
    page->panelHighScoreNow = marker;

    GameObject* view = Box("PanelViewEnemy", play, {1, 0.5f}, {-80, 120}, {140, 230});
    AddImage(view, "panel", kPanel)->raycastTarget = false;
    AddImage(Fill("Image", view, 6), "")->raycastTarget = false;
    view->SetActive(false);
    page->panelViewEnemy = view;

    GameObject* guide = Box("PanelGameGuide", play, {0.5f, 0.5f}, {0, 120}, {420, 150});
    // A dark pill under the hint keeps its white letters readable over snow and a pale sky.
    // The hint's box holds two lines, so a long hint wraps instead of shrinking.
    AddImage(Box("TextGuideBack", guide, {0.5f, 1}, {0, -40}, {448, 96}), "panel", kPanel)->raycastTarget = false;
    AddLabel(Box("TextGuide", guide, {0.5f, 1}, {0, -40}, {416, 88}), "", 32, 0);
    AddImage(Box("ArrowGuide", guide, {0.5f, 0}, {0, 12}, {80, 80}), "arrow", kIce)->raycastTarget = false;
    // Points left at the head-start button, the lowest of the run's consumable buttons (its middle
    // is at 64, 198 on the reference screen; the panel's lower left corner at 30, 445).
    Image* itemBuy = AddImage(Box("IconItemBuy", guide, {0, 0}, {130, -247}, {70, 70}), "arrow", kGold);
    itemBuy->raycastTarget = false;
    itemBuy->SetEnabled(false);
    guide->SetActive(false);
    page->panelGameGuide = guide;

    auto runPanel = [&](const char* name, Vec2 pos) {
        GameObject* p = Box(name, play, {0.5f, 1}, pos, {300, 56});
        AddImage(p, "panel", kPanel)->raycastTarget = false;
        AddImage(Box("Icon", p, {0, 0.5f}, {30, 0}, {40, 40}), "")->raycastTarget = false;
        AddLabel(Box("Text", p, {0, 0.5f}, {170, 0}, {230, 44}), "", 24, 1);
        p->SetActive(false);
        return p;
    };
    // The mission's panel: the token's icon and the count ("3/10"); the challenge's: the word's
    // letters, one label each in a row under "Content" (the first is the template "Text").
    page->panelMissions = runPanel("PanelMissions", {0, -190});
    if (GameObject* p = page->panelMissions.get()) {
        if (GameObject* icon = p->Find("Icon")) icon->name = "IconMissions";
        if (GameObject* text = p->Find("Text")) text->name = "TextMissions";
    }
    GameObject* challenge = Box("PanelChallenge", play, {0.5f, 1}, {0, -250}, {300, 56});
    AddImage(challenge, "panel", kPanel)->raycastTarget = false;
    GameObject* letters = Box("Content", challenge, {0.5f, 0.5f}, {0, 0}, {280, 48});
    auto* row = letters->AddComponent<LayoutGroup>();
    row->axis = LayoutGroup::Axis::Horizontal;
    row->spacing = 2;
    row->fitContent = true;
    AddLabel(Box("Text", letters, {0, 0.5f}, {0, 0}, {22, 44}), "", 28, 0);
    challenge->SetActive(false);
    page->panelChallenge = challenge;

    GameObject* mes = Box("ContainMesItems", play, {0, 0}, {304, 150}, {0, 0});
    mes->transform().localScale = {ui::kTimerContainerScale, ui::kTimerContainerScale, 1};
    page->containMesItems = mes;
    page->containButtonBuy = Box("ContainButtonBuy", play, {0, 0}, {16, 150}, {0, 0}, {0, 0});
    page->containEffectAddPoint = Box("ContainEffectAddPoint", play, {0.5f, 0.5f}, {0, 60}, {0, 0});
    play->SetActive(false);

    // ---- Effects and banners over the run ----
    auto banner = [&](const char* name, Color color) {
        GameObject* b = Fill(name, mainPageRoot);
        AddImage(b, "", color)->raycastTarget = false;
        OverWorld(AddLabel(Box("Text", b, {0.5f, 0.5f}, {0, 0}, {440, 120}), "", 48, 0, kGold), 3.0f);
        b->SetActive(false);
        return b;
    };
    page->panelBonus = banner("PanelBonus", Color::clear());
    page->panelCrackGlass = banner("PanelCrackGlass", Color{1, 1, 1, 0.15f});
    page->panelBGEffectBonus = banner("PanelBGEffectBonus", Color{0.3f, 0.1f, 0.6f, 0.5f});
    page->panelTextEffectBonus = banner("PanelTextEffectBonus", Color::clear());
    page->panelTextEffectWinLose = banner("PanelTextEffectWinLose", Color::clear());

    // ---- Templates ----
    page->panelShowEatItemsLeft = BuildTimerPanelTemplate(templates, true);
    page->panelShowEatItemsRight = BuildTimerPanelTemplate(templates, false);
    GameObject* buy = BuildConsumableButtonTemplate(templates);
    buy->AddComponent<ButtonItemBuy>();
    page->panelShowBuyItems = buy;
    page->panelEffectAddPoint = BuildAddPointTemplate(templates);
    page->policeCar = PoliceSledTemplate(models);
    page->pointPoliceCar = {7.5f, 0, 9};
    // Off the menu view to the left; the chaser runs in from there to its near spot at the start.
    page->pointStartEnemyLeft = {-2.5f, 0, -3.5f};
    if (!page->enemyLeft) {
        GameObject* chaser = BuildChaserModel("EnemyLeft", models);
        page->enemyLeft = chaser;
    }
    EnsureDefaultRoster(models);

    // ---- Dialogs ----
#define GLACIER_LAYOUT_DIALOG(name) page->name = Dialog(#name, canvas);
    GLACIER_PAGE_DIALOG_FIELDS(GLACIER_LAYOUT_DIALOG)
#undef GLACIER_LAYOUT_DIALOG
    GameObject* saveMe = Dialog("mesSaveMeBox", canvas, {380, 300});
    page->textTotalKeySave = AddLabel(Box("TextTotalKey", Child(saveMe, "Panel"), {0.5f, 0.5f}, {0, 10}, {300, 50}),
                                      "", 36, 0, kIce);
    page->textNeedKeys = AddLabel(Box("TextNeedKeys", Child(saveMe, "Panel"), {0.5f, 0}, {0, 50}, {340, 40}), "",
                                  26, 1);
    page->mesSaveMeBox = saveMe;
    page->mesNotEnoughKey = Dialog("mesNotEnoughKey", canvas, {380, 240});
    GameObject* bonusFirst = Dialog("bonusFirstBox", canvas);
    page->bonusFirstBox = bonusFirst;
    page->textTitleBonusFirst = LabelOf(bonusFirst, "Title");
    page->textContentBonusFirst =
        AddLabel(Box("TextContent", Child(bonusFirst, "Panel"), {0.5f, 0.5f}, {0, 10}, {360, 200}), "", 24, 1);
    page->textButtonBonusFirst =
        TextOf(MakeButton("ButtonOk", Child(bonusFirst, "Panel"), {0.5f, 0}, {0, 50}, {200, 60}, "", kButtonWarm));
    GameObject* network = page->networkBox.get();
    page->textButApply =
        TextOf(MakeButton("ButtonApply", Child(network, "Panel"), {0.5f, 0}, {-90, 50}, {160, 60}, "", kButton));
    page->textButCancel =
        TextOf(MakeButton("ButtonCancel", Child(network, "Panel"), {0.5f, 0}, {90, 50}, {160, 60}, "", kPanel));
    page->textFindOpponents = LabelOf(page->findOpponentsBox.get(), "Title");
    page->resultOnlineBox = Dialog("resultOnlineBox", canvas);
    GameObject* resultParent = Fill("ParentResultOnline", canvas);
    resultParent->SetActive(false);
    page->parentResultOnline = resultParent;

    // ---- Other pages ----
    page->containHeroConstruct = PageRoot("ContainHeroConstruct", canvas);
    page->containAchievement = PageRoot("ContainAchievement", canvas);
    page->containShopItem = PageRoot("ContainShopItem", canvas);
    page->containHighScore = PageRoot("ContainHighScore", canvas);
    page->containOpenBox = PageRoot("ContainOpenBox", canvas);

    CameraAnimator(camera, page);
    // The page woke before its references were set: publish them and label the page now.
    page->PublishReferences();
    page->ChangeAllLanguage();
    return page;
}

}  // namespace glacier
