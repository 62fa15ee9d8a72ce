// Render textures: a second camera's view or an interface subtree drawn offscreen, shown by an
// interface image and read back a frame or more later without the frame waiting.
#include "GlFixture.h"
#include "platform/UI.h"

using namespace glacier;
using namespace glacier::test;

namespace {

const Color kBlue{0, 0, 1, 1}, kGreen{0, 1, 0, 1}, kYellow{1, 1, 0, 1};

class RenderTextures : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        MakeCamera({0, 0, -10});  // the main camera looks at empty sky
        // A second camera far off to the side sees a red box above a blue one.
        side = GameObject::Create("SideCamera");
        side->transform().localPosition = {100, 0, -6};
        side->AddComponent<Camera>();
        MakeMesh(MeshShape::Box, {100, 1.2f, 0}, {4, 2, 1}, Color::red());
        MakeMesh(MeshShape::Box, {100, -1.2f, 0}, {4, 2, 1}, kBlue);
    }
    // Draws frames until the texture's pixels arrive; the frames it took, -1 when they never did.
    int DrawUntilPixels(RenderTexture& t, std::vector<uint8_t>& rgba, int maxFrames = 20) {
        for (int f = 1; f <= maxFrames; ++f) {
            Draw();
            if (t.TakePixels(rgba)) return f;
        }
        return -1;
    }
    // An interface image showing the texture of that name; its box is placed by the caller.
    static UIRect* ShowTexture(const char* name) {
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>()->Stretch();
        GameObject* view = GameObject::Create("View", canvas);
        view->AddComponent<Image>()->sprite = name;
        return view->AddComponent<UIRect>();
    }
    static Color Pixel(const std::vector<uint8_t>& rgba, int w, int x, int y) {
        const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
        return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
    }
    GameObject* side = nullptr;
};

TEST_F(RenderTextures, ACameraViewIsReadBackTopRowFirstAFrameOrMoreLater) {
    auto tex = RenderTexture::Create("side", 60, 80);
    tex->camera = side->GetComponent<Camera>();
    ASSERT_TRUE(tex->RequestRead());
    EXPECT_FALSE(tex->RequestRead());  // one read at a time
    std::vector<uint8_t> rgba;
    const int frames = DrawUntilPixels(*tex, rgba);
    ASSERT_GE(frames, 2) << "the pixels came in the frame that drew them (a stalling read) or never";
    ASSERT_EQ(rgba.size(), 60u * 80u * 4u);
    EXPECT_TRUE(Near(Pixel(rgba, 60, 30, 30), Color::red(), 0.05f)) << Pixel(rgba, 60, 30, 30);
    EXPECT_TRUE(Near(Pixel(rgba, 60, 30, 50), kBlue, 0.05f)) << Pixel(rgba, 60, 30, 50);
    EXPECT_EQ(Pixel(rgba, 60, 0, 0).a, 1.0f);
    // Once taken they are gone until the next read; the main view never saw the boxes.
    EXPECT_FALSE(tex->TakePixels(rgba));
    EXPECT_TRUE(tex->RequestRead());
    EXPECT_FALSE(Near(At(240, 400), Color::red(), 0.3f));
}

TEST_F(RenderTextures, AnImageNamingTheTextureShowsItTheRightWayUp) {
    auto tex = RenderTexture::Create("side", 60, 80);
    tex->camera = side->GetComponent<Camera>();
    ShowTexture("side")->Place({0.5f, 0.5f}, {0, 0}, {120, 160});
    Draw();
    // The 120 x 160 box centred on the screen spans y 320..480 from the bottom: red above, blue below.
    EXPECT_TRUE(Near(AtBottomUp(240, 440), Color::red(), 0.06f)) << AtBottomUp(240, 440);
    EXPECT_TRUE(Near(AtBottomUp(240, 360), kBlue, 0.06f)) << AtBottomUp(240, 360);
    // Moving the camera shows in the next frame: the same atlas place takes the new pixels.
    side->transform().localPosition = {100, 3.5f, -6};  // now only the sky above and the red box
    Draw();
    EXPECT_TRUE(Near(AtBottomUp(240, 360), Color::red(), 0.06f)) << AtBottomUp(240, 360);
    // A texture that is gone leaves the image empty, not stale.
    tex.reset();
    Draw();
    EXPECT_FALSE(Near(AtBottomUp(240, 360), Color::red(), 0.3f)) << AtBottomUp(240, 360);
}

TEST_F(RenderTextures, AnImageOfATextureWithAGlowInItHidesWhatLiesBehindTheImage) {
    // Red fills the main view; the side camera sees its boxes through a half-clear white glow.
    MakeMesh(MeshShape::Box, {0, 0, 0}, {40, 40, 1}, Color::red());
    MeshRenderer* glow = MakeMesh(MeshShape::Quad, {100, 0, -3}, {10, 10, 1}, Color{1, 1, 1, 0.5f});
    glow->material.transparent = true;
    auto tex = RenderTexture::Create("side", 60, 80);
    tex->camera = side->GetComponent<Camera>();
    ShowTexture("side")->Stretch();
    Draw();
    Draw();
    // The blue box half whitened, and nothing of the red behind the image.
    const Color seen = AtBottomUp(240, 300);
    EXPECT_TRUE(Near(seen, Color{0.5f, 0.5f, 1, 1}, 0.08f)) << seen;
}

TEST_F(RenderTextures, ATextureThatIsNotLiveIsDrawnOnlyWhenAskedOrRead) {
    auto tex = RenderTexture::Create("still", 16, 16);
    tex->live = false;
    Draw();
    Draw();
    EXPECT_EQ(tex->drawCount(), 0u);
    tex->Draw();
    Draw();
    Draw();
    EXPECT_EQ(tex->drawCount(), 1u);
    tex->RequestRead();
    std::vector<uint8_t> rgba;
    EXPECT_GT(DrawUntilPixels(*tex, rgba), 0);
    EXPECT_EQ(tex->drawCount(), 2u);
    // A camera that is off draws nothing; the read waits for it.
    auto seen = RenderTexture::Create("seen", 16, 16);
    seen->camera = side->GetComponent<Camera>();
    side->SetActive(false);
    seen->RequestRead();
    Draw();
    Draw();
    EXPECT_EQ(seen->drawCount(), 0u);
    EXPECT_TRUE(seen->readPending());
    side->SetActive(true);
    EXPECT_GT(DrawUntilPixels(*seen, rgba), 0);
}

TEST_F(RenderTextures, AnInterfaceSubtreeFillsTheTexture) {
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UIRect>()->Stretch();
    GameObject* panel = GameObject::Create("Panel", canvas);
    panel->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {100, -200}, {200, 100});
    for (const auto& [x, colour] : {std::pair{-50.0f, kGreen}, std::pair{50.0f, kYellow}}) {
        GameObject* half = GameObject::Create("Half", panel);
        half->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {x, 0}, {100, 100});
        half->AddComponent<Image>()->color = colour;
    }
    auto tex = RenderTexture::Create("panel", 40, 20);
    tex->interfaceRoot = panel;
    tex->RequestRead();
    std::vector<uint8_t> rgba;
    ASSERT_GT(DrawUntilPixels(*tex, rgba), 0);
    EXPECT_TRUE(Near(Pixel(rgba, 40, 5, 10), kGreen, 0.05f)) << Pixel(rgba, 40, 5, 10);
    EXPECT_TRUE(Near(Pixel(rgba, 40, 35, 10), kYellow, 0.05f)) << Pixel(rgba, 40, 35, 10);
}

}  // namespace
