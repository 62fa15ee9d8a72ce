#pragma once
#include <string>
#include <string_view>

#include "core/Modules.h"
#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/UI.h"
#include "ui/MainGameHooks.h"

namespace glacier {

class ButtonStatus;
class HeroController;

// References the page publishes into Modules when it is created: X(type, name).
#define GLACIER_PAGE_PUBLISHED_FIELDS(X)                                                           \
    X(Ref<GameObject>, containMainGame) X(Ref<GameObject>, containHeroConstruct)                  \
    X(Ref<GameObject>, containAchievement) X(Ref<GameObject>, containShopItem)                    \
    X(Ref<GameObject>, containHighScore) X(Ref<GameObject>, containOpenBox)                       \
    X(Ref<Label>, textCoinPlay) X(Ref<Label>, textScorePlay) X(Ref<Label>, textXPointPlay)        \
    X(Ref<Label>, textHighScore)                                                                   \
    X(Ref<GameObject>, containMesItems) X(Ref<GameObject>, containButtonBuy)                      \
    X(Ref<GameObject>, containEffectAddPoint)                                                      \
    X(Ref<GameObject>, panelShowEatItemsLeft) X(Ref<GameObject>, panelShowEatItemsRight)          \
    X(Ref<GameObject>, panelEffectAddPoint) X(Ref<GameObject>, panelHighScoreNow)                 \
    X(Ref<GameObject>, panelViewEnemy) X(Ref<GameObject>, panelGameGuide)                         \
    X(Ref<GameObject>, panelMissions) X(Ref<GameObject>, panelChallenge)                          \
    X(Ref<GameObject>, panelBonus) X(Ref<GameObject>, panelCrackGlass)                            \
    X(Ref<GameObject>, panelBGEffectBonus) X(Ref<GameObject>, panelTextEffectBonus)               \
    X(Ref<GameObject>, panelTextEffectWinLose) X(Ref<GameObject>, panelFakeCity)                  \
    X(Ref<GameObject>, parSpeedFly) X(Ref<GameObject>, parReborn) X(Ref<GameObject>, parSkisCollider) \
    X(Ref<GameObject>, mesSaveMeBox) X(Ref<GameObject>, mesNotEnoughKey)                          \
    X(Ref<GameObject>, bonusFirstBox) X(Ref<GameObject>, resultOnlineBox)                         \
    X(Ref<GameObject>, parentResultOnline)                                                         \
    X(Ref<GameObject>, itemShoeLeft) X(Ref<GameObject>, itemShoeRight) X(Ref<GameObject>, itemMagnet) \
    X(Ref<GameObject>, itemRocket) X(Ref<GameObject>, itemCable)

// The page's own dialogs: X(name). Together with the published dialogs they decide whether "a
// dialog is open".
#define GLACIER_PAGE_DIALOG_FIELDS(X)                                                               \
    X(mesPauseGame) X(mesCountTime) X(mesSetting) X(getSkisBox) X(getKeysBox) X(missionsBox)       \
    X(challengeBox) X(listLanguageBox) X(rateBox) X(shareFBBox) X(inviteFBBox) X(networkBox)       \
    X(roomBox) X(findOpponentsBox)

// The main page's labels whose texts come from the language table; their keys and font lists are
// the screens' data (data/ui), relabelled on a change of language.
#define GLACIER_PAGE_LABELS(X)                                                                      \
    X(textTapToPlay) X(textButMission) X(textButChallenge) X(textButUpVideo) X(textButTopRun)      \
    X(textButHero) X(textButShop) X(textButOnline) X(textButApply) X(textButCancel)                \
    X(textFindOpponents) X(textTitleBonusFirst) X(textContentBonusFirst) X(textButtonBonusFirst)   \
    X(textNoteGetFree)

/// The hub of the game scene, on the main camera next to the track controller: the main page and
/// its buttons, the rebuilding of the world for each run, the run start, the run's touch input
/// (swipes and the double tap) and the run's heads-up display.
class PageMainGame : public Behaviour<PageMainGame>, public SwipeThresholds {
public:
    PageMainGame() { minSwipeDistX = minSwipeDistY = 50.0f; }

    // ---- Authored references ----
#define GLACIER_PAGE_DECLARE(type, name) type name;
    GLACIER_PAGE_PUBLISHED_FIELDS(GLACIER_PAGE_DECLARE)
#undef GLACIER_PAGE_DECLARE
    Ref<GameObject> containUIMenu, containUIPlay;
    Ref<Label> textTotalSkis, textTotalKeys, textSkis, textKey, textNeedKeys, textTotalKeySave;
    Ref<GameObject> panelShowBuyItems;
#define GLACIER_PAGE_DECLARE(name) Ref<GameObject> name;
    GLACIER_PAGE_DIALOG_FIELDS(GLACIER_PAGE_DECLARE)
#undef GLACIER_PAGE_DECLARE
    Ref<GameObject> enemyLeft;
    Vec3 pointStartEnemyLeft{};
    Ref<GameObject> policeCar;
    Vec3 pointPoliceCar{};
    Ref<GameObject> parentCam;
    Ref<GameObject> parentSkis, parentKey;
    Ref<ButtonStatus> buttonPause;
#define GLACIER_PAGE_DECLARE(label) Ref<Label> label;
    GLACIER_PAGE_LABELS(GLACIER_PAGE_DECLARE)
#undef GLACIER_PAGE_DECLARE

