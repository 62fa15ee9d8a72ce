#pragma once
// The game's shared state: every value and scene reference that components share lives in the
// static members of `Modules`, so components reach each other without searching the scene.
//
// Fields are declared once, in the X-macro lists below; the declaration, RestoreDefaults() and the
// JSON state dump are all generated from those lists, so a field added there is reset and dumped
// with no further code.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/TypeItems.h"
#include "platform/Audio.h"
#include "platform/Component.h"
#include "platform/Connection.h"
#include "platform/DateTime.h"
#include "platform/GameObject.h"
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/UI.h"

namespace glacier {

/// The run's state.
enum class StatusGame : int32_t {
    menu = 0,         // no run in progress, the main page is shown
    start = 1,        // the hero walks to its start mark
    play = 2,         // run in progress; input and scoring active
    pause = 3,        // defined but never entered: pausing stops the game's time instead
    flyScene = 4,     // the hero floats under the balloon
    over = 5,         // crashed or off the track; also marks the main page for a rebuild
    bonusEffect = 6,  // the bonus-road launch or landing effect runs
    stop = 7,         // stopped at the end of an online race
};

/// One mission kind: its icon (sprite name) and the 3D model of its token.
struct ListMissionsClass {
    std::string icon;
    Ref<GameObject> model;
};

/// One challenge letter: the letter text and the 3D model of its token.
struct ListChallengeClass {
    std::string value;
    Ref<GameObject> model;
};

/// Where the next run starts, as the track streamer reports it.
struct TrackRestartRecord {
    float typeTerrain = 0;   // kind of scenery
    float indexTerrain = 0;  // position within that scenery's segment sequence
    float pointTerrain = 0;  // track offset
    float pointHero = 0;     // hero offset relative to it
    std::string listCode;    // codes of the segments in use
};

/// Setting-backed addresses: the setting's value followed by `path`.
std::string ScoreServerLink(std::string_view path);
std::string MakerFileLink(std::string_view path);

// Addresses built from deployment settings ("scoreServerBaseAddress", "makerFileServerAddress");
// part of the value fields below, and re-read by ApplySettings().
#define GLACIER_MODULES_SETTING_FIELDS(X)                                                           \
    X(std::string, linkPost, ScoreServerLink("/server/PostScoreST.php"))                            \
    X(std::string, linkGet, ScoreServerLink("/server/GetScoreST.php"))                              \
    X(std::string, linkGetCountry, ScoreServerLink("/server/GetScoreCountryST.php"))                \
    X(std::string, linkGetDataMultiplayer, ScoreServerLink("/server/GetDataMultiplayerST.php"))     \
    X(std::string, linkGetMissions, ScoreServerLink("/server/GetMissions.php"))                     \
    X(std::string, linkGetChallenge, ScoreServerLink("/server/GetChallenge.php"))                   \
    X(std::string, linkIconGame, MakerFileLink("/Others/Icons/IconOrchard.png"))                    \
    X(std::string, linkChange, MakerFileLink("/Others/ChangeLink.php"))

// ---------------------------------------------------------------------------------------------
// Value fields: X(type, name, default). Reset by RestoreDefaults() and written by DumpStateJson().
// Types: int32_t, float, double, bool, std::string, Vec2, Color, StatusGame,
// std::vector<std::string>, std::vector<float>. Defaults may not contain a bare top-level comma
// (write Vec2(1, 2), not Vec2{1, 2}).
// ---------------------------------------------------------------------------------------------
#define GLACIER_MODULES_FIELDS(X)                                                                   \
    /* Wallet, inventory and selection (persisted). */                                              \
    X(int32_t, versionCode, 2)                                                                      \
    X(int32_t, totalKey, 10)                                                                        \
    X(int32_t, totalCoin, 0)                                                                        \
    X(double, totalScore, 100) /* best score; wider than a float so big scores stay exact */        \
    X(int32_t, totalSkis, 5)                                                                        \
    X(int32_t, totalScoreBooster, 0)                                                                \
    X(int32_t, totalHeadStart, 0)                                                                   \
    X(std::string, codeHeroUse, "001")                                                              \
    X(std::string, codeSkisUse, "001")                                                              \
    X(std::vector<std::string>, listHeroUnlock, std::vector<std::string>(1, "001"))                 \
    X(std::vector<std::string>, listSkisUnlock, std::vector<std::string>(1, "001"))                 \
    X(int32_t, levelUpgradePower, 0)                                                                \
    X(int32_t, levelUpgradeMagnet, 0)                                                               \
    X(int32_t, levelUpgradeRocket, 0)                                                               \
    X(int32_t, levelUpgradeXPoint, 0)                                                               \
    X(int32_t, levelUpgradeCable, 0)                                                                \
    X(int32_t, levelUpgradeSkis, 0)                                                                 \
    /* Economy and power-up constants. */                                                           \
    X(int32_t, maxLevelItem, 10)                                                                    \
    X(float, timeAddPerLevel, 3.0f)                                                                 \
    X(Vec2, timeUseSkis, Vec2(10, 12))                                                              \
    X(Vec2, timeUsePower, Vec2(5, 10))                                                              \
    X(Vec2, timeUseMagnet, Vec2(5, 10))                                                             \
    X(Vec2, timeUseRocket, Vec2(5, 10))                                                             \
    X(Vec2, timeUseXPoint, Vec2(5, 10))                                                             \
    X(Vec2, timeUseCable, Vec2(5, 10))                                                              \
    X(int32_t, maxHoverboard, 9999)                                                                 \
    X(int32_t, maxHeadstart, 10)                                                                    \
    X(int32_t, maxScorebooster, 7)                                                                  \
    X(Vec2, numberSkisBonus, Vec2(1, 3))                                                            \
    X(Vec2, numberKeyBonus, Vec2(1, 2))                                                             \
    X(std::string, codeSkisReward, "002")                                                           \
    X(std::string, codeHeroReward, "002")                                                           \
    /* State of the current run (see ResetGame). */                                                 \
    X(StatusGame, statusGame, StatusGame::menu)                                                     \
    X(float, speedGame, 0.78f)                                                                      \
    X(float, speedAddMoreUse, 1.0f)                                                                 \
    X(int32_t, coinPlayer, 0)                                                                       \
    X(float, scorePlayer, 0.0f)                                                                     \
    X(int32_t, xPointPlayer, 1)                                                                     \
    X(int32_t, numberXpoint, 1)                                                                     \
    X(int32_t, timeSaveMe, 0)                                                                       \
    X(bool, showScorePlay, false)                                                                   \
    X(bool, useSkis, false)                                                                         \
    X(bool, usePower, false)                                                                        \
    X(bool, useMagnet, false)                                                                       \
    X(bool, useRocket, false)                                                                       \
    X(bool, useJumper, false)                                                                       \
    X(bool, useXPoint, false)                                                                       \
    X(bool, useCable, false)                                                                        \
    X(bool, useBonus, false)                                                                        \
    X(bool, allowUseHoverbike, true)                                                                \
    X(int32_t, distanceEnemy, 1)                                                                    \
    X(int32_t, totalMysteryBox, 0)                                                                  \
    X(bool, startBonusRoad, false)                                                                  \
    X(bool, runGameOverEffect, false)                                                               \
    X(bool, getPointFirst, false)                                                                   \
    X(bool, gameOverHandled, false) /* this run's end has been folded in and its pages opened */    \
    X(int32_t, coinPlayerFolded, 0) /* coins of this run already added to totalCoin */             \
    X(bool, runAffterDownBonus, false)                                                              \
    X(float, pitchCoin, 0.95f)                                                                      \
    X(float, oldTime, 0.0f)                                                                         \
    X(float, oldTimePlayCoin, 0.0f)                                                                 \
    X(bool, startViewOnline, false)                                                                 \
    X(float, totalScoreNow, 0.0f)                                                                   \
    X(std::string, nextPageOpenBox, "ShowAchievement")                                              \
    X(bool, autoTapPlay, false)                                                                     \
    X(int32_t, stepGuide, 0)                                                                        \
    X(std::string, gameGuide, "YES")                                                                \
    /* Run tuning constants. */                                                                     \
    X(float, maxSpeedGame, 1.5f)                                                                    \
    X(float, moreSpeedAni, 0.0f)                                                                    \
    X(float, maxSpeedAni, 1.75f)                                                                    \
    X(int32_t, timeFarEnemy, 5)                                                                     \
    X(float, speedAddUseRocket, 2.0f)                                                               \
    X(float, speedSlowCollider, 0.0f)                                                               \
    X(float, rangeReborn, 100.0f)                                                                   \
    X(float, rangeRunObj, 100.0f)                                                                   \
    X(float, rangeShowCoin, 50.0f)                                                                  \
    X(float, rangeTakeOff, 30.0f)                                                                   \
    X(float, rangeHireBack, 10.0f)                                                                  \
    X(float, timeShowChest, 1.5f)                                                                   \
    X(Vec2, KTCScenes, Vec2(480, 800))                                                              \
    X(float, maxPitchCoin, 0.95f)                                                                   \
    X(float, minPitchCoin, 0.75f)                                                                   \
    X(float, numChangePith, 0.04f)                                                                  \
    /* Settings (persisted). */                                                                     \
    X(int32_t, indexLanguage, 0)                                                                    \
    X(int32_t, volumeBackground, 1)                                                                 \
    X(int32_t, volumeAction, 1)                                                                     \
    X(int32_t, reducedEffect, 0)                                                                    \
    X(int32_t, skyEffect, 0)                                                                        \
    X(int32_t, valueSensitivity, 60)                                                                \
    X(int32_t, countryEnemy, 1)                                                                     \
    X(int32_t, curvedWorld, 1)                                                                      \
    X(int32_t, clickRate, 0)                                                                        \
    X(int32_t, autoCheckLang, 1)                                                                    \
    X(int32_t, totalUseGame, 0)                                                                     \
    /* Set at load when the saved progress did not verify with this device's key at all. */        \
    X(bool, keyChangedAtStart, false)                                                               \
    X(std::string, storeKeptAside, "") /* the copy the old progress was kept in */                 \
    /* Track progress (persisted). */                                                               \
    X(int32_t, indexTypeTerrain, 0)                                                                 \
    X(int32_t, indexRunTerrain, 0)                                                                  \
    X(float, pointRunTerrain, 0.0f)                                                                 \
    X(float, pointHeroTerrain, 0.0f)                                                                \
    X(std::string, listCodeTerrain, "")                                                             \
    /* Player identity and leaderboard opponents. */                                                \
    X(std::string, fbName, "Null")                                                                  \
    X(std::string, fbLinkAvatar, "Null")                                                            \
    X(std::vector<std::string>, fbAvatarEnemy, std::vector<std::string>())                          \
    X(std::vector<std::string>, fbNameEnemy, std::vector<std::string>())                            \
    X(std::vector<float>, fbHighScore, std::vector<float>())                                        \
    X(std::string, bonusFacebook, "No")                                                             \
    X(Color, colorListLine, Color(235 / 255.0f, 235 / 255.0f, 235 / 255.0f, 1))                     \
    X(int32_t, coinMaxInvite, 5000)                                                                 \
    /* Score server and legacy-share addresses (from settings). */                               \
    GLACIER_MODULES_SETTING_FIELDS(X)                                                               \
    X(float, requestTime, 0.1f)                                                                     \
    X(float, maxTime, 10.0f)                                                                        \
    /* Missions and challenges. */                                                                  \
    X(bool, newMissions, false)                                                                     \
    X(bool, newChallenge, false)                                                                    \
    X(std::string, dataMissionsUse, "")                                                             \
    X(std::string, dataChallengeUse, "")                                                            \
    X(std::string, dataMissionsNew, "")                                                             \
    X(std::string, dataChallengeNew, "")                                                            \
    X(std::string, dataMissionsOld, "")                                                             \
    X(std::string, dataChallengeOld, "")                                                            \
    X(int32_t, indexItemMissions, 0)                                                                \
    X(int32_t, totalItemMissions, 0)                                                                \
    X(int32_t, runItemMissions, 0)                                                                  \
    X(int32_t, indexBonusMissions, 0)                                                               \
    X(int32_t, totalBonusMissions, 0)                                                               \
    X(std::vector<std::string>, listTextRequire, std::vector<std::string>())                        \
    X(std::vector<std::string>, listTextColect, std::vector<std::string>())                         \
    X(int32_t, indexBonusChallenge, 0)                                                              \
    X(int32_t, totalBonusChallenge, 0)                                                              \
    X(bool, autoGetMissions, true)                                                                  \
    X(bool, autoGetChallenge, true)                                                                 \
    /* Online race. */                                                                              \
    X(std::string, namePlayOnline, "")                                                              \
    X(std::string, nameRoomOnline, "")                                                              \
    X(std::vector<std::string>, listNamePlayer, std::vector<std::string>())                         \
    X(int32_t, winNow, 0)                                                                           \
    X(int32_t, loseNow, 0)                                                                          \
    X(int32_t, failNow, 0)                                                                          \
    X(int32_t, bonusFirst, 0)                                                                       \
    X(int32_t, bonusWin, 0)                                                                         \
    X(int32_t, totalWin, 0)                                                                         \
    /* Adverts and legacy sharing. */                                                           \
    X(int32_t, timeShowInterstitial, 1)                                                             \
    X(int32_t, runTimeShowInterstitial, 0)                                                          \
    X(std::string, itemBonusViewAds, "Skis")                                                        \
    X(std::string, linkStoreGame, "?index=0")

// ---------------------------------------------------------------------------------------------
// Scene references published by components when they are created: X(type, name, default).
// Empty until published, cleared by RestoreDefaults(), never dumped, never owned by the hub.
// Icons and avatars are sprite names (the renderer draws sprites by name).
// ---------------------------------------------------------------------------------------------
#define GLACIER_MODULES_SCENE_FIELDS(X)                                                             \
    /* Pages. */                                                                                    \
    X(Ref<GameObject>, containMainGame, nullptr)                                                    \
    X(Ref<GameObject>, containHeroConstruct, nullptr)                                               \
    X(Ref<GameObject>, containAchievement, nullptr)                                                 \
    X(Ref<GameObject>, containShopItem, nullptr)                                                    \
    X(Ref<GameObject>, containHighScore, nullptr)                                                   \
    X(Ref<GameObject>, containOpenBox, nullptr)                                                     \
    /* Run HUD labels. */                                                                           \
    X(Ref<Label>, textCoinPlay, nullptr)                                                            \
    X(Ref<Label>, textScorePlay, nullptr)                                                           \
    X(Ref<Label>, textXPointPlay, nullptr)                                                          \
    X(Ref<Label>, textHighScore, nullptr)                                                           \
    /* Panels, templates and containers of the main page. */                                        \
    X(Ref<GameObject>, panelEffectAddPoint, nullptr)                                                \
    X(Ref<GameObject>, containEffectAddPoint, nullptr)                                              \
    X(Ref<GameObject>, panelHighScoreNow, nullptr)                                                  \
    X(Ref<GameObject>, panelViewEnemy, nullptr)                                                     \
    X(Ref<GameObject>, panelGameGuide, nullptr)                                                     \
    X(Ref<GameObject>, panelMissions, nullptr)                                                      \
    X(Ref<GameObject>, panelChallenge, nullptr)                                                     \
    X(Ref<GameObject>, panelBonus, nullptr)                                                         \
    X(Ref<GameObject>, panelCrackGlass, nullptr)                                                    \
    X(Ref<GameObject>, containMesItems, nullptr)                                                    \
    X(Ref<GameObject>, containButtonBuy, nullptr)                                                   \
    X(Ref<GameObject>, panelShowEatItemsLeft, nullptr)                                              \
    X(Ref<GameObject>, panelShowEatItemsRight, nullptr)                                             \
    X(Ref<GameObject>, mesSaveMeBox, nullptr)                                                       \
    X(Ref<GameObject>, mesNotEnoughKey, nullptr)                                                    \
    X(Ref<GameObject>, bonusFirstBox, nullptr)                                                      \
    X(Ref<GameObject>, resultOnlineBox, nullptr)                                                    \
    X(Ref<GameObject>, parentResultOnline, nullptr)                                                 \
    X(Ref<GameObject>, panelBGEffectBonus, nullptr)                                                 \
    X(Ref<GameObject>, panelTextEffectBonus, nullptr)                                               \
    X(Ref<GameObject>, panelTextEffectWinLose, nullptr)                                             \
    X(Ref<GameObject>, panelFakeCity, nullptr)                                                      \
    /* Item models and particle templates. */                                                       \
    X(Ref<GameObject>, itemShoeLeft, nullptr)                                                       \
    X(Ref<GameObject>, itemShoeRight, nullptr)                                                      \
    X(Ref<GameObject>, itemMagnet, nullptr)                                                         \
    X(Ref<GameObject>, itemRocket, nullptr)                                                         \
    X(Ref<GameObject>, itemCable, nullptr)                                                          \
    X(Ref<GameObject>, parReborn, nullptr)                                                          \
    X(Ref<GameObject>, parSkisCollider, nullptr)                                                    \
    X(Ref<GameObject>, parSpeedFly, nullptr)                                                        \
    /* Hero, rosters and pools. */                                                                  \
    X(Ref<GameObject>, mainCharacter, nullptr)                                                      \
    X(std::vector<Ref<GameObject>>, listHeroUse, std::vector<Ref<GameObject>>())                    \
    X(std::vector<Ref<GameObject>>, listSkisUse, std::vector<Ref<GameObject>>())                    \
    X(Ref<GameObject>, poolTerrains, nullptr)                                                       \
    X(Ref<GameObject>, poolOthers, nullptr)                                                         \
    X(Ref<Component>, networkManager, nullptr)                                                      \
    /* Avatars (sprite names of downloaded pictures). */                                            \
    X(std::string, fbMyAvatar, "")                                                                  \
    X(std::string, fbEnemyAvatar, "")                                                               \
    /* Mission and challenge resources. */                                                          \
    X(std::vector<ListMissionsClass>, listMissions, std::vector<ListMissionsClass>())               \
    X(std::vector<ListChallengeClass>, listChallenge, std::vector<ListChallengeClass>())            \
    X(std::vector<std::string>, listIconItem, std::vector<std::string>())                           \
    X(std::vector<std::string>, listIconBonus, std::vector<std::string>())                          \
    X(std::string, iconHeadStart, "")                                                               \
    X(std::string, iconScoreBooster, "")                                                            \
    X(std::string, iconAvatarNull, "")                                                              \
    /* Sound players and clips. */                                                                  \
    X(std::vector<Ref<AudioSource>>, audioSource, std::vector<Ref<AudioSource>>())                  \
    X(const AudioClip*, audioBackgrond, nullptr)                                                    \
    X(const AudioClip*, audioRoadBonus, nullptr)                                                    \
    X(const AudioClip*, audioButton, nullptr)                                                       \
    X(const AudioClip*, audioTapPlay, nullptr)                                                      \
    X(const AudioClip*, audioOpenBox, nullptr)                                                      \
    X(const AudioClip*, audioSwipeMove, nullptr)                                                    \
    X(const AudioClip*, audioSwipeUp, nullptr)                                                      \
    X(const AudioClip*, audioSwipeDown, nullptr)                                                    \
    X(const AudioClip*, audioUpSkis, nullptr)                                                       \
    X(const AudioClip*, audioCollider, nullptr)                                                     \
    X(const AudioClip*, audioColliderDie, nullptr)                                                  \
    X(const AudioClip*, audioSurprise, nullptr)                                                     \
    X(const AudioClip*, audioShowMessage, nullptr)                                                  \
    X(const AudioClip*, audioRocket, nullptr)                                                       \
    X(const AudioClip*, audioCable, nullptr)                                                        \
    X(const AudioClip*, audioTrapoline, nullptr)                                                    \
    X(const AudioClip*, audioBrokenGlass, nullptr)                                                  \
    X(const AudioClip*, audioParReborn, nullptr)                                                    \
    X(const AudioClip*, audioParColSkis, nullptr)                                                   \
    X(const AudioClip*, audioBonusText, nullptr)                                                    \
    X(const AudioClip*, audioEatBonusBox, nullptr)                                                  \
    X(const AudioClip*, audioPoStart, nullptr)                                                      \
    X(const AudioClip*, audioPoNear, nullptr)                                                       \
    X(const AudioClip*, audioPoFar, nullptr)

/// A main page that adjusts its swipe thresholds to the sensitivity setting. The main page derives
/// from this next to its component base; UpdateValueSensitivity finds it on the main camera.
class SwipeThresholds {
public:
    virtual ~SwipeThresholds() = default;
    float originSwipeDistX = 0;  // thresholds the page was created with
    float originSwipeDistY = 0;
    float minSwipeDistX = 0;     // thresholds in use
    float minSwipeDistY = 0;
};

/// The static hub of shared state. Never instantiated.
struct Modules {
    Modules() = delete;

#define GLACIER_MODULES_DECLARE(type, name, def) static inline type name = def;
    GLACIER_MODULES_FIELDS(GLACIER_MODULES_DECLARE)
    GLACIER_MODULES_SCENE_FIELDS(GLACIER_MODULES_DECLARE)
#undef GLACIER_MODULES_DECLARE

