/*
 * Exercises the UI layer by building small scenes, feeding pointer and key input, stepping the
 * engine one frame at a time, and checking the resulting rects, text and callback counts. The
 * fixture gives each test a fresh canvas on a 480 x 800 screen, so reference units and screen
 * pixels coincide until a test changes the screen size. Coordinates have their origin at the
 * bottom left with y growing upwards. The engine, input and screen size are global state shared
 * between tests, which is why they are reset on both sides of each one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"

using namespace glacier;

namespace {

// GoogleTest builds a new fixture object per test, but that alone doesn't isolate tests, because
// the engine, input and screen are reached through statics that outlive the object.
class UIModel : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Screen::width = 480;
        Screen::height = 800;
        events = GameObject::Create("EventSystem")->AddComponent<UIEventSystem>();
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        // The canvas rect spans the screen, so children anchored at {0, 0} can be placed directly
        // in reference coordinates.
        canvas->AddComponent<UIRect>()->Stretch();
    }
    void TearDown() override {
        Engine::Get().Reset();
        Input::Reset();
        // Several tests enlarge the screen, and a failed ASSERT or early return would skip any
        // cleanup in the test body, so the size is restored here.
        Screen::width = 480;
        Screen::height = 800;
    }
    // One frame with the pointer at a reference-screen point.
    void Frame(void (*edge)(Vec2), Vec2 reference) {
        // The input must be fed between BeginFrame and the engine step; fed after the step, it
        // would miss this frame's update.
        Input::BeginFrame();
        // Converting at call time uses the current screen size, so tests can resize the screen and
        // keep passing reference points.
        edge(UIScale::ReferenceToScreen(reference));
        Engine::Get().Frame(1.0 / 60);
    }
    // Press and release take two separate frames, so the UI handles the press before it sees the
    // release.
    void Tap(Vec2 reference) {
        Frame(Input::PointerDown, reference);
        Frame(Input::PointerUp, reference);
    }
    // The center is measured from the parent's bottom-left corner, since the anchor is {0, 0}.
    Button* MakeButton(const std::string& name, GameObject* parent, Vec2 center, Vec2 size, int* clicks) {
        GameObject* go = GameObject::Create(name, parent);
        go->AddComponent<UIRect>()->Place({0, 0}, center, size);
        go->AddComponent<Image>();
        auto* b = go->AddComponent<Button>();
        // The pointer is captured by value, so the counter it points to must outlive every click
        // on the button.
        b->onClick = [clicks] { ++*clicks; };
        return b;
    }
    UIEventSystem* events = nullptr;
    GameObject* canvas = nullptr;
};

TEST_F(UIModel, RectFollowsAnchorsPivotOffsetAndScale) {
    GameObject* panel = GameObject::Create("Panel", canvas);
    auto* pr = panel->AddComponent<UIRect>();
    // The pivot lands at 480 - 20 = 460 and y = 30; being the right edge, it puts the left edge at
    // 460 - 200 = 260.
    pr->Place({1, 0}, {-20, 30}, {200, 100}, {1, 0});  // bottom-right corner, inset
    Rect r = pr->WorldRect();
    EXPECT_FLOAT_EQ(r.x, 480 - 20 - 200);
    EXPECT_FLOAT_EQ(r.y, 30);
    EXPECT_FLOAT_EQ(r.width, 200);

    GameObject* child = GameObject::Create("Child", panel);
    auto* cr = child->AddComponent<UIRect>();
    // A margin of 10 on each side leaves 180 x 80 of the 200 x 100 panel.
    cr->Stretch(10);
    child->transform().localPosition = {5, -5, 0};  // the local position moves the pivot as well
    Rect c = cr->WorldRect();
    EXPECT_FLOAT_EQ(c.x, r.x + 10 + 5);
    EXPECT_FLOAT_EQ(c.y, r.y + 10 - 5);
    EXPECT_FLOAT_EQ(c.width, 180);
    EXPECT_FLOAT_EQ(c.height, 80);

    // Half scale on the panel shrinks its subtree towards the panel's pivot (its bottom-right).
    panel->transform().localScale = {0.5f, 0.5f, 1};
    Rect s = cr->WorldRect();
    EXPECT_FLOAT_EQ(s.width, 90);
    // Before scaling, the child's right edge is 270 + 5 + 180 = 455, which is 5 from the pivot at
    // 460; half scale makes that 2.5, giving 457.5.
    EXPECT_FLOAT_EQ(s.xMax(), 460 - (460 - c.xMax()) * 0.5f);
    EXPECT_FLOAT_EQ(cr->LayoutRect().width, 180);  // layout ignores scale

    Screen::width = 960;
    Screen::height = 1600;
    // The panel is still at half scale, so it is 100 wide and starts at 360 in reference units;
    // the doubled screen turns that into 720 pixels.
    EXPECT_FLOAT_EQ(pr->ScreenRect().x, 2 * (460 - 100));
    EXPECT_FLOAT_EQ(UIScale::ScreenToReference({960, 400}).x, 480);
    EXPECT_FLOAT_EQ(UIScale::ScreenToReference({960, 400}).y, 200);
}

TEST_F(UIModel, TapClicksTopmostButtonAndDisabledImagesLetThrough) {
    int below = 0, above = 0;
    // Below covers x 50 to 150 and Above covers 70 to 170, so x = 110 hits both and x = 60 only
    // the lower one.
    MakeButton("Below", canvas, {100, 100}, {100, 100}, &below);
    Button* top = MakeButton("Above", canvas, {120, 100}, {100, 100}, &above);
    // A label-like icon inside the top button hands the press to its button.
    GameObject* icon = GameObject::Create("Icon", top->gameObject());
    icon->AddComponent<UIRect>()->Stretch();
    icon->AddComponent<Image>();

    Tap({110, 100});  // both overlap here: the later sibling is drawn on top
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    Tap({60, 100});   // only the lower one
    EXPECT_EQ(below, 1);

    // A blocking image over both swallows the press; switched off, it lets the press through.
    GameObject* veil = GameObject::Create("Veil", canvas);
    veil->AddComponent<UIRect>()->Stretch();
    auto* veilImage = veil->AddComponent<Image>();
    Tap({110, 100});
    EXPECT_EQ(above, 1);
    veilImage->SetEnabled(false);
    Tap({110, 100});
    EXPECT_EQ(above, 2);

    // A higher canvas wins over any order inside a lower one.
    GameObject* dialog = GameObject::Create("Dialog");
    dialog->AddComponent<Canvas>()->sortingOrder = 5;
    dialog->AddComponent<UIRect>()->Stretch();
    int dialogClicks = 0;
    // This button spans -50 to 250 on both axes, so it covers the tap point used for the other
    // two.
    MakeButton("Ok", dialog, {100, 100}, {300, 300}, &dialogClicks);
    Tap({110, 100});
    EXPECT_EQ(dialogClicks, 1);
    EXPECT_EQ(above, 2);
}

TEST_F(UIModel, ButtonIsPressedWhileHeldAndClicksOnlyWhenReleasedOverIt) {
    int clicks = 0;
    Button* b = MakeButton("B", canvas, {240, 400}, {100, 60}, &clicks);
    Frame(Input::PointerDown, {240, 400});
    EXPECT_TRUE(b->pressed);
    Frame(Input::PointerMove, {250, 410});
    EXPECT_TRUE(b->pressed);
    // The button covers x 190 to 290 and y 370 to 430, so the earlier move stayed inside while
    // this release is outside.
    Frame(Input::PointerUp, {400, 700});  // dragged off before letting go
    EXPECT_FALSE(b->pressed);
    EXPECT_EQ(clicks, 0);

    b->interactable = false;
    Tap({240, 400});
    EXPECT_EQ(clicks, 0);
    b->interactable = true;
    b->gameObject()->SetActive(false);
    Tap({240, 400});
    EXPECT_EQ(clicks, 0);
    b->gameObject()->SetActive(true);
    Tap({240, 400});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UIModel, PointerAreaReportsDownHoldAndUpInReferenceUnits) {
    Screen::width = 1080;  // a real phone: pointer pixels come back in reference units
    Screen::height = 1920;
    GameObject* pad = GameObject::Create("TouchArea", canvas);
    pad->AddComponent<UIRect>()->Stretch();
    auto* area = pad->AddComponent<PointerArea>();
    std::vector<std::string> log;
    // The int conversion truncates, so a coordinate that came back slightly under its whole number
    // would be logged one lower.
    auto fmt = [](const char* k, Vec2 p) { return std::string(k) + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)); };
    area->onDown = [&](Vec2 p) { log.push_back(fmt("down", p)); };
    area->onHold = [&](Vec2 p) { log.push_back(fmt("hold", p)); };
    area->onUp = [&](Vec2 p) { log.push_back(fmt("up", p)); };
    Frame(Input::PointerDown, {100, 200});
    Frame(Input::PointerMove, {150, 200});
    Frame(Input::PointerUp, {200, 200});
    // The press frame reports only down, while the release frame reports a last hold before up,
    // both at the release point.
    EXPECT_EQ(log, (std::vector<std::string>{"down100,200", "hold150,200", "hold200,200", "up200,200"}));
}

TEST_F(UIModel, SliderFollowsThePointerWithinItsRange) {
    GameObject* go = GameObject::Create("Slider", canvas);
    go->AddComponent<UIRect>()->Place({0, 0}, {240, 400}, {200, 40});  // x from 140 to 340
    GameObject* fill = GameObject::Create("Fill", go);
    auto* fillRect = fill->AddComponent<UIRect>();
    auto* s = go->AddComponent<Slider>();
    s->fillRect = fillRect;
    std::vector<float> seen;
    s->onValueChanged = [&](float v) { seen.push_back(v); };
    Frame(Input::PointerDown, {190, 400});
    // The press alone sets the value: (190 - 140) / 200 = 0.25.
    EXPECT_NEAR(s->value(), 0.25f, 1e-5);
    Frame(Input::PointerMove, {900, 400});  // beyond the end clamps
    EXPECT_FLOAT_EQ(s->value(), 1.0f);
    Frame(Input::PointerUp, {900, 400});
    // The two entries are 0.25 and 1; the release at the clamped end adds none.
    EXPECT_EQ(seen.size(), 2u);  // no repeat for an unchanged value
    EXPECT_FLOAT_EQ(fillRect->WorldRect().width, 200);

    s->minValue = 0;
    s->maxValue = 10;
    s->wholeNumbers = true;
    s->SetValue(3.6f);
    EXPECT_FLOAT_EQ(s->value(), 4.0f);
    // 3.6 rounds to 4, and 4 of 10 fills 0.4 of the 200 wide slider.
    EXPECT_FLOAT_EQ(fillRect->WorldRect().width, 80);
}

TEST_F(UIModel, InputFieldTakesTypedTextWithinItsLimit) {
    GameObject* go = GameObject::Create("Name", canvas);
    go->AddComponent<UIRect>()->Place({0, 0}, {240, 400}, {300, 50});
    GameObject* text = GameObject::Create("Text", go);
    auto* label = text->AddComponent<Label>();
    GameObject* hint = GameObject::Create("Placeholder", go);
    hint->AddComponent<Label>();
    auto* field = go->AddComponent<InputField>();
    field->textComponent = label;
    field->placeholder = hint->GetComponent<Label>();
    field->characterLimit = 5;
    std::string ended;
    field->onEndEdit = [&](const std::string& t) { ended = t; };

    // Keyboard frames are written out because the Frame helper feeds only pointer events.
    Input::BeginFrame();
    Input::TypeText("ignored");  // not focused yet
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(field->text(), "");
    Tap({240, 400});
    EXPECT_TRUE(field->isFocused());
    Input::BeginFrame();
    Input::TypeText("Đức\n Anh");  // control characters are dropped, the limit counts characters
    Engine::Get().Frame(1.0 / 60);
    // Without the newline the first five characters are Đ, ứ, c, the space and A, so "nh" is cut.
    // A limit counted in bytes would stop sooner, as the accented letters take several bytes in
    // UTF-8.
    EXPECT_EQ(label->text, "Đức A");
    EXPECT_FALSE(hint->activeSelf());
    Input::BeginFrame();
    Input::KeyDown(KeyCode::Backspace);
    Engine::Get().Frame(1.0 / 60);
    EXPECT_EQ(field->text(), "Đức ");
    Input::BeginFrame();
    Input::KeyDown(KeyCode::Enter);
    Engine::Get().Frame(1.0 / 60);
    EXPECT_FALSE(field->isFocused());
    // The trailing space left by the backspace is kept in the reported text.
    EXPECT_EQ(ended, "Đức ");
}

TEST_F(UIModel, VerticalLayoutStacksChildrenAndFitsTheContent) {
    GameObject* list = GameObject::Create("Content", canvas);
    auto* lr = list->AddComponent<UIRect>();
    lr->Place({0, 1}, {0, 0}, {300, 10}, {0, 1});  // top-left of the screen, height to be fitted
    auto* group = list->AddComponent<LayoutGroup>();
    group->paddingTop = 10;
    group->paddingLeft = 5;
    group->paddingBottom = 10;
    group->spacing = 4;
    group->childControlWidth = true;
    group->fitContent = true;
    for (int i = 0; i < 3; ++i) {
        GameObject* row = GameObject::Create("Row" + std::to_string(i), list);
        row->AddComponent<UIRect>()->sizeDelta = {50, 40};
        // The preferred height replaces the 40 from sizeDelta for the middle row only.
        if (i == 1) row->AddComponent<LayoutElement>()->preferredHeight = 60;
    }
    // An inactive child must add neither height nor a spacing gap to the total.
    GameObject* hidden = GameObject::Create("Hidden", list);
    hidden->AddComponent<UIRect>();
    hidden->SetActive(false);
    // Rebuilding directly lets the results be checked without running a frame.
    group->Rebuild();
    // The sum is 168. With the pivot at the top, the list keeps its top edge at 800 and grows
    // downwards.
    EXPECT_FLOAT_EQ(lr->height(), 10 + 40 + 4 + 60 + 4 + 40 + 10);
    Rect r0 = list->GetChild(0)->GetComponent<UIRect>()->WorldRect();
    Rect r1 = list->GetChild(1)->GetComponent<UIRect>()->WorldRect();
    Rect r2 = list->GetChild(2)->GetComponent<UIRect>()->WorldRect();
    EXPECT_FLOAT_EQ(r0.yMax(), 800 - 10);
    EXPECT_FLOAT_EQ(r0.x, 5);
    // The controlled width replaces the rows' own 50 with the list's width less the left padding.
    EXPECT_FLOAT_EQ(r0.width, 300 - 5);
    EXPECT_FLOAT_EQ(r1.yMax(), r0.y - 4);
    EXPECT_FLOAT_EQ(r1.height, 60);
    EXPECT_FLOAT_EQ(r2.yMax(), r1.y - 4);
}

TEST_F(UIModel, ScrollViewDragsItsContentWithinBoundsAndKeepsRowButtonsTappable) {
    GameObject* view = GameObject::Create("Scroll", canvas);
    view->AddComponent<UIRect>()->Place({0, 0}, {240, 400}, {300, 200});  // y 300..500
    view->AddComponent<Image>();
    auto* scroll = view->AddComponent<ScrollView>();
    GameObject* content = GameObject::Create("Content", view);
    auto* cr = content->AddComponent<UIRect>();
    // The content is 600 tall in a 200 tall viewport, so it can scroll by 400.
    cr->Place({0.5f, 1}, {0, 0}, {300, 600}, {0.5f, 1});  // top aligned with the viewport's top
    scroll->content = cr;
    int clicks = 0;
    // The second Place overrides the helper's placement, anchoring the row to the content's top so
    // that it covers y 450 to 500 and moves with the list.
    MakeButton("Row", content, {0, 0}, {300, 50}, &clicks)->gameObject()->GetComponent<UIRect>()->Place(
        {0.5f, 1}, {0, -25}, {300, 50});
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 1.0f);

    Tap({240, 475});  // a still tap on the row clicks it
    EXPECT_EQ(clicks, 1);

    Frame(Input::PointerDown, {240, 475});
    Frame(Input::PointerMove, {240, 500});  // past the threshold: the list takes the press
    Frame(Input::PointerMove, {240, 700});
    Frame(Input::PointerUp, {240, 700});
    // The row has moved along to y 675 to 725, so the release at 700 lies within its rect, yet the
    // count must not rise because the drag took over the press.
    EXPECT_EQ(clicks, 1);
    EXPECT_FLOAT_EQ(cr->WorldRect().yMax(), 500 + 225);  // the whole movement of the press, 475 to 700
    Frame(Input::PointerDown, {240, 350});
    Frame(Input::PointerMove, {240, 360});
    Frame(Input::PointerMove, {240, 2000});  // far past the end: the content's bottom stops at the bottom
    Frame(Input::PointerUp, {240, 2000});
    EXPECT_FLOAT_EQ(cr->WorldRect().y, 300);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
    scroll->SetVerticalNormalizedPosition(0.5f);
    // Halfway through the 400 range lifts the content's top by 200 from its starting position at
    // 500.
    EXPECT_FLOAT_EQ(cr->WorldRect().yMax(), 500 + 200);
}

}  // namespace
