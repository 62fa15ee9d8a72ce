/*
 * Small behaviours that react to an event or a polled condition by changing their own object. Two
 * of them are driven by messages: OnMessage compares the name, runs the matching method and
 * returns true, or returns false for a name it does not handle. The others poll an image or
 * recolour a button through references that may be empty.
 */
#include "ui/SmallWidgets.h"

#include "core/Modules.h"
#include "platform/GameObject.h"

namespace glacier {

void DeactiveMessageBox::DeactiveBox() { gameObject()->SetActive(false); }

void DeactiveMessageBox::PlayAudioShow() { Modules::PlayAudioClipFree(Modules::audioShowMessage, false); }

bool DeactiveMessageBox::OnMessage(std::string_view name, const MessageArg&) {
    if (name == "DeactiveBox") {
        DeactiveBox();
        return true;
    }
    if (name == "PlayAudioShow") {
        PlayAudioShow();
        return true;
    }
    return false;
}

// Polled every physics step, so the picture may arrive at any time; without an image the object
// stays on.
void AutoDisableMe::FixedUpdate() {
    const Image* img = imageCheck.get();
    if (img && !img->sprite.empty()) gameObject()->SetActive(false);
}

void ButtonStatus::Apply(bool on) {
    if (auto* b = gameObject()->GetComponent<Button>()) b->interactable = on;
    if (Image* bg = myBackground.get()) bg->color = on ? enableColorBackground : disableColorBackground;
    const Color fg = on ? enableColorText : disableColorText;
    if (Label* t = myText.get()) t->color = fg;
    if (Image* i = myIcon.get()) i->color = fg;
}

void ButtonStatus::RemapReferences(const CloneMap& map) {
    myBackground = map.Remap(myBackground);
    myText = map.Remap(myText);
    myIcon = map.Remap(myIcon);
}

void DisableMe::DisableObjects() { gameObject()->SetActive(false); }

bool DisableMe::OnMessage(std::string_view name, const MessageArg&) {
    if (name != "DisableObjects") return false;
    DisableObjects();
    return true;
}

}  // namespace glacier
