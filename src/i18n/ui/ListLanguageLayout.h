#pragma once
#include <string_view>

#include "platform/GameObject.h"

namespace glacier {

class MessageListLanguage;
class LanguageMenuEntry;

/// Name of the language list dialog's object, for screens that look it up.
inline constexpr std::string_view kListLanguageBoxName = "ListLanguageBox";

/// Builds the language list dialog under `parent` (a canvas), hidden until opened: a dimmed
/// backdrop, a panel with the title, and a scrolling list holding the "Item" template (a Button
/// with a ButtonLanguage, and the children "Avatar" and "Name").
MessageListLanguage* BuildListLanguageDialog(GameObject* parent);

/// Builds the main page's language button under `parent`, opening `dialog`.
LanguageMenuEntry* BuildLanguageMenuEntry(GameObject* parent, MessageListLanguage* dialog);

}  // namespace glacier
