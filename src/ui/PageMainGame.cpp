/*
 * Builds the main page's scene, carries the player from the menu into a run, and turns touches
 * into hero moves. ResetGame is the hub: it restores the interface, the shared Modules state, the
 * track and the characters, then CheckTapNow may start a run at once. A run begins in steps:
 * ClickPlayGame triggers the animation, StartMainGame sets up a timed walk, Update advances it,
 * and FinishRunStart hands control to the player. Most references may be empty, so helpers check
 * them before use. Dialogs and pages open only when their screens are built.
 */
#include "ui/PageMainGame.h"

#include <cmath>
#include <vector>

#include "content/ScreenData.h"
#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "runner/CameraController.h"
#include "runner/ChaserController.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "ui/ButtonItemBuy.h"
#include "ui/PanelFall.h"
#include "track/TerrainController.h"
#include "track/TerrainInformation.h"
#include "ui/SkisController.h"
#include "ui/SmallWidgets.h"

namespace glacier {

namespace {

// Time a first tap is remembered; after it ResetDoubleTap forgets the tap, so a later one starts a
// new pair.
constexpr float kDoubleTapSeconds = 0.25f;
constexpr float kDoubleTapReach = 10.0f;  // reference pixels, horizontal scale
constexpr float kRunStartSpeed = 7.5f;    // units per second of the walk to the start marks

// Accepts an empty or dead reference, so callers can switch optional parts of the screen without
// checking them first.
void Show(const Ref<GameObject>& obj, bool on) {
    if (GameObject* o = obj.get()) o->SetActive(on);
}

// Tests activity through the whole hierarchy: an object switched on under a hidden parent counts
// as not shown.
bool Shown(const Ref<GameObject>& obj) {
    const GameObject* o = obj.get();
    return o && o->activeInHierarchy();
}

void SetText(const Ref<Label>& label, std::string text) {
    if (Label* l = label.get()) l->text = std::move(text);
}

std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// Steps along the straight line to the target and lands exactly on it rather than passing it. At
// 7.5 units per second and a frame of 1/60 s the step is 0.125; from 10 units away that is 1/80 of
// the remaining vector. The zero-length test guards the division.
Vec3 MoveTowards(Vec3 cur, Vec3 target, float maxDelta) {
    Vec3 d = target - cur;
    float len = Length(d);
    if (len <= maxDelta || len == 0.0f) return target;
    return cur + d * (maxDelta / len);
}

// Passes null through, as HeroOf does, so lookups can be chained and tested once at the end.
Animator* AnimatorOf(GameObject* obj) { return obj ? obj->GetComponent<Animator>() : nullptr; }

void Trigger(GameObject* obj, std::string_view trigger) {
    if (Animator* a = AnimatorOf(obj)) a->SetTrigger(trigger);
}

HeroController* HeroOf(const GameObject* obj) { return obj ? obj->GetComponent<HeroController>() : nullptr; }

}  // namespace

// The first segment of the laid track, from the track controller next to the page.
GameObject* PageMainGame::FirstShownSegment() const {
    // Skips entries whose segment is gone, so the result is the first live one, or null when there
    // is no track or it is empty.
    const TerrainController* track = gameObject()->GetComponent<TerrainController>();
    if (!track) return nullptr;
    for (const Ref<TerrainInformation>& t : track->listShowTerrain)
        if (TerrainInformation* info = t.get()) return info->gameObject();
    return nullptr;
}

namespace {

}  // namespace

// ---- A. Creation and start ------------------------------------------------------------------------

void PageMainGame::Awake() {
    // Static entry points such as PlayFromPage find the page through this reference, so it is set
    // before anything else.
    current_ = this;
    // Keeps the swipe distances as configured, taken before Start calls UpdateValueSensitivity.
    originSwipeDistX = minSwipeDistX;
    originSwipeDistY = minSwipeDistY;
    PublishReferences();
    ChangeAllLanguage();
}

void PageMainGame::PublishReferences() {
// Copies each listed field into the Modules static of the same name. A field added to the list
// needs a matching member in Modules, or this does not compile.
#define GLACIER_PAGE_PUBLISH(type, name) Modules::name = name;
    GLACIER_PAGE_PUBLISHED_FIELDS(GLACIER_PAGE_PUBLISH)
#undef GLACIER_PAGE_PUBLISH
}

void PageMainGame::Start() {
    // The first check comes after 2 seconds and repeats for the page's lifetime; EffectAddSkisKeys
    // itself ignores the ticks outside the menu.
    InvokeRepeating("EffectAddSkisKeys", &PageMainGame::EffectAddSkisKeys, 2.0f, 2.0f);
    ResetGame();
    Modules::UpdateValueSensitivity();
}

void PageMainGame::OnDestroy() {
    // Clears the reference only when it still means this page or is already empty. If another
    // page's Awake has taken it over, destroying this one must not cut that page off.
    if (current_.get() == this || !current_) current_.reset();
}

// ---- B. Returning to the main page ----------------------------------------------------------------

void PageMainGame::ResetGame() {
    // Order matters below: shared state is reset before the track, the track before the characters
    // (the police car is attached to its first segment), and the auto-start check comes last
    // because it may leave the menu immediately.
    MainGameHooks::loadInterstitial();
    if (GameObject* speed = parSpeedFly.get()) speed->SendMessage("Stop");
    Show(rateBox, false);
    Show(containUIMenu, true);
    Show(containUIPlay, false);
    SetText(textCoinPlay, "0");
    Modules::PlayAudioClipLoop(Modules::audioBackgrond, gameObject());
    if (Animator* cam = gameObject()->GetComponent<Animator>()) {
        cam->SetEnabled(true);
        cam->SetTrigger("TriReset");
    }
    Show(containMainGame, true);
    Show(containHeroConstruct, false);
    Show(containAchievement, false);
    Show(containShopItem, false);
    Show(containHighScore, false);
    Show(containOpenBox, false);
    MainGameHooks::prepareMissions();
    MainGameHooks::prepareChallenge();
    SetText(textTotalSkis, std::to_string(Modules::totalSkis));
    SetText(textTotalKeys, std::to_string(Modules::totalKey));
    Modules::ResetGame();
    if (TerrainController* track = gameObject()->GetComponent<TerrainController>()) track->ResetTerrain();
    if (CameraController* cam = gameObject()->GetComponent<CameraController>()) cam->CallStart();
    MainGameHooks::resetHeightFog();
    // Drops a start walk that was still running; otherwise Update would carry on with it and call
    // FinishRunStart on the fresh menu.
    mesAniStart_ = false;
    RefreshNavigation();
    // Needs the new track in place, since FirstShownSegment supplies the police car's parent.
    CreateCharacters();
    CheckTapNow();
}

// ---- C. Characters on the main page ---------------------------------------------------------------

namespace {
constexpr std::string_view kDefaultCode = "001";  // the default hero and board
}  // namespace

// Replaces the hero, the police car and the chaser with fresh copies of their templates, removing
// those of the last round first. Any of them may be missing; the others are still made.
void PageMainGame::CreateCharacters() {
    const float ground = Modules::pointHeroTerrain;
    if (GameObject* rig = parentCam.get()) rig->transform().localPosition = {0, ground, 0};

    if (GameObject* old = Modules::mainCharacter.get()) {
        // The shadow is removed through the old hero, so this has to happen while that object is
        // still reachable.
        HeroHooks::removeBlobShadow(old);
        GameObject::Destroy(old);
    }
    // Cleared even though a new hero usually follows: when no template matches, later code then
    // finds no hero instead of the destroyed one.
    Modules::mainCharacter = nullptr;
    // A saved code outside the roster (an older build's hero, a hand edit) falls back to the
    // default hero and board, "001", rather than leaving a run with no one to run it.
    auto findHero = [] {
        for (const Ref<GameObject>& h : Modules::listHeroUse)
            if (HeroController* hc = HeroOf(h.get()); hc && hc->idHero == Modules::codeHeroUse) return h.get();
        return static_cast<GameObject*>(nullptr);
    };
    GameObject* heroTemplate = findHero();
    if (!heroTemplate && Modules::codeHeroUse != kDefaultCode) {
        // The fallback is written back to the shared code, not just used here, so other readers of
        // codeHeroUse agree with the hero on screen. The test above avoids a second search when
        // the default itself was the one not found.
        Modules::codeHeroUse = kDefaultCode;
        heroTemplate = findHero();
    }
    HeroController* hero = nullptr;
    if (heroTemplate) {
        // The roster entry stays untouched as the template; the run works on this copy, which is
        // switched on explicitly.
        GameObject* obj = GameObject::Instantiate(heroTemplate, containMainGame.get());
        obj->SetActive(true);
        obj->transform().SetPosition({0, ground + 0.3f, 0});
        Modules::mainCharacter = obj;
        hero = HeroOf(obj);
        if (hero) hero->CallAniMenu(hero->aniIdleMenu, 1.0f, true);
    }

    auto findBoard = [] {
        for (const Ref<GameObject>& b : Modules::listSkisUse)
            if (const SkisController* sk = b ? b->GetComponent<SkisController>() : nullptr;
                sk && sk->idSkis == Modules::codeSkisUse)
                return b.get();
        return static_cast<GameObject*>(nullptr);
    };
    GameObject* board = findBoard();
    if (!board && Modules::codeSkisUse != kDefaultCode) {
        Modules::codeSkisUse = kDefaultCode;
        board = findBoard();
    }
    // The hero is given the roster's board itself, not a copy of it.
    if (hero && board) hero->mySkis = board;

    // A hide queued by the last run start may still be pending. If the page is reset 3 seconds
    // after that start, the call would otherwise hide the new car 2 seconds later.
    CancelInvoke("HideCarPolice");
    if (GameObject* car = policeCar.get()) {
        if (GameObject* old = carPolice_.get()) GameObject::Destroy(old);
        carPolice_ = nullptr;
        if (GameObject* segment = FirstShownSegment()) {
            // Parented to the first segment, so the car goes wherever that segment goes. The
            // position set below is in world space, raised by the ground height.
            GameObject* copy = GameObject::Instantiate(car, segment);
            copy->SetActive(true);
            copy->transform().SetPosition(pointPoliceCar + Vec3{0, ground, 0});
            carPolice_ = copy;
        }
    }

    // Puts the board on the hero under the name "Skis"; SetupCharacterStart removes it by the same
    // name when the run begins.
    if (hero && board) Modules::SetModelUseItem(hero->gameObject(), hero->codeBody, board, "Skis", true);

    if (GameObject* old = createEnemyLeft_.get()) GameObject::Destroy(old);
    createEnemyLeft_ = nullptr;
    if (GameObject* chaser = enemyLeft.get()) {
        GameObject* copy = GameObject::Instantiate(chaser, containMainGame.get());
        copy->SetActive(true);
        copy->transform().SetPosition(pointStartEnemyLeft + Vec3{0, ground, 0});
        copy->transform().SetEulerAngles(Vec3::zero());
        createEnemyLeft_ = copy;
        if (EnemyController* e = copy->GetComponent<EnemyController>()) e->CallAniMenu(e->aniIdleStart, 1.0f);
    }
}

// ---- D. Auto-start and the rate prompt ------------------------------------------------------------

void PageMainGame::PlayFromPage(bool deferReset) {
    // Raises a flag that CheckTapNow consumes. After a finished run the page is reset first, and
    // the reset ends in CheckTapNow; in other states it is called directly. With no page alive the
    // flag stays up for the next reset.
    Modules::autoTapPlay = true;
    PageMainGame* page = Current();
    if (!page) return;
    if (Modules::statusGame == StatusGame::over) HomeFromPage(deferReset);
    else page->CheckTapNow();
}

// Acts only after a finished run, so a call during the menu or a run changes nothing.
void PageMainGame::HomeFromPage(bool deferReset) {
    PageMainGame* page = Current();
    if (!page || Modules::statusGame != StatusGame::over) return;
    // Queues the reset through Invoke instead of running it inside the caller's own call, for
    // callers that are still busy with their page.
    if (deferReset) page->Invoke("ResetGame", &PageMainGame::ResetGame, 0.0f);
    else page->ResetGame();
}

void PageMainGame::CheckTapNow() {
    if (Modules::autoTapPlay) {
        // Lowered before the start so that one request gives one run; the next reset stays on the
        // menu.
        Modules::autoTapPlay = false;
        ClickPlayGame(false);
        return;
    }
    // From the third use on, and only while clickRate is 0, the prompt is scheduled one second
    // ahead.
    if (Modules::totalUseGame >= 3 && Modules::clickRate == 0) Invoke("ShowRateBox", &PageMainGame::ShowRateBox, 1.0f);
}

void PageMainGame::ShowRateBox() {
    // Checked again because a second has passed since scheduling: a run may have begun, another
    // page may have opened, or a dialog may be up.
    if (Modules::statusGame != StatusGame::menu) return;
    if (!Shown(containMainGame) || !Shown(containUIMenu) || !CheckNoMessageShow()) return;
    ButtonRateClick();
}

// ---- E. Run start ---------------------------------------------------------------------------------

void PageMainGame::ClickPlayGame(bool playAudio) {
    // Starts the animation and hides the menu but leaves statusGame alone; the status changes only
    // in StartMainGame.
    if (playAudio) Modules::PlayAudioClipFree(Modules::audioTapPlay, false);
    Modules::PlayAudioClipFree(Modules::audioPoStart, false);
    Trigger(gameObject(), "TriPlay");
    Show(rateBox, false);
    Show(containUIMenu, false);
}

void PageMainGame::StartMainGame() {
    Modules::statusGame = StatusGame::start;
    SetupCharacterStart();
}

void PageMainGame::SetupCharacterStart() {
    Modules::PlayAudioClipFree(Modules::audioSurprise, false);
    GameObject* heroObj = Modules::mainCharacter.get();
    HeroController* hero = HeroOf(heroObj);
    timeAniStart_ = 0.0f;
    if (heroObj) {
        Modules::RemoveModelUseItem(heroObj, "Skis");
        // The hero's present place is where the walk must end, so it is read before the hero is
        // moved to the mark.
        pointHeroTarget_ = heroObj->transform().position();
        if (hero) {
            if (GameObject* mark = hero->pointShowHero.get()) {
                Vec3 m = mark->transform().position();
                // Takes only x and z from the mark; the height comes from the ground, whatever
                // height the mark stands at.
                heroObj->transform().SetPosition({m.x, Modules::pointHeroTerrain, m.z});
            }
            for (const Ref<GameObject>& o : hero->listObjectHide) Show(o, false);
            // The animation's returned length is also the walk's length. Without a hero controller
            // it stays 0, and the next Update finishes the start at once.
            timeAniStart_ = hero->CallAniMenu(hero->aniOhNoMenu, 1.0f, false);
        }
    }
    runTimeAniStart_ = 0.0f;
    mesAniStart_ = true;
    if (GameObject* chaser = createEnemyLeft_.get()) {
        EnemyController* e = chaser->GetComponent<EnemyController>();
        // The chaser walks to the point its controller names; without a controller the target is
        // its own position, so it stands still.
        pointEnemyLeftTarget_ = e ? e->StartRunPoint() : chaser->transform().position();
    }
    Invoke("HideCarPolice", &PageMainGame::HideCarPolice, 5.0f);
}

void PageMainGame::HideCarPolice() { Show(carPolice_, false); }

// Ends the walk and opens the game to the player. It is reached once per start, because the flag
// that leads Update here is lowered first.
void PageMainGame::FinishRunStart() {
    mesAniStart_ = false;
    // Closes any gap the walk left. A 1 second animation covers 7.5 units, so a mark 9 units away
    // would leave the hero 1.5 short.
    if (GameObject* h = Modules::mainCharacter.get()) h->transform().SetPosition(pointHeroTarget_);
    Modules::statusGame = StatusGame::play;
    Show(containUIPlay, true);
    if (ButtonStatus* pause = buttonPause.get()) {
        if (Modules::startViewOnline)
            pause->Disable();
        else
            pause->Enable();
    }
    CreateButtonItemBuys();
    if (HeroController* hero = Hero()) {
        hero->SetupShowMenu(0);
        hero->ReStart();
    }
    if (GameObject* chaser = createEnemyLeft_.get())
        if (EnemyController* e = chaser->GetComponent<EnemyController>()) e->ReStart(false);
    // Restarts the count of checks for the score marker; the first check follows one second later.
    runtime_ = 0;
    Invoke("CheckAvatarEnemy", &PageMainGame::CheckAvatarEnemy, 1.0f);
    // Both panels start hidden; ShowMissionsChallenge brings them back only when the guide was
    // already off.
    Show(Modules::panelMissions, false);
    Show(Modules::panelChallenge, false);
    if (Modules::gameGuide == "YES") {
        // In a race the guide is switched off for good rather than postponed, and this run shows
        // neither the guide nor the mission panels.
        if (Modules::startViewOnline) {
            Modules::gameGuide = "NO";  // no tutorial in races
        } else {
            Modules::SetAllowHoverbike(false);
            if (GameObject* guide = Modules::panelGameGuide.get()) {
                guide->SetActive(true);
                if (GameObject* text = Modules::GetChildObject(guide, "TextGuide"))
                    if (Label* l = text->GetComponent<Label>()) {
                        // The font is changed along with the text, and kept as it is when the
                        // label has none for the current language.
                        if (const Font* f = LanguageFont(l->fontList, Modules::indexLanguage)) l->font = *f;
                        l->text = Text(AllLanguages::playSwipeLeft, Modules::indexLanguage);
                    }
            }
            Modules::distanceEnemy = 2;
        }
    } else {
        ShowMissionsChallenge();
    }
}

// ---- F. Every frame -------------------------------------------------------------------------------

void PageMainGame::Update() {
    const float dt = Engine::Get().time.deltaTime;
    if (mesAniStart_) {
        // The elapsed time decides when the walk ends, not arrival: a character that gets there
        // early waits, because MoveTowards returns the target itself.
        if (runTimeAniStart_ < timeAniStart_) {
            if (GameObject* h = Modules::mainCharacter.get())
                h->transform().SetPosition(
                    MoveTowards(h->transform().position(), pointHeroTarget_, kRunStartSpeed * dt));
            if (GameObject* c = createEnemyLeft_.get())
                c->transform().SetPosition(
                    MoveTowards(c->transform().position(), pointEnemyLeftTarget_, kRunStartSpeed * dt));
            runTimeAniStart_ += dt;
        } else {
            FinishRunStart();
        }
    }
    if (Engine::Get().time.timeScale == 0.0f) {
        // Forgets a swipe in progress when time stops, so a drag begun before a pause cannot move
        // the hero after it. The return also keeps the back key from being read here.
        firstSwipe_ = false;
        oldSwipe_ = {};
        return;
    }
    // The back key is the main page's only while it shows and no dialog took it or covers it.
    if (Shown(containMainGame) && CheckNoMessageShow() && Input::TakeKeyDown(KeyCode::Escape)) {
        // The key is taken last in the test above, so a press stays available while a dialog is
        // up. In a status other than play or menu, such as the start walk, it is taken and opens
        // nothing.
        if (Modules::statusGame == StatusGame::play)
            OpenDialog("mesPauseGame", mesPauseGame.get());
        else if (Modules::statusGame == StatusGame::menu)
            OpenDialog("mesSetting", mesSetting.get());
    }
}

// ---- G. Touch input -------------------------------------------------------------------------------

HeroController* PageMainGame::Hero() const { return HeroOf(Modules::mainCharacter.get()); }

// Hands the move to a hook instead of the hero; MoveHero is the counterpart that applies a move to
// the hero directly.
void PageMainGame::SendHeroMove(SwipeMove move, bool checkMoreMove) { MainGameHooks::heroMove(move, checkMoreMove); }

void PageMainGame::MoveHero(SwipeMove move, bool checkMoreMove) {
    HeroController* hero = HeroOf(Modules::mainCharacter.get());
    if (!hero) return;
    switch (move) {
        case SwipeMove::left: hero->MoveLeft(checkMoreMove); break;
        case SwipeMove::right: hero->MoveRight(checkMoreMove); break;
        case SwipeMove::up: hero->MoveUp(checkMoreMove); break;
        case SwipeMove::down: hero->MoveDown(checkMoreMove); break;
    }
}

void PageMainGame::HeroUseSkis() {
    if (HeroController* hero = HeroOf(Modules::mainCharacter.get())) hero->UseSkis();
}

// Each press does two jobs: it is compared with the previous one for a double tap, and it becomes
// the starting point of a possible swipe.
void PageMainGame::InputButtonDown(Vec2 position) {
    // Distances are measured on the real screen, the reach scaled from the reference one.
    const Vec2 p = UIScale::ReferenceToScreen(position);
    const Vec2 d = p - oldTap_;
    // The reach grows with the screen: at a horizontal scale of 2 the second tap must land less
    // than 20 real pixels from the first.
    if (std::sqrt(d.x * d.x + d.y * d.y) < kDoubleTapReach * UIScale::ScaleX()) {
        // No input reaches the hero while the game's time is stopped.
        if (Engine::Get().time.timeScale != 0.0f) {
            MainGameHooks::heroUseSkis();
        }
        // Moved far off the screen so that a third quick tap begins a new pair instead of counting
        // as another double tap.
        oldTap_ = {-1000, -1000};
    } else {
        oldTap_ = p;
        Invoke("ResetDoubleTap", &PageMainGame::ResetDoubleTap, kDoubleTapSeconds);
    }
    // Set for the second tap of a pair as well, so it can still turn into a swipe.
    startPos_ = p;
    firstSwipe_ = true;
}

void PageMainGame::ResetDoubleTap() { oldTap_ = {-1000, -1000}; }

void PageMainGame::InputButtonStay(Vec2 position) {
    // One press gives at most one move: the flag is raised by InputButtonDown and lowered once a
    // direction is recognised.
    if (!firstSwipe_ || Engine::Get().time.timeScale == 0.0f) return;
    const Vec2 p = UIScale::ReferenceToScreen(position);
    const float dx = std::fabs(p.x - startPos_.x), dy = std::fabs(p.y - startPos_.y);
    SwipeMove move;
    std::string_view name;
    // The longer axis wins, and a tie counts as vertical. The threshold is scaled per axis: with
    // minSwipeDistX at 40 and a scale of 1.5, a horizontal drag has to exceed 60 pixels.
    if (dx > dy && dx > minSwipeDistX * UIScale::ScaleX()) {
        const bool right = p.x > startPos_.x;
        move = right ? SwipeMove::right : SwipeMove::left;
        name = right ? "right" : "left";
    } else if (dx <= dy && dy > minSwipeDistY * UIScale::ScaleY()) {
        const bool up = p.y > startPos_.y;
        move = up ? SwipeMove::up : SwipeMove::down;
        name = up ? "up" : "down";
    } else {
        // Not far enough yet. The flag stays up, so later calls keep measuring from the same
        // starting point and a slow drag still counts.
        return;
    }
    // True for the first move since the last release. It is false when a new press arrives before
    // InputButtonUp has cleared the name of the previous swipe.
    const bool checkMoreMove = oldSwipe_.empty();
    oldSwipe_ = name;
    firstSwipe_ = false;
    SendHeroMove(move, checkMoreMove);
}

void PageMainGame::InputButtonUp(Vec2) {
    firstSwipe_ = false;
    oldSwipe_ = {};
}

// ---- H. Consumable buttons ------------------------------------------------------------------------

void PageMainGame::CreateButtonItemBuys() {
    // Remembered because the booster's place depends on it: height 120, above the head start
    // button, or 0 when there is none.
    const bool headStart = Modules::totalHeadStart >= 1;
    if (headStart) CallButtonItemBuy(0, 0, Modules::iconHeadStart, Modules::totalHeadStart, "headStart");
    if (Modules::totalScoreBooster >= 1)
        CallButtonItemBuy(0, headStart ? 120.0f : 0.0f, Modules::iconScoreBooster, Modules::totalScoreBooster,
                          "scoreBooster");
    Modules::SetAllowHoverbike(false);  // the hero's ceiling probe unlocks it under an open sky
}

// Makes one button from the template; without a template or a parent it does nothing. x and y are
// local to the parent.
void PageMainGame::CallButtonItemBuy(float x, float y, const std::string& icon, int count, const char* code) {
    GameObject* templ = panelShowBuyItems.get();
    GameObject* parent = Modules::containButtonBuy.get();
    if (!templ || !parent) return;
    GameObject* b = GameObject::Instantiate(templ, parent);
    b->transform().localPosition = {x, y, 0};
    // It stands where it is put (on the button below it) until a freed place lets it drop.
    if (auto* body = b->GetComponent<PanelFall>()) body->restHeight = y;
    b->SetActive(true);
    ButtonItemBuy* buy = b->GetComponent<ButtonItemBuy>();
    // The template may lack the component, so it is added when missing before the item's code is
    // stored.
    if (!buy) buy = b->AddComponent<ButtonItemBuy>();
    buy->codeItem = code;
    if (auto* button = b->GetComponent<Button>()) {
        // The handler holds a reference it tests on each tap, not a bare pointer, so a tap after
        // the button is gone does nothing.
        Ref<ButtonItemBuy> ref(buy);
        button->onClick = [ref] {
            if (ButtonItemBuy* target = ref.get()) target->ClickButton();
        };
    }
    if (GameObject* i = b->Find("Icon"))
        if (Image* img = i->GetComponent<Image>()) img->sprite = icon;
    if (GameObject* n = b->Find("Number"))
        if (Label* l = n->GetComponent<Label>()) l->text = std::to_string(count);
    Trigger(b, "TriOpen");
}

void PageMainGame::ReCreateButtonItemBuys() {
    // Goes from last to first, so the remaining indexes stay valid even if a child leaves the list
    // as it is destroyed.
    if (GameObject* parent = Modules::containButtonBuy.get())
        for (int i = parent->childCount() - 1; i >= 0; --i) GameObject::Destroy(parent->GetChild(i));
    CreateButtonItemBuys();
}

void Modules::SetAllowHoverbike(bool allow) {
    // An unchanged value returns before any button is touched, so a newly made button then keeps
    // the lock as its template has it.
    if (allow == allowUseHoverbike) return;
    allowUseHoverbike = allow;
    GameObject* parent = containButtonBuy.get();
    if (!parent) return;
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* b = parent->GetChild(i);
        // Buttons marked as destroyed can still be listed, for instance just after
        // ReCreateButtonItemBuys has replaced them.
        if (!b || b->IsDestroyed()) continue;
        const ButtonItemBuy* buy = b->GetComponent<ButtonItemBuy>();
        if (!buy || buy->codeItem != "headStart") continue;
        GameObject* lock = b->Find("IconLock");
        if (!lock) continue;
        // Switches the lock's own picture and its children; the lock object itself stays as it is.
        if (Image* img = lock->GetComponent<Image>()) img->SetEnabled(!allow);
        for (int k = 0; k < lock->childCount(); ++k)
            if (GameObject* c = lock->GetChild(k)) c->SetActive(!allow);
    }
}

