// The end of a run in the main scene: the save-me offer inside its dialog shell, the new-high-score
// page inside its page root, the run banners, the resume countdown, and the calls that tie the
// hero, the camera, the track and the main page to them.
#include "content/GameOverContent.h"

#include <string>

#include "content/ContentRegistry.h"
#include "core/Modules.h"
#include "platform/Animator.h"
#include "platform/UI.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/MessageSaveMe.h"
#include "runner/pickups/EffectUpScore.h"
#include "track/TrackHooks.h"
#include "ui/MainGameHooks.h"
#include "ui/PageMainGame.h"
#include "ui/UiBuild.h"
#include "ui/gameover/Banners.h"
#include "ui/gameover/FocusPause.h"
#include "ui/gameover/GameOverHooks.h"
#include "ui/gameover/MessageTimeCount.h"
#include "ui/gameover/PageHighScore.h"

namespace glacier {

namespace {

using namespace ui;

constexpr Color kGold{1.0f, 0.84f, 0.25f, 1};
constexpr Color kIce{0.62f, 0.92f, 1.0f, 1};
constexpr Color kKeyButton{0.16f, 0.62f, 0.9f, 1};
constexpr Color kInk{0.05f, 0.1f, 0.2f, 0.55f};

HeroController* Hero() {
    GameObject* h = Modules::mainCharacter.get();
    return h ? h->GetComponent<HeroController>() : nullptr;
}

/// Swallows taps on a panel so they do not reach the dismissing backdrop behind it.
void SwallowTaps(GameObject* panel) {
    if (panel && !panel->GetComponent<PointerArea>()) panel->AddComponent<PointerArea>();
}

// The offer: a radial countdown round the price button, the keys owned, the title line.
void BuildSaveMe(GameObject* shell) {
    GameObject* panel = Child(shell, "Panel");
    if (!panel) return;
    auto* offer = shell->AddComponent<MessageSaveMe>();
    offer->textSaveMe = LabelOf(shell, "Title");
    // The keys owned, under the countdown, after a small key.
    Label* owned = LabelOf(shell, "TextTotalKey");
    if (!owned) owned = AddLabel(Box("TextTotalKey", panel, {0.5f, 0}, {0, 0}, {100, 40}), "", 30, 0, kIce);
    owned->gameObject()->GetComponent<UIRect>()->Place({0.5f, 0}, {22, 34}, {90, 40});
    owned->fontSize = 30;
    offer->totalTextKey = owned;
    AddImage(Box("IconKeyOwned", panel, {0.5f, 0}, {-30, 34}, {30, 30}), "key", kIce)->raycastTarget = false;

    // The countdown sweeps round the price button like a clock hand.
    GameObject* ring = Box("IconCooldown", panel, {0.5f, 0.5f}, {0, -4}, {156, 156});
    Image* cooldown = AddImage(ring, "circle", kGold);
    cooldown->fillMethod = FillMethod::Radial;
    cooldown->raycastTarget = false;
    offer->iconCooldown = cooldown;
    Button* pay = MakeButton("ButtonSaveMe", panel, {0.5f, 0.5f}, {0, -4}, {124, 124}, "", kKeyButton);
    pay->gameObject()->GetComponent<Image>()->cornerRadius = 62;
    AddImage(Box("IconKey", pay->gameObject(), {0.5f, 0.5f}, {-20, 0}, {44, 44}), "key", kIce)->raycastTarget = false;
    Label* price = LabelOf(pay->gameObject(), "Text");
    price->fontSize = 40;
    price->gameObject()->GetComponent<UIRect>()->Place({0.5f, 0.5f}, {24, 0}, {56, 56});
    offer->textKey = price;
    // The video button offers a rewarded advert; it stays hidden while there is no advert to show.
    Button* video = MakeButton("ButtonUpVideo", panel, {0.5f, 0}, {0, -44}, {220, 56}, "", kInk);
    offer->textButUpVideo = LabelOf(video->gameObject(), "Text");
    offer->butShareVideo = video->gameObject();
    video->gameObject()->SetActive(false);

    Ref<MessageSaveMe> ref(offer);
    pay->onClick = [ref] {
        if (MessageSaveMe* m = ref.get()) m->ButtonSaveMeClick();
    };
    // A tap on the dim backdrop declines.
    auto* outside = shell->AddComponent<Button>();
    outside->onClick = [ref] {
        if (MessageSaveMe* m = ref.get()) m->PanelOutsideClick();
    };
    SwallowTaps(panel);
}

// The page: its title, the best score, the hint; the hero walks in below them; a tap anywhere
// continues.
void BuildHighScorePage(GameObject* root) {
    GameObject* holder = root ? root->Find("MainCamera") : nullptr;
    if (!holder) return;
    auto* page = holder->AddComponent<PageHighScore>();
    // A soft panel behind the title and the number keeps them readable against the bright sky.
    AddImage(Box("ScorePanel", root, {0.5f, 1}, {0, -152}, {420, 190}), "panel", kInk)->raycastTarget = false;
    page->textTitleHighScore = AddLabel(Box("TextTitleHighScore", root, {0.5f, 1}, {0, -110}, {440, 70}), "", 46, 0, kGold);
    page->textHighScore = AddLabel(Box("TextHighScore", root, {0.5f, 1}, {0, -190}, {440, 90}), "0", 72, 0);
    page->textHighScore->gameObject()->AddComponent<EffectUpScore>();
    page->textTapToContinue =
        AddLabel(Box("TextTapToContinue", root, {0.5f, 0}, {0, 90}, {440, 50}), "", 30, 0, Color(0.1f, 0.3f, 0.56f, 1));
    // Offsets from the camera: the hero comes in from the left and stops where the run's hero stood.
    page->pointBeginHero = {-5.0f, -4.5f, 7.5f};
    page->pointShowHero = {0.0f, -4.5f, 7.5f};
    page->angleBeginHero = {0.0f, 155.0f, 0.0f};
    Ref<PageHighScore> ref(page);
    holder->AddComponent<Button>()->onClick = [ref] {
        if (PageHighScore* p = ref.get()) p->TapToContinue();
    };
}

/// Gives a banner the lines the banner operations fill (its child 1), each with a gradient, and
/// an animator that pops it in and hides it at the end of `state`.
void BuildBanner(GameObject* banner, int lines, const char* state, float seconds) {
    if (!banner) return;
    while (banner->childCount() < 1) Fill("Backdrop", banner);
    GameObject* holder = GameObject::Create("Lines", banner);
    holder->layer = banner->layer;
    holder->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {0, 40}, {460, 260});
    holder->SetSiblingIndex(1);
    const float sizes[] = {64, 36, 34};
    for (int i = 0; i < lines; ++i) {
        Label* l = AddLabel(Box("Line" + std::to_string(i), holder, {0.5f, 1}, {0, -50.0f - 80.0f * i}, {460, 80}), "",
                            sizes[i < 3 ? i : 2], 0);
        l->gameObject()->AddComponent<Gradient>()->StartColor = Color::white();
        OverWorld(l, i == 0 ? 3.5f : 2.5f);
    }
    auto* anim = banner->GetComponent<Animator>();
    if (!anim) anim = banner->AddComponent<Animator>();
    AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    AnimatorState run;
    run.name = state;
    run.length = seconds;
    run.animateScale = true;
    run.scaleFrom = {0.6f, 0.6f, 1};
    run.scaleTo = {1, 1, 1};
    run.deactivateAtEnd = true;
    run.next = "Idle";
    anim->states = {idle, run};
    anim->entryState = "Idle";
    banner->AddComponent<PlayAudioOnEnable>();
}

// The resume countdown in the count dialog: "Resume in" above a big number.
void BuildCountdown(GameObject* dialog, GameObject* templates) {
    if (!dialog || !templates) return;
    GameObject* panel = Child(dialog, "Panel");
    auto* count = dialog->AddComponent<MessageTimeCount>();
    count->textStartIn = panel ? LabelOf(panel, "Title") : nullptr;
    GameObject* number = Box("EffectTimeShow", templates, {0.5f, 0.5f}, {0, 0}, {200, 160});
    AddLabel(number, "3", 120, 0, kGold);
    number->AddComponent<UpdateCountTime>();
    number->SetActive(false);
    count->effectTimeShow = number;
}

}  // namespace

