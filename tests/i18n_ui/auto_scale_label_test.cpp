// AutoScaleUILabel: the backdrop grows by characters (code points), not bytes, and the label
// keeps the margin it had to its backdrop.
#include <gtest/gtest.h>

#include <string>

#include "i18n/ui/AutoScaleUILabel.h"
#include "platform/Engine.h"

namespace glacier::test {
namespace {

class AutoScaleLabel : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        GameObject* back = GameObject::Create("Backdrop");
        backdrop = back->AddComponent<UIRect>();
        backdrop->Place({0.5f, 0.5f}, {0, 0}, {200, 40});
        GameObject* text = GameObject::Create("Text", back);
        labelRect = text->AddComponent<UIRect>();
        labelRect->Place({0.5f, 0.5f}, {0, 0}, {176, 30});  // 24 units of margin
        label = text->AddComponent<Label>();
        scaler = text->AddComponent<AutoScaleUILabel>();
        scaler->background = backdrop;
    }
    void TearDown() override { Engine::Get().Reset(); }

    UIRect* backdrop = nullptr;
    UIRect* labelRect = nullptr;
    Label* label = nullptr;
    AutoScaleUILabel* scaler = nullptr;
};

TEST_F(AutoScaleLabel, WidthFollowsTheCharacterCount) {
    struct Case {
        const char* text;
        float backdrop;
    };
    const Case cases[] = {
        {"", 100},
        {"Chargement", 170},              // 10 ASCII characters, the documented example
        {"Подождите", 163},               // 9 Cyrillic characters in 18 bytes
        {"ちょっと 待って...", 177},       // 11 characters, mostly 3-byte kana and kanji
        {"Tiếng Việt", 170},              // 10 characters with Vietnamese diacritics
        {"...انتظر لحظة", 191},           // 13 characters of Arabic
        {"<color=green>5</color>", 254},  // tags count as characters, as the text holds them
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        label->text = c.text;
        Engine::Get().RunFrames(1);
        EXPECT_FLOAT_EQ(backdrop->width(), c.backdrop);
        EXPECT_FLOAT_EQ(labelRect->width(), c.backdrop - 24);
        EXPECT_FLOAT_EQ(backdrop->height(), 40);
        EXPECT_FLOAT_EQ(labelRect->height(), 30);
    }
    EXPECT_EQ(scaler->myText.get(), label);
    EXPECT_FLOAT_EQ(scaler->deltaWidth, 24);
}

TEST_F(AutoScaleLabel, NoBackdropLeavesTheLabelAlone) {
    scaler->background = nullptr;
    label->text = "Chargement";
    Engine::Get().RunFrames(2);
    EXPECT_FLOAT_EQ(labelRect->width(), 176);
}

}  // namespace
}  // namespace glacier::test
