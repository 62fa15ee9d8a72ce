#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace glacier {

class MessageListLanguage;

/// The main page's way into the language list: a small flag button shown while the game is in
/// the menu. It shows the current language's flag and code, and opens the list when tapped.
class LanguageMenuEntry : public Behaviour<LanguageMenuEntry> {
public:
    Ref<MessageListLanguage> listLanguageBox;
    Ref<GameObject> button;  // the tappable child, hidden outside the menu
    Ref<Image> flag;
    Ref<Label> code;

    /// Button sound, then opens the language list.
    void ClickOpen();

    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    int shownLanguage_ = -1;  // language the flag and code show; -1 before the first frame
};

}  // namespace glacier