    // -----------------------------------------------------------------------------------------
    // Connections into subsystems that core does not link (see platform/Connection.h); the
    // content layer binds them when it builds a scene. RestoreDefaults() leaves them alone;
    // ClearHooks() empties them (tests).
    // -----------------------------------------------------------------------------------------
    /// ResetGame step 2: re-read the accepted mission (missions subsystem).
    static inline Connection<void()> resetMissionsHook{"Modules.resetMissionsHook"};
    /// ResetGame step 2: re-read the accepted challenge (missions subsystem).
    static inline Connection<void()> resetChallengeHook{"Modules.resetChallengeHook"};
    /// ResetGame step 7: reset every pickup of the pickup pool (runner subsystem).
    static inline Connection<void()> resetPickupsHook{"Modules.resetPickupsHook"};
    /// Puts the timer panels under the container away (hidden, kept for the next power-ups) with
    /// a stock ready, and removes anything else there; true when it did.
    static inline Connection<bool(GameObject*)> parkTimerPanels{"Modules.parkTimerPanels"};
    /// UpdateIndexRunTerrain: the track streamer's restart record, nullopt when it has none.
    static inline Connection<std::optional<TrackRestartRecord>()> trackRestartHook{"Modules.trackRestartHook"};
    /// Empties every connection above.
    static void ClearHooks();

