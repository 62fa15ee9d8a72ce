/*
 * Turns raw request text into values the handlers can store, and stored rows back into reply text.
 * Fields are rebuilt character by character, so what is kept is valid UTF-8 without separators,
 * and numbers are checked digit by digit before conversion. The functions share no state and can
 * be called from several threads at once.
 */
#include "Rules.h"

#include <algorithm>
#include <charconv>

namespace glacier::score {

std::optional<TableKind> LookUpTable(std::string_view table) {
    if (table == "useSnowTrail") return TableKind::Scores;
    if (table == "MissionsVireo") return TableKind::Missions;
    if (table == "ChallengeVireo") return TableKind::Challenges;
    return std::nullopt;
}

namespace {

// Length of the valid UTF-8 sequence starting at s[i], or 0 when it is not valid.
std::size_t Utf8Length(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    std::size_t n = 0;
    uint32_t cp = 0;
    if (b < 0x80) return 1;
    // Leads C0 and C1 could only start overlong forms, and F5 and above would pass U+10FFFF, so
    // both fall through to 0. For E2 80 A8, n is 3 and cp goes 0x2, 0x80, 0x2028.
    if (b >= 0xC2 && b <= 0xDF) n = 2, cp = b & 0x1F;
    else if (b >= 0xE0 && b <= 0xEF) n = 3, cp = b & 0x0F;
    else if (b >= 0xF0 && b <= 0xF4) n = 4, cp = b & 0x07;
    else return 0;
    if (i + n > s.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and code points past U+10FFFF are not valid UTF-8.
    if ((n == 3 && cp < 0x800) || (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return n;
}

bool IsLineBreakOrControl(std::string_view ch) {
    if (ch.size() == 1) {
        const auto b = static_cast<unsigned char>(ch[0]);
        return b < 0x20 || b == 0x7F || b == ';';
    }
    // C1 controls (NEL among them), and the line and paragraph separators.
    if (ch.size() == 2 && static_cast<unsigned char>(ch[0]) == 0xC2 && static_cast<unsigned char>(ch[1]) < 0xA0)
        return true;
    return ch == "\xE2\x80\xA8" || ch == "\xE2\x80\xA9";
}

}  // namespace

std::string CleanField(std::string_view in, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(in.size(), maxBytes));
    for (std::size_t i = 0; i < in.size();) {
        const std::size_t n = Utf8Length(in, i);
        if (n == 0) {  // a stray byte: dropped
            ++i;
            continue;
        }
        const std::string_view ch = in.substr(i, n);
        i += n;
        if (IsLineBreakOrControl(ch)) continue;
        // Stops at the first character that does not fit instead of trying shorter ones after it:
        // with maxBytes 4, "abcé" gives "abc", since é needs two bytes.
        if (out.size() + n > maxBytes) break;
        out.append(ch);
    }
    return out;
}

std::string CleanOrNull(std::string_view in, std::size_t maxBytes) {
    std::string out = CleanField(in, maxBytes);
    return out.empty() ? std::string("Null") : out;
}

std::optional<int64_t> ParseScore(std::string_view text) {
    // Ten digits fit easily in int64_t, so from_chars cannot overflow and the range test below
    // sees the true value.
    if (text.empty() || text.size() > 10) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    int64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    if (v > 2147483647) return std::nullopt;
    return v;
}

std::optional<int64_t> ParseDelta(const std::string* text) {
    if (!text) return 0;
    // A parameter that is present but empty is refused here, unlike an absent one, which counts as
    // 0.
    const auto v = ParseScore(*text);
    if (!v || *v > kMaxDelta) return std::nullopt;
    return v;
}

int ParseLimit(const std::string* text) {
    if (!text || text->empty()) return 30;
    std::string_view t = *text;
    bool negative = false;
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    if (t.empty()) return 30;
    for (char c : t)
        if (c < '0' || c > '9') return 30;
    // Any negative number clamps to the lower bound, so its digits need no parsing: "-5" gives 1.
    if (negative) return 1;
    // A long run of digits is a big number: clamped like any other.
    if (t.size() > 3) return 100;
    int v = 0;
    std::from_chars(t.data(), t.data() + t.size(), v);
    return std::clamp(v, 1, 100);
}

std::string FormatList(const std::vector<ListRow>& rows) {
    if (rows.empty()) return "null";
    std::string out;
    for (const auto& r : rows) {
        // After the first row out holds at least its two semicolons, so this test works even when
        // the name is empty.
        if (!out.empty()) out += '\n';
        out += r.name;
        out += ';';
        out += r.avatar;
        out += ';';
        out += std::to_string(r.score);
    }
    return out;
}

}  // namespace glacier::score
