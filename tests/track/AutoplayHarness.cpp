#include "AutoplayHarness.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "content/TrackBuilder.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Layers.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/physics/Physics.h"
#include "track/BarrierInformation.h"
#include "track/TrackHooks.h"
#ifdef GLACIER_HARNESS_GAME_HERO
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "runner/HeroModel.h"
#endif

namespace glacier::testing {

// ---- The stand-in hero -----------------------------------------------------------------------

void StandInHero::Lane(int d, bool buffer) {
    if (Modules::statusGame != StatusGame::play) return;
    const float x = transform().localPosition.x;
    // A lane change starts only from the centre of the current lane. Before that the request is
    // kept if buffer is set, and a later one replaces it.
    if (std::fabs(x - laneWidth * static_cast<float>(lane_)) > 1e-3f) {
        if (buffer) buffered_ = d < 0 ? 1 : 2;
        return;
    }
    const int next = lane_ + d;
    // A step off the road is dropped with no effect on a roll: from lane 1, d = 1 gives 2 and
    // returns here.
    if (next < -1 || next > 1) return;
    lane_ = next;
    buffered_ = 0;
    rollLeft_ = 0;  // a lane change ends a roll
}

// Only sets the state; Update then moves the hero through rise, hang and fall. airborne_ stays
// true through all three, so a second jump has to wait for the landing.
void StandInHero::MoveUp(bool buffer) {
    if (Modules::statusGame != StatusGame::play) return;
    if (airborne_) {
        if (buffer) buffered_ = 3;
        return;
    }
    airborne_ = rising_ = true;
    hangLeft_ = 0;
    rollLeft_ = 0;
    buffered_ = 0;
}

void StandInHero::MoveDown(bool buffer) {
    if (Modules::statusGame != StatusGame::play) return;
    if (rollLeft_ > 0) {
        if (buffer) buffered_ = 4;
        return;
    }
    if (airborne_) {  // a roll in the air drives the hero down fast
        // Update tests the rise and the hang before the fall, so both must be cleared for vy_ to
        // take effect. At speedGame 1 the hero drops at 40 units per second, about an eighth of a
        // second from a height of 5.
        rising_ = false;
        hangLeft_ = 0;
        vy_ = -20.0f * Modules::speedGame * 2.0f;
    }
    // The roll time starts at once, also in the air, so part of it is spent falling.
    rollLeft_ = rollTime;
    buffered_ = 0;
}

// Lane and position go back together; if only one did, Update would slide the hero sideways at the
// start of the run.
void StandInHero::ReStart() {
    lane_ = 0;
    buffered_ = 0;
    rising_ = airborne_ = false;
    hangLeft_ = vy_ = rollLeft_ = 0;
    transform().localPosition = {};
    if (GameObject* v = volume.get()) {
        v->transform().localScale = {1.2f, 2.2f, 1.0f};
        v->transform().localPosition = {0, 1.1f, 0};
    }
}

void StandInHero::Update() {
    if (Modules::statusGame != StatusGame::play) return;
    const float dt = Engine::Get().time.deltaTime;
    Vec3& p = transform().localPosition;
    const float target = laneWidth * static_cast<float>(lane_);
    // Taken before the move, so that replay is set only in the frame the hero reaches the lane,
    // not in each frame it stands there.
    const bool wasMoving = std::fabs(p.x - target) > 1e-3f;
    p.x = MoveTowards(p.x, target, laneSpeed * dt);
    bool replay = wasMoving && std::fabs(p.x - target) <= 1e-3f;
    if (rising_) {
        p.y += riseSpeed * dt;
        if (p.y >= jumpHeight) {
            p.y = jumpHeight;
            rising_ = false;
            hangLeft_ = hang;
        }
    } else if (hangLeft_ > 0) {
        hangLeft_ -= dt;
        // The fall starts with a push, -14 at speedGame 1, and the height first changes in the
        // next frame.
        if (hangLeft_ <= 0) vy_ = -7.0f * Modules::speedGame * 2.0f;
    } else if (airborne_) {
        vy_ += Physics::gravity.y * dt;
        p.y += vy_ * dt;
        if (p.y <= 0) {
            p.y = 0;
            vy_ = 0;
            airborne_ = false;
            replay = true;
        }
    }
    // Remembered before the countdown, so the frame in which the roll runs out can be told from
    // frames without a roll.
    const bool rolling = rollLeft_ > 0;
    if (rolling) rollLeft_ -= dt;
    if (GameObject* v = volume.get()) {
        // The centre moves with the height to keep the bottom of the box at the feet: 1.1 high
        // gives a centre at 0.55, 2.2 gives 1.1.
        const float h = rollLeft_ > 0 ? 1.1f : 2.2f;
        v->transform().localScale.y = h;
        v->transform().localPosition.y = 0.5f * h;
    }
    if (rolling && rollLeft_ <= 0) replay = true;
    if (replay && buffered_) {
        const int b = buffered_;
        // Cleared before the replay because the move may store itself again: a jump replayed on
        // reaching a lane while still airborne goes back to 3 and waits for the landing.
        buffered_ = 0;
        if (b == 1 && lane_ > -1) MoveLeft(true);
        if (b == 2 && lane_ < 1) MoveRight(true);
        if (b == 3) MoveUp(true);
        if (b == 4) MoveDown(true);
    }
}

// ---- The run ---------------------------------------------------------------------------------

AutoplayHarness::AutoplayHarness(const TrackData& data, uint64_t seed, bool useGameHero) {
    Engine& eng = Engine::Get();
    eng.Reset();
    Modules::RestoreDefaults();
    TrackHooks::Clear();
    Services::store = &store_;
    Services::device = &device_;
    // Seeded before the pool and the controller exist, so that draws made while building follow
    // the seed too.
    Random::Seed(seed);
    Modules::gameGuide = "NO";

    GameObject* poolObj = GameObject::Create("PoolTerrains");
    Modules::poolTerrains = poolObj;
    pool = SetUpTerrainPool(data, poolObj);
    pool->BuildAll();
    // The game scene replaces the loading scene and its templates; here they go by hand.
    GameObject::Destroy(eng.FindObject(kTerrainTemplatesName));
    // Both counts are the baseline for CheckInvariants and are taken before the controller lays
    // any track.
    instancesAfterLoad_ = pool->instancesCreated();
    poolChildren_ = poolObj->childCount();

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    controller = cam->AddComponent<TerrainController>();
    ConfigureTerrainController(data, *controller);

    GameObject* pilot = GameObject::Create("Autoplay");
    bot = pilot->AddComponent<AutoplayBot>();
    bot->laneWidth = data.tuning.laneWidth;
    if (useGameHero) {
#ifdef GLACIER_HARNESS_GAME_HERO
        GameObject* h = BuildHeroModel("Hero");
        HeroController* hc = h->GetComponent<HeroController>();
        const HeroTuning& t = data.hero;
        hc->moveLeftRight = t.moveLeftRight;
        hc->speedMoveLeftRight = t.speedMoveLeftRight;
        hc->speedMoveBack = t.speedMoveBack;
        hc->jumpNormalHeight = t.jumpNormalHeight;
        hc->speedJumpNormal = t.speedJumpNormal;
        hc->jumpPowerHeight = t.jumpPowerHeight;
        hc->speedJumpPower = t.speedJumpPower;
        hc->numSpeedAct = t.numSpeedAct;
        hc->numSpeedAni = t.numSpeedAni;
        gameHero = hc;
        Modules::mainCharacter = h;
        bot->controls = {[hc](bool b) { hc->MoveLeft(b); }, [hc](bool b) { hc->MoveRight(b); },
                         [hc](bool b) { hc->MoveUp(b); }, [hc](bool b) { hc->MoveDown(b); }};
#endif
    }
    if (!gameHero) {
        GameObject* h = GameObject::Create("Hero");
        h->layer = Layers::Hero;
        // The box is a child object, so a roll can scale it without scaling the hero.
        GameObject* vol = GameObject::Create("Collider", h);
        vol->layer = Layers::Hero;
        vol->AddComponent<BoxCollider>();
        hero = h->AddComponent<StandInHero>();
        hero->volume = vol;
        hero->laneWidth = data.tuning.laneWidth;
        hero->laneSpeed = data.hero.numSpeedAct * data.hero.speedMoveLeftRight;
        hero->riseSpeed = data.hero.numSpeedAct * data.hero.speedJumpNormal;
        hero->jumpHeight = data.hero.jumpNormalHeight;
        Modules::mainCharacter = h;
        StandInHero* hp = hero;
        bot->controls = {[hp](bool b) { hp->MoveLeft(b); }, [hp](bool b) { hp->MoveRight(b); },
                         [hp](bool b) { hp->MoveUp(b); }, [hp](bool b) { hp->MoveDown(b); }};
    }

    eng.Frame(1.0 / 60.0);  // every component started
    Modules::ResetGame();
    // Set again after ResetGame, here and in Referee, so the run does not depend on what the reset
    // leaves there.
    Modules::gameGuide = "NO";
    controller->ResetTerrain();
    // Play begins only once the track is laid.
    Modules::statusGame = StatusGame::play;
    RestartHero();
}

void AutoplayHarness::RestartHero() {
    if (hero) hero->ReStart();
#ifdef GLACIER_HARNESS_GAME_HERO
    if (gameHero) {
        // Back on the road first: the hero restarts at the height it stands at.
        gameHero->transform().localPosition = {};
        // Speed left from a fall must not carry over into the new run.
        if (auto* body = gameHero->gameObject()->GetComponent<Rigidbody>()) body->velocity = {};
        gameHero->ReStart();
    }
#endif
}

Vec3 AutoplayHarness::HeroPosition() const {
    const GameObject* h = Modules::mainCharacter.get();
    return h ? h->transform().localPosition : Vec3{};
}

AutoplayHarness::~AutoplayHarness() {
    Engine::Get().Reset();
    Modules::ClearHooks();
    // Both services point at members of this object and would dangle after it.
    Services::store = nullptr;
    Services::device = nullptr;
}

void AutoplayHarness::Referee() {
    static thread_local std::vector<Collider*> near;
    if (Modules::statusGame == StatusGame::over) {
        if (!overSeen_) {
            overSeen_ = true;
            if (gameHero) ++stats.crashes;  // the game's hero ended the run itself
        }
        if (!Modules::runGameOverEffect) return;
        overSeen_ = false;
        // The next run starts where this one ended, as the game does after its game-over pages;
        // the main page shows the rebuilt track for a moment before the tap that starts the run.
        Modules::UpdateIndexRunTerrain();
        // The restart record is stored before this reset, and ResetTerrain then lays the track
        // from it.
        Modules::ResetGame();
        Modules::gameGuide = "NO";
        controller->ResetTerrain();
        menuFrames_ = 30;
        ++stats.runs;
        return;
    }
    if (Modules::statusGame == StatusGame::menu) {
        // With menuFrames_ at 30 the menu lasts 30 calls, half a second, before play resumes.
        if (--menuFrames_ <= 0) {
            Modules::statusGame = StatusGame::play;
            RestartHero();
        }
        return;
    }
    if (Modules::statusGame != StatusGame::play || !hero) return;
    const Bounds mine = hero->volume->GetComponent<BoxCollider>()->bounds();
    near.clear();
    // A coarse search first, then the exact box test below. The full box reaches about 1.35 from
    // its centre, so a radius of 2 covers it.
    Physics::OverlapSphere(mine.center, 2.0f, near, Layers::Mask(Layers::Barrier));
    for (Collider* c : near) {
        if (!c->gameObject()->GetComponent<BarrierInformation>()) continue;
        if (!mine.Intersects(c->bounds())) continue;
        ++stats.crashes;
        if (std::getenv("GLACIER_AUTOPLAY_DEBUG")) {
            const GameObject* owner = c->gameObject()->GetComponent<BarrierInformation>()->parentBarrier.get();
            const GameObject* seg = owner;
            while (seg && !seg->GetComponent<TerrainInformation>()) seg = seg->parent();
            std::fprintf(stderr, "crash frame %lld: %s in %s at x %.2f y %.2f lane %d, speed %.3f\n",
                         static_cast<long long>(frame), owner ? owner->name.c_str() : "?",
                         seg ? seg->GetComponent<TerrainInformation>()->codeTerrain.c_str() : "?",
                         hero->transform().localPosition.x, hero->transform().localPosition.y, hero->lane(),
                         Modules::speedGame);
        }
        stats.bestScore = std::max(stats.bestScore, static_cast<double>(Modules::scorePlayer));
        // Leaving play and returning at the first hit makes one crash per run, however many
        // barriers the box touches.
        Modules::statusGame = StatusGame::over;
        return;
    }
}

// Folds the state into checksum_ byte by byte, xor then multiply as in FNV-1a, so the order of the
// values counts as well as the values.
void AutoplayHarness::Digest() {
    auto mix = [this](uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            checksum_ ^= (v >> (8 * i)) & 0xff;
            checksum_ *= 1099511628211ull;
        }
    };
    auto bits = [](float f) {
        uint32_t u;
        // Mixes the exact bit pattern, so even the smallest difference between two floats changes
        // the digest.
        std::memcpy(&u, &f, sizeof u);
        return static_cast<uint64_t>(u);
    };
    const Vec3 p = HeroPosition();
    mix(bits(p.x));
    mix(bits(p.y));
    mix(bits(Modules::scorePlayer));
    mix(bits(Modules::speedGame));
    mix(static_cast<uint64_t>(controller->runCodeTerrain));
    for (const auto& r : controller->listShowTerrain)
        if (const TerrainInformation* t = r.get()) {
            for (char ch : t->codeTerrain) mix(static_cast<uint64_t>(ch));
            mix(bits(t->transform().localPosition.z));
        }
}

