/*
 * Animates the label with a step that reschedules itself and rebuilds the text from originText, so
 * dots do not pile up.
 */
#include "core/startup/TextLoading.h"

#include "core/Modules.h"
#include "i18n/AllLanguages.h"

namespace glacier {

void TextLoading::CallStart() {
    originText = Text(AllLanguages::topLoading, Modules::indexLanguage);
    // Drops the pending step, so a restart does not leave two chains advancing numDots.
    CancelInvoke("UpdateText");
    numDots = 0;
    Invoke("UpdateText", &TextLoading::UpdateText, kFirstDelay);
}

void TextLoading::UpdateText() {
    numDots = numDots + 1 == 4 ? 0 : numDots + 1;
    if (Label* label = textLoading.get()) {
        label->text = originText;
        label->text.append(static_cast<size_t>(numDots), '.');
    }
    Invoke("UpdateText", &TextLoading::UpdateText, kInterval);
}

}  // namespace glacier
