#pragma once
// Shared fixture of the game-over tests: a fresh engine and hub on an in-memory store, and the
// pages of the end of a run with stand-in controllers that record when they are started.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"
#include "runner/HeroHooks.h"
#include "ui/gameover/GameOverHooks.h"

namespace glacier::test {

/// Every page start, in order, by page name.
inline std::vector<std::string> pageLog;

/// Stands in for a page controller that is not this subsystem's (mystery box, leaderboard).
class StubPage : public Behaviour<StubPage> {
public:
    std::string pageName;
    bool OnMessage(std::string_view name, const MessageArg&) override {
        if (name != "CallStart") return false;
        pageLog.push_back(pageName);
        return true;
    }
};

class GameOverFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        store = MemoryStore();
        Services::store = &store;
        Services::device = &device;
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        HeroHooks::Clear();
        GameOverHooks::Clear();
        InstallId::Forget();
        pageLog.clear();
        mainPage = GameObject::Create("MainGame");
        Modules::containMainGame = mainPage;
    }
    void TearDown() override {
        GameOverHooks::Clear();
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        InstallId::Forget();
        Services::store = nullptr;
        Services::device = nullptr;
        Engine::Get().Reset();
    }

    /// A hidden page root with a "MainCamera" child carrying a stub controller.
    GameObject* StubPageRoot(const std::string& name) {
        GameObject* root = GameObject::Create(name);
        GameObject* cam = GameObject::Create("MainCamera", root);
        cam->AddComponent<StubPage>()->pageName = name;
        root->SetActive(false);
        return root;
    }
    /// The plain text under a key, or "<absent>".
    std::string Plain(const std::string& key) const {
        return store.HasKey(key) ? store.GetString(key) : std::string("<absent>");
    }

    MemoryStore store;
    FakeDevice device;
    GameObject* mainPage = nullptr;
};

}  // namespace glacier::test
