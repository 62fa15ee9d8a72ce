#include "runner/pickups/ItemInformation.h"

#include <algorithm>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "runner/pickups/HighItemsController.h"
#include "runner/pickups/MagnetController.h"
#include "track/BarrierController.h"
#include "track/TerrainInformation.h"

namespace glacier {

namespace {

constexpr float kCameraBehindHero = 7.5f;  // the run camera's distance behind the hero
constexpr float kSmallestBehind = 0.2f;     // the smallest a passed pickup's model shrinks to
// How far beyond the reveal distance a pickup's place worked out from its segment's must be for
// the pickup to sleep: far more than that sum can be off by rounding.
constexpr float kWakeMargin = 1.0f;

float WorldZ(const Transform& t) { return TrackForwardZ(t); }

/// The hero's forward coordinate, read once per fixed step for all pickups.
float HeroZ() {
    static int64_t step = -1;
    static float z = 0.0f;
    const int64_t now = Engine::Get().time.fixedStepCount;
    if (step != now || !Engine::Get().time.inFixedStep) {
        const GameObject* hero = Modules::mainCharacter.get();
        z = hero ? WorldZ(hero->transform()) : 0.0f;
        step = Engine::Get().time.inFixedStep ? now : -1;
    }
    return z;
}

bool FlyingHigh() { return Modules::useRocket || Modules::useCable; }
bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

}  // namespace

void ItemInformation::Awake() { pull_ = gameObject()->GetComponent<MoveToMagnet>(); }

void ItemInformation::RemapReferences(const CloneMap& map) {
    objectOther = map.Remap(objectOther);
    pointFllow = map.Remap(pointFllow);
    meshShow = map.Remap(meshShow);
    segment_ = nullptr;  // the original's segment; a copy finds its own when armed
}

void ItemInformation::LeaveSegment() { segment_ = nullptr; }

void ItemInformation::NoteSegment(float z) {
    // Pooled pickups stay on their segment, so the one found last time is checked first by
    // pointers alone; air pickups move between segments and look again.
    bool onIt = false;
    for (const Transform* t = transform().parent(); t && segment_ && !onIt; t = t->parent()) onIt = t == segment_;
    if (!onIt) {
        segment_ = nullptr;
        for (const Transform* t = transform().parent(); t && !segment_; t = t->parent())
            if (t->gameObject()->GetComponent<TerrainInformation>()) segment_ = t;
    }
    if (segment_) alongSegment_ = z - WorldZ(*segment_);
}

float ItemInformation::SleepScale() const {
    // Hidden (its body shows only once revealed) where nothing a fixed step does can show: no
    // reveal, no passing, the model's size fixed. The segment's place is one short chain shared by
    // all its pickups; the pickup's own chain and model are left alone.
    if (!checkShowItems || !segment_) return 0.0f;
    const float z = WorldZ(*segment_) + alongSegment_;
    // Ahead at full size: beyond the reveal distance, or of the wrong kind for the flight state.
    if (z >= kWakeMargin && (z > Modules::rangeShowCoin + kWakeMargin || FlightHidesIt())) return 1.0f;
    // Well behind the hero, at the smallest size, before a run (during one it is put away there).
    if (Modules::statusGame != StatusGame::play && z < -kCameraBehindHero - kWakeMargin &&
        z < HeroZ() - kWakeMargin)
        return kSmallestBehind;
    return 0.0f;
}

void ItemInformation::CatchUpSpin() {
    if (owedSpin_ == 0) return;
    if (GameObject* m = meshShow.get()) {
        Transform& t = m->transform();
        const float turn = speedRotate * Time::fixedDeltaTime;
        float y = t.localEulerAngles.y;
        for (int64_t i = 0; i < owedSpin_; ++i) y += turn;
        t.localEulerAngles.y = y;
        // The size its last step asleep gave it (the model is only ever scaled evenly).
        if (t.localScale.x != sleptScale_) t.localScale = {sleptScale_, sleptScale_, sleptScale_};
    }
    owedSpin_ = 0;
}

bool ItemInformation::FlightHidesIt() const { return heightItem ? !Flying() : FlyingHigh(); }

bool ItemInformation::BodyShown() const {
    const GameObject* body = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    return body && body->activeSelf();
}

bool ItemInformation::Pulled() const {
    const MoveToMagnet* m = pull_ ? pull_ : gameObject()->GetComponent<MoveToMagnet>();
    return m && m->pulling;
}

void ItemInformation::SetChildrenActive(bool on) const {
    const GameObject* self = gameObject();
    for (int i = 0; i < self->childCount(); ++i)
        if (GameObject* ch = self->GetChild(i); ch && !ch->IsDestroyed()) ch->SetActive(on);
}

void ItemInformation::Hide() { gameObject()->SetActive(false); }

void ItemInformation::ResetItem() {
    startNow = false;
    CatchUpSpin();
    if (GameObject* m = meshShow.get()) m->transform().localEulerAngles = Vec3::zero();
}

void ItemInformation::ResetAndHide() {
    ResetItem();
    Hide();
}

void ItemInformation::CallStart() {
    startNow = false;
    // 1. Nothing lies on the track during the first-run tutorial.
    if (Modules::gameGuide == "YES") return Hide();
    // 2. Nothing pops up right in front of a hero who is about to start or land.
    const float z = WorldZ(transform());
    switch (Modules::statusGame) {
        case StatusGame::play: break;
        case StatusGame::bonusEffect:
            if (!Modules::useBonus && z <= Modules::rangeTakeOff) return Hide();
            break;
        case StatusGame::flyScene:
        case StatusGame::menu:
        case StatusGame::start:
            if (z <= Modules::rangeTakeOff) return Hide();
            break;
        default: return Hide();
    }
    // 3. The ground is out of reach during a jetpack or hoverbike flight.
    if (!heightItem && FlyingHigh()) return Hide();
    // 4. Tokens appear only while their mission or challenge is in progress.
    if (typeItem == TypeItems::missions && Modules::dataMissionsUse.empty()) return Hide();
    if (typeItem == TypeItems::challenge && Modules::dataChallengeUse.empty()) return Hide();
    // 5. The draw.
    if (Random::Range(0, 100) < percentShow) {
        if (RevealsNear()) {
            SetChildrenActive(false);
            checkShowItems = true;
        }
        NoteSegment(z);
        if (typeItem == TypeItems::challenge && !ArmChallenge()) return Hide();
        if (typeItem == TypeItems::missions) ArmMission();
        startNow = true;
        return;
    }
    // 6. Something else takes its place.
    Hide();
    BarrierController::StartReplacement(objectOther.get());
}

bool ItemInformation::ArmChallenge() {
    const auto& required = Modules::listTextRequire;
    indexText = static_cast<int>(Modules::listTextColect.size());
    if (indexText < 0 || indexText >= static_cast<int>(required.size())) return false;
    valueText = required[static_cast<size_t>(indexText)];
    const GameObject* model = nullptr;
    for (const ListChallengeClass& c : Modules::listChallenge)
        if (c.value == valueText) {
            model = c.model.get();
            break;
        }
    if (!model) return false;
    owedSpin_ = 0;  // owed to the model that goes; the new one starts at zero
    if (GameObject* old = meshShow.get()) GameObject::Destroy(old);
    meshShow = GameObject::Instantiate(model, transform().position(), Vec3::zero(), gameObject());
    if (GameObject* m = meshShow.get()) {
        m->transform().localPosition = Vec3::zero();
        m->SetActive(true);
    }
    return true;
}

void ItemInformation::ArmMission() {
    const auto& list = Modules::listMissions;
    const int i = Modules::indexItemMissions;
    owedSpin_ = 0;  // owed to the model that goes; the new one starts at zero
    if (GameObject* old = meshShow.get()) GameObject::Destroy(old);
    meshShow = nullptr;
    if (i < 0 || i >= static_cast<int>(list.size())) return;
    const GameObject* model = list[static_cast<size_t>(i)].model.get();
    if (!model) return;
    meshShow = GameObject::Instantiate(model, transform().position(), Vec3::zero(), gameObject());
    if (GameObject* m = meshShow.get()) {
        m->transform().localPosition = Vec3::zero();
        m->SetActive(true);
    }
}

void ItemInformation::FixedUpdate() {
    if (!startNow) return;
    if (const float k = SleepScale(); k != 0.0f) {
        ++owedSpin_;
        sleptScale_ = k;
        // The hero's place is read once a step by the first pickup that compares with it; one
        // asleep would have been that one, so it still takes the reading.
        if (!FlightHidesIt()) HeroZ();
        return;
    }
    CatchUpSpin();
    if (segment_ && !checkShowItems && WorldZ(*segment_) + alongSegment_ >= kWakeMargin) {
        // Shown ahead of the hero: it only turns, at full size (nothing to reveal, not passed).
        if (GameObject* m = meshShow.get()) {
            Transform& t = m->transform();
            t.localEulerAngles.y += speedRotate * Time::fixedDeltaTime;
            if (t.localScale.x != 1.0f) t.localScale = {1.0f, 1.0f, 1.0f};
        }
        return;
    }
    const float z = WorldZ(transform());
    if (GameObject* m = meshShow.get()) {
        m->transform().localEulerAngles.y += speedRotate * Time::fixedDeltaTime;
        // Past the hero a pickup comes on towards the camera (7.5 behind the hero): it shrinks as
        // it comes, so it keeps the size it had at the hero instead of filling the screen.
        const float k = z < 0.0f ? std::max(kSmallestBehind, (z + kCameraBehindHero) / kCameraBehindHero) : 1.0f;
        if (m->transform().localScale.x != k) m->transform().localScale = {k, k, k};
    }
    if (Modules::statusGame == StatusGame::play && z <= -Modules::rangeHireBack) {
        // Passed and behind the hero: out of play until its segment is laid again.
        Hide();
        return;
    }
    if (RevealsNear()) RevealAt(z);
}

void ItemInformation::UpdateShowItems() { RevealAt(WorldZ(transform())); }

void ItemInformation::RevealAt(float z) {
    if (!startNow || !checkShowItems || Pulled()) return;
    if (FlightHidesIt()) return;
    if (z <= HeroZ() || z > Modules::rangeShowCoin) return;
    if (Modules::statusGame == StatusGame::play && Modules::reducedEffect != 2)
        if (HighItemsController* pool = HighItemsController::Current()) pool->PlayEffectCoin(gameObject());
    CatchUpSpin();
    SetChildrenActive(true);
    checkShowItems = false;
}

}  // namespace glacier
