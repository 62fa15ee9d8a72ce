#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace glacier {

/// Packs a colour as 0xRRGGBBAA (each channel rounded from [0, 1]).
uint32_t PackRgba(const Color& c);

/// A label's text with its tags taken out: code points and the packed colour of each.
struct StyledText {
    std::u32string chars;
    std::vector<uint32_t> colors;  // one per code point, 0xRRGGBBAA
};

/// Decodes UTF-8 (a malformed byte reads as U+FFFD, never skipped or crashing).
std::u32string DecodeUtf8(std::string_view s);
/// The same into `out` (replacing what it held; its room is kept, so decoding allocates nothing
/// once it is large enough).
void DecodeUtf8(std::string_view s, std::u32string& out);
/// Appends one code point as UTF-8.
void AppendUtf8(std::string& out, char32_t cp);

/// The colour of a tag value: an HTML colour name ("green", "orange", ...) or "#RRGGBB",
/// "#RRGGBBAA", "#RGB"; quotes around it are allowed. False when it is neither.
bool ParseTagColor(std::string_view value, uint32_t& rgba);

/// Splits the text into coloured characters. With `rich`, "<color=...>" starts a coloured span
/// (nested spans stack) and "</color>" ends the innermost one; the tags are not drawn. A tag's
/// alpha is multiplied by the base colour's, so a fading label fades its coloured words too.
/// Anything else in angle brackets, and every tag when `rich` is off, is ordinary text.
StyledText ParseRichText(std::string_view text, const Color& base, bool rich);

}  // namespace glacier
