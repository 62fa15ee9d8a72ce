#include "content/ContentRegistry.h"
#include "core/startup/QuitOnEscapeOrBack.h"
#include "i18n/ui/MessageListLanguage.h"
#include "platform/Engine.h"
#include "ui/MainGameLayout.h"
#include "ui/PageMainGame.h"
#include "ui/SaveWarning.h"
#include "ui/SmallWidgets.h"

namespace glacier {

// The main page with the run screen, their dialog shells and the other pages' roots go into the
// main scene; the page controller sits on the camera next to the track controller.
void RegisterMenuContent() {
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts& parts) {
            PageMainGame* page = BuildMainGameLayout(parts.camera, parts.canvas, parts.mainPageRoot);
            if (!page) return;
            // The main page answers the back key itself (settings on the menu, pause in a run).
            if (auto* quit = parts.mainPageRoot->GetComponent<QuitOnEscapeOrBack>()) GameObject::Destroy(quit);
            // The language list is the language subsystem's dialog: the page counts it as one of
            // its dialogs, and a switch of language re-labels the page.
            std::vector<MessageListLanguage*> lists;
            parts.canvas->GetComponentsInChildren(lists, true);
            if (!lists.empty()) {
                MessageListLanguage* list = lists.front();
                if (GameObject* shell = page->listLanguageBox.get()) GameObject::Destroy(shell);
                page->listLanguageBox = list->gameObject();
                if (!list->gameObject()->GetComponent<ScreenBuilt>()) list->gameObject()->AddComponent<ScreenBuilt>();
                list->settingBox = page->mesSetting;
                list->pauseBox = page->mesPauseGame;
            }
        },
        10);  // after the language dialog and the track controller
    // Over every page, so the player sees it wherever they are while saves do not land.
    ContentRegistry::AddMainGameBuilder(
        [](MainGameParts& parts) {
            BuildSaveWarning(parts.canvas);
            BuildProgressKeptNotice(parts.canvas);
        },
        90);
}

}  // namespace glacier