    /// Sets every field and scene reference back to its default (start-up defaults; tests).
    static void RestoreDefaults();
    /// Re-reads the setting-backed addresses (links), and the save store's initial key while the
    /// device key is not yet in use, from Services::Config().
    static void ApplySettings();
    /// Every value field by name as one JSON object (scene references are left out).
    static std::string DumpStateJson();

    // -----------------------------------------------------------------------------------------
    // Utilities (game state hub).
    // -----------------------------------------------------------------------------------------
    /// Decimal fold of the characters (c - '0'), no validation, wrapping in 32 bits; "" gives 0.
    static int32_t IntParseFast(std::string_view text);
    /// Fixed simulation steps in `seconds`, exactly seconds x steps per second.
    static int32_t SecondsToTimePerFrame(int32_t seconds);
    /// Duration range (seconds) of a power-up including its upgrade level.
    static Vec2 GetTimeItemUse(TypeItems codeItem);
    /// Plays a one-shot sound on a free player of `audioSource`; coin sounds climb in pitch.
    static void PlayAudioClipFree(const AudioClip* clip, bool isCoin);
    /// Plays `clip` looped on the object's own player (created when missing) at volumeBackground.
    static void PlayAudioClipLoop(const AudioClip* clip, GameObject* obj);
    /// Recomputes the main page's swipe thresholds from valueSensitivity.
    static void UpdateValueSensitivity();
    /// First descendant named `name`, depth first in child order (the object itself excluded).
    static GameObject* GetChildObject(const GameObject* obj, std::string_view name);
    /// Attaches a copy of `model` to the bone its ItemAddHero record names for `codeBody`;
    /// nullptr (and nothing created) when there is no component, record or bone.
    static GameObject* SetModelUseItem(GameObject* hero, std::string_view codeBody, const GameObject* model,
                                       std::string_view nameItem, bool autoScale);
    /// Destroys the hero's descendant named `nameItem`, if any.
    static void RemoveModelUseItem(GameObject* hero, std::string_view nameItem);
    /// Deactivates the hero's descendant named `nameItem`; returns it, or nullptr.
    static GameObject* HideModelUseItem(GameObject* hero, std::string_view nameItem);
    /// Turns renderers on or off through the tree, leaving skipped children's subtrees alone.
    static void SetAllRenderer(GameObject* obj, const std::vector<std::string>& skipNames, bool on);
    /// Puts the object (and, when asked, its descendants) on the named layer; unknown names do nothing.
    static void SetLayer(GameObject* obj, std::string_view layerName, bool includeChildren);
    /// Resets the run state before a new run.
    static void ResetGame();

