#include "i18n/AllLanguages.h"

#include "i18n/TextsInternal.h"

namespace glacier {

const std::string AllLanguages::gameName = GLACIER_GAME_NAME;

const std::array<std::string, kLanguageCount> AllLanguages::listLanguage = {
    "English", "Русский", "Français", "Deutsche", "Español", "Português",
    "عربى", "日本語", "한국어", "中文", "Tiếng Việt",
};

const std::array<std::string, kLanguageCount> AllLanguages::listLangShort = {
    "EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN",
};

const std::array<bool, kLanguageCount> AllLanguages::listSupport = {
    true, true, true, true, true, true, true, true, true, true, true,
};

std::vector<Font> AllLanguages::listFontLangA;
std::vector<Font> AllLanguages::listFontLangB;
std::vector<std::string> AllLanguages::listIconLang;

const std::string& Text(const LangText& key, int indexLanguage) {
    if (indexLanguage < 0 || indexLanguage >= kLanguageCount) indexLanguage = kLangEN;
    return key[static_cast<size_t>(indexLanguage)];
}

const std::string& Text(const std::vector<LangText>& list, int item, int indexLanguage) {
    static const std::string kEmpty;
    if (item < 0 || static_cast<size_t>(item) >= list.size()) return kEmpty;
    return Text(list[static_cast<size_t>(item)], indexLanguage);
}

int LanguageIndexOfCode(std::string_view code) {
    for (int i = 0; i < kLanguageCount; ++i) {
        if (AllLanguages::listLangShort[static_cast<size_t>(i)] == code) return i;
    }
    return -1;
}

const std::vector<TextKeyEntry>& AllTextKeys() {
#define GLACIER_KEY(k) TextKeyEntry{#k, &AllLanguages::k}
    static const std::vector<TextKeyEntry> keys = {
        GLACIER_KEY(menuWaitMoment), GLACIER_KEY(menuTapToPlay), GLACIER_KEY(menuGetFree), GLACIER_KEY(menuOn),
        GLACIER_KEY(menuOff), GLACIER_KEY(menuLow), GLACIER_KEY(menuMedium), GLACIER_KEY(menuHigh),
        GLACIER_KEY(menuFriend), GLACIER_KEY(menuCountry), GLACIER_KEY(menuApply), GLACIER_KEY(menuCancel),
        GLACIER_KEY(menuUpVideo), GLACIER_KEY(menuMissions), GLACIER_KEY(menuChallenge),
        GLACIER_KEY(menuTitleMissions), GLACIER_KEY(menuTitleChallenge), GLACIER_KEY(menuNoMissions),
        GLACIER_KEY(menuNoChallenge), GLACIER_KEY(menuNoteMissions), GLACIER_KEY(menuNoteChallenge),
        GLACIER_KEY(menuTopRun), GLACIER_KEY(menuHero), GLACIER_KEY(menuShop), GLACIER_KEY(menuOnline),
        GLACIER_KEY(menuPlay), GLACIER_KEY(menuGetHoverboard), GLACIER_KEY(menuGetKeys), GLACIER_KEY(menuShare),
        GLACIER_KEY(menuButtonShare), GLACIER_KEY(menuNoteShare), GLACIER_KEY(menuFindOpponents),
        GLACIER_KEY(menuRate), GLACIER_KEY(menuButtonRate), GLACIER_KEY(menuNoteRate),
        GLACIER_KEY(menuNoteHoverboard), GLACIER_KEY(menuNoteKeys), GLACIER_KEY(menuPleaseWait),
        GLACIER_KEY(menuClickView), GLACIER_KEY(menuSetting), GLACIER_KEY(menuLanguage), GLACIER_KEY(menuBGMusic),
        GLACIER_KEY(menuActionSound), GLACIER_KEY(menuLevelEffect), GLACIER_KEY(menuSkyEffect),
        GLACIER_KEY(menuSensitivity), GLACIER_KEY(menuCompititor), GLACIER_KEY(menuCurvedWorld),
        GLACIER_KEY(menuPrivacyPolicy), GLACIER_KEY(menuQuitGame), GLACIER_KEY(menuInforDetail),
        GLACIER_KEY(menuInforStart), GLACIER_KEY(menuInforEnd),
        GLACIER_KEY(playBonus), GLACIER_KEY(playRoad), GLACIER_KEY(playWinTop), GLACIER_KEY(playLoseTop),
        GLACIER_KEY(playWinDown), GLACIER_KEY(playLoseDown), GLACIER_KEY(playYouWin), GLACIER_KEY(playYouLose),
        GLACIER_KEY(playCoins), GLACIER_KEY(playWinXTimes), GLACIER_KEY(playBonusTitle),
        GLACIER_KEY(playBonusButton), GLACIER_KEY(playBonusContent), GLACIER_KEY(playHighScore),
        GLACIER_KEY(playSwipeLeft), GLACIER_KEY(playSwipeRight), GLACIER_KEY(playSwipeUp),
        GLACIER_KEY(playSwipeDown), GLACIER_KEY(playUseHoverboard), GLACIER_KEY(playUseHoverbike),
        GLACIER_KEY(playBeginMove), GLACIER_KEY(playSaveMe), GLACIER_KEY(playSetting), GLACIER_KEY(playGoHome),
        GLACIER_KEY(playStartIn), GLACIER_KEY(playKeyNeed),
        GLACIER_KEY(heroCharacters), GLACIER_KEY(heroHoverboard), GLACIER_KEY(heroNotEnough),
        GLACIER_KEY(heroSelected), GLACIER_KEY(heroUnlocked),
        GLACIER_KEY(topScore), GLACIER_KEY(topNoName), GLACIER_KEY(topDoubleCoin), GLACIER_KEY(topLoading),
        GLACIER_KEY(topTopFriend), GLACIER_KEY(topTopCountry), GLACIER_KEY(topTopWorld),
        GLACIER_KEY(topTopMultiplayer), GLACIER_KEY(topLoginFacebook), GLACIER_KEY(topNoteGetStart),
        GLACIER_KEY(topNoteGetEnd),
        GLACIER_KEY(shopButtonBuy), GLACIER_KEY(shopBuyItem), GLACIER_KEY(shopUpgrades),
        GLACIER_KEY(shopSingleUse), GLACIER_KEY(shopTotal), GLACIER_KEY(shopUseRight),
        GLACIER_KEY(shopHoverboard), GLACIER_KEY(shopChestBox), GLACIER_KEY(shopHeadStart),
        GLACIER_KEY(shopScoreBooster), GLACIER_KEY(shopJetpack), GLACIER_KEY(shopSneaker),
        GLACIER_KEY(shopCoinMagnet), GLACIER_KEY(shop2xMultiplier), GLACIER_KEY(shopHoverbike),
        GLACIER_KEY(shopDetailUpgrades), GLACIER_KEY(shopDetailHoverboard), GLACIER_KEY(shopDetailChestbox),
        GLACIER_KEY(shopDetailHeadstart), GLACIER_KEY(shopDetailScoreBooster),
        GLACIER_KEY(otherNewHighScore), GLACIER_KEY(otherTapContinue), GLACIER_KEY(otherTapOpen),
        GLACIER_KEY(notifiTitle), GLACIER_KEY(notifiContent),
        GLACIER_KEY(shopNotEnough), GLACIER_KEY(shopMaxNumber), GLACIER_KEY(shopMaxLevel),
    };
#undef GLACIER_KEY
    return keys;
}

const std::vector<TextListEntry>& AllTextLists() {
    static const std::vector<TextListEntry> lists = {
        {"heroInfoHero", &AllLanguages::heroInfoHero},
        {"heroInfoHoverboard", &AllLanguages::heroInfoHoverboard},
        {"otherNameItemBonus", &AllLanguages::otherNameItemBonus},
        {"otherInfoItemBonus", &AllLanguages::otherInfoItemBonus},
    };
    return lists;
}

const LangText* FindTextKey(std::string_view name) {
    for (const TextKeyEntry& entry : AllTextKeys()) {
        if (entry.name == name) return entry.texts;
    }
    return nullptr;
}

}  // namespace glacier
