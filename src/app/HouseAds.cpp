/*
 * Builds the house adverts anew at each call, reading the language and the roster from Modules at
 * that moment, so a later change of either shows only in the next call's result.
 */
#include "app/HouseAds.h"

#include "core/Modules.h"
#include "i18n/AllLanguages.h"

namespace glacier {

std::vector<HouseCreative> HouseAdCards() {
    const int lang = Modules::indexLanguage;
    const auto& fonts = AllLanguages::listFontLangA;
    // A language index outside the font list gets a default Font instead of reading past the end.
    const Font font = lang >= 0 && lang < static_cast<int>(fonts.size()) ? fonts[static_cast<size_t>(lang)] : Font{};
    const std::string name = Text(AllLanguages::notifiTitle, lang);
    std::vector<HouseCreative> cards;
    for (const Ref<GameObject>& hero : Modules::listHeroUse)
        if (hero) cards.push_back({Text(AllLanguages::heroCharacters, lang), name, "avatar", {0.85f, 0.32f, 0.12f, 1}, font});
    for (const Ref<GameObject>& board : Modules::listSkisUse)
        if (board) cards.push_back({Text(AllLanguages::heroHoverboard, lang), name, "hoverboard", {0.1f, 0.55f, 0.7f, 1}, font});
    cards.push_back({Text(AllLanguages::menuOnline, lang), name, "play", {0.35f, 0.2f, 0.65f, 1}, font});
    return cards;
}

}  // namespace glacier
