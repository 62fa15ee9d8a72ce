#include "content/ContentRegistry.h"
#include "content/Scenes.h"
#include "i18n/ui/ListLanguageLayout.h"
#include "i18n/ui/MessageListLanguage.h"

namespace glacier {

// The language list dialog goes on the main scene's canvas, above the pages, and the main page
// gets its flag button that opens it.
void RegisterLanguageContent() {
    ContentRegistry::AddMainGameBuilder([](MainGameParts& parts) {
        if (!parts.canvas) return;
        MessageListLanguage* dialog = BuildListLanguageDialog(parts.canvas);
        if (parts.mainPageRoot) BuildLanguageMenuEntry(parts.mainPageRoot, dialog);
    });
}

}  // namespace glacier
