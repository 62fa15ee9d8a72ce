// The language list dialog: filling the list, switching language, saving, refreshing the open
// screens, the back key, and the main page's button that opens it.
#include <string>
#include <vector>

#include "LanguageFixture.h"
#include "i18n/ui/LanguageMenuEntry.h"
#include "platform/Animator.h"

namespace glacier::test {
namespace {

// Records the named messages a screen receives (stands in for the settings and pause dialogs).
class MessageRecorder : public Behaviour<MessageRecorder> {
public:
    std::vector<std::string> received;
    bool OnMessage(std::string_view name, const MessageArg&) override {
        received.emplace_back(name);
        return true;
    }
};

using LanguageList = LanguageFixture;

TEST_F(LanguageList, ShowsEveryLanguageInItsOwnNameFontAndFlag) {
    Modules::indexLanguage = kLangRU;  // the entries must not follow the current language
    dialog->OpenMessage();

    EXPECT_TRUE(Box()->activeSelf());
    EXPECT_TRUE(dialog->IsShown());
    Label* title = dialog->textTitle.get();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->text, AllLanguages::menuLanguage[kLangRU]);
    EXPECT_EQ(title->font, AllLanguages::listFontLangA[kLangRU]);

    const std::vector<GameObject*> entries = Entries();
    ASSERT_EQ(entries.size(), static_cast<size_t>(kLanguageCount));
    EXPECT_EQ(entries[0]->name, "Item");  // the template itself is the first entry
    for (int i = 0; i < kLanguageCount; ++i) {
        SCOPED_TRACE(AllLanguages::listLangShort[i]);
        GameObject* e = entries[static_cast<size_t>(i)];
        if (i > 0) {
            EXPECT_EQ(e->name, "Item(Clone)");
        }
        const Label* name = e->Find("Name")->GetComponent<Label>();
        EXPECT_EQ(name->text, AllLanguages::listLanguage[i]);
        EXPECT_EQ(name->font, AllLanguages::listFontLangA[i]);
        EXPECT_EQ(e->Find("Avatar")->GetComponent<Image>()->sprite, "Flag" + AllLanguages::listLangShort[i]);
        const ButtonLanguage* button = e->GetComponent<ButtonLanguage>();
        EXPECT_EQ(button->indexLang, i);
        EXPECT_EQ(button->listLanguageBox.get(), Box());
    }
}

TEST_F(LanguageList, ReopeningDoesNotGrowTheList) {
    for (int opening = 0; opening < 3; ++opening) {
        dialog->OpenMessage();
        EXPECT_EQ(Entries().size(), static_cast<size_t>(kLanguageCount)) << "opening " << opening;
        dialog->CloseListLanguage();
        Engine::Get().RunFrames(30);
        EXPECT_FALSE(Box()->activeSelf());
    }
    // Refilling while open (a language switch seen by the settings row) keeps the count too.
    dialog->OpenMessage();
    dialog->StartShowMessage();
    Engine::Get().RunFrames(1);  // destroyed entries are collected at the end of the frame
    EXPECT_EQ(Content()->childCount(), kLanguageCount);
}

TEST_F(LanguageList, ChoosingALanguageSavesItRefreshesScreensAndCloses) {
    auto* settings = GameObject::Create("Settings")->AddComponent<MessageRecorder>();
    auto* pause = GameObject::Create("Pause")->AddComponent<MessageRecorder>();
    settings->gameObject()->SetActive(false);  // closed screens are told too; they ignore it
    dialog->settingBox = settings->gameObject();
    dialog->pauseBox = pause->gameObject();
    int mainPageRelabels = 0;
    MessageListLanguage::changeAllLanguageHook = [&] {
        EXPECT_EQ(Modules::indexLanguage, kLangJP);  // re-labels see the new language
        ++mainPageRelabels;
    };
    Modules::autoCheckLang = 1;
    Modules::valueSensitivity = 70;

    dialog->OpenMessage();
    Engine::Get().RunFrames(20);
    EntryFor(kLangJP)->GetComponent<Button>()->Click();  // a copied entry, bound by the list

    EXPECT_EQ(Modules::indexLanguage, kLangJP);
    EXPECT_EQ(Saved("SaveSetLanguage"), "JP");
    EXPECT_EQ(store.flushed().count("SaveSetLanguage"), 1u);
    // The other settings are written with it, as the settings dialog keeps them.
    EXPECT_EQ(Saved("SaveSensitivity"), "70");
    for (const char* key : {"SaveSetVolumeBG", "SaveSetVolumeAT", "SaveReducedEffect", "SaveSkyEffect",
                            "SaveCountryEnemy", "SaveCurvedWorld"})
        EXPECT_NE(Saved(key), "<absent>") << key;
    EXPECT_EQ(Modules::autoCheckLang, 1);  // a choice does not touch the first-start detection

    EXPECT_EQ(settings->received, std::vector<std::string>{"StartShowMessage"});
    EXPECT_EQ(pause->received, std::vector<std::string>{"UpdateLanguages"});
    EXPECT_EQ(mainPageRelabels, 1);
    EXPECT_TRUE(player->isPlaying());  // the button sound
    EXPECT_FALSE(dialog->IsShown());
    Engine::Get().RunFrames(30);
    EXPECT_FALSE(Box()->activeSelf());
}

TEST_F(LanguageList, ChoosingTheCurrentLanguageSavesAgain) {
    Modules::indexLanguage = kLangFR;
    int mainPageRelabels = 0;
    MessageListLanguage::changeAllLanguageHook = [&] { ++mainPageRelabels; };
    dialog->OpenMessage();
    store.DeleteKey("SaveSetLanguage");
    store.DeleteKey("SaveSetLanguagemh");

    EntryFor(kLangFR)->GetComponent<Button>()->Click();

    EXPECT_EQ(Modules::indexLanguage, kLangFR);
    EXPECT_EQ(Saved("SaveSetLanguage"), "FR");
    EXPECT_EQ(mainPageRelabels, 1);
    EXPECT_FALSE(dialog->IsShown());
}

TEST_F(LanguageList, AChoiceOutlastsARestartOnADeviceOfAnotherLanguage) {
    device.language = "Russian";
    Modules::LoadDataSave();  // first start: the device's language
    ASSERT_EQ(Modules::indexLanguage, kLangRU);

    dialog->OpenMessage();
    EntryFor(kLangJP)->GetComponent<Button>()->Click();

    Modules::RestoreDefaults();  // the next start, on the same store
    Modules::LoadDataSave();
    EXPECT_EQ(Modules::indexLanguage, kLangJP);
}

TEST_F(LanguageList, AnIndexOutsideTheTableChangesNothing) {
    Modules::indexLanguage = kLangDE;
    dialog->OpenMessage();
    for (int bad : {-1, kLanguageCount, 1000}) {
        Box()->SendMessage("ChangeLanguage", bad);
        EXPECT_EQ(Modules::indexLanguage, kLangDE) << bad;
    }
    EXPECT_EQ(Saved("SaveSetLanguage"), "<absent>");
    EXPECT_TRUE(dialog->IsShown());
}

TEST_F(LanguageList, BackKeyClosesTheListOnlyWhileItIsShown) {
    auto* animator = Box()->GetComponent<Animator>();

    // Hidden: the key leaves it hidden and silent.
    PressBack();
    EXPECT_FALSE(Box()->activeSelf());
    EXPECT_FALSE(player->isPlaying());

    // Shown: the key closes it with the button sound.
    dialog->OpenMessage();
    Engine::Get().RunFrames(20);
    PressBack();
    EXPECT_TRUE(animator->IsInState("Close"));
    EXPECT_TRUE(player->isPlaying());

    // Closing: a second press does not start the closing over.
    Engine::Get().RunFrames(3);
    const float intoClose = animator->stateTime();
    PressBack();
    EXPECT_TRUE(animator->IsInState("Close"));
    EXPECT_GT(animator->stateTime(), intoClose);

    Engine::Get().RunFrames(30);
    EXPECT_FALSE(Box()->activeSelf());
    PressBack();
    EXPECT_FALSE(Box()->activeSelf());
}

// The main page's flag button: a player taps it, then an entry, through the real pointer path.
class LanguageMenu : public LanguageFixture {
protected:
    void SetUp() override {
        LanguageFixture::SetUp();
        GameObject* events = GameObject::Create("EventSystem");
        events->AddComponent<UIEventSystem>();
        events->SetSiblingIndex(0);
        page = GameObject::Create("MainGame", canvas);
        page->AddComponent<UIRect>()->Stretch();
        page->SetSiblingIndex(0);  // below the dialog, as the scene has it
        entry = BuildLanguageMenuEntry(page, dialog);
    }
    static void Tap(Vec2 reference) {
        const Vec2 p = UIScale::ReferenceToScreen(reference);
        Input::BeginFrame();
        Input::PointerDown(p);
        Engine::Get().RunFrames(1);
        Input::BeginFrame();
        Input::PointerUp(p);
        Engine::Get().RunFrames(1);
        Input::BeginFrame();
    }
    static Vec2 CentreOf(GameObject* obj) { return obj->GetComponent<UIRect>()->WorldRect().center(); }