// ---- I. Next-score marker -------------------------------------------------------------------------

void PageMainGame::CheckAvatarEnemy() {
    // Waits for the score list by checking once a second, then goes on without it. With maxTime_
    // at 5, the fifth check, about 5 seconds into the run, shows the marker whether or not the
    // list has come.
    if (!Modules::fbHighScore.empty() || ++runtime_ >= maxTime_) {
        UpdateAvatarEnemy();
        return;
    }
    Invoke("CheckAvatarEnemy", &PageMainGame::CheckAvatarEnemy, 1.0f);
}

void PageMainGame::UpdateAvatarEnemy() {
    if (Modules::startViewOnline) {
        Show(Modules::panelViewEnemy, true);
        MainGameHooks::resetViewEnemy();
    }
    GameObject* marker = Modules::panelHighScoreNow.get();
    if (marker) marker->SetActive(true);
    // The score to beat when there is no list; the list's last entry replaces it below. The label
    // gets the rounded difference: a target of 1500 and a score of 320.4 give "1180". Once the
    // target is reached the label is left alone.
    Modules::totalScoreNow = static_cast<float>(Modules::totalScore);
    Label* name = nullptr;
    if (marker)
        if (GameObject* t = Modules::GetChildObject(marker, "TextHighScore")) name = t->GetComponent<Label>();
    Image* avatar = nullptr;
    if (marker)
        if (GameObject* a = Modules::GetChildObject(marker, "Avatar")) avatar = a->GetComponent<Image>();
    if (!Modules::fbHighScore.empty()) {
        // Score, name and picture are parallel lists read at the same index. The other two may be
        // shorter, so each is checked before it is read.
        const size_t last = Modules::fbHighScore.size() - 1;
        if (last < Modules::fbAvatarEnemy.size()) LoadImage(Modules::fbAvatarEnemy[last]);
        if (name && last < Modules::fbNameEnemy.size()) name->text = Upper(Modules::fbNameEnemy[last]);
        Modules::totalScoreNow = Modules::fbHighScore[last];
    } else if (!Modules::fbMyAvatar.empty()) {
        if (avatar) avatar->sprite = Modules::fbMyAvatar;
        if (name) name->text = Upper(Modules::fbName);
    } else {
        if (avatar) avatar->sprite = Modules::iconAvatarNull;
        if (name) name->text = Text(AllLanguages::playHighScore, Modules::indexLanguage);
    }
    // The points still to go, at once: the track refreshes them only while the hero runs, and a
    // run can be in the air (a balloon, a flight) when the marker appears.
    if (Label* left = textHighScore.get(); left && Modules::scorePlayer < Modules::totalScoreNow)
        left->text = std::to_string(std::llround(static_cast<double>(Modules::totalScoreNow) - Modules::scorePlayer));
}

