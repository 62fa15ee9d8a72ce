/*
 * Feeds coins and items into the air while the hero flies, and plays pooled spark effects for
 * pickups. During play, FixedUpdate places the next coin once the last one has come close enough,
 * and at one point of a run may let PlaceItems fill other lanes; when the flight ends,
 * ResetAllItems takes everything back once. An effect goes from an idle PlayParticle to the
 * ParticleBurst on its children, which poses its own child objects frame by frame. Coins and items
 * count as free while they are inactive in the hierarchy.
 */
#include "runner/pickups/HighItemsController.h"

#include <cmath>
#include <cstdio>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/UI.h"
#include "runner/pickups/ItemInformation.h"
#include "runner/pickups/MagnetController.h"
#include "track/TerrainController.h"

namespace glacier {

namespace {

Ref<HighItemsController> g_pool;  // the pool of the game (the last one woken)

bool Flying() { return Modules::useJumper || Modules::useRocket || Modules::useCable; }

int RoundInt(float v) { return static_cast<int>(std::lround(v)); }

// Fixed spark directions of a burst, spread round the upper half of a sphere.
constexpr Vec3 kSparkDir[8] = {{1, 0.2f, 0},     {-1, 0.2f, 0},    {0, 0.2f, 1},     {0, 0.2f, -1},
                               {0.7f, 0.7f, 0.7f}, {-0.7f, 0.7f, 0.7f}, {0.7f, 0.7f, -0.7f}, {-0.7f, 0.7f, -0.7f}};

}  // namespace

// ---- ParticleBurst ----

void ParticleBurst::Pose(float t) const {
    const GameObject* self = gameObject();
    // k is the part of the burst that has passed: at 0.225 of 0.45 seconds it is 0.5, so the
    // sparks are halfway out and at half size. A zero duration goes straight to the end pose, at
    // scale 0.
    const float k = duration > 0 ? Clamp01(t / duration) : 1.0f;
    const float s = 1.0f - k;
    for (int i = 0; i < self->childCount(); ++i) {
        GameObject* spark = self->GetChild(i);
        if (!spark) continue;
        const Vec3 d = kSparkDir[i % 8];
        spark->transform().localPosition = Vec3{d.x * spread * k, d.y * spread * k + rise * k, d.z * spread * k};
        spark->transform().localScale = Vec3{s, s, s};
    }
}

void ParticleBurst::Play() {
    playing_ = true;
    time_ = 0.0f;
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (GameObject* spark = gameObject()->GetChild(i)) spark->SetActive(true);
    // Posed at once, or sparks used before would keep their last place and size until the next
    // Update.
    Pose(0.0f);
}

void ParticleBurst::Stop() {
    // OnDisable comes through here too; a burst that isn't playing leaves its sparks as they are.
    if (!playing_) return;
    playing_ = false;
    for (int i = 0; i < gameObject()->childCount(); ++i)
        if (GameObject* spark = gameObject()->GetChild(i)) spark->SetActive(false);
}

void ParticleBurst::Update() {
    if (!playing_) return;
    time_ += Engine::Get().time.deltaTime;
    if (time_ >= duration) {
        if (!loop) {
            Stop();
            return;
        }
        // A loop keeps the time it ran over: with duration 0.45, a clock at 0.47 goes on from
        // 0.02.
        time_ = std::fmod(time_, duration > 0 ? duration : 1.0f);
    }
    Pose(time_);
}

// ---- PlayParticle and DestroyParticle ----

bool PlayParticle::IsPlay() const {
    // The first child speaks for the whole effect: without a burst on it the effect reads as idle,
    // even while other children still play.
    const GameObject* first = gameObject()->childCount() > 0 ? gameObject()->GetChild(0) : nullptr;
    const ParticleBurst* burst = first ? first->GetComponent<ParticleBurst>() : nullptr;
    return burst && burst->isPlaying();
}

void PlayParticle::Play(bool isCoins) {
    Modules::PlayAudioClipFree(audioPlay, isCoins);
    for (int i = 0; i < gameObject()->childCount(); ++i) {
        GameObject* ch = gameObject()->GetChild(i);
        if (!ch) continue;
        ch->SetActive(true);
        if (auto* burst = ch->GetComponent<ParticleBurst>()) burst->Play();
    }
}

void DestroyParticle::Start() {
    if (!listSound.empty()) sound = listSound[static_cast<size_t>(Random::Range(0, static_cast<int>(listSound.size())))];
    Modules::PlayAudioClipFree(sound, sound && sound->name == "EatCoin");
    if (timeMore < 0.0f) return;
    const ParticleBurst* burst = gameObject()->GetComponentInChildren<ParticleBurst>(true);
    GameObject::Destroy(gameObject(), timeMore + (burst ? burst->duration : 0.0f));
}

// ---- HighItemsController ----

HighItemsController* HighItemsController::Current() {
    // Until an Awake has set g_pool, the pool object held by Modules is asked instead.
    if (HighItemsController* p = g_pool.get()) return p;
    if (GameObject* pool = Modules::poolOthers.get()) return pool->GetComponent<HighItemsController>();
    return nullptr;
}

void HighItemsController::ShowCoins() {
    Label* label = Modules::textCoinPlay.get();
    if (!label) return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", Modules::coinPlayer);
    label->text.assign(buf);
}

void HighItemsController::Awake() {
    g_pool = this;
    // Room for the whole item list and 16 more, so PlaceItems can fill it without allocating
    // during a run.
    candidates_.reserve(listItems.size() + 16);
}

void HighItemsController::OnDestroy() {
    // An older pool destroyed late must not clear the reference to a newer one.
    if (g_pool.get() == this) g_pool.reset();
}

void HighItemsController::RemapReferences(const CloneMap& map) {
    for (auto* list : {&listCoins, &listItems, &listParCoins, &listParEatCoins, &listParEatItems})
        for (auto& r : *list) r = map.Remap(r);
}

void HighItemsController::PlayFirstIdle(const std::vector<Ref<GameObject>>& list, Vec3 point, bool isCoins) {
    for (const Ref<GameObject>& r : list) {
        GameObject* fx = r.get();
        if (!fx) continue;
        auto* pp = fx->GetComponent<PlayParticle>();
        // An effect still playing is passed over, not pulled away to the new point in the middle
        // of its burst.
        if (!pp || pp->IsPlay()) continue;
        fx->SetActive(true);
        fx->transform().SetPosition(point);
        pp->Play(isCoins);
        return;
    }
}

void HighItemsController::PlayEffectEatCoins(Vec3 point) { PlayFirstIdle(listParEatCoins, point, true); }
void HighItemsController::PlayEffectEatItems(Vec3 point) { PlayFirstIdle(listParEatItems, point, false); }

void HighItemsController::PlayEffectCoin(GameObject* parent) {
    if (!parent) return;
    // A sparkle left on this coin from an earlier pass is used again first, so a coin never
    // gathers more than one.
    for (int i = 0; i < parent->childCount(); ++i) {
        GameObject* fx = parent->GetChild(i);
        auto* pp = fx ? fx->GetComponent<PlayParticle>() : nullptr;
        if (!pp || (fx->activeSelf() && pp->IsPlay())) continue;
        fx->transform().localPosition = Vec3::zero();
        fx->SetActive(true);
        pp->Play(false);
        return;
    }
    for (const Ref<GameObject>& r : listParCoins) {
        GameObject* fx = r.get();
        if (!fx) continue;
        auto* pp = fx->GetComponent<PlayParticle>();
        // Tested through the hierarchy, unlike the coin's own child above: a sparkle under a
        // switched-off coin is free to move to another.
        if (!pp || (fx->activeInHierarchy() && pp->IsPlay())) continue;
        fx->SetParent(parent, false);
        fx->transform().localPosition = Vec3::zero();
        fx->SetActive(true);
        pp->Play(false);
        return;
    }
}

void HighItemsController::ResetAllItems() {
    for (auto* list : {&listCoins, &listItems})
        for (const Ref<GameObject>& r : *list) {
            GameObject* o = r.get();
            if (!o) continue;
            if (auto* pull = o->GetComponent<MoveToMagnet>(); pull && pull->pulling) pull->DestroyMe();
            // ResetItem disarms the pickup; it stays so until Place calls CallStart again.
            if (auto* item = o->GetComponent<ItemInformation>()) item->ResetItem();
            o->SetActive(false);
            // Place hung it under a track segment; back under the pool it no longer depends on
            // that segment.
            if (o->parent() != gameObject()) o->SetParent(gameObject(), false);
        }
    // Sparkles that hang on air coins come back to the pool as well.
    for (const Ref<GameObject>& r : listParCoins)
        if (GameObject* fx = r.get(); fx && fx->parent() != gameObject() && !fx->activeInHierarchy())
            fx->SetParent(gameObject(), false);
}

// Index of the first inactive coin, or -1 when all are out. A coin under a switched-off segment
// counts as free too.
int HighItemsController::FirstFreeCoin() const {
    for (size_t i = 0; i < listCoins.size(); ++i)
        if (const GameObject* c = listCoins[i].get(); c && !c->activeInHierarchy()) return static_cast<int>(i);
    return -1;
}

void HighItemsController::Place(GameObject* obj, float x) const {
    GameObject* segment = nullptr;
    if (TerrainController* tc = FindTerrainController(); tc && !tc->listShowTerrain.empty())
        if (TerrainInformation* last = tc->listShowTerrain.back().get()) segment = last->gameObject();
    // Under the farthest segment on show, so that it scrolls towards the hero with the track.
    obj->SetParent(segment ? segment : gameObject(), true);
    obj->transform().SetPosition({x, heighItems, farMaxItems});
    obj->SetActive(true);
    // Comes last because CallStart reads the position just set and may switch the object off
    // again, so a placed pickup need not stay visible.
    if (auto* item = obj->GetComponent<ItemInformation>()) item->CallStart();
}

void HighItemsController::FixedUpdate() {
    if (Modules::statusGame != StatusGame::play) return;
    if (!Flying()) {
        // Clears once after a flight, not on each step on the ground. The flag starts out true, so
        // nothing is cleared before the first flight.
        if (!lockAllItem) {
            ResetAllItems();
            lockAllItem = true;
        }
        return;
    }
    lockAllItem = false;
    if (listCoins.empty()) return;
    if (oldIndexCoins < 0 || oldIndexCoins >= static_cast<int>(listCoins.size())) oldIndexCoins = 0;
    GameObject* last = listCoins[static_cast<size_t>(oldIndexCoins)].get();
    if (!last) return;
    const int low = RoundInt(rangeChange.x), high = RoundInt(rangeChange.y);
    // If CallStart hides the coin placed here, the next fixed step finds it inactive and starts
    // the stream again.
    if (!last->activeInHierarchy()) {
        // The stream begins.
        Place(last, 5.0f * static_cast<float>(indexLane));
        totalCoinLane = Random::Range(low, high);
        runCoinLane = 1;
        return;
    }
    // With farMaxItems 50 and distance 5, the next coin waits until the last is at 45 or nearer,
    // so neighbours are at least 5 apart.
    if (last->transform().position().z > farMaxItems - distance) return;
    const int free = FirstFreeCoin();
    if (free < 0) return;
    float x = 5.0f * static_cast<float>(indexLane);
    if (oldLane != indexLane) {
        // The first coin after a lane change sits halfway between the lanes.
        x = 2.5f * static_cast<float>(indexLane != 0 ? indexLane : oldLane);
        oldLane = indexLane;
    }
    Place(listCoins[static_cast<size_t>(free)].get(), x);
    oldIndexCoins = free;
    runCoinLane += 1;
    // Half the lower bound is reached even in the shortest run, and at most once in each: 15 * 0.5
    // = 7.5 rounds to 8. With useJumper set the items come without winning the percentItems draw.
    if (runCoinLane == RoundInt(rangeChange.x * 0.5f) &&
        (Random::Range(0, 100) < percentItems || Modules::useJumper))
        PlaceItems();
    if (runCoinLane >= totalCoinLane) {
        oldLane = indexLane;
        // After a side lane the coins return to the middle; from the middle they go to either side
        // with equal chance.
        indexLane = indexLane != 0 ? 0 : (Random::Range(0, 2) == 0 ? -1 : 1);
        // The coin just placed counts as the first of the new run, so a total of 15 adds 14 more.
        runCoinLane = 1;
        totalCoinLane = Random::Range(low, high);
    }
}

void HighItemsController::PlaceItems() {
    candidates_.clear();
    for (size_t i = 0; i < listItems.size(); ++i) {
        const GameObject* o = listItems[i].get();
        if (!o || o->activeInHierarchy()) continue;
        if (!Modules::useJumper) {
            const auto* item = o->GetComponent<ItemInformation>();
            // Jetpack and hoverbike items are offered only while useJumper is set.
            if (item && (item->typeItem == TypeItems::jetpack || item->typeItem == TypeItems::hoverbike)) continue;
        }
        candidates_.push_back(static_cast<int>(i));
    }
    // The upper bound is exclusive, so the draw gives one item or two.
    const int count = Modules::useJumper ? 2 : Random::Range(1, 3);
    int lanes[2] = {0, 0};
    if (count == 1) {
        // A single item keeps out of the coins' lane: the middle when they run at a side,
        // otherwise a random side.
        lanes[0] = indexLane != 0 ? 0 : (Random::Range(0, 2) == 0 ? -1 : 1);
    } else {
        // Two items or none: a pair is not cut down to one when too few are free.
        if (candidates_.size() < 2) return;
        // The two lanes the coins do not run in.
        int n = 0;
        // Coins in lane 1 leave -1 and 0; coins in lane 0 leave -1 and 1.
        for (int l = -1; l <= 1 && n < 2; ++l)
            if (l != indexLane) lanes[n++] = l;
    }
    for (int k = 0; k < count && !candidates_.empty(); ++k) {
        const int pick = Random::Range(0, static_cast<int>(candidates_.size()));
        const int index = candidates_[static_cast<size_t>(pick)];
        // Taken out of the list so that the second draw can't pick the same object again.
        candidates_.erase(candidates_.begin() + pick);
        Place(listItems[static_cast<size_t>(index)].get(), 5.0f * static_cast<float>(lanes[k]));
    }
}

}  // namespace glacier