void WireGameOverConnections() {
    HeroHooks::handleGameOver = [] { Modules::HandleGameOver(); };
    HeroHooks::resetTimeFollow = [] {
        if (CameraController* c = CameraController::Main()) c->ResetTimeFollow();
    };
    HeroHooks::setTimeFollow = [](float t) {
        if (CameraController* c = CameraController::Main()) c->SetTimeFollow(t);
    };
    HeroHooks::lowerCameraPitch = [](float degrees) {
        if (CameraController* c = CameraController::Main()) c->LowerPitch(degrees);
    };
    TrackHooks::heroGroundNear = [] {
        HeroController* h = Hero();
        return h ? h->GetGroundNear() : 0.0f;
    };
    TrackHooks::showMessageBonusRoad = [](int kind) { Modules::ShowMessageBonusRoad(kind); };
    // Back to the main page for the next run, once the frame that ended the run is through.
    GameOverHooks::returnToMainPage = [] {
        if (PageMainGame* page = PageMainGame::Current()) page->Invoke("ResetGame", &PageMainGame::ResetGame, 0.0f);
    };
}

void BuildGameOverContent(MainGameParts& parts) {
    if (GameObject* box = Modules::mesSaveMeBox.get()) BuildSaveMe(box);
    BuildHighScorePage(Modules::containHighScore.get());
    BuildBanner(Modules::panelTextEffectWinLose.get(), 3, "TextEffectWinLoseRun", 2.5f);
    BuildBanner(Modules::panelTextEffectBonus.get(), 2, "TextEffectBonusRoadRun", 2.0f);
    GameObject* templates = nullptr;
    if (parts.canvas) {
        templates = GameObject::Create("GameOverTemplates", parts.canvas);
        templates->SetActive(false);
    }
    if (PageMainGame* page = PageMainGame::Current()) {
        BuildCountdown(page->mesCountTime.get(), templates);
        // A run stops when the game loses the focus and resumes through the countdown.
        if (parts.camera) parts.camera->AddComponent<FocusPause>()->countDialog = page->mesCountTime;
    }
}

void RegisterGameOverContent() {
    // After the main page's layout, whose shells and page roots these fill.
    ContentRegistry::AddMainGameBuilder([](MainGameParts& parts) { BuildGameOverContent(parts); }, 20);
}

}  // namespace glacier