void PageMainGame::LoadImage(const std::string& url) {
    // The text "Null" marks an entry without a picture; nothing is downloaded and the present one
    // stays.
    if (url == "Null") return;
    // The callback keeps this reference and not the page, since the marker or the page may be gone
    // when the download ends.
    Ref<GameObject> marker = Modules::panelHighScoreNow;
    MainGameHooks::downloadAvatar(url, [marker](const std::string& sprite) {
        // A failed or empty download leaves the previous picture.
        GameObject* m = marker.get();
        if (!m || sprite.empty()) return;
        if (GameObject* a = Modules::GetChildObject(m, "Avatar"))
            if (Image* img = a->GetComponent<Image>()) img->sprite = sprite;
    });
}

// ---- J. Missions and challenge panels -------------------------------------------------------------

void PageMainGame::ShowMissionsChallenge() {
    if (!Modules::dataMissionsUse.empty()) {
        // Values are refreshed before the panel is switched on, so it does not appear with old
        // ones.
        MainGameHooks::updateValueMissions();
        Show(Modules::panelMissions, true);
    }
    if (!Modules::dataChallengeUse.empty()) {
        MainGameHooks::updateValueChallenge();
        Show(Modules::panelChallenge, true);
        // Only the challenge panel hides itself, after 2 seconds; the missions panel is left
        // showing.
        Invoke("AudoHideChallenge", &PageMainGame::AudoHideChallenge, 2.0f);
    }
}

