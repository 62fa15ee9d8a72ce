#pragma once
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

/// The new-high-score page: the best score counts up, the player's hero walks into view, and a tap
/// (or the back key) moves on to the mystery box or the leaderboard. Sits on the page's child
/// "MainCamera" and answers the message "CallStart".
class PageHighScore : public Behaviour<PageHighScore> {
public:
    Ref<Label> textHighScore;       // the best score, counted up
    Vec3 pointBeginHero{};          // where the hero model is placed first (from the main camera)
    Vec3 pointShowHero{};           // where it walks to (from the main camera)
    Vec3 angleBeginHero{};          // its rotation, degrees
    float speedMove = 3.0f;         // walking speed, units per second
    Ref<GameObject> myHero;         // the model now shown
    Ref<Label> textTitleHighScore;  // "NEW HIGH SCORE"
    Ref<Label> textTapToContinue;   // "Tap to continue"

    /// Opens the page: texts in the current language, the count-up, a fresh hero model.
    void CallStart();
    /// The page's full-screen button and the back key: a click, then MovePageOver.
    void TapToContinue();
    /// Hands over to the next page; once per opening, so a double tap moves on only once.
    void MovePageOver();
    /// True once the page has moved on since it was opened.
    bool movedOn() const { return movedOn_; }

    void Update() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void CreateHero();
    GameObject* PageRoot() const;
    bool movedOn_ = false;
    bool arrived_ = false;
    Vec3 anchor_{};  // the main camera's position when the page opened
};

}  // namespace glacier