    // -----------------------------------------------------------------------------------------
    // Saved keys: loading and saving (each Save... writes its one key, protected, and flushes).
    // -----------------------------------------------------------------------------------------
    /// Reads every saved key into the hub (once per start-up).
    static void LoadDataSave();
    static void SaveScore();
    static void SaveCoin();
    static void SaveKey();
    static void SaveSkis();
    static void SaveHeadStart();
    static void SaveScoreBooster();
    static void SaveBodyHero();
    static void SaveSkisHero();
    static void SaveLevelRocket();
    static void SaveLevelPower();
    static void SaveLevelMagnet();
    static void SaveLevelXPoint();
    static void SaveLevelCable();
    static void SaveLevelSkis();
    static void SaveListHeroUnlock();
    static void SaveListSkisUnlock();
    static void SaveGameGuide();
    static void SaveRateGame();
    static void SaveCheckLanguage();
    static void SaveCheckInviteFB();
    static void SaveBonusWinFirst();
    static void SaveDataMissions();
    static void SaveDataChallenge();
    static void SaveDataMissionsOld();
    static void SaveDataChallengeOld();
    static void SaveIndexTypeTerrain();
    static void SaveIndexRunTerrain();
    static void SavePointRunTerrain();
    static void SavePointHeroTerrain();
    static void SaveCodeRunTerrain();
    static void SaveNetworkNamePlay();
    static void SaveNetworkNameRoom();
    /// Writes the language and every setting of the settings dialog.
    static void SaveSettingValue();
    /// Stores where the next run starts, from the track streamer's restart record.
    static void UpdateIndexRunTerrain();
    /// Writes the current local date and time under prefix + "Year" ... "Second".
    static void SaveNewDateTime(std::string_view prefix);
    /// The date and time saved under the prefix; now when absent or not a real date.
    static DateTime LoadOldDateTime(std::string_view prefix);
    /// Seconds from the saved time of `prefix` to now in absolute time: a daylight-saving change
    /// of the local clock does not count, a clock really set back gives a negative result, and a
    /// saved record that is not a date reads as now (0).
    static int64_t SecondsSinceDateTime(std::string_view prefix);

