#pragma once
#include <string>

#include "platform/Component.h"

namespace glacier {

/// The opponents of the next run: posts the best score, then fetches the country list and keeps
/// the players whose score is at least the player's best, in the server's order, in
/// Modules.fbNameEnemy, fbAvatarEnemy and fbHighScore (the run's rival marker shows them one by
/// one). Sits on the main page and starts whenever the main page comes up for a run.
class LoadListEnemy : public Behaviour<LoadListEnemy> {
public:
    bool statusPost = false;

    /// Empties the opponent lists; when Modules.countryEnemy is 1, posts and then fetches.
    void CallStart();
    /// While the post has not succeeded, looks again a second later; then fetches the country list.
    void PostScoreWorld();
    /// Fills the opponent lists from a country list reply (nothing on a failure reply).
    static void ReadCountryList(const std::string& reply);

    void OnEnable() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
};

}  // namespace glacier
