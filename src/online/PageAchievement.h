#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/UI.h"

namespace glacier {

/// The leaderboard page: keys, coins and the best score (or the run's, straight after a run), the
/// hero on show, and the country, world and multiplayer lists of the score server. Opening it
/// posts the best score and fetches the three lists once the post went through. Sits on the
/// page's child "MainCamera" and answers "CallStart".
class PageAchievement : public Behaviour<PageAchievement> {
public:
    enum Tab { Country = 0, World = 1, Multiplayer = 2, kTabs = 3 };

    Ref<Label> textKey, textCoin;
    Ref<Label> textHighScore, textHighCoin;  // with a count-up effect
    Ref<Label> fbScore, fbName, fbIndex;     // the player's own row
    Ref<Image> fbAvatar;
    Ref<Button> doubleCoin;
    /// Per tab: the list template (a panel whose child "Content" holds one row "Item" with the
    /// children "Avatar", "Name", "Score", "Index"), the tab's container and the place of the list.
    Ref<GameObject> listTemp[kTabs];
    Ref<GameObject> parentList[kTabs];
    Vec3 pointList[kTabs]{};
    Ref<GameObject> parentListFriend;
    /// Per tab: the cover shown until a list is built, with its animated label; it says the
    /// server could not be reached when the last fetch failed.
    Ref<GameObject> panelLoading[kTabs];
    Ref<Label> textLoading[kTabs];
    Vec3 pointShowHero{0, -3.2f, 9.0f};  // from the main camera
    float scaleShowHero = 1.0f;
    Color colorBlinkCoinA = Color::white(), colorBlinkCoinB{0, 1, 0, 1};
    Color colorBlinkTextA{0, 0, 0, 1}, colorBlinkTextB = Color::white();
    /// Labels filled from the language table: play, score, double coins, the tab titles.
    Ref<Label> textPlay, textScore, textDoubleCoin, textNoName;
    Ref<Label> textTabs[kTabs + 1];  // country, world, multiplayer, friends
    Ref<Image> tabButton[kTabs];     // the tab buttons' backgrounds: the shown tab is lit
    Color colorTabOn{0.98f, 0.62f, 0.16f, 1}, colorTabOff{0.16f, 0.5f, 0.86f, 1};

    // Runtime.
    Ref<GameObject> panelTop[kTabs];               // the built list of each tab
    std::vector<std::string> listAvatar[kTabs];    // the picture of each row, by line position
    Ref<GameObject> mainCharacter;
    bool statusPost = false;
    int shownTab = World;

    void CallStart();
    void PostScoreWorld();
    /// Builds (or, on a failure reply, covers) a tab's list from a list reply.
    void BuildList(Tab tab, const std::string& reply);
    void ButtonTopFacebookClick();
    void ButtonTopCountryClick() { ShowTabClicked(Country); }
    void ButtonTopWorldClick() { ShowTabClicked(World); }
    void ButtonTopMultiplayerClick() { ShowTabClicked(Multiplayer); }
    void ButtonPlayClick();
    void ButtonGoHomeClick();
    void ButtonShopClick();
    void ButtonLoginFacebook();
    void DoubleCoins();
    void BlinkDoubleCoin();
    /// The double-coins reward: with `watched`, the run's coins are added once more.
    void CallReward(bool watched);

    void Update() override;
    void OnDisable() override;
    bool OnMessage(std::string_view name, const MessageArg& arg) override;
    void RemapReferences(const CloneMap& map) override;

private:
    void ShowTab(int tab);
    void ShowTabClicked(int tab);
    void FillLabels();
    void ShowHero(bool afterRun);
    void CoverTab(int tab, bool failed);
    void StartFetches();
    void FillOwnRank(const std::string& worldReply);
    GameObject* PageRoot() const;
    bool blinkOn_ = false;
    bool postFailed_ = false;  // this opening's post got no "Done"
};

}  // namespace glacier