void PageMainGame::AudoHideChallenge() { Show(Modules::panelChallenge, false); }

// ---- K. Main-page counters and dialogs ------------------------------------------------------------

void PageMainGame::EffectAddSkisKeys() {
    // Changes made outside the menu are not lost: the old values stay behind and the difference is
    // shown at the first tick back in the menu.
    if (Modules::statusGame != StatusGame::menu) return;
    // A total that went down (boards spent in a run) is shown without a "+" count.
    if (Modules::totalSkis != oldValueSkis_) {
        const int gain = Modules::totalSkis - oldValueSkis_;
        // Going from 5 to 8 floats a "+3" for 0.3 seconds, and the counter changes as it
        // disappears. The delayed update reads the total when it fires, so it shows the latest
        // value.
        if (gain > 0) Modules::ShowPanelEffectAddPoint(gain, Vec3::zero(), parentSkis.get(), 0.3f);
        Invoke("UpdateNewTotalSkis", &PageMainGame::UpdateNewTotalSkis, 0.3f);
        oldValueSkis_ = Modules::totalSkis;
    }
    if (Modules::totalKey != oldValueKeys_) {
        const int gain = Modules::totalKey - oldValueKeys_;
        if (gain > 0) Modules::ShowPanelEffectAddPoint(gain, Vec3::zero(), parentKey.get(), 0.3f);
        Invoke("UpdateNewTotalKey", &PageMainGame::UpdateNewTotalKey, 0.3f);
        oldValueKeys_ = Modules::totalKey;
    }
}

