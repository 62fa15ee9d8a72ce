// The hero stays in view: long autoplay runs in the game's own scenes, several seeds; every frame
// of a run the hero's figure is projected through the main camera as the renderer draws it and
// must be inside the screen and not hidden behind the chaser. Scripted shots are left out: a
// camera gate or a bonus-road shot (the camera follows something else or holds still) and the
// bonus road itself, where the hero's figure is hidden.
#include "GameSceneFixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "content/TrackContent.h"
#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Random.h"
#include "platform/Render.h"
#include "platform/Services.h"
#include "runner/CameraController.h"
#include "runner/ChaserController.h"
#include "runner/HeroController.h"
#include "track/AutoplayBot.h"
#include "ui/PageMainGame.h"

namespace glacier {
namespace {

constexpr float kAspect = 480.0f / 800.0f;  // the portrait reference screen

// A screen rectangle in normalised device coordinates (-1..1 both ways) and the nearest depth.
struct ScreenBox {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    float nearest = 1e9f;
    bool behind = false;  // some corner is behind the camera
    bool empty() const { return x1 < x0; }
    float area() const { return empty() ? 0.0f : (x1 - x0) * (y1 - y0); }
};

struct View {
    Vec3 pos, right, up, forward;
    float tanY, tanX;
    const WorldBend* bend;
};

View ViewOf(const Camera& cam) {
    const Transform& t = cam.transform();
    View v{t.position(), t.TransformDirection({1, 0, 0}), t.TransformDirection({0, 1, 0}),
           t.TransformDirection({0, 0, 1}), std::tan(0.5f * cam.fieldOfView * kDeg2Rad), 0, WorldBend::active()};
    v.tanX = v.tanY * kAspect;
    return v;
}

// A world point as the renderer draws it: bent with the distance ahead, then projected.
void Project(const View& v, Vec3 p, ScreenBox& box) {
    if (v.bend) {
        Vec3 f{v.forward.x, 0, v.forward.z};
        f = Length(f) > 1e-4f ? Normalize(f) : Vec3{0, 0, 1};
        const Vec3 r{f.z, 0, -f.x};
        const float ahead = Dot(p - v.pos, f);
        const float dx = std::max(ahead - v.bend->xBias, 0.0f) * 0.01f, dy = std::max(ahead - v.bend->yBias, 0.0f) * 0.01f;
        p += r * (v.bend->xBend * dx * dx) + Vec3{0, v.bend->yBend * dy * dy, 0};
    }
    const Vec3 rel = p - v.pos;
    const float z = Dot(rel, v.forward);
    if (z <= 0.05f) {
        box.behind = true;
        return;
    }
    const float x = Dot(rel, v.right) / (z * v.tanX), y = Dot(rel, v.up) / (z * v.tanY);
    box.x0 = std::min(box.x0, x);
    box.x1 = std::max(box.x1, x);
    box.y0 = std::min(box.y0, y);
    box.y1 = std::max(box.y1, y);
    box.nearest = std::min(box.nearest, z);
}

// The corners of every shown mesh box of the figure's bones under `obj`.
void ProjectFigure(const View& v, const GameObject& obj, ScreenBox& box, bool bonesOnly) {
    if (!obj.activeInHierarchy()) return;
    static const char* kBones[] = {"Body", "Head", "ArmL", "ArmR", "LegL", "LegR"};
    bool bone = !bonesOnly;
    for (const char* b : kBones) bone = bone || obj.name == b;
    if (const MeshRenderer* r = obj.GetComponent<MeshRenderer>(); r && r->enabled() && bone) {
        const Transform& t = obj.transform();
        for (int i = 0; i < 8; ++i) {
            const Vec3 c{(i & 1 ? 0.5f : -0.5f) * r->size.x, (i & 2 ? 0.5f : -0.5f) * r->size.y,
                         (i & 4 ? 0.5f : -0.5f) * r->size.z};
            Project(v, t.TransformPoint(r->offset + c), box);
        }
    }
    for (int i = 0; i < obj.childCount(); ++i)
        if (const GameObject* c = obj.GetChild(i)) ProjectFigure(v, *c, box, bonesOnly);
}

class HeroInView : public test::GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        EnableAutoplay();
    }
};

struct Tally {
    int frames = 0, offTop = 0, offBottom = 0, offSide = 0, covered = 0, crashFrames = 0, runs = 0;
    std::string first;
};

