/*
 * Fills the language list and carries a choice through to the other screens. Opening the dialog
 * rebuilds its entries from the "Item" template, and each entry gets its language index and this
 * dialog as its target. A tapped entry sends "ChangeLanguage" back, which OnMessage passes to
 * ChangeLanguage to store, save, announce and close. The current language lives in
 * Modules::indexLanguage, which the title reads on each refill.
 */
#include "i18n/ui/MessageListLanguage.h"

#include <vector>

#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "i18n/ui/ButtonLanguage.h"
#include "platform/Animator.h"
#include "platform/Input.h"

namespace glacier {

namespace {

// The font of `list` for language `index`, or nullptr when the list has no such entry.
const Font* FontOf(const std::vector<Font>& list, int index) {
    // The pointer leads into the vector and lasts only while the list is unchanged, so callers
    // copy the font at once.
    return index >= 0 && index < static_cast<int>(list.size()) ? &list[static_cast<size_t>(index)] : nullptr;
}

// One entry of the list shows language `i`, named in its own font whatever the current language.
void FillEntry(GameObject& item, int i, GameObject* dialog) {
    if (GameObject* avatar = item.Find("Avatar")) {
        Image* flag = avatar->GetComponent<Image>();
        if (flag && i < static_cast<int>(AllLanguages::listIconLang.size()))
            flag->sprite = AllLanguages::listIconLang[static_cast<size_t>(i)];
    }
    if (GameObject* name = item.Find("Name")) {
        if (Label* label = name->GetComponent<Label>()) {
            if (const Font* f = FontOf(AllLanguages::listFontLangA, i)) label->font = *f;
            label->fontList = 0;
            label->text = AllLanguages::listLanguage[static_cast<size_t>(i)];
        }
    }
    if (ButtonLanguage* button = item.GetComponent<ButtonLanguage>()) {
        button->indexLang = i;
        button->listLanguageBox = dialog;
        button->BindButton();
    }
}

}  // namespace

void MessageListLanguage::OpenMessage() {
    gameObject()->SetActive(true);
    if (Animator* animator = gameObject()->GetComponent<Animator>()) animator->SetTrigger("TriOpen");
    StartShowMessage();
}

void MessageListLanguage::StartShowMessage() {
    const int lang = Modules::indexLanguage;
    if (Label* title = textTitle.get()) {
        if (const Font* f = FontOf(AllLanguages::listFontLangA, lang)) title->font = *f;
        title->fontList = 0;
        title->text = Text(AllLanguages::menuLanguage, lang);
    }

    GameObject* content = contentList.get();
    if (!content) return;
    // Entries of an earlier opening go, so the list never grows; the template stays.
    std::vector<GameObject*> old;
    // Children are collected first and destroyed afterwards, so the child indexes can't shift
    // during the loop. The template is recognised by its name alone: a copy that was also named
    // "Item" would survive the cleanup.
    for (int c = 0; c < content->childCount(); ++c) {
        GameObject* child = content->GetChild(c);
        if (child && !child->IsDestroyed() && child->name != "Item") old.push_back(child);
    }
    for (GameObject* child : old) GameObject::Destroy(child);

    GameObject* item = content->Find("Item");
    if (!item) return;
    bool first = true;
    // The first supported language uses the template itself and the others get copies. If only 0,
    // 2 and 5 are supported, 0 fills "Item" while 2 and 5 each fill a copy.
    for (int i = 0; i < kLanguageCount; ++i) {
        if (!AllLanguages::listSupport[static_cast<size_t>(i)]) continue;
        GameObject* entry = item;
        if (!first) {
            entry = GameObject::Instantiate(item, content);
            entry->transform().localPosition = {0, 0, 0};
            entry->transform().localEulerAngles = {0, 0, 0};
        }
        first = false;
        FillEntry(*entry, i, gameObject());
    }
}

void MessageListLanguage::ChangeLanguage(int indexLang) {
    if (indexLang < 0 || indexLang >= kLanguageCount) return;
    // The index must be stored before the save and the notifications, because neither the messages
    // nor the hook carry the new language.
    Modules::indexLanguage = indexLang;
    Modules::SaveSettingValue();
    if (GameObject* box = settingBox.get()) box->SendMessage("StartShowMessage");
    if (GameObject* box = pauseBox.get()) box->SendMessage("UpdateLanguages");
    changeAllLanguageHook();
    CloseListLanguage();
}

void MessageListLanguage::CloseListLanguage() {
    // The object stays active after closing, which is why IsShown also asks the animator for the
    // "Close" state. Without an animator, the active flag alone decides.
    if (Animator* animator = gameObject()->GetComponent<Animator>()) animator->SetTrigger("TriClose");
    Modules::PlayAudioClipFree(Modules::audioButton, false);
}

bool MessageListLanguage::IsShown() const {
    if (!gameObject()->activeInHierarchy()) return false;
    const Animator* animator = gameObject()->GetComponent<Animator>();
    return !animator || !animator->IsInState("Close");
}

void MessageListLanguage::Update() {
    // IsShown is tested first, so a hidden or closed dialog doesn't ask for the Escape key at all.
    if (IsShown() && Input::TakeKeyDown(KeyCode::Escape)) CloseListLanguage();
}

bool MessageListLanguage::OnMessage(std::string_view name, const MessageArg& arg) {
    // The settings dialog's language row fills the list when it opens it.
    if (name == "StartShowMessage") {
        StartShowMessage();
        return true;
    }
    if (name != "ChangeLanguage") return false;
    // A "ChangeLanguage" whose argument is not an int changes nothing, yet still returns true like
    // a handled message.
    if (const int* index = std::get_if<int>(&arg)) ChangeLanguage(*index);
    return true;
}

void MessageListLanguage::RemapReferences(const CloneMap& map) {
    settingBox = map.Remap(settingBox);
    pauseBox = map.Remap(pauseBox);
    contentList = map.Remap(contentList);
    textTitle = map.Remap(textTitle);
}

}  // namespace glacier
