/*
 * Builds the language dialog and the menu button from their screen layouts, adds the behaviours
 * and finds the children they refer to by name. A missing child leaves the matching reference
 * empty; a builder returns nullptr only when its screen could not be built. The button's builder
 * takes the dialog a tap should open.
 */
#include "i18n/ui/ListLanguageLayout.h"

#include <string>

#include "content/ScreenData.h"
#include "i18n/ui/ButtonLanguage.h"
#include "i18n/ui/LanguageMenuEntry.h"
#include "i18n/ui/MessageListLanguage.h"
#include "platform/UI.h"

namespace glacier {

// The layouts are data/ui/language_list.json and language_button.json; this puts the dialog's and
// the button's behaviour on them.

MessageListLanguage* BuildListLanguageDialog(GameObject* parent) {
    GameObject* root = BuildScreen("language_list", parent);
    if (!root) return nullptr;
    auto* dialog = root->AddComponent<MessageListLanguage>();
    GameObject* panel = root->Find("Panel");
    if (GameObject* title = panel ? panel->Find("Title") : nullptr) dialog->textTitle = title->GetComponent<Label>();
    GameObject* well = panel ? panel->Find("ScrollView") : nullptr;
    GameObject* content = well ? well->Find("Content") : nullptr;
    dialog->contentList = content;
    // The template carries the ButtonLanguage, so entries copied from it have one for FillEntry to
    // set up.
    if (GameObject* item = content ? content->Find("Item") : nullptr) item->AddComponent<ButtonLanguage>();
    return dialog;
}

LanguageMenuEntry* BuildLanguageMenuEntry(GameObject* parent, MessageListLanguage* dialog) {
    GameObject* holder = BuildScreen("language_button", parent);
    if (!holder) return nullptr;
    auto* entry = holder->AddComponent<LanguageMenuEntry>();
    entry->listLanguageBox = dialog;
    GameObject* button = holder->Find("LanguageButton");
    entry->button = button;
    // The callback keeps a Ref and resolves it at each tap, so it does nothing once the Ref no
    // longer yields an entry.
    if (Button* b = button ? button->GetComponent<Button>() : nullptr)
        b->onClick = [self = Ref<LanguageMenuEntry>(entry)] {
            if (LanguageMenuEntry* e = self.get()) e->ClickOpen();
        };
    GameObject* flag = button ? button->Find("Flag") : nullptr;
    entry->flag = flag ? flag->GetComponent<Image>() : nullptr;
    GameObject* code = button ? button->Find("Code") : nullptr;
    entry->code = code ? code->GetComponent<Label>() : nullptr;
    return entry;
}

}  // namespace glacier
