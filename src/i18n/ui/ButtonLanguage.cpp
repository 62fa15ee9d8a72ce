#include "i18n/ui/ButtonLanguage.h"

#include "platform/UI.h"

namespace glacier {

void ButtonLanguage::ClickButton() {
    if (GameObject* box = listLanguageBox.get()) box->SendMessage("ChangeLanguage", indexLang);
}

void ButtonLanguage::BindButton() {
    Button* button = gameObject()->GetComponent<Button>();
    if (!button) return;
    // A copied entry gets a fresh binding: the copy's Button drops the original's callback.
    button->onClick = [self = Ref<ButtonLanguage>(this)] {
        if (ButtonLanguage* b = self.get()) b->ClickButton();
    };
}

}  // namespace glacier
