#pragma once
#include <string_view>

#include "core/Modules.h"
#include "i18n/AllLanguages.h"
#include "platform/UI.h"

namespace glacier::gameover {

/// Gives the label the current language's font of its list (0 = A for titles and buttons, 1 = B).
inline void SetLangFont(Label* label, int fontList) {
    if (!label) return;
    const auto& fonts = fontList == 0 ? AllLanguages::listFontLangA : AllLanguages::listFontLangB;
    const int lang = Modules::indexLanguage;
    label->fontList = fontList;
    if (lang >= 0 && lang < static_cast<int>(fonts.size())) label->font = fonts[static_cast<size_t>(lang)];
}

/// The font first, then the line of `key` in the current language.
inline void SetLangText(Label* label, const LangText& key, int fontList) {
    if (!label) return;
    SetLangFont(label, fontList);
    label->text = Text(key, Modules::indexLanguage);
}

}  // namespace glacier::gameover
