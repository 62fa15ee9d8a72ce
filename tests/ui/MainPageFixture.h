#pragma once
// A game scene with the main page built from its layout: camera, canvas, a flat ground for the
// hero to stand on, sound players, and pointer helpers that press the real screen.
#include <string>
#include <vector>

#include "UiFixture.h"
#include "i18n/AllLanguages.h"
#include "platform/Audio.h"
#include "platform/Render.h"
#include "platform/physics/Physics.h"
#include "runner/CameraController.h"
#include "runner/ChaserController.h"
#include "runner/HeroController.h"
#include "runner/HeroHooks.h"
#include "ui/MainGameHooks.h"
#include "ui/MainGameLayout.h"
#include "ui/PageMainGame.h"
#include "ui/SmallWidgets.h"

namespace glacier::test {

class MainPageFixture : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        MainGameHooks::Clear();
        HeroHooks::Clear();
        // The page and the hero reach each other as in the game's scene.
        MainGameHooks::heroMove = PageMainGame::MoveHero;
        MainGameHooks::heroUseSkis = PageMainGame::HeroUseSkis;
        HeroHooks::setAllowHoverbike = Modules::SetAllowHoverbike;
        HeroHooks::showMissionsChallenge = [] {
            if (PageMainGame* p = PageMainGame::Current()) p->ShowMissionsChallenge();
        };
        Modules::gameGuide = "NO";
        GameObject* sound = GameObject::Create("Sound");
        for (int i = 0; i < 6; ++i) Modules::audioSource.push_back(sound->AddComponent<AudioSource>());
        Modules::audioTapPlay = AudioLibrary::Get("tapPlay");
        Modules::audioPoStart = AudioLibrary::Get("poStart");
        Modules::audioButton = AudioLibrary::Get("button");

        GameObject* ground = GameObject::Create("Ground");
        ground->transform().localPosition = {0, -0.5f, 0};
        ground->AddComponent<BoxCollider>()->size = {40, 1, 400};

        camera = GameObject::Create("Main Camera");
        camera->tag = "MainCamera";
        camera->AddComponent<Camera>();
        GameObject* canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>()->Stretch();
        GameObject* root = GameObject::Create("MainGame", canvas);
        root->AddComponent<UIRect>()->Stretch();
        page = BuildMainGameLayout(camera, canvas, root);
        if (page && ScreensBuilt()) MarkScreensBuilt(*page);
    }
    /// Whether the fixture stands in for the dialogs and pages the main page leads to (most tests
    /// exercise the page's side of them); a test of the bare layout says no.
    virtual bool ScreensBuilt() const { return true; }
    /// Marks every dialog and page root of the main page as built and shows the buttons to them.
    static void MarkScreensBuilt(PageMainGame& p) {
        auto mark = [](const Ref<GameObject>& screen) {
            if (GameObject* s = screen.get(); s && !s->GetComponent<ScreenBuilt>()) s->AddComponent<ScreenBuilt>();
        };
#define GLACIER_TEST_MARK(name) mark(p.name);
        GLACIER_PAGE_DIALOG_FIELDS(GLACIER_TEST_MARK)
#undef GLACIER_TEST_MARK
        for (const Ref<GameObject>* root : {&p.containHeroConstruct, &p.containAchievement, &p.containShopItem,
                                            &p.containHighScore, &p.containOpenBox})
            mark(*root);
        p.RefreshNavigation();
    }
    void TearDown() override {
        MainGameHooks::Clear();
        HeroHooks::Clear();
        UiFixture::TearDown();
    }

    // Pointer edges at reference-screen points, one frame each.
    static void At(void (*edge)(Vec2), Vec2 reference) {
        Input::BeginFrame();
        edge(UIScale::ReferenceToScreen(reference));
        Engine::Get().Frame(1.0 / 60);
    }
    static void Press(Vec2 r) { At(Input::PointerDown, r); }
    static void MoveTo(Vec2 r) { At(Input::PointerMove, r); }
    static void Release(Vec2 r) { At(Input::PointerUp, r); }
    /// A press at `from`, moved in `steps` frames to `to`, released there.
    static void Drag(Vec2 from, Vec2 to, int steps = 4) {
        Press(from);
        for (int i = 1; i <= steps; ++i) MoveTo(from + (to - from) * (static_cast<float>(i) / steps));
        Release(to);
    }
    static void Tap(Vec2 r) {
        Press(r);
        Release(r);
    }
    static void Key(KeyCode k) {
        Input::BeginFrame();
        Input::KeyDown(k);
        Engine::Get().Frame(1.0 / 60);
    }

    /// From the main page to play: a tap on the tap-to-play area, the camera move, the hero's walk.
    void StartRun() {
        Tap({240, 400});
        for (int i = 0; i < 600 && Modules::statusGame != StatusGame::play; ++i) Frames(1);
    }
    /// Whether a clip was ever given to a sound player.
    static bool Played(const AudioClip* clip) {
        for (auto& s : Modules::audioSource)
            if (s && s->clip == clip) return true;
        return false;
    }
    GameObject* Named(std::string_view name) const { return Modules::GetChildObject(Modules::containMainGame.get(), name); }
    HeroController* Hero() const {
        GameObject* h = Modules::mainCharacter.get();
        return h ? h->GetComponent<HeroController>() : nullptr;
    }

    GameObject* camera = nullptr;
    PageMainGame* page = nullptr;
};

}  // namespace glacier::test