    // ---- Called by other parts of the game ----
    /// Rebuilds the world and shows the main page.
    void ResetGame();
    /// Starts a run at once when Modules.autoTapPlay is set, else maybe offers the rate dialog.
    void CheckTapNow();
    /// Begins the run start (the tap to play, or both race players ready).
    void ClickPlayGame(bool playAudio);
    /// The camera has reached its play position: the hero and the chaser walk to their marks.
    void StartMainGame();
    /// Re-labels the page in the current language.
    void ChangeAllLanguage();
    /// The save-me offer's key count.
    void UpdateKeys();
    /// The save-me offer's keys-needed line.
    void UpdateNeedKeys(int total);
    /// Rebuilds the consumable buttons after their counts changed.
    void ReCreateButtonItemBuys();
    /// Shows the run's missions and challenge panels when they are active.
    void ShowMissionsChallenge();
    /// Downloads the rival's avatar for the next-score marker.
    void LoadImage(const std::string& url);
    /// Copies the references of the first table into Modules (done when the page wakes).
    void PublishReferences();
    /// True when no dialog of the page is shown.
    bool CheckNoMessageShow() const;
    /// Shows the main page's buttons (and the run's pause button) whose dialog or page is built
    /// (ScreenBuilt) and hides the others; the board and key counters stay, without a press.
    void RefreshNavigation();

    // ---- Bound to controls ----
    void ButtonRankingClick();
    void ButtonHeroClick();
    void ButtonShopClick();
    void ButtonOnlineClick();
    void ButtonSkisMenuClick();
    void ButtonKeyMenuClick();
    void ButtonMissionsClick();
    void ButtonChallengeClick();
    void ButtonShareFacebook();
    void ButtonInviteFacebook();
    void ButtonSettingClick();
    void ButtonPauseGameClick();
    /// Opens the pause dialog over a run the game stopped itself (the window lost the focus);
    /// false when there is none to open (not built, an online race). True when already open.
    bool OpenPauseDialog();
    void ButtonRateClick();
    /// The run's touch area (pointer positions in reference units).
    void InputButtonDown(Vec2 position);
    void InputButtonStay(Vec2 position);
    void InputButtonUp(Vec2 position);

    // ---- Timed by name ----
    void EffectAddSkisKeys();
    void UpdateNewTotalSkis();
    void UpdateNewTotalKey();
    void ShowRateBox();
    void HideCarPolice();
    void CheckAvatarEnemy();
    void AudoHideChallenge();
    void ResetDoubleTap();

    // ---- Lifecycle ----
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // ---- State (read by tests and the state dump) ----
    bool firstSwipe() const { return firstSwipe_; }
    std::string_view oldSwipe() const { return oldSwipe_; }
    Vec2 oldTap() const { return oldTap_; }
    bool mesAniStart() const { return mesAniStart_; }
    GameObject* createEnemyLeft() const { return createEnemyLeft_.get(); }
    GameObject* carPolice() const { return carPolice_.get(); }

    /// The page of the scene (the last created), or nullptr.
    static PageMainGame* Current() { return current_.get(); }
    /// The run's hero acts on a recognised swipe, and rides a board on a double tap (the targets
    /// of MainGameHooks::heroMove and heroUseSkis); nothing without a hero.
    static void MoveHero(SwipeMove move, bool checkMoreMove);
    static void HeroUseSkis();
    /// Another page's Play, once that page has handed the screen back to the main page: a finished
    /// run is rebuilt first, else the next run starts at once (Modules.autoTapPlay is set here).
    /// `deferReset` rebuilds once the current frame is through instead of inside the caller.
    static void PlayFromPage(bool deferReset);
    /// Another page's Home, once the main page shows again: a finished run is rebuilt.
    static void HomeFromPage(bool deferReset);

private:
    void CreateCharacters();
    void SetupCharacterStart();
    void FinishRunStart();
    void CreateButtonItemBuys();
    void CallButtonItemBuy(float x, float y, const std::string& icon, int count, const char* code);
    void UpdateAvatarEnemy();
    void OpenDialog(std::string_view name, GameObject* box);
    void OpenPage(GameObject* root);
    void SendHeroMove(SwipeMove move, bool checkMoreMove);
    HeroController* Hero() const;
    GameObject* FirstShownSegment() const;

    Vec2 startPos_{};
    Vec2 oldTap_{-1000, -1000};
    bool firstSwipe_ = false;
    std::string_view oldSwipe_;  // "right", "left", "up", "down" or empty
    int oldValueSkis_ = 0, oldValueKeys_ = 0;
    int maxTime_ = 5;
    int runtime_ = 0;
    bool mesAniStart_ = false;
    float timeAniStart_ = 1.0f, runTimeAniStart_ = 0.0f;
    Vec3 pointHeroTarget_{}, pointEnemyLeftTarget_{};
    Ref<GameObject> createEnemyLeft_, carPolice_;
    static inline Ref<PageMainGame> current_;
};

}  // namespace glacier
