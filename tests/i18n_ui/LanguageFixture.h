#pragma once
// Shared fixture of the language-dialog tests: a fresh engine and hub on an in-memory store,
// recognisable per-language fonts and flags, and the dialog built as the main scene has it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Modules.h"
#include "core/SaveLoadData.h"
#include "i18n/AllLanguages.h"
#include "i18n/ui/ButtonLanguage.h"
#include "i18n/ui/ListLanguageLayout.h"
#include "i18n/ui/MessageListLanguage.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Services.h"

namespace glacier::test {

class LanguageFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().Reset();
        Input::Reset();
        Services::store = &store;
        Services::device = &device;
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        InstallId::Forget();
        MessageListLanguage::changeAllLanguageHook = nullptr;
        savedA_ = AllLanguages::listFontLangA;
        savedIcons_ = AllLanguages::listIconLang;
        AllLanguages::listFontLangA.clear();
        AllLanguages::listIconLang.clear();
        for (const std::string& code : AllLanguages::listLangShort) {
            Font f;
            f.name = "Bold-" + code;
            f.path = "/fonts/" + code + ".ttf";
            AllLanguages::listFontLangA.push_back(f);
            AllLanguages::listIconLang.push_back("Flag" + code);
        }
        GameObject* speaker = GameObject::Create("Speaker");
        player = speaker->AddComponent<AudioSource>();
        Modules::audioSource = {player};
        Modules::audioButton = AudioLibrary::Get("Button", 0.12f);

        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
        canvas->AddComponent<UIRect>()->Stretch();
        dialog = BuildListLanguageDialog(canvas);
    }
    void TearDown() override {
        MessageListLanguage::changeAllLanguageHook = nullptr;
        AllLanguages::listFontLangA = savedA_;
        AllLanguages::listIconLang = savedIcons_;
        Modules::RestoreDefaults();
        Modules::ClearHooks();
        Services::store = nullptr;
        Services::device = nullptr;
        Input::Reset();
        Engine::Get().Reset();
    }

    GameObject* Box() const { return dialog->gameObject(); }
    GameObject* Content() const { return dialog->contentList.get(); }
    /// The list's entries that are still alive, in child order.
    std::vector<GameObject*> Entries() const {
        std::vector<GameObject*> out;
        for (int i = 0; i < Content()->childCount(); ++i)
            if (GameObject* c = Content()->GetChild(i); c && !c->IsDestroyed()) out.push_back(c);
        return out;
    }
    /// The entry that switches to `lang`, or nullptr.
    GameObject* EntryFor(int lang) const {
        for (GameObject* e : Entries())
            if (auto* b = e->GetComponent<ButtonLanguage>(); b && b->indexLang == lang) return e;
        return nullptr;
    }
    /// Runs frames with the back key pressed in the first one.
    static void PressBack() {
        Input::BeginFrame();
        Input::KeyDown(KeyCode::Escape);
        Engine::Get().RunFrames(1);
        Input::BeginFrame();
    }
    /// The protected value under `key` ("<absent>" when there is none).
    std::string Saved(const std::string& key) const {
        return store.HasKey(key) ? SaveLoadData::LoadData(key, true) : std::string("<absent>");
    }

    MemoryStore store;
    FakeDevice device;
    GameObject* canvas = nullptr;
    MessageListLanguage* dialog = nullptr;
    AudioSource* player = nullptr;

private:
    std::vector<Font> savedA_;
    std::vector<std::string> savedIcons_;
};

}  // namespace glacier::test
