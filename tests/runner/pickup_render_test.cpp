// The pickups read at a glance: drawn offscreen, each kind shows its own colour where it stands
// (gold coins, cyan keys, a glowing letter tile, and one colour per power-up).
#include <cmath>

#include "render/GlFixture.h"
#include "runner/pickups/PickupModels.h"

using namespace glacier;
using namespace glacier::test;

namespace {

// Where a world point lands for a camera at `cam` looking along +z with a 60 degree vertical field
// of view (pixels from the top left of the 480 x 800 picture).
Vec2 Project(Vec3 p, Vec3 cam) {
    const float t = std::tan(30.0f * kDeg2Rad), aspect = 480.0f / 800.0f;
    const Vec3 r = p - cam;
    return {240.0f + r.x / r.z / (t * aspect) * 240.0f, 400.0f - r.y / r.z / t * 400.0f};
}

enum class Hue { gold, cyan, red, green, orange, purple, teal, blue };

/// The hue family of a drawn colour, by which channels lead.
bool Is(Hue h, Color c) {
    switch (h) {
        case Hue::gold: return c.r > 0.6f && c.g > 0.4f && c.b < 0.6f * c.g && c.r >= c.g;
        case Hue::cyan: return c.g > 0.55f && c.b > 0.55f && c.r < 0.6f * c.b;
        case Hue::red: return c.r > 0.5f && c.g < 0.45f * c.r && c.b < 0.5f * c.r;
        case Hue::green: return c.g > 0.45f && c.r < 0.7f * c.g && c.b < 0.7f * c.g;
        case Hue::orange: return c.r > 0.6f && c.g > 0.25f && c.g < 0.8f * c.r && c.b < 0.45f * c.r;
        case Hue::purple: return c.r > 0.3f && c.b > 0.5f && c.g < 0.7f * c.b && c.g < c.r;
        case Hue::teal: return c.g > 0.45f && c.b > 0.3f && c.r < 0.5f * c.g;
        case Hue::blue: return c.b > 0.45f && c.r < 0.6f * c.b && c.g < 0.8f * c.b;
    }
    return false;
}

class PickupRender : public GlTest {};

TEST_F(PickupRender, EachKindShowsItsOwnColour) {
    struct Case {
        TypeItems kind;
        float x;
        float sampleY;  // height of a solid part above the pickup's origin
        Hue hue;
        float sampleX = 0.0f;
    };
    const Case cases[] = {
        {TypeItems::coin, -2.4f, 0.0f, Hue::gold},     {TypeItems::key, -0.8f, 0.42f, Hue::cyan},
        {TypeItems::magnet, 0.8f, 0.35f, Hue::red},    {TypeItems::sneaker, 2.4f, -0.05f, Hue::green},
        {TypeItems::jetpack, -2.4f, 0.2f, Hue::orange, 0.3f}, {TypeItems::xpoint, -0.8f, 0.25f, Hue::purple},
        {TypeItems::hoverbike, 0.8f, 0.05f, Hue::teal, 0.25f},  {TypeItems::trampoline, 2.4f, -0.85f, Hue::blue},
    };
    const Vec3 cam{0, 1.5f, -9};
    MakeCamera(cam);
    RenderSettings::fog = false;
    for (int row = 0; row < 2; ++row) {
        SCOPED_TRACE(row);
        std::vector<GameObject*> shown;
        for (int i = 0; i < 4; ++i) {
            const Case& c = cases[row * 4 + i];
            GameObject* p = BuildPickup(c.kind, nullptr, false);
            p->transform().localPosition = {c.x, 1.5f, 0};
            shown.push_back(p);
        }
        Draw();
        for (int i = 0; i < 4; ++i) {
            const Case& c = cases[row * 4 + i];
            const Vec2 at = Project({c.x + c.sampleX, 1.5f + c.sampleY, -0.3f}, cam);
            const Color px = At(static_cast<int>(at.x), static_cast<int>(at.y));
            EXPECT_TRUE(Is(c.hue, px)) << "kind " << static_cast<int>(c.kind) << " drew " << px;
        }
        for (GameObject* p : shown) GameObject::Destroy(p);
        Engine::Get().RunFrames(1);
    }
}

TEST_F(PickupRender, LettersAreGlowingTilesWithTheirLetterRaised) {
    const Vec3 cam{0, 0, -4};
    MakeCamera(cam);
    RenderSettings::fog = false;
    GameObject* tile = BuildLetterTile('T', nullptr);
    Draw();
    // The top bar of a "T" is ink; below it, left of the stem, the tile shows through.
    const Vec2 bar = Project({0.4f, 0.44f, -0.2f}, cam);
    const Vec2 plain = Project({-0.33f, -0.22f, -0.2f}, cam);
    const Color ink = At(static_cast<int>(bar.x), static_cast<int>(bar.y));
    const Color back = At(static_cast<int>(plain.x), static_cast<int>(plain.y));
    EXPECT_GT(ink.r + ink.g, 1.6f) << ink;   // bright, warm white
    EXPECT_TRUE(Is(Hue::blue, back)) << back;
    GameObject::Destroy(tile);
}

}  // namespace
