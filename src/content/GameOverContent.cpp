// The end of a run in the main scene: the save-me offer inside its dialog shell, the new-high-score
// page inside its page root, the run banners, the resume countdown, and the calls that tie the
// hero, the camera, the track and the main page to them.
#include "content/GameOverContent.h"

#include <string>

#include "content/ContentRegistry.h"
#include "content/ScreenData.h"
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

HeroController* Hero() {
    GameObject* h = Modules::mainCharacter.get();
    return h ? h->GetComponent<HeroController>() : nullptr;
}

// The offer (data/ui/save_me.json): a radial countdown round the price button, the keys owned,
// the title line.
void BuildSaveMe(GameObject* shell) {
    auto* offer = shell->AddComponent<MessageSaveMe>();
    offer->textSaveMe = LabelOf(shell, "Title");
    offer->totalTextKey = LabelOf(shell, "TextTotalKey");
    offer->iconCooldown = ImageOf(shell, "IconCooldown");
    GameObject* pay = Child(shell, "ButtonSaveMe");
    offer->textKey = pay ? LabelOf(pay, "Text") : nullptr;
    // The video button offers a rewarded advert; it stays hidden while there is no advert to show.
    if (GameObject* video = Child(shell, "ButtonUpVideo")) {
        offer->textButUpVideo = LabelOf(video, "Text");
        offer->butShareVideo = video;
    }
    Ref<MessageSaveMe> ref(offer);
    if (Button* b = pay ? pay->GetComponent<Button>() : nullptr)
        b->onClick = [ref] {
            if (MessageSaveMe* m = ref.get()) m->ButtonSaveMeClick();
        };
    // A tap on the dim backdrop declines (the panel takes its own taps).
    if (Button* outside = shell->GetComponent<Button>())
        outside->onClick = [ref] {
            if (MessageSaveMe* m = ref.get()) m->PanelOutsideClick();
        };
}

// The page (data/ui/high_score.json): its title, the best score, the hint; the hero walks in below
// them; a tap anywhere continues.
void BuildHighScorePage(GameObject* root) {
    GameObject* holder = root ? root->Find("MainCamera") : nullptr;
    if (!holder || !BuildScreen("high_score", root)) return;
    auto* page = holder->AddComponent<PageHighScore>();
    page->textTitleHighScore = LabelOf(root, "TextTitleHighScore");
    page->textHighScore = LabelOf(root, "TextHighScore");
    if (Label* score = page->textHighScore.get()) score->gameObject()->AddComponent<EffectUpScore>();
    page->textTapToContinue = LabelOf(root, "TextTapToContinue");
    // Offsets from the camera: the hero comes in from the left and stops where the run's hero stood.
    page->pointBeginHero = {-5.0f, -4.5f, 7.5f};
    page->pointShowHero = {0.0f, -4.5f, 7.5f};
    page->angleBeginHero = {0.0f, 155.0f, 0.0f};
    Ref<PageHighScore> ref(page);
    holder->AddComponent<Button>()->onClick = [ref] {
        if (PageHighScore* p = ref.get()) p->TapToContinue();
    };
}

/// Gives a banner's lines (the child "Lines", its child 1, which the banner operations fill) a
/// gradient each, and an animator that pops it in and hides it at the end of `state`.
void BuildBanner(GameObject* banner, const char* state, float seconds) {
    if (!banner) return;
    if (GameObject* lines = banner->Find("Lines"))
        for (int i = 0; i < lines->childCount(); ++i)
            lines->GetChild(i)->AddComponent<Gradient>()->StartColor = Color::white();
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
    GameObject* number = BuildScreen("count_time", templates);
    if (number) number->AddComponent<UpdateCountTime>();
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
    BuildBanner(Modules::panelTextEffectWinLose.get(), "TextEffectWinLoseRun", 2.5f);
    BuildBanner(Modules::panelTextEffectBonus.get(), "TextEffectBonusRoadRun", 2.0f);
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