void PageMainGame::UpdateNewTotalSkis() { SetText(textSkis, std::to_string(Modules::totalSkis)); }
void PageMainGame::UpdateNewTotalKey() { SetText(textKey, std::to_string(Modules::totalKey)); }

void PageMainGame::UpdateKeys() { SetText(textTotalKeySave, std::to_string(Modules::totalKey)); }

void PageMainGame::UpdateNeedKeys(int total) {
    SetText(textNeedKeys, Text(AllLanguages::playKeyNeed, Modules::indexLanguage) + " " + std::to_string(total));
}

bool PageMainGame::CheckNoMessageShow() const {
// Expands to one test per dialog field of the page, so a dialog added to that list also blocks the
// back key and the rate prompt.
#define GLACIER_PAGE_SHOWN(name) \
    if (Shown(name)) return false;
    GLACIER_PAGE_DIALOG_FIELDS(GLACIER_PAGE_SHOWN)
#undef GLACIER_PAGE_SHOWN
    for (const Ref<GameObject>* d : {&Modules::mesSaveMeBox, &Modules::mesNotEnoughKey, &Modules::bonusFirstBox,
                                     &Modules::resultOnlineBox})
        if (Shown(*d)) return false;
    return true;
}

// ---- L. Navigation controls -----------------------------------------------------------------------