TEST_F(HeroInView, TheHerosWholeFigureStaysOnScreenAndInFrontOfTheChaser) {
    for (uint64_t seed : {3u, 41u, 98u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Engine::Get().Reset();
        Modules::RestoreDefaults();
        store = MemoryStore();
        Random::Seed(seed);
        ASSERT_TRUE(LoadMainGame());
        Modules::gameGuide = "NO";
        Modules::SaveGameGuide();
        Random::Seed(seed);  // the runs of each seed differ from here on
        GameObject* botObj = Engine::Get().FindObject("Autoplay");
        ASSERT_NE(botObj, nullptr);
        AutoplayBot* bot = botObj->GetComponent<AutoplayBot>();
        // The bot plays a while, then lets the hero run into what comes, so that crashes are seen
        // too; it takes over again for the pages after the run and the next run.
        const int playFrames = 60 * (8 + static_cast<int>(seed % 7));
        int playedFrames = 0;
        Tally t;
        StatusGame last = Modules::statusGame;
        for (int frame = 0; frame < 60 * 75; ++frame) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / 60);
            const StatusGame s = Modules::statusGame;
            if (s == StatusGame::play) {
                if (++playedFrames == playFrames) bot->SetEnabled(false);
            } else if (s == StatusGame::over || s == StatusGame::menu) {
                playedFrames = 0;
                bot->SetEnabled(true);
            }
            if (s == StatusGame::play && last != StatusGame::play && last != StatusGame::pause) ++t.runs;
            last = s;
            const bool running = s == StatusGame::play || s == StatusGame::flyScene || s == StatusGame::over ||
                                 s == StatusGame::stop;
            GameObject* heroObj = Modules::mainCharacter.get();
            Camera* cam = Camera::main();
            CameraController* follow = CameraController::Main();
            if (!running || !heroObj || !cam || !follow || !follow->mesStartFollow) continue;
            const HeroController* hero = heroObj->GetComponent<HeroController>();
            // Scripted shots: the camera follows a gate's marker, or holds a shot.
            if (follow->objectFollow.get() != heroObj || !follow->allowFollow || (hero && hero->hideMeshBonus)) continue;
            // Once the crash is over the game-over pages take the screen.
            if ((s == StatusGame::over || s == StatusGame::stop) && Modules::mesSaveMeBox && Modules::mesSaveMeBox->activeInHierarchy())
                continue;
            if (s == StatusGame::over || s == StatusGame::stop) ++t.crashFrames;
            const View v = ViewOf(*cam);
            ScreenBox h;
            ProjectFigure(v, *heroObj, h, true);
            if (h.empty()) continue;
            ++t.frames;
            auto note = [&](const char* what) {
                if (!t.first.empty()) return;
                char buf[200];
                std::snprintf(buf, sizeof buf, "%s at frame %d (state %d): hero %.2f..%.2f x %.2f..%.2f", what, frame,
                              static_cast<int>(s), h.x0, h.x1, h.y0, h.y1);
                t.first = buf;
            };
            if (h.behind) ++t.offSide, note("behind the camera");
            if (h.y1 > 1.0f) ++t.offTop, note("over the top");
            if (h.y0 < -1.0f) ++t.offBottom, note("under the bottom");
            if (h.x0 < -1.0f || h.x1 > 1.0f) ++t.offSide, note("off a side");
            // The chaser in front of the hero covering most of the figure.
            PageMainGame* page = PageMainGame::Current();
            if (GameObject* chaser = page ? page->createEnemyLeft() : nullptr; chaser && chaser->activeInHierarchy()) {
                ScreenBox c;
                ProjectFigure(v, *chaser, c, false);
                if (!c.empty() && c.nearest < h.nearest) {
                    const float ix = std::max(0.0f, std::min(h.x1, c.x1) - std::max(h.x0, c.x0));
                    const float iy = std::max(0.0f, std::min(h.y1, c.y1) - std::max(h.y0, c.y0));
                    if (ix * iy > 0.5f * h.area()) ++t.covered, note("behind the chaser");
                }
            }
        }
        std::printf("seed %llu: %d runs, %d frames (%d of crash): %d over the top, %d under, %d off a side, %d covered; %s\n",
                    static_cast<unsigned long long>(seed), t.runs, t.frames, t.crashFrames, t.offTop, t.offBottom,
                    t.offSide, t.covered, t.first.c_str());
        EXPECT_GE(t.runs, 3);
        EXPECT_GT(t.crashFrames, 30);
        EXPECT_GT(t.frames, 60 * 30);
        EXPECT_EQ(t.offTop + t.offBottom + t.offSide + t.covered, 0) << t.first;
    }
}

}  // namespace
}  // namespace glacier
