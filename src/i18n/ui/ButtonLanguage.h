#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"

namespace glacier {

/// One entry of the language list: tapping it asks the list dialog to switch to its language.
class ButtonLanguage : public Behaviour<ButtonLanguage> {
public:
    int indexLang = 0;
    Ref<GameObject> listLanguageBox;  // the object of the language list dialog

    /// Sends "ChangeLanguage" with indexLang to listLanguageBox.
    void ClickButton();
    /// Points the Button on this object (if any) at ClickButton.
    void BindButton();

    void Awake() override { BindButton(); }
    void RemapReferences(const CloneMap& map) override { listLanguageBox = map.Remap(listLanguageBox); }
};

}  // namespace glacier