void PageMainGame::RefreshNavigation() {
    // One row per menu button: whether its destination can be opened, and what to do with the
    // button when it cannot.
    struct Target {
        const char* button;
        bool ready;
        bool keep;  // stays on screen (it shows a count) but takes no press
    };
    // The video button leads to no screen, so it counts as ready when a click handler has been
    // attached to it.
    Button* video = nullptr;
    if (GameObject* menu = containUIMenu.get())
        if (GameObject* v = menu->Find("ButtonUpVideo")) video = v->GetComponent<Button>();
    const Target targets[] = {
        {"ButtonSkisMenu", IsScreenBuilt(getSkisBox.get()), true},
        {"ButtonKeyMenu", IsScreenBuilt(getKeysBox.get()), true},
        {"ButtonSetting", IsScreenBuilt(mesSetting.get()), false},
        {"ButtonMissions", IsScreenBuilt(missionsBox.get()), false},
        {"ButtonChallenge", IsScreenBuilt(challengeBox.get()), false},
        {"ButtonUpVideo", video && video->onClick, false},
        {"ButtonTopRun", IsScreenBuilt(containAchievement.get()), false},
        {"ButtonHero", IsScreenBuilt(containHeroConstruct.get()), false},
        {"ButtonShop", IsScreenBuilt(containShopItem.get()), false},
        {"ButtonOnline", IsScreenBuilt(findOpponentsBox.get()), false},
        {"ButtonShare",
         IsScreenBuilt(shareFBBox.get()) ||
             MainGameHooks::checkReceivedFB(),
         false},
        {"ButtonInvite", false, false},  // inviting friends has no screen of its own
        {"ButtonRate", IsScreenBuilt(rateBox.get()), false},
    };
    GameObject* menu = containUIMenu.get();
    for (const Target& t : targets) {
        GameObject* b = menu ? menu->Find(t.button) : nullptr;
        if (!b) continue;
        // Counters stay visible and only stop taking presses; other buttons disappear, so no
        // button leads to an unbuilt screen.
        if (t.keep) {
            if (Button* button = b->GetComponent<Button>()) button->interactable = t.ready;
        } else {
            b->SetActive(t.ready);
        }
    }
    // The "free" note under the board counter belongs to the free-boards dialog.
    if (Label* note = textNoteGetFree.get()) note->gameObject()->SetActive(IsScreenBuilt(getSkisBox.get()));
    // The pause button follows the same rule as the menu buttons: without a built pause dialog it
    // is hidden.
    if (ButtonStatus* pause = buttonPause.get()) pause->gameObject()->SetActive(IsScreenBuilt(mesPauseGame.get()));
}