    // -----------------------------------------------------------------------------------------
    // Operations of other subsystems: add their declarations below, one block per subsystem,
    // and define them in that subsystem's folder.
    // -----------------------------------------------------------------------------------------

    // Menus and run HUD (src/ui).
    /// Shows the timer panel of a power-up, or restarts the time of the panel it already has.
    static void SetPanelShowItem(TypeItems codeItem, std::string_view icon);

    /// Locks (false) or unlocks (true) the run's head-start buttons; nothing when unchanged.
    static void SetAllowHoverbike(bool allow);
    /// A "+pointAdd" effect: a copy of panelEffectAddPoint under `parent` at local `location`,
    /// destroyed after `timeDestroy` seconds.
    static void ShowPanelEffectAddPoint(int32_t pointAdd, Vec3 location, GameObject* parent, float timeDestroy);

    // Dialogs (src/ui/dialogs).
    /// Whether the share reward was received: listHeroUnlock holds codeHeroReward.
    static bool CheckReceivedFB();
    /// Composes the share texts of the best score and hands them on: onto the clipboard (the
    /// player is told so; the first such share unlocks the share hero codeHeroReward), and to the
    /// social network's feed dialog when the settings name one. Publishes nothing itself.
    static void ClickShareFB();

    // Game over, scores and run banners (src/ui/gameover).
    /// Ends a run for good: folds its coins and score into the totals, saves them and opens the next
    /// page. A second call for the same run end does nothing.
    static void HandleGameOver();
    /// The race result banner: 0 "YOU WIN", 1 "YOU LOSE"; a title with a bonus of at least 1 also
    /// shows both and adds the bonus coins.
    static void ShowMessageWinLose(int32_t typeMessage, std::string_view textTitle, int32_t valueBonus);
    /// The bonus-road banner ("BONUS" / "ROAD").
    static void ShowMessageBonusRoad(int32_t typeMessage);

    // Adverts (src/ads).
    /// Counts a due moment; every timeShowInterstitial-th one shows an interstitial. Nothing at all
    /// when there is no advert controller.
    static void CheckShowAds();
    /// Pays a completed rewarded video: boards or a key by itemBonusViewAds, anything else nothing.
    static void RewardKeysSkis();

    // Free rewards (src/ui).
    /// The one-time welcome gift: coins and the reward board, saved, and its box shown; once
    /// given (bonusFirst 1), a further call only ends the run.
    static void ShowBonusFirst();

    // Collisions and save-me (src/runner).
    /// Price of the next save-me in keys: 2 to the power of timeSaveMe, without overflow.
    static int64_t PriceSaveMe();
    /// Pays the save-me price and revives the hero in place; false, with nothing changed, when the
    /// keys do not reach it.
    static bool HandleReborn();
    /// The run flags of a revival: back to play, power-ups off, chaser far, one more save-me paid.
    static void RebornGame();
};

}  // namespace glacier
