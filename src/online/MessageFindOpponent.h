#pragma once
// The find-opponent dialog: connects, joins a random room or makes one, waits for the second
// player, then counts down 3, 2, 1, 0 and lets the master start the race.
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace glacier {

class MessageFindOpponent : public Behaviour<MessageFindOpponent> {
public:
    Ref<Image> myAvatar, enemyAvatar;
    Ref<GameObject> iconLoading;  // the spinner while waiting
    Ref<Label> numLoading;        // the countdown
    Ref<Label> textMyName, textEnemyName;
    bool randomRoom = false;      // a random join was already asked
    int countTime = 3;
    bool isClose = false;         // the dialog was closed

    /// Opens the search (every time the dialog opens).
    void CallStart();
    /// Every second until the room is full: joins at random once, then waits.
    void CheckRooms();
    /// Every second of the countdown; at 0 the master starts the race.
    void RunCountTime();
    /// No open room to join: make one (unless the dialog was closed meanwhile).
    void OnRandomJoinFailed();
    /// Shows the opponent's picture (its own, or the default one).
    void UpdateEnemyAvatar();
    void ButtonCloseBox();

    /// True once when the room this finder asked for was made after it was closed.
    bool TakeCreateAfterClose();
    /// Shows the two players' names under their pictures.
    void ShowNames();

    /// The race controller's finder, or nullptr.
    static MessageFindOpponent* Current();
    /// Opening the dialog starts the search.
    void OnEnable() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;

private:
    bool createAsked_ = false;  // this finder asked for a room that has not come yet
};

}  // namespace glacier
