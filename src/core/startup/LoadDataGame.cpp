#include "core/startup/LoadDataGame.h"

#include "core/Modules.h"
#include "platform/Engine.h"
#include "platform/Services.h"

namespace glacier {

int LoadDataGame::NextTotalUseGame(int stored) {
    // A count already at (or, from an edited store, above) the cap stays at the cap; this also
    // keeps the addition from overflowing.
    return stored >= kMaxTotalUseGame ? kMaxTotalUseGame : stored + 1;
}

void LoadDataGame::Awake() {
    // The screen's sleep timeout is the system's; the game runs at normal speed.
    Engine::Get().time.timeScale = 1.0f;

    KeyValueStore& store = Services::Store();
    Modules::totalUseGame = store.GetInt("SaveTotalUseGame", 0);
    if (Modules::totalUseGame == 0) {
        // First launch: the free-hoverboard and free-key timers count from now.
        Modules::SaveNewDateTime("GetSkis");
        Modules::SaveNewDateTime("GetKey");
    }
    Modules::totalUseGame = NextTotalUseGame(Modules::totalUseGame);
    store.SetInt("SaveTotalUseGame", Modules::totalUseGame);
    store.Flush();

    Modules::LoadDataSave();
}

}  // namespace glacier
