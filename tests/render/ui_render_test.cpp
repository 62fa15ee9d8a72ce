#include "GlFixture.h"
#include "platform/UI.h"

#include <cmath>

using namespace glacier;
using namespace glacier::test;

namespace {

class UiRender : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (IsSkipped()) return;
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<Canvas>();
        root->AddComponent<UIRect>()->Stretch();
        canvas = root;
    }
    // An image centred on the screen at `pos` (reference units from the centre).
    Image* MakeImage(Vec2 pos, Vec2 size, Color color, GameObject* parent = nullptr) {
        GameObject* go = GameObject::Create("Image", parent ? parent : canvas);
        go->AddComponent<UIRect>()->Place({0.5f, 0.5f}, pos, size);
        Image* img = go->AddComponent<Image>();
        img->color = color;
        return img;
    }
    GameObject* canvas = nullptr;
};

TEST_F(UiRender, PanelFillsItsRectangleWithRoundedCorners) {
    Image* img = MakeImage({0, 0}, {200, 100}, Color::red());
    img->cornerRadius = 20;
    Draw();
    // Bottom-up pixels: the rectangle spans x 140..340, y 350..450.
    EXPECT_TRUE(Near(AtBottomUp(240, 400), Color::red(), 0.02f));
    EXPECT_TRUE(Near(AtBottomUp(142, 400), Color::red(), 0.02f));
    EXPECT_TRUE(Near(AtBottomUp(240, 448), Color::red(), 0.02f));
    EXPECT_FALSE(Near(AtBottomUp(136, 400), Color::red(), 0.3f));
    EXPECT_FALSE(Near(AtBottomUp(240, 455), Color::red(), 0.3f));
    // The very corner lies outside the rounding.
    EXPECT_FALSE(Near(AtBottomUp(142, 352), Color::red(), 0.3f)) << AtBottomUp(142, 352);
}

TEST_F(UiRender, ScalesFromTheReferenceScreenToTheRealOne) {
    Screen::width = 240;  // half the reference size each way; the picture is still 480 x 800
    Screen::height = 400;
    MakeImage({0, 0}, {200, 100}, Color::red())->cornerRadius = 0;
    Draw();
    // Centred on the 240 x 400 screen at (120, 200), 100 x 50 pixels.
    EXPECT_TRUE(Near(AtBottomUp(120, 200), Color::red(), 0.02f));
    EXPECT_TRUE(Near(AtBottomUp(72, 178), Color::red(), 0.02f));
    EXPECT_FALSE(Near(AtBottomUp(240, 400), Color::red(), 0.3f));
    EXPECT_FALSE(Near(AtBottomUp(66, 200), Color::red(), 0.3f));
}

TEST_F(UiRender, FillAmountCutsTheImage) {
    struct Case {
        FillMethod method;
        Vec2 shown, hidden;  // bottom-up pixels inside the 200 x 200 image at the centre
        FillOrigin origin = FillOrigin::Start;
    };
    const Case cases[] = {
        {FillMethod::Horizontal, {160, 400}, {320, 400}},  // left part kept
        {FillMethod::Vertical, {240, 320}, {240, 480}},    // bottom part kept
        {FillMethod::Radial, {290, 450}, {190, 350}},      // clockwise from the top: the top right quarter first
        // From the far edge (a bar read right to left): the right part, the top part.
        {FillMethod::Horizontal, {320, 400}, {160, 400}, FillOrigin::End},
        {FillMethod::Vertical, {240, 480}, {240, 320}, FillOrigin::End},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        SetUp();
        Image* img = MakeImage({0, 0}, {200, 200}, Color::red());
        img->cornerRadius = 0;
        img->fillMethod = c.method;
        img->fillAmount = c.method == FillMethod::Radial ? 0.25f : 0.5f;
        img->fillOrigin = c.origin;
        Draw();
        EXPECT_TRUE(Near(AtBottomUp(int(c.shown.x), int(c.shown.y)), Color::red(), 0.02f))
            << int(c.method) << " " << int(c.origin);
        EXPECT_FALSE(Near(AtBottomUp(int(c.hidden.x), int(c.hidden.y)), Color::red(), 0.3f))
            << int(c.method) << " " << int(c.origin);
    }
}

TEST_F(UiRender, LaterSiblingsAndChildrenPaintOverEarlierOnes) {
    Image* back = MakeImage({0, 0}, {200, 200}, Color::red());
    MakeImage({0, 0}, {50, 50}, {0, 1, 0, 1}, back->gameObject());
    MakeImage({60, 0}, {40, 40}, {0, 0, 1, 1});
    Draw();
    EXPECT_TRUE(Near(AtBottomUp(240, 400), {0, 1, 0, 1}, 0.02f));
    EXPECT_TRUE(Near(AtBottomUp(300, 400), {0, 0, 1, 1}, 0.02f));
    EXPECT_TRUE(Near(AtBottomUp(180, 440), Color::red(), 0.02f));
}

