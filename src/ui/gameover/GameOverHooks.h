#pragma once
#include <functional>

#include "platform/GameObject.h"
#include "platform/Connection.h"

namespace glacier {

/// Calls from the end of a run into parts of the game that live in libraries the game-over pages do
/// not link (adverts, the main page).
/// Connections (platform/Connection.h): the content layer binds each when it builds a scene
/// (src/content/Wiring.cpp; stand-ins for subsystems not built yet in NotBuiltYet.cpp).
struct GameOverHooks {
    /// Modules.CheckShowAds of the advert controller: counts towards the next interstitial.
    static inline Connection<void()> checkShowAds{"GameOverHooks.checkShowAds"};
    /// Opens the pause dialog over a run stopped because the game lost the focus; false when there
    /// is no pause dialog to open (the return then resumes through the countdown).
    static inline Connection<bool()> openPauseDialog{"GameOverHooks.openPauseDialog"};
    /// Back to the main page for the next run (its world is rebuilt because the run is over).
    /// Unbound (a test of these pages alone): the main page's root is shown again.
    static inline Connection<void()> returnToMainPage{"GameOverHooks.returnToMainPage"};

    /// Unbinds every connection of this group (tests).
    static void Clear() { Connections::UnbindGroup("GameOverHooks"); }
};

/// Shows the page `page` in place of `from`: activates it, hides `from` and calls "CallStart" on the
/// controller on its child "MainCamera". False, with nothing changed, when the page is missing, has
/// no "MainCamera" child or no controller answers.
bool OpenGameOverPage(GameObject* page, GameObject* from);

/// The pages after the high score: the mystery box when boxes were picked up, else the leaderboard,
/// else (when neither page exists) the main page for the next run. `from` is hidden.
void ShowPagesAfterHighScore(GameObject* from);

}  // namespace glacier