void PageMainGame::OpenDialog(std::string_view name, GameObject* box) {
    // An unbuilt shell would cover the screen with nothing to close it.
    if (!IsScreenBuilt(box)) return;
    // The contents are prepared before the box appears, and the opening animation is triggered
    // once the box is active.
    MainGameHooks::prepareDialog(name, box);
    box->SetActive(true);
    Trigger(box, "TriOpen");
}

void PageMainGame::OpenPage(GameObject* root) {
    // Tested before the main page is hidden; otherwise an unbuilt page would leave the player with
    // nothing on screen.
    if (!IsScreenBuilt(root)) return;
    Show(containMainGame, false);
    // Switched on before "CallStart" is sent, so the page's controller starts inside an active
    // page.
    root->SetActive(true);
    // The page's controller sits on its child "MainCamera".
    if (GameObject* cam = root->Find("MainCamera")) cam->SendMessage("CallStart");
}

void PageMainGame::ButtonRankingClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    OpenPage(containAchievement.get());
}

void PageMainGame::ButtonHeroClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    OpenPage(containHeroConstruct.get());
}

void PageMainGame::ButtonShopClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    OpenPage(containShopItem.get());
}

void PageMainGame::ButtonOnlineClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    OpenDialog("findOpponentsBox", findOpponentsBox.get());
}

