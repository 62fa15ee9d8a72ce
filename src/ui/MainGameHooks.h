#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Connection.h"

namespace glacier {

/// A recognised swipe of the run's touch area.
enum class SwipeMove { left, right, up, down };

/// Calls from the main page into parts of the game that live in libraries the menus do not link, or
/// that come later (missions, dialogs, the shop, leaderboards, the online race, adverts, the height
/// fog).
/// Connections (platform/Connection.h): the content layer binds each when it builds a scene
/// (src/content/Wiring.cpp; stand-ins for subsystems not built yet in NotBuiltYet.cpp).
struct MainGameHooks {
    // Adverts.
    /// Asks the advert controller to load an interstitial.
    static inline Connection<void()> loadInterstitial{"MainGameHooks.loadInterstitial"};

    // Missions and challenges.
    /// Prepares the missions (or challenge) dialog without showing it.
    static inline Connection<void()> prepareMissions{"MainGameHooks.prepareMissions"};
    static inline Connection<void()> prepareChallenge{"MainGameHooks.prepareChallenge"};
    /// Modules.UpdateValueMissions / UpdateValueChallenge: refresh the run panels' values.
    static inline Connection<void()> updateValueMissions{"MainGameHooks.updateValueMissions"};
    static inline Connection<void()> updateValueChallenge{"MainGameHooks.updateValueChallenge"};

    // World.
    /// Resets the height fog and switches it off.
    static inline Connection<void()> resetHeightFog{"MainGameHooks.resetHeightFog"};

    // Online race.
    /// Resets the opponent's live view (RunEffectViewEnemy.ResetView).
    static inline Connection<void()> resetViewEnemy{"MainGameHooks.resetViewEnemy"};

    // Dialogs.
    /// The preparing method of a dialog, by its field name ("mesSetting", "rateBox", ...), called
    /// before the page switches it on and opens it.
    static inline Connection<void(std::string_view dialog, GameObject* box)>
        prepareDialog{"MainGameHooks.prepareDialog"};
    /// Re-labels the page's dialogs in the current language.
    static inline Connection<void()> relabelDialogs{"MainGameHooks.relabelDialogs"};
    /// Modules.CheckReceivedFB: whether the share reward was already received.
    static inline Connection<bool()> checkReceivedFB{"MainGameHooks.checkReceivedFB"};
    /// Modules.ClickShareFB: shares at once.
    static inline Connection<void()> clickShareFB{"MainGameHooks.clickShareFB"};

    // Pictures.
    /// Downloads a picture; `done` gets the sprite name (at most 128 x 128 pixels from the
    /// origin), or is never called on failure.
    static inline Connection<void(const std::string& url, std::function<void(const std::string& sprite)> done)>
        downloadAvatar{"MainGameHooks.downloadAvatar"};

    // The hero's input: the game binds PageMainGame::MoveHero and HeroUseSkis; tests record it.
    static inline Connection<void(SwipeMove move, bool checkMoreMove)> heroMove{"MainGameHooks.heroMove"};
    static inline Connection<void()> heroUseSkis{"MainGameHooks.heroUseSkis"};

    /// Unbinds every connection of this group (tests).
    static void Clear() { Connections::UnbindGroup("MainGameHooks"); }
};

}  // namespace glacier