TEST_F(UiRender, HiddenOrDisabledImagesAreNotDrawn) {
    Image* a = MakeImage({-100, 0}, {60, 60}, Color::red());
    Image* b = MakeImage({100, 0}, {60, 60}, Color::red());
    a->SetEnabled(false);
    b->gameObject()->SetActive(false);
    Draw();
    EXPECT_FALSE(Near(AtBottomUp(140, 400), Color::red(), 0.3f));
    EXPECT_FALSE(Near(AtBottomUp(340, 400), Color::red(), 0.3f));
}

TEST_F(UiRender, APressedButtonDarkensAndSinks) {
    Image* img = MakeImage({0, 0}, {200, 100}, {0.9f, 0.9f, 0.9f, 1});
    img->cornerRadius = 0;
    Button* button = img->gameObject()->AddComponent<Button>();
    Draw();
    const Color up = AtBottomUp(240, 400);
    EXPECT_TRUE(Near(AtBottomUp(142, 400), up, 0.02f));
    button->pressed = true;
    Draw();
    const Color down = AtBottomUp(240, 400);
    EXPECT_LT(down.r, up.r - 0.1f);
    EXPECT_FALSE(Near(AtBottomUp(142, 400), down, 0.05f));  // the edge moved in
}

TEST_F(UiRender, IconsComeFromTheSpriteRegistryAndKeepTheirShape) {
    Image* coin = MakeImage({0, 0}, {200, 100}, Color::white());
    coin->sprite = "coin";
    Draw();
    const Color centre = AtBottomUp(240, 400);
    EXPECT_GT(centre.r, 0.8f);  // gold
    EXPECT_GT(centre.g, 0.55f);
    EXPECT_LT(centre.b, 0.4f);
    // Square icon in a wide box: fitted to the height, so the sides of the box stay empty.
    const Color side = AtBottomUp(150, 400);
    EXPECT_FALSE(Near(side, centre, 0.2f)) << side;
    // The image colour tints the icon.
    coin->color = {0, 0, 1, 1};
    Draw();
    EXPECT_LT(AtBottomUp(240, 400).r, 0.1f);
}

TEST_F(UiRender, PicturesMadeAtRunTimeShowUnderTheirName) {
    // A 2 x 1 picture, red on the left and green on the right, stretched over 200 x 100.
    TextureLibrary::Set("avatar_7", 2, 1, {255, 0, 0, 255, 0, 255, 0, 255});
    Image* img = MakeImage({0, 0}, {200, 100}, Color::white());
    img->sprite = "avatar_7";
    Draw();
    EXPECT_TRUE(Near(AtBottomUp(150, 400), Color::red(), 0.05f)) << AtBottomUp(150, 400);
    EXPECT_TRUE(Near(AtBottomUp(330, 400), {0, 1, 0, 1}, 0.05f)) << AtBottomUp(330, 400);
    // New pixels under the same name replace the old ones.
    TextureLibrary::Set("avatar_7", 1, 1, {0, 0, 255, 255});
    Draw();
    EXPECT_TRUE(Near(AtBottomUp(150, 400), {0, 0, 1, 1}, 0.05f)) << AtBottomUp(150, 400);
    TextureLibrary::Clear();
}

TEST_F(UiRender, ScrollViewsClipTheirContent) {
    GameObject* view = GameObject::Create("Scroll", canvas);
    view->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
    auto* sv = view->AddComponent<ScrollView>();
    Image* item = MakeImage({0, 0}, {100, 300}, Color::red(), view);
    item->cornerRadius = 0;
    sv->content = item->gameObject()->GetComponent<UIRect>();
    Draw();
    EXPECT_TRUE(Near(AtBottomUp(240, 445), Color::red(), 0.02f));
    EXPECT_FALSE(Near(AtBottomUp(240, 470), Color::red(), 0.3f));  // outside the viewport
}

TEST_F(UiRender, RotatedArrowPointsTheOtherWay) {
    Image* arrow = MakeImage({0, 0}, {200, 200}, Color::white());
    arrow->sprite = "arrow";
    Draw();
    // Above the shaft only the head is drawn: left of the centre, then right of it.
    auto lit = [&](int x) { return AtBottomUp(x, 460).r > 0.9f; };
    EXPECT_TRUE(lit(225));
    EXPECT_FALSE(lit(255));
    arrow->transform().localEulerAngles = {0, 0, 180};
    Draw();
    EXPECT_TRUE(lit(255));
    EXPECT_FALSE(lit(225));
}