void PageMainGame::ButtonSkisMenuClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    OpenDialog("getSkisBox", getSkisBox.get());
}

void PageMainGame::ButtonKeyMenuClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    OpenDialog("getKeysBox", getKeysBox.get());
}

void PageMainGame::ButtonMissionsClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    OpenDialog("missionsBox", missionsBox.get());
}

void PageMainGame::ButtonChallengeClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    OpenDialog("challengeBox", challengeBox.get());
}

void PageMainGame::ButtonShareFacebook() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // When this holds the share runs directly, without the dialog. RefreshNavigation uses the same
    // test, so the button can show even if the dialog is not built.
    if (MainGameHooks::checkReceivedFB()) {
        MainGameHooks::clickShareFB();
        return;
    }
    OpenDialog("shareFBBox", shareFBBox.get());
}

void PageMainGame::ButtonInviteFacebook() { Modules::PlayAudioClipFree(Modules::audioButton, false); }

void PageMainGame::ButtonSettingClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    OpenDialog("mesSetting", mesSetting.get());
}

void PageMainGame::ButtonPauseGameClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    // Races cannot be paused: the tap sounds, but no dialog opens.
    if (Modules::startViewOnline) return;
    OpenDialog("mesPauseGame", mesPauseGame.get());
}

// Opens the pause dialog without the click sound. True means the dialog is up, including when it
// already was, in which case its opening animation is not triggered again; false means it cannot
// be shown, as in a race.
bool PageMainGame::OpenPauseDialog() {
    GameObject* box = mesPauseGame.get();
    if (Modules::startViewOnline || !IsScreenBuilt(box)) return false;
    if (!box->activeSelf()) OpenDialog("mesPauseGame", box);
    return true;
}

// Also called by ShowRateBox, so the automatic prompt makes the same sound as a tap.
void PageMainGame::ButtonRateClick() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    OpenDialog("rateBox", rateBox.get());
}

// ---- M. Labels ------------------------------------------------------------------------------------

void PageMainGame::ChangeAllLanguage() {
    // Every label of the screens that names a text key, dialogs and other pages included.
    GameObject* main = containMainGame.get();
    // Starts from the main page's parent so that its sibling screens are relabelled too; with no
    // parent only the main page is covered.
    RelabelScreenTexts(main && main->parent() ? main->parent() : main);
    MainGameHooks::relabelDialogs();
}

// ---- Plus-count effect ----------------------------------------------------------------------------

void Modules::ShowPanelEffectAddPoint(int32_t pointAdd, Vec3 location, GameObject* parent, float timeDestroy) {
    // Makes a short-lived copy of the effect under the given parent and schedules its removal. The
    // "+" is put before any number, so callers pass gains only, as EffectAddSkisKeys does by
    // testing for more than 0.
    GameObject* templ = panelEffectAddPoint.get();
    if (!templ || !parent) return;
    GameObject* e = GameObject::Instantiate(templ, parent);
    e->transform().localPosition = location;
    e->transform().localEulerAngles = Vec3::zero();
    e->SetActive(true);
    if (GameObject* t = GetChildObject(e, "TextXPoint"))
        if (Label* l = t->GetComponent<Label>()) l->text = "+" + std::to_string(pointAdd);
    GameObject::Destroy(e, timeDestroy);
}

}  // namespace glacier
