/*
 * Runs the new high score page: it shows the saved best score while the player's hero walks in,
 * then hands over to the pages that follow. "CallStart" arrives as a message when the page is
 * opened and resets its state, and Update moves the hero each frame. A tap message or the Escape
 * key leaves the page, once per opening.
 */
#include "ui/gameover/PageHighScore.h"

#include <cmath>
#include <string>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Render.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/pickups/EffectUpScore.h"
#include "ui/gameover/GameOverHooks.h"
#include "ui/gameover/LabelText.h"

namespace glacier {

namespace {

// Returns the target itself once it is within reach, which lets Update test for arrival with ==.
// With 2 units left and a step of 0.5 the result lies a quarter of the way along; with 0.3 left it
// is the target.
Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    const Vec3 d = target - cur;
    const float len = Length(d);
    if (len <= maxDelta || len < 1e-7f) return target;
    return cur + d * (maxDelta / len);
}

// The negated test also catches NaN, which fails both comparisons, so llround only sees values it
// can represent.
std::string WholeNumber(double v) {
    if (!(v > -1e15 && v < 1e15)) return "0";
    return std::to_string(static_cast<long long>(std::llround(v)));
}

}  // namespace

// The controller sits on a child of the page, so hiding the page means hiding the parent; without
// a parent, its own object stands in.
GameObject* PageHighScore::PageRoot() const {
    GameObject* self = gameObject();
    return self->parent() ? self->parent() : self;
}

bool PageHighScore::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "CallStart") {
        CallStart();
        return true;
    }
    if (name == "TapToContinue") {
        TapToContinue();
        return true;
    }
    return false;
}

void PageHighScore::RemapReferences(const CloneMap& map) {
    textHighScore = map.Remap(textHighScore);
    textTitleHighScore = map.Remap(textTitleHighScore);
    textTapToContinue = map.Remap(textTapToContinue);
    myHero = map.Remap(myHero);
}

void PageHighScore::CallStart() {
    // The page object is used again for later high scores, so the guard left set by the last visit
    // has to be cleared.
    movedOn_ = false;
    gameover::SetLangText(textTitleHighScore.get(), AllLanguages::otherNewHighScore, 0);
    gameover::SetLangText(textTapToContinue.get(), AllLanguages::otherTapContinue, 0);
    if (Label* score = textHighScore.get()) {
        // The label's count-up effect takes it from here when it has one; otherwise the number
        // is simply shown.
        score->text = WholeNumber(Modules::totalScore);
        if (EffectUpScore* up = score->gameObject()->GetComponent<EffectUpScore>())
            up->StartEffect(static_cast<float>(Modules::totalScore));
    }
    CreateHero();
}

// Replaces the hero of an earlier visit, shadow first, while the object is still there to name it.
// When no template has the chosen id, myHero stays null and Update has nothing to move.
void PageHighScore::CreateHero() {
    if (GameObject* old = myHero.get()) {
        HeroHooks::removeBlobShadow(old);
        GameObject::Destroy(old);
    }
    myHero = nullptr;
    arrived_ = false;
    // The points are offsets from the main camera (kept upright, whatever the camera's pitch), so
    // the hero walks in where the camera looks, in whichever lane the run ended.
    const Camera* cam = Camera::main();
    // Read once per opening: start and target both hang on this point, so later camera movement
    // doesn't shift the hero's path.
    anchor_ = cam ? cam->transform().position() : Vec3::zero();
    for (const Ref<GameObject>& templ : Modules::listHeroUse) {
        const GameObject* t = templ.get();
        const HeroController* hc = t ? t->GetComponent<HeroController>() : nullptr;
        if (!hc || hc->idHero != Modules::codeHeroUse) continue;
        GameObject* copy = GameObject::Instantiate(t, PageRoot());
        copy->SetActive(true);
        copy->transform().SetPosition(anchor_ + pointBeginHero);
        copy->transform().SetEulerAngles(angleBeginHero);
        if (HeroController* hero = copy->GetComponent<HeroController>()) {
            hero->SetupShowMenu(1);
            hero->CallAniMenu(hero->aniRunNormal, 1.0f, true);
        }
        myHero = copy;
    }
}

void PageHighScore::Update() {
    if (GameObject* hero = myHero.get(); hero && !arrived_) {
        Transform& t = hero->transform();
        const Vec3 target = anchor_ + pointShowHero;
        // The step follows game time, so the hero stands still while the time scale is 0.
        const Vec3 p = MoveTowards(t.position(), target, speedMove * Engine::Get().time.deltaTime);
        t.SetPosition(p);
        if (p == target) {
            arrived_ = true;
            if (HeroController* hc = hero->GetComponent<HeroController>()) hc->CallAniMenu(hc->aniIdleMenu, 1.0f, true);
        }
    }
    if (Input::GetKeyDown(KeyCode::Escape)) TapToContinue();
}

// The check comes before the sound, so repeated taps stay silent once the page has been left.
void PageHighScore::TapToContinue() {
    if (movedOn_) return;
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    MovePageOver();
}

void PageHighScore::MovePageOver() {
    if (movedOn_) return;
    // Set before the next page opens, so a second tap or Escape can't open the following pages
    // twice.
    movedOn_ = true;
    ShowPagesAfterHighScore(PageRoot());
}

}  // namespace glacier
