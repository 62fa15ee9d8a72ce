/*
 * Turns a label's raw UTF-8 into code points that each carry a packed 0xRRGGBBAA colour, and
 * encodes code points back to bytes. ParseRichText scans for colour tags, has ParseTagColor read
 * their values, and passes the text between tags through DecodeUtf8. The colours of open spans
 * live on a stack local to that call, so nothing is shared between calls. Malformed bytes and
 * unknown tags stay in the result as characters instead of failing the parse.
 */
#include "backends/text/RichText.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace glacier {
namespace {

// Clamping first keeps an out-of-range channel from wrapping in the narrowing cast; 0.5 gives
// 127.5, which rounds to 128.
uint8_t Channel(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

bool EqualsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower is undefined for negative values, which a plain char holding a non-ASCII
               // byte can be, hence the casts.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct NamedColor {
    const char* name;
    uint32_t rgba;
};
// The size must match the entries: a spare element would have a null name, which ParseTagColor
// would turn into a string_view.
constexpr std::array<NamedColor, 23> kNamed = {{
    {"aqua", 0x00FFFFFF},      {"black", 0x000000FF},     {"blue", 0x0000FFFF},      {"brown", 0xA52A2AFF},
    {"cyan", 0x00FFFFFF},      {"darkblue", 0x0000A0FF},  {"fuchsia", 0xFF00FFFF},   {"green", 0x008000FF},
    {"grey", 0x808080FF},      {"gray", 0x808080FF},      {"lightblue", 0xADD8E6FF}, {"lime", 0x00FF00FF},
    {"magenta", 0xFF00FFFF},   {"maroon", 0x800000FF},    {"navy", 0x000080FF},      {"olive", 0x808000FF},
    {"orange", 0xFFA500FF},    {"purple", 0x800080FF},    {"red", 0xFF0000FF},       {"silver", 0xC0C0C0FF},
    {"teal", 0x008080FF},      {"white", 0xFFFFFFFF},     {"yellow", 0xFFFF00FF},
}};

uint32_t MultiplyAlpha(uint32_t rgba, uint32_t base) {
    // Adding 127 rounds to nearest: 0x80 times 0x80 is 16384, giving 64. A base alpha of 255
    // leaves the tag's alpha unchanged.
    const uint32_t a = ((rgba & 0xFF) * (base & 0xFF) + 127) / 255;
    return (rgba & 0xFFFFFF00u) | a;
}

}  // namespace

uint32_t PackRgba(const Color& c) {
    return (uint32_t(Channel(c.r)) << 24) | (uint32_t(Channel(c.g)) << 16) | (uint32_t(Channel(c.b)) << 8) |
           Channel(c.a);
}

std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    DecodeUtf8(s, out);
    return out;
}

void DecodeUtf8(std::string_view s, std::u32string& out) {
    out.clear();
    // Each code point uses up at least one byte, so the byte count is enough room for the whole
    // loop.
    if (out.capacity() < s.size()) out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length; 0 marks a stray continuation byte or
        // an impossible lead.
        int len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
        char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
        bool ok = len > 0 && i + len <= s.size();
        for (int k = 1; ok && k < len; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) ok = false;
            // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are malformed too.
        static constexpr char32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))) ok = false;
        if (!ok) {
            out.push_back(U'\uFFFD');
            // Stepping one byte, not len, keeps valid text after a broken sequence: E2 82 41
            // yields two U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += len;
    }
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool ParseTagColor(std::string_view value, uint32_t& rgba) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value.front() == '#') {
        const std::string_view hex = value.substr(1);
        uint32_t v = 0;
        for (char c : hex) {
            const int d = HexDigit(c);
            if (d < 0) return false;
            // Over eight digits push the high bits out, which does no harm because the length
            // switch rejects them.
            v = (v << 4) | static_cast<uint32_t>(d);
        }
        switch (hex.size()) {
            case 3: {  // #RGB: each digit doubled
                const uint32_t r = (v >> 8) & 0xF, g = (v >> 4) & 0xF, b = v & 0xF;
                // Multiplying by 17 repeats the digit: 0xA becomes 170, or 0xAA.
                rgba = (r * 17 << 24) | (g * 17 << 16) | (b * 17 << 8) | 0xFF;
                return true;
            }
            case 6: rgba = (v << 8) | 0xFF; return true;
            case 8: rgba = v; return true;
            default: return false;
        }
    }
    for (const NamedColor& n : kNamed)
        if (EqualsNoCase(value, n.name)) {
            rgba = n.rgba;
            return true;
        }
    return false;
}

StyledText ParseRichText(std::string_view text, const Color& base, bool rich) {
    const uint32_t baseRgba = PackRgba(base);
    StyledText out;
    std::vector<uint32_t> stack;  // colours of the open spans
    // Must run before the stack changes, since the text takes the colour on top at that moment.
    // Adding equal counts to both vectors keeps chars and colors the same length.
    auto emit = [&](std::string_view part) {
        const std::u32string cps = DecodeUtf8(part);
        const uint32_t color = stack.empty() ? baseRgba : stack.back();
        out.chars += cps;
        out.colors.insert(out.colors.end(), cps.size(), color);
    };
    size_t start = 0;  // first byte not yet emitted
    size_t i = 0;
    while (rich && i < text.size()) {
        const size_t open = text.find('<', i);
        if (open == std::string_view::npos) break;
        const size_t close = text.find('>', open + 1);
        if (close == std::string_view::npos) break;
        const std::string_view tag = text.substr(open + 1, close - open - 1);
        bool handled = false;
        uint32_t color = 0;
        if (tag.size() > 6 && EqualsNoCase(tag.substr(0, 6), "color=") && ParseTagColor(tag.substr(6), color)) {
            emit(text.substr(start, open - start));
            // Alpha is scaled by the label's base, not the enclosing span's, so nesting does not
            // compound fading.
            stack.push_back(MultiplyAlpha(color, baseRgba));
            handled = true;
        } else if (EqualsNoCase(tag, "/color")) {
            emit(text.substr(start, open - start));
            // A stray closing tag is still removed from the text.
            if (!stack.empty()) stack.pop_back();
            handled = true;
        }
        if (handled) {
            start = close + 1;
            i = close + 1;
        } else {
            // Resuming right after the '<' lets a real tag inside be found: in "a<b<color=red>c",
            // "a<b" stays text and "c" turns red.
            i = open + 1;  // not a tag of ours: the '<' is text
        }
    }
    // Emits the tail, or the whole text when rich is off; a span left open colours it to the end.
    emit(text.substr(start));
    return out;
}

}  // namespace glacier