// Now and then the run changes scene as a balloon flight would (the track is rebuilt while the
// hero floats, so nothing appears right in front of it), and every third change is a trip down
// the bonus road instead, run until its list is used up.
void AutoplayHarness::Tour() {
    if (Modules::statusGame == StatusGame::flyScene) {
        // Set to 5 by Tour at the end of a frame, this gives the engine five frames in flyScene.
        if (--flyFrames_ <= 0) Modules::statusGame = StatusGame::play;
        return;
    }
    if (Modules::statusGame == StatusGame::bonusEffect) {
        if (controller->runFront == 1 && controller->listShowTerrain.size() <= 2) {
            // The bonus flag is cleared before the normal scene is laid. The trip is counted here,
            // at its end, and its return is not counted as a scene change.
            Modules::useBonus = false;
            Modules::statusGame = StatusGame::flyScene;
            controller->SetNewScene(-1);
            RestartHero();
            flyFrames_ = 5;
            ++stats.bonusRoads;
        }
        return;
    }
    // The counter grows only in play because the status is tested first. A crash pauses it without
    // resetting it; 2400 frames are 40 seconds of play.
    if (Modules::statusGame != StatusGame::play || ++sinceTour_ < kTourFrames) return;
    sinceTour_ = 0;
    // tours_ advances either way, so without bonus scenes the third change is an ordinary one.
    if (++tours_ % 3 == 0 && !controller->listIndexScenesBonus.empty()) {
        Modules::useBonus = true;
        Modules::statusGame = StatusGame::bonusEffect;
        controller->SetBonusScene();
        RestartHero();
        return;
    }
    Modules::statusGame = StatusGame::flyScene;
    controller->SetNewScene(-1);
    flyFrames_ = 5;
    ++stats.sceneChanges;
}

void AutoplayHarness::Frame() {
    const double before = Modules::scorePlayer;
    Engine::Get().Frame(1.0 / 60.0);
    Referee();
    Tour();
    // A score that fell, as after a reset, adds nothing, so distance sums the gains over all runs.
    if (Modules::scorePlayer > before) stats.distance += Modules::scorePlayer - before;
    // Comes after Referee and Tour so that the digest includes what they changed in this frame.
    Digest();
    ++frame;
}

std::string AutoplayHarness::CheckInvariants() const {
    std::string bad = controller->CheckShownWindow();
    if (!bad.empty()) return bad;
    // Segments must be reused from the pool: a new instance, or a changed child count below, means
    // the streaming did not keep to what was loaded.
    if (pool->instancesCreated() != instancesAfterLoad_) return "a segment instance was created after loading";
    if (pool->gameObject()->childCount() != poolChildren_) return "the pool gained or lost objects";
    if (controller->listShowTerrain.empty()) return "no segment is shown";
    return {};
}

}  // namespace glacier::testing