    GameObject* page = nullptr;
    LanguageMenuEntry* entry = nullptr;
};

TEST_F(LanguageMenu, TappingTheFlagThenAnEntrySwitchesLanguage) {
    Engine::Get().RunFrames(1);
    GameObject* button = entry->button.get();
    EXPECT_EQ(entry->code->text, "EN");
    EXPECT_EQ(entry->flag->sprite, "FlagEN");

    Tap(CentreOf(button));
    ASSERT_TRUE(dialog->IsShown());
    Engine::Get().RunFrames(30);  // pop-in and list layout
    Tap(CentreOf(EntryFor(kLangKR)));

    EXPECT_EQ(Modules::indexLanguage, kLangKR);
    EXPECT_EQ(Saved("SaveSetLanguage"), "KR");
    Engine::Get().RunFrames(30);
    EXPECT_FALSE(Box()->activeSelf());
    EXPECT_EQ(entry->code->text, "KR");
    EXPECT_EQ(entry->flag->sprite, "FlagKR");
    EXPECT_EQ(entry->code->font, AllLanguages::listFontLangA[kLangKR]);
}

TEST_F(LanguageMenu, TheFlagButtonIsOnlyThereInTheMenu) {
    Modules::statusGame = StatusGame::play;
    Engine::Get().RunFrames(1);
    EXPECT_FALSE(entry->button->activeSelf());
    Tap({436, 756});
    EXPECT_FALSE(Box()->activeSelf());

    Modules::statusGame = StatusGame::menu;
    Engine::Get().RunFrames(1);
    EXPECT_TRUE(entry->button->activeSelf());
}

}  // namespace
}  // namespace glacier::test