TEST_F(UiRender, LabelsDrawTheirTextInsideTheirRectangle) {
    GameObject* go = GameObject::Create("Text", canvas);
    go->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {300, 60});
    Label* label = go->AddComponent<Label>();
    label->text = "GLACIER 123";
    label->fontSize = 40;
    label->color = {1, 0, 0, 1};
    Draw();
    int red = 0, outside = 0;
    for (int y = 300; y < 500; ++y)
        for (int x = 0; x < 480; ++x) {
            const Color c = AtBottomUp(x, y);
            if (c.r > 0.8f && c.g < 0.2f) {
                const bool in = x >= 90 && x <= 390 && y >= 370 && y <= 430;
                (in ? red : outside)++;
            }
        }
    EXPECT_GT(red, 200);
    EXPECT_EQ(outside, 0);
    EXPECT_GE(renderer().stats().uiQuads, 1);
    EXPECT_LE(renderer().stats().drawCalls, 2);  // no camera: only the interface's one call
}

TEST_F(UiRender, ALabelTooWideForItsBoxIsDrawnSmaller) {
    GameObject* go = GameObject::Create("Text", canvas);
    go->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {120, 60});
    Label* label = go->AddComponent<Label>();
    label->text = "A MUCH TOO LONG LINE";
    label->fontSize = 40;
    label->color = {1, 0, 0, 1};
    Draw();
    int minX = 480, maxX = -1;
    for (int y = 360; y < 440; ++y)
        for (int x = 0; x < 480; ++x)
            if (AtBottomUp(x, y).r > 0.5f && AtBottomUp(x, y).g < 0.3f) minX = std::min(minX, x), maxX = std::max(maxX, x);
    ASSERT_GE(maxX, 0);
    EXPECT_GE(minX, 178);
    EXPECT_LE(maxX, 302);
}

TEST_F(UiRender, AGradientColoursTheTextFromItsEndColourAtTheBottomToItsStartColourAtTheTop) {
    struct Case {
        Color end;
        const char* text;
    };
    const Case cases[] = {{{0, 1, 0, 1}, "YOU WIN"}, {{1, 0, 0, 1}, "YOU LOSE"}, {{1, 0.59f, 0, 1}, "BONUS"}};
    for (const Case& c : cases) {
        Engine::Get().Reset();
        SetUp();
        GameObject* go = GameObject::Create("Line0", canvas);
        go->AddComponent<UIRect>()->Place({0.5f, 0.5f}, {0, 0}, {460, 120});
        Label* label = go->AddComponent<Label>();
        label->text = c.text;
        label->fontSize = 80;
        label->color = {0.2f, 0.2f, 1, 1};  // the gradient takes the place of the label's colour
        auto* g = go->AddComponent<Gradient>();
        g->StartColor = Color::white();
        g->EndColor = c.end;
        Draw();
        // The text's ink rows, bottom up: pixels away from the background.
        const Color back = AtBottomUp(4, 4);
        auto ink = [&](Color p) { return std::abs(p.r - back.r) + std::abs(p.g - back.g) + std::abs(p.b - back.b) > 0.3f; };
        int low = 800, high = -1;
        for (int y = 300; y < 500; ++y)
            for (int x = 0; x < 480; ++x)
                if (ink(AtBottomUp(x, y))) low = std::min(low, y), high = std::max(high, y);
        ASSERT_GT(high, low + 20) << c.text;
        auto rowColour = [&](int y) {
            Color sum{0, 0, 0, 0};
            int n = 0;
            for (int x = 0; x < 480; ++x) {
                const Color p = AtBottomUp(x, y);
                if (ink(p)) sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, 1}, ++n;
            }
            return n ? Color{sum.r / n, sum.g / n, sum.b / n, 1} : sum;
        };
        const Color bottom = rowColour(low + 3), top = rowColour(high - 3);
        // Near the bottom the end colour shows through; near the top the letters are almost white.
        EXPECT_LT(bottom.b, 0.55f) << c.text << " " << bottom;
        EXPECT_NEAR(bottom.r, c.end.r, 0.4f) << c.text << " " << bottom;
        EXPECT_NEAR(bottom.g, c.end.g, 0.4f) << c.text << " " << bottom;
        EXPECT_GT(top.b, 0.6f) << c.text << " " << top;
        EXPECT_GT(top.r + top.g, 1.4f) << c.text << " " << top;
    }
}

}  // namespace
