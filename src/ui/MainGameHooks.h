#pragma once
#include <functional>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Math.h"

namespace glacier {

/// A recognised swipe of the run's touch area.
enum class SwipeMove { left, right, up, down };

/// Calls from the main page into parts of the game that live in libraries the menus do not link, or
/// that come later (missions, dialogs, the shop, leaderboards, the online race, adverts, the height
/// fog). Each is set by the subsystem that owns the behaviour; an empty
/// hook makes its step a no-op (or takes the fallback named below).
struct MainGameHooks {
    // Adverts.
    /// Asks the advert controller to load an interstitial.
    static inline std::function<void()> loadInterstitial;

    // Missions and challenges.
    /// Prepares the missions (or challenge) dialog without showing it.
    static inline std::function<void()> prepareMissions;
    static inline std::function<void()> prepareChallenge;
    /// Modules.UpdateValueMissions / UpdateValueChallenge: refresh the run panels' values.
    static inline std::function<void()> updateValueMissions;
    static inline std::function<void()> updateValueChallenge;

    // World.
    /// Resets the height fog and switches it off.
    static inline std::function<void()> resetHeightFog;

    // Online race.
    /// Resets the opponent's live view (RunEffectViewEnemy.ResetView).
    static inline std::function<void()> resetViewEnemy;

    // Dialogs.
    /// The preparing method of a dialog, by its field name ("mesSetting", "rateBox", ...), called
    /// before the page switches it on and opens it.
    static inline std::function<void(std::string_view dialog, GameObject* box)> prepareDialog;
    /// Re-labels the page's dialogs in the current language.
    static inline std::function<void()> relabelDialogs;
    /// Modules.CheckReceivedFB: whether the share reward was already received.
    static inline std::function<bool()> checkReceivedFB;
    /// Modules.ClickShareFB: shares at once.
    static inline std::function<void()> clickShareFB;

    // Pictures.
    /// Downloads a picture; `done` gets the sprite name (at most 128 x 128 pixels from the
    /// origin), or is never called on failure.
    static inline std::function<void(const std::string& url, std::function<void(const std::string& sprite)> done)>
        downloadAvatar;

    // The hero's input (tests record it here; empty: the hero's own controller moves).
    static inline std::function<void(SwipeMove move, bool checkMoreMove)> heroMove;
    static inline std::function<void()> heroUseSkis;

    /// Empties every hook (tests).
    static void Clear() {
        loadInterstitial = nullptr;
        prepareMissions = nullptr;
        prepareChallenge = nullptr;
        updateValueMissions = nullptr;
        updateValueChallenge = nullptr;
        resetHeightFog = nullptr;
        resetViewEnemy = nullptr;
        prepareDialog = nullptr;
        relabelDialogs = nullptr;
        checkReceivedFB = nullptr;
        clickShareFB = nullptr;
        downloadAvatar = nullptr;
        heroMove = nullptr;
        heroUseSkis = nullptr;
    }
};

}  // namespace glacier
