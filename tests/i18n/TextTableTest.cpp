/*
 * Checks the static text tables of AllLanguages against fixed expectations: which keys exist, how
 * texts are formed, and the exact wording of those listed here. General rules run over the
 * registry from AllTextKeys and AllTextLists, so a newly registered text is covered without
 * editing them, while exact wording comes from the two row tables, which point at the fields they
 * describe. The tests only read the tables and share no changing state, so they can run in any
 * order. Most checks use EXPECT, so one run reports all the bad texts it meets rather than
 * stopping at the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <string_view>

#include "i18n/AllLanguages.h"

namespace glacier {
namespace {

// Drops the rich-text colour tags, which the label draws rather than shows.
std::string WithoutTags(std::string text) {
    // Only these two exact spellings are removed, so "<color=green>5</color>" becomes "5" while
    // "<color=red>" would stay and be caught by the stray tag check.
    for (std::string_view tag : {"<color=green>", "</color>"}) {
        // The search restarts from the beginning after an erase, so repeated tags go too, as does
        // a tag that forms when an erase joins the text on both sides.
        for (size_t at = text.find(tag); at != std::string::npos; at = text.find(tag)) text.erase(at, tag.size());
    }
    return text;
}

// Duplicates show up through the bool that set::insert returns, which is false when the value was
// already present. The lookup by name is then checked against the same entries.
TEST(TextTable, RegistryNamesEveryKeyOnce) {
    const auto& keys = AllTextKeys();
    // Adding or removing a registered key means changing this total.
    EXPECT_EQ(keys.size(), 141u);  // 122 screen keys, the shop's three refusals, the two save banners, the race lobby's
                                   // eleven, the share note, the kept-progress notice, the race service's note
    std::set<std::string_view> names;
    // Compares addresses, not contents: one field registered under two names fails, but two keys
    // may hold the same words, as playWinTop and playLoseTop both do with "YOU".
    std::set<const LangText*> fields;
    for (const TextKeyEntry& key : keys) {
        EXPECT_TRUE(names.insert(key.name).second) << key.name;
        EXPECT_TRUE(fields.insert(key.texts).second) << key.name;
        EXPECT_EQ(FindTextKey(key.name), key.texts) << key.name;
    }
    // The loop takes both sides from the registry, so a name paired with the wrong field would
    // pass it. These literal pairs tie names to the actual members.
    EXPECT_EQ(FindTextKey("menuApply"), &AllLanguages::menuApply);
    EXPECT_EQ(FindTextKey("shopMaxLevel"), &AllLanguages::shopMaxLevel);
    // An unknown name gives a null pointer, so a caller must test the result before reading
    // through it.
    EXPECT_EQ(FindTextKey("nope"), nullptr);

    ASSERT_EQ(AllTextLists().size(), 4u);
    // The card and bonus tests below loop to these same counts, so a list that grows or shrinks
    // needs their limits and expected arrays changed as well.
    EXPECT_EQ(AllLanguages::heroInfoHero.size(), 7u);
    EXPECT_EQ(AllLanguages::heroInfoHoverboard.size(), 10u);
    EXPECT_EQ(AllLanguages::otherNameItemBonus.size(), 5u);
    EXPECT_EQ(AllLanguages::otherInfoItemBonus.size(), 5u);
}

TEST(TextTable, EveryEntryIsFilledAndWellFormed) {
    // The where argument only labels failures; together with the language index in brackets it
    // points to the one text at fault.
    auto check = [](std::string_view where, const LangText& texts) {
        for (int i = 0; i < kLanguageCount; ++i) {
            const std::string& text = texts[size_t(i)];
            const std::string plain = WithoutTags(text);
            // Emptiness is judged after the tags are removed, so a text made of nothing but colour
            // tags counts as empty.
            EXPECT_FALSE(plain.empty()) << where << " [" << i << "]";
            // Any '<' left over fails, whether from another tag, a misspelt one or a plain
            // less-than sign, so texts cannot use that character for anything else.
            EXPECT_EQ(plain.find('<'), std::string::npos) << where << " [" << i << "] has a stray tag";
            // Carriage returns and tabs are looked for in the raw text. Line feeds are allowed,
            // because the hero and board cards are built from them.
            EXPECT_EQ(text.find("\r"), std::string::npos) << where << " [" << i << "]";
            EXPECT_EQ(text.find("\t"), std::string::npos) << where << " [" << i << "]";
            // EXPECT_FALSE above does not stop the check, and calling front() or back() on an
            // empty string is undefined, hence the guard.
            if (!plain.empty()) {
                EXPECT_NE(plain.front(), ' ') << where << " [" << i << "] starts with a blank";
                EXPECT_NE(plain.back(), ' ') << where << " [" << i << "] ends with a blank";
            }
        }
    };
    for (const TextKeyEntry& key : AllTextKeys()) check(key.name, *key.texts);
    for (const TextListEntry& list : AllTextLists()) {
        for (size_t item = 0; item < list.items->size(); ++item) {
            // Adds the item's position, counted from 0, to the list name for the failure message.
            // The temporary string lives until the call ends, so the string_view parameter stays
            // valid throughout check.
            check(std::string(list.name) + "#" + std::to_string(item), (*list.items)[item]);
        }
    }
}

// Languages written in another script must not carry an English text over unchanged.
TEST(TextTable, NonLatinLanguagesHaveNoEnglishLeftOver) {
    // Walks the single keys only; the items of AllTextLists are not compared here.
    for (const TextKeyEntry& key : AllTextKeys()) {
        // Matched by address. ComposedTextsCarryTheGameName requires this text to be identical in
        // all languages, so without the exception the two tests would contradict each other.
        if (key.texts == &AllLanguages::notifiTitle) continue;  // the game's name everywhere
        for (int lang : {kLangRU, kLangSA, kLangJP, kLangKR, kLangCN}) {
            // Compares whole texts, so a translation that keeps one English word inside a longer
            // sentence still passes.
            EXPECT_NE((*key.texts)[size_t(lang)], (*key.texts)[kLangEN]) << key.name << " [" << lang << "]";
        }
    }
}

// One expected row: the live field, a label for failures, and the wording in language index order
// (EN, RU, FR, DE, ES, PT, SA, JP, KR, CN, VN). Holding the field's address rather than a copy
// means its text is read when the test runs, not while static objects are still being initialised.
struct FullRow {
    const LangText* key;
    const char* name;
    LangText texts;
};

// Texts fixed in all eleven languages: they must stay byte for byte as published.
const FullRow kFullRows[] = {
    {&AllLanguages::menuWaitMoment, "menuWaitMoment",
     {"Wait a moment...", "Подождите минутку...", "Attendez un moment...", "Moment mal...", "Espera un momento...",
      "Espere um momento...", "...انتظر لحظة", "ちょっと 待って...", "잠시 기다립니다...", "稍等片刻...",
      "Chờ giây lát..."}},
    {&AllLanguages::topLoading, "topLoading",
     {"Loading", "Загрузка", "Chargement", "Geladen", "Cargando", "Carregando", "جار التحميل", "積載", "로드 중",
      "载入中", "Đang tải"}},
    {&AllLanguages::topNoName, "topNoName",
     {"No name", "Без имени", "Aucun nom", "Kein name", "Sin nombre", "Nenhum nome", "لا يوجد اسم", "名前なし",
      "이름 없음", "没有名字", "Vô danh"}},
    {&AllLanguages::menuApply, "menuApply",
     {"Apply", "Применить", "Appliquer", "Bewerben", "Aplicar", "Aplique", "تطبيق", "はい", "대다", "申请",
      "Xác nhận"}},
    {&AllLanguages::playYouWin, "playYouWin",
     {"YOU WIN", "ПОБЕДА", "VOUS GAGNEZ", "DU GEWINNST", "TÚ GANAS", "VOCÊ GANHA", "أنت فوز", "あなたは 勝ちます",
      "네가 이겼다", "你赢了", "CHIẾN THẮNG"}},
    {&AllLanguages::notifiContent, "notifiContent",
     {"You can be the best! Hurry back and put your skills at test!",
      "Ты можешь стать лучшим! Возвращайся поскорее и докажи это всем!",
      "Tu peux être le meilleur! Dépêchez-vous et mettez vos compétences à l'épreuve!",
      "Du kannst der beste sein! Beeilen sie sich und setzen sie ihre fähigkeiten auf probe!",
      "Usted puede ser el mejor! Date prisa y pon tus habilidades a prueba!",
      "Você pode ser o melhor! Apresse-se de volta e coloque suas habilidades em teste!",
      "يمكنك أن تكون أفضل! عجلوا ووضع مهاراتك في الاختبار!",
      "あなたは 最高になることができます！ 急いで テストにあなたの スキルを 入れてください！",
      "당신은 최고가 될 수 있습니다! 다시 서둘러 테스트에서 실력을 넣어!",
      "你可以是最好的！ 快点回来， 把你的技能测试！",
      "Bạn có thể là người chơi tốt nhất! Hãy quay lại và trải nghiệm!"}},
};

TEST(TextTable, PublishedTextsAreExactInEveryLanguage) {
    for (const FullRow& row : kFullRows) {
        for (int i = 0; i < kLanguageCount; ++i) {
            // String equality compares UTF-8 bytes, so an accented letter stored as base letter
            // plus combining mark fails even though it looks the same on screen.
            EXPECT_EQ((*row.key)[size_t(i)], row.texts[size_t(i)]) << row.name << " [" << i << "]";
        }
    }
}

// Same idea as FullRow for keys whose translations may still change; only the English wording is
// pinned.
struct EnglishRow {
    const LangText* key;
    const char* name;
    const char* english;
};

// Texts fixed in English only.
const EnglishRow kEnglishRows[] = {
    {&AllLanguages::menuMissions, "menuMissions", "MISSIONS"},
    {&AllLanguages::menuChallenge, "menuChallenge", "CHALLENGE"},
    {&AllLanguages::menuTitleMissions, "menuTitleMissions", "Collect items"},
    {&AllLanguages::menuTitleChallenge, "menuTitleChallenge", "Collect letters"},
    {&AllLanguages::menuNoMissions, "menuNoMissions", "No missions"},
    {&AllLanguages::menuNoChallenge, "menuNoChallenge", "No challenge"},
    {&AllLanguages::menuCancel, "menuCancel", "Cancel"},
    {&AllLanguages::menuPlay, "menuPlay", "PLAY"},
    {&AllLanguages::playYouLose, "playYouLose", "YOU LOSE"},
    {&AllLanguages::playCoins, "playCoins", "coins"},
    {&AllLanguages::playBonus, "playBonus", "BONUS"},
    {&AllLanguages::playRoad, "playRoad", "ROAD"},
    {&AllLanguages::playStartIn, "playStartIn", "Resume in"},
    {&AllLanguages::playSwipeLeft, "playSwipeLeft", "Swipe left"},
    {&AllLanguages::playWinTop, "playWinTop", "YOU"},
    {&AllLanguages::playWinDown, "playWinDown", "WIN"},
    {&AllLanguages::playLoseTop, "playLoseTop", "YOU"},
    {&AllLanguages::playLoseDown, "playLoseDown", "LOSE"},
    {&AllLanguages::shopBuyItem, "shopBuyItem", "BUY ITEMS"},
    {&AllLanguages::shopUpgrades, "shopUpgrades", "UPGRADES"},
    {&AllLanguages::shopSingleUse, "shopSingleUse", "SINGLE USE"},
    {&AllLanguages::shopButtonBuy, "shopButtonBuy", "BUY"},
    {&AllLanguages::shopHoverboard, "shopHoverboard", "HOVERBOARD"},
    {&AllLanguages::shopChestBox, "shopChestBox", "CHEST BOX"},
    {&AllLanguages::shopHeadStart, "shopHeadStart", "HEADSTART"},
    {&AllLanguages::shopScoreBooster, "shopScoreBooster", "SCOREBOOSTER"},
    {&AllLanguages::shopJetpack, "shopJetpack", "JETPACK"},
    {&AllLanguages::shopSneaker, "shopSneaker", "SUPER SNEAKER"},
    {&AllLanguages::shopCoinMagnet, "shopCoinMagnet", "COIN MAGNET"},
    {&AllLanguages::shop2xMultiplier, "shop2xMultiplier", "2X MULTIPLIER"},
    {&AllLanguages::shopHoverbike, "shopHoverbike", "HOVERBIKE"},
    {&AllLanguages::shopTotal, "shopTotal", "Total:"},
    {&AllLanguages::shopUseRight, "shopUseRight", "Use right after purchase"},
    {&AllLanguages::shopDetailUpgrades, "shopDetailUpgrades", "Increase time to use"},
    {&AllLanguages::shopNotEnough, "shopNotEnough", "Not enough coin"},
    {&AllLanguages::shopMaxNumber, "shopMaxNumber", "Maximum number"},
    {&AllLanguages::shopMaxLevel, "shopMaxLevel", "Maximum level"},
    {&AllLanguages::otherNewHighScore, "otherNewHighScore", "NEW HIGH SCORE"},
    {&AllLanguages::otherTapContinue, "otherTapContinue", "Tap to continue"},
};

TEST(TextTable, PublishedEnglishTextsAreExact) {
    // The left side is a std::string, so == compares characters with the literal, not pointers.
    for (const EnglishRow& row : kEnglishRows) EXPECT_EQ((*row.key)[kLangEN], row.english) << row.name;

    // Names and infos run in parallel: position i in both arrays describes item i of the two bonus
    // lists, so reordering one list alone breaks the pairing.
    const char* names[] = {"COIN PACKAGE", "KEY PACKAGE", "HOVERBOARD", "HEADSTART", "SCOREBOOSTER"};
    const char* infos[] = {"You can use it to shop for items and upgrades.", "Helps you revive when you crash.",
                           "Double-click to use when you are running.", "Lets you use HOVERBIKE at any time.",
                           "Boost your score on the go."};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(AllLanguages::otherNameItemBonus[i][kLangEN], names[i]);
        EXPECT_EQ(AllLanguages::otherInfoItemBonus[i][kLangEN], infos[i]);
    }
}

TEST(TextTable, HeroAndBoardCardsKeepTheirLines) {
    EXPECT_EQ(AllLanguages::heroInfoHero[0][kLangEN],
              "Name: Max\nEuropian\n14 years old\nHeight: 145 cm\nWeight: 45 kg\nHobbies: Parkour");
    EXPECT_EQ(AllLanguages::heroInfoHoverboard[0][kLangEN],
              "Tourister 2000\nLength: 75 cm\nWidth: 24 cm\nWeight: 2.0 kg");

    const char* heroes[] = {"Max", "Hayabusha", "Tadita", "Akio", "Runubis", "Rock Star", "Kiki"};
    for (size_t i = 0; i < 7; ++i) {
        const std::string& card = AllLanguages::heroInfoHero[i][kLangEN];
        // rfind with position 0 can match only at the start, which makes this a prefix test. The
        // closing line break keeps a longer name that merely begins with the expected one from
        // passing.
        EXPECT_EQ(card.rfind(std::string("Name: ") + heroes[i] + "\n", 0), 0u) << card;
        // Works both ways: the first four cards must contain the age and the others must not.
        EXPECT_EQ(card.find("years old") != std::string::npos, i < 4) << card;  // the last three have no age
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const std::string& local = AllLanguages::heroInfoHero[i][size_t(lang)];
            // Lines are line breaks plus one. The first English card has five breaks, so six
            // lines; a card without an age has five. A trailing break would count as an extra line
            // and fail.
            const size_t lines = size_t(std::count(local.begin(), local.end(), '\n')) + 1;
            EXPECT_EQ(lines, i < 4 ? 6u : 5u) << i << " [" << lang << "]";
        }
    }
    // The break on either side requires this to be a complete line inside the card, not part of
    // another one.
    EXPECT_NE(AllLanguages::heroInfoHero[4][kLangEN].find("\nOrigin Egypt\n"), std::string::npos);

    const char* boards[] = {"Tourister 2000", "Outspace SL", "Splitex G Force", "Speedster", "Impedus Magnus",
                            "Hunny Bunny", "Rock Guitar", "Gold Wings of Horus", "Kareta", "Turbo GX Sport"};
    for (size_t i = 0; i < 10; ++i) {
        const std::string& card = AllLanguages::heroInfoHoverboard[i][kLangEN];
        // Pins the board's name as the whole first line and the length as the start of the second.
        EXPECT_EQ(card.rfind(std::string(boards[i]) + "\nLength: ", 0), 0u) << card;
        EXPECT_NE(card.find("\nWidth: "), std::string::npos) << card;
        EXPECT_NE(card.find("\nWeight: "), std::string::npos) << card;
        for (int lang = 0; lang < kLanguageCount; ++lang) {
            const std::string& local = AllLanguages::heroInfoHoverboard[i][size_t(lang)];
            // Counts breaks rather than lines: three breaks make the four lines of name, length,
            // width and weight. This holds in all languages, while the labels above are checked in
            // English only.
            EXPECT_EQ(std::count(local.begin(), local.end(), '\n'), 3) << i << " [" << lang << "]";
        }
    }
}

TEST(TextTable, ComposedTextsCarryTheGameName) {
    EXPECT_EQ(AllLanguages::gameName, "Glacier Sprint Hero");
    for (int i = 0; i < kLanguageCount; ++i) {
        EXPECT_EQ(AllLanguages::notifiTitle[size_t(i)], AllLanguages::gameName);
        // The name may stand anywhere in these two texts, but must appear with the exact spelling
        // of gameName, so it cannot be translated or transliterated.
        EXPECT_NE(AllLanguages::menuInforDetail[size_t(i)].find(AllLanguages::gameName), std::string::npos) << i;
        EXPECT_NE(AllLanguages::menuInforEnd[size_t(i)].find(AllLanguages::gameName), std::string::npos) << i;
    }
}

// Texts that code reads back or fills in.
TEST(TextTable, TextsThatCodeWorksOnKeepTheirMarkers) {
    for (int i = 0; i < kLanguageCount; ++i) {
        const std::string& wins = AllLanguages::playWinXTimes[size_t(i)];
        // Exactly one ASCII '?' is allowed, so a translation cannot also use it as punctuation.
        // Bytes of multi-byte UTF-8 characters never equal '?', so counting bytes is exact for all
        // scripts.
        EXPECT_EQ(std::count(wins.begin(), wins.end(), '?'), 1) << "win-count marker [" << i << "]";
    }
    // The missions dialog tells an accepted record by its button reading a Cancel text.
    std::set<std::string> cancels(AllLanguages::menuCancel.begin(), AllLanguages::menuCancel.end());
    // The set holds the Cancel texts of all languages, so an Apply text fails even when it equals
    // the Cancel text of a different language.
    for (const std::string& apply : AllLanguages::menuApply) EXPECT_EQ(cancels.count(apply), 0u) << apply;
}

TEST(TextTable, LanguageListsAndLookup) {
    const LangText names = {"English", "Русский", "Français", "Deutsche", "Español", "Português",
                            "عربى", "日本語", "한국어", "中文", "Tiếng Việt"};
    // The order here defines the language index, for example "SA" is 6 and "JP" is 7. The
    // language-dialog tests also expect these codes as the stored choice, so their spelling
    // matters to saved data as well as to display.
    const LangText codes = {"EN", "RU", "FR", "DE", "ES", "PT", "SA", "JP", "KR", "CN", "VN"};
    EXPECT_EQ(AllLanguages::listLanguage, names);
    EXPECT_EQ(AllLanguages::listLangShort, codes);
    for (bool supported : AllLanguages::listSupport) EXPECT_TRUE(supported);
    // Checks the round trip from index to code and back to the same index.
    for (int i = 0; i < kLanguageCount; ++i) EXPECT_EQ(LanguageIndexOfCode(codes[size_t(i)]), i);
    EXPECT_EQ(LanguageIndexOfCode("US"), -1);
    // Lookup is case-sensitive, and a code that is not listed gives -1 rather than a default
    // language.
    EXPECT_EQ(LanguageIndexOfCode("en"), -1);
    EXPECT_EQ(LanguageIndexOfCode(""), -1);
    // The list is static, so anything that fills it in the same process must restore it
    // afterwards, as the language-dialog fixture does in TearDown.
    EXPECT_TRUE(AllLanguages::listIconLang.empty());
}

TEST(TextTable, BadIndexesReadAsEnglishOrEmpty) {
    // A valid index must give its own language, which shows that the English results below come
    // from the fallback.
    EXPECT_EQ(Text(AllLanguages::menuPlay, kLangDE), "SPIELEN");
    EXPECT_EQ(Text(AllLanguages::menuPlay, -1), "PLAY");
    // kLanguageCount is one past the last valid index, the nearest value that has to fall back.
    EXPECT_EQ(Text(AllLanguages::menuPlay, kLanguageCount), "PLAY");
    EXPECT_EQ(Text(AllLanguages::menuPlay, 1 << 30), "PLAY");
    EXPECT_EQ(Text(AllLanguages::otherNameItemBonus, 1, kLangEN), "KEY PACKAGE");
    // The two indexes fail differently: a bad language still gives the item's English text, while
    // a bad item, such as 5 in a list of five, gives an empty string.
    EXPECT_EQ(Text(AllLanguages::otherNameItemBonus, 1, 99), "KEY PACKAGE");
    EXPECT_EQ(Text(AllLanguages::otherNameItemBonus, 5, kLangEN), "");
    EXPECT_EQ(Text(AllLanguages::otherNameItemBonus, -1, kLangEN), "");
}

}  // namespace
}  // namespace glacier
