#pragma once
// The real main scene with its shop, mystery-box page and end-of-crash dialogs, and small helpers
// to press their buttons and let frames pass.
#include "GameSceneFixture.h"

#include <string>
#include <string_view>

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/UI.h"

namespace glacier::test {

class ShopSceneTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_TRUE(LoadMainGame());
        Frames(90);  // the opening transition has uncovered the main page
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            Input::BeginFrame();
            Engine::Get().Frame(1.0 / 60);
        }
    }
    /// The descendant `path` ("Row/AllElements/ButtonBuy") of `root`, or nullptr.
    static GameObject* At(GameObject* root, std::string_view path) { return root ? root->Find(path) : nullptr; }
    static void Press(GameObject* button) {
        ASSERT_NE(button, nullptr);
        Button* b = button->GetComponent<Button>();
        ASSERT_NE(b, nullptr) << button->name;
        b->Click();
    }
    static std::string TextAt(GameObject* root, std::string_view path) {
        GameObject* g = At(root, path);
        const Label* l = g ? g->GetComponent<Label>() : nullptr;
        return l ? l->text : std::string("<no label " + std::string(path) + ">");
    }
    static GameObject* Shop() { return Modules::containShopItem.get(); }
    static GameObject* BoxPage() { return Modules::containOpenBox.get(); }
};

}  // namespace glacier::test
