// The run's effects in the game's own scene: the lost board and the revival burst their particles
// at the hero, a crash shakes the camera and flashes the screen; the effects file is checked.
#include "GameSceneFixture.h"

#include <map>

#include "content/EffectData.h"
#include "content/TrackData.h"
#include "platform/Particles.h"
#include "runner/CameraController.h"
#include "runner/HeroController.h"

namespace glacier {
namespace {

// The shipped effects are looked up by name first, then ParseEffects gets one broken file for each
// rule it enforces. A new rule belongs in the table with the smallest JSON that breaks it.
TEST(EffectData, TheGamesEffectsAreReadAndBadOnesRefused) {
    for (const char* name : {"parSkisCollider", "parReborn", "mysteryBoxAura", "mysteryBoxBurst"}) {
        const EmitterDesc* d = GameEffect(name);
        ASSERT_NE(d, nullptr) << name;
        EXPECT_GT(d->burst + d->rate, 0) << name;
        // A burst larger than the pool could not be emitted whole; the 90 against 10 case below
        // has the parser refuse the same thing.
        EXPECT_LE(d->burst, d->maxParticles) << name;
    }
    EXPECT_TRUE(GameEffect("mysteryBoxAura")->loop);
    struct Case {
        const char* json;
        const char* fault;
    };
    const Case cases[] = {
        {R"({"a": {"burst": 5, "colour": [1, 1, 1, 1]}})", "a.colour: unknown field"},
        {R"({"a": {"burst": 90, "maxParticles": 10}})", "burst is larger than the pool"},
        {R"({"a": {"burst": 5, "lifetimeMin": 2, "lifetimeMax": 1}})", "minimum is above its maximum"},
        {R"({"a": {"burst": 5, "spread": 400}})", "a.spread: 400 is outside"},
        {R"({"a": {"burst": 5, "colorStart": [1, 1]}})", "not a list of 4 numbers"},
        {R"({"a": {"rate": 0}})", "neither a burst nor a rate"},
        {R"({"a": {"rate": 5, "loop": true, "duration": 0}})", "a looping effect needs a duration"},
        {R"({"a": {"burst": "many"}})", "a.burst: not a number"},
        {R"([1, 2])", "not a JSON object"},
    };
    // The map and the error start empty for each case, so a message left by an earlier one cannot
    // satisfy the search.
    for (const Case& c : cases) {
        std::map<std::string, EmitterDesc> out;
        std::string error;
        EXPECT_FALSE(ParseEffects(c.json, out, error)) << c.json;
        EXPECT_NE(error.find(c.fault), std::string::npos) << c.json << " -> " << error;
    }
}

class RunEffects : public test::GameSceneTest {};

TEST_F(RunEffects, TheLostBoardAndTheRevivalBurstAtTheHeroAndACrashShakesAndFlashes) {
    ASSERT_TRUE(LoadMainGame());
    Engine::Get().RunFrames(30);  // the main page has set up the hero
    GameObject* heroObj = Modules::mainCharacter.get();
    ASSERT_NE(heroObj, nullptr);
    HeroController* hero = heroObj->GetComponent<HeroController>();
    Modules::statusGame = StatusGame::play;
    // The particle check below measures against this x: a burst left at the origin would be 5
    // away, far outside its tolerance of 1.
    heroObj->transform().SetPosition({5, 0, 0});  // in the right lane

    for (const Ref<GameObject>* effect : {&Modules::parSkisCollider, &Modules::parReborn}) {
        ASSERT_NE(effect->get(), nullptr);
        EXPECT_FALSE((*effect)->activeSelf());
    }
    // No frame runs between this call and the count, so the burst has to be emitted inside the
    // call itself.
    hero->RebornSkis();
    const ParticleSystem* lostBoard = Modules::parSkisCollider->GetComponent<ParticleSystem>();
    EXPECT_GT(lostBoard->aliveCount(), 20);
    EXPECT_NEAR(lostBoard->particles()[0].position.x, 5.0f, 1.0f);
    Engine::Get().RunFrames(90);
    EXPECT_EQ(lostBoard->aliveCount(), 0);  // a short burst

    // HandleReborn is asked from the over state with keys in hand, and must report success before
    // its particles are looked at.
    Modules::totalKey = 10;
    Modules::statusGame = StatusGame::over;
    ASSERT_TRUE(Modules::HandleReborn());
    const ParticleSystem* reborn = Modules::parReborn->GetComponent<ParticleSystem>();
    EXPECT_GT(reborn->aliveCount(), 20);
    Engine::Get().RunFrames(120);

    // The crash shot.
    CameraController* cam = CameraController::Main();
    ASSERT_NE(cam, nullptr);
    ASSERT_NE(cam->flashImage.get(), nullptr);
    Modules::statusGame = StatusGame::play;
    Engine::Get().RunFrames(2);
    // The rest position is taken before the crash, as the reference for the shake.
    const Vec3 before = cam->transform().position();
    hero->ColliderWithBarrier(TypeFalling::front);
    Engine::Get().RunFrames(1);
    EXPECT_GT(cam->flashImage->color.a, 0.4f);
    float moved = 0;
    // The largest distance is kept, not the last one: a shake passes back near its starting point,
    // and a single sample could catch it there.
    for (int i = 0; i < 10; ++i) {
        Engine::Get().RunFrames(1);
        moved = std::max(moved, Length(cam->transform().position() - before));
    }
    EXPECT_GT(moved, 0.05f);
    Engine::Get().RunFrames(40);
    // By now 51 frames have passed since the crash. The comparison is exact because a flash that
    // stays faintly visible would still tint the screen.
    EXPECT_EQ(cam->flashImage->color.a, 0.0f);
}

}  // namespace
}  // namespace glacier
