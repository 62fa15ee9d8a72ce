#pragma once
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Font.h"

namespace glacier {

// Number of languages the game ships, in the fixed order of the table below.
inline constexpr int kLanguageCount = 11;

// One text in every language, indexed by Modules::indexLanguage.
using LangText = std::array<std::string, kLanguageCount>;

// Index of each language in every LangText (the order of listLangShort).
enum LanguageIndex : int {
    kLangEN = 0, kLangRU, kLangFR, kLangDE, kLangES, kLangPT, kLangSA, kLangJP, kLangKR, kLangCN, kLangVN
};

// The game's text table: one static list per text key, one entry per language.
// Texts are built once during static initialisation and never change; only the
// font and flag lists are replaced, once, by the resource registry at start-up.
struct AllLanguages {
    static const std::string gameName;

    static const std::array<std::string, kLanguageCount> listLanguage;   // display names
    static const std::array<std::string, kLanguageCount> listLangShort;  // "EN", "RU", ... "VN"
    static const std::array<bool, kLanguageCount> listSupport;           // all offered

    static std::vector<Font> listFontLangA;        // titles and buttons, one per language
    static std::vector<Font> listFontLangB;        // body texts, one per language
    static std::vector<std::string> listIconLang;  // flag sprite names, one per language

    // Main page, settings and dialogs.
    static const LangText menuWaitMoment, menuTapToPlay, menuGetFree, menuOn, menuOff, menuLow, menuMedium,
        menuHigh, menuFriend, menuCountry, menuApply, menuCancel, menuUpVideo, menuMissions, menuChallenge,
        menuTitleMissions, menuTitleChallenge, menuNoMissions, menuNoChallenge, menuNoteMissions,
        menuNoteChallenge, menuTopRun, menuHero, menuShop, menuOnline, menuPlay, menuGetHoverboard, menuGetKeys,
        menuShare, menuButtonShare, menuNoteShare, menuFindOpponents, menuRate, menuButtonRate, menuNoteRate,
        menuNoteHoverboard, menuNoteKeys, menuPleaseWait, menuClickView, menuSetting, menuLanguage, menuBGMusic,
        menuActionSound, menuLevelEffect, menuSkyEffect, menuSensitivity, menuCompititor, menuCurvedWorld,
        menuPrivacyPolicy, menuQuitGame, menuInforDetail, menuInforStart, menuInforEnd;

    // Run screen, tutorial, banners and race results.
    static const LangText playBonus, playRoad, playWinTop, playLoseTop, playWinDown, playLoseDown, playYouWin,
        playYouLose, playCoins, playWinXTimes, playBonusTitle, playBonusButton, playBonusContent, playHighScore,
        playSwipeLeft, playSwipeRight, playSwipeUp, playSwipeDown, playUseHoverboard, playUseHoverbike,
        playBeginMove, playSaveMe, playSetting, playGoHome, playStartIn, playKeyNeed;

    // Heroes and boards page.
    static const LangText heroCharacters, heroHoverboard, heroNotEnough, heroSelected, heroUnlocked;

    // Leaderboards.
    static const LangText topScore, topNoName, topDoubleCoin, topLoading, topTopFriend, topTopCountry,
        topTopWorld, topTopMultiplayer, topLoginFacebook, topNoteGetStart, topNoteGetEnd;

    // Shop, including the three refusal lines of its rows.
    static const LangText shopButtonBuy, shopBuyItem, shopUpgrades, shopSingleUse, shopTotal, shopUseRight,
        shopHoverboard, shopChestBox, shopHeadStart, shopScoreBooster, shopJetpack, shopSneaker, shopCoinMagnet,
        shop2xMultiplier, shopHoverbike, shopDetailUpgrades, shopDetailHoverboard, shopDetailChestbox,
        shopDetailHeadstart, shopDetailScoreBooster, shopNotEnough, shopMaxNumber, shopMaxLevel;

    // High score, mystery box and the reminder notification.
    static const LangText otherNewHighScore, otherTapContinue, otherTapOpen, notifiTitle, notifiContent;

    // Per-item lists: [item][language].
    static const std::vector<LangText> heroInfoHero;        // 7 heroes, by noteHero
    static const std::vector<LangText> heroInfoHoverboard;  // 10 boards, by noteSkis
    static const std::vector<LangText> otherNameItemBonus;  // 5 reward kinds, by indexInfo
    static const std::vector<LangText> otherInfoItemBonus;  // 5 reward kinds, by indexInfo
};

// The entry of `key` for `indexLanguage`; an index outside the table reads as English.
const std::string& Text(const LangText& key, int indexLanguage);

// The entry of item `item` of a per-item list; a bad item reads as an empty text,
// a bad language as English.
const std::string& Text(const std::vector<LangText>& list, int item, int indexLanguage);

// Index of a language code ("EN", "SA", ...) in listLangShort, or -1 when unknown.
int LanguageIndexOfCode(std::string_view code);

// A named text key, for code that walks the whole table (tests, tools, renderer checks).
struct TextKeyEntry {
    std::string_view name;
    const LangText* texts;
};

// A named per-item list.
struct TextListEntry {
    std::string_view name;
    const std::vector<LangText>* items;
};

// Every single-level text key with its field name, in declaration order.
const std::vector<TextKeyEntry>& AllTextKeys();

// Every per-item list with its field name.
const std::vector<TextListEntry>& AllTextLists();

// The text key named `name`, or nullptr.
const LangText* FindTextKey(std::string_view name);

}  // namespace glacier
