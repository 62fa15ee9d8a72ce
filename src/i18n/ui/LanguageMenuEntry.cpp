/*
 * Keeps the menu's language button in step with the state in Modules by polling it in Update:
 * visibility follows statusGame, while flag and code are rewritten only when indexLanguage differs
 * from the language last shown. A tap goes through ClickOpen to the list dialog.
 */
#include "i18n/ui/LanguageMenuEntry.h"

#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "i18n/ui/MessageListLanguage.h"

namespace glacier {

void LanguageMenuEntry::ClickOpen() {
    Modules::PlayAudioClipFree(Modules::audioButton, false);
    if (MessageListLanguage* dialog = listLanguageBox.get()) dialog->OpenMessage();
}

void LanguageMenuEntry::Update() {
    if (GameObject* b = button.get()) b->SetActive(Modules::statusGame == StatusGame::menu);

    const int lang = Modules::indexLanguage;
    // An index outside the table leaves shownLanguage_ untouched, so the old flag and code stay
    // until a valid index arrives.
    if (lang == shownLanguage_ || lang < 0 || lang >= kLanguageCount) return;
    shownLanguage_ = lang;
    const auto i = static_cast<size_t>(lang);
    if (Image* img = flag.get(); img && i < AllLanguages::listIconLang.size())
        img->sprite = AllLanguages::listIconLang[i];
    if (Label* label = code.get()) {
        if (i < AllLanguages::listFontLangA.size()) label->font = AllLanguages::listFontLangA[i];
        label->text = AllLanguages::listLangShort[i];
    }
}

void LanguageMenuEntry::RemapReferences(const CloneMap& map) {
    listLanguageBox = map.Remap(listLanguageBox);
    button = map.Remap(button);
    flag = map.Remap(flag);
    code = map.Remap(code);
}

}  // namespace glacier
