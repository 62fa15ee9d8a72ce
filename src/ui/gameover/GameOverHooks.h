#pragma once
#include <functional>

#include "platform/GameObject.h"

namespace glacier {

/// Calls from the end of a run into parts of the game that live in libraries the game-over pages do
/// not link (adverts, the main page). Each is set by the subsystem that owns the behaviour; an empty
/// hook makes its step a no-op or takes the fallback named below.
struct GameOverHooks {
    /// Modules.CheckShowAds of the advert controller: counts towards the next interstitial.
    static inline std::function<void()> checkShowAds;
    /// Back to the main page for the next run (its world is rebuilt because the run is over).
    /// Empty: the main page's root is shown again.
    static inline std::function<void()> returnToMainPage;

    /// Empties every hook (tests).
    static void Clear() {
        checkShowAds = nullptr;
        returnToMainPage = nullptr;
    }
};

/// Shows the page `page` in place of `from`: activates it, hides `from` and calls "CallStart" on the
/// controller on its child "MainCamera". False, with nothing changed, when the page is missing, has
/// no "MainCamera" child or no controller answers.
bool OpenGameOverPage(GameObject* page, GameObject* from);

/// The pages after the high score: the mystery box when boxes were picked up, else the leaderboard,
/// else (when neither page exists) the main page for the next run. `from` is hidden.
void ShowPagesAfterHighScore(GameObject* from);

}  // namespace glacier
