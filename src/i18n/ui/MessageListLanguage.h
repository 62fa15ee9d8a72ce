#pragma once
#include <functional>
#include <string_view>

#include "platform/Component.h"
#include "platform/Connection.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace glacier {

/// The language list dialog: one entry per offered language, each named in its own script and
/// font. Choosing an entry makes it the game's language, saves it and re-labels the open screens.
/// The dialog's object carries the panel animator ("TriOpen" / "TriClose").
class MessageListLanguage : public Behaviour<MessageListLanguage> {
public:
    Ref<GameObject> settingBox;   // settings dialog; sent "StartShowMessage" after a switch
    Ref<GameObject> pauseBox;     // pause dialog; sent "UpdateLanguages" after a switch
    Ref<GameObject> contentList;  // the list's content, holding the template child "Item"
    Ref<Label> textTitle;

    /// Re-labels the main page after a switch (the main page sets it); empty: nothing to do.
    static inline Connection<void()> changeAllLanguageHook{"MessageListLanguage.changeAllLanguageHook"};

    /// Shows the dialog, plays "TriOpen" and fills it (what the settings' language row does).
    void OpenMessage();
    /// Labels the title and refills the list from the "Item" template, one entry per language.
    void StartShowMessage();
    /// Makes `indexLang` the language, saves the settings, re-labels open screens and closes;
    /// an index outside the language table changes nothing.
    void ChangeLanguage(int indexLang);
    /// Fires "TriClose" on the dialog's animator and plays the button sound.
    void CloseListLanguage();
    /// True while the dialog is on screen and not already closing.
    bool IsShown() const;

    /// The back key closes the dialog while it is shown.
    void Update() override;
    /// "ChangeLanguage" with an int argument, as the list entries send it; "StartShowMessage".
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void RemapReferences(const CloneMap& map) override;
};

}  // namespace glacier
