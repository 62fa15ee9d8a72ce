#include "backends/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <unicode/ubidi.h>
#include <unicode/uchar.h>
#include <unicode/uscript.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <map>
#include <tuple>

#include "backends/text/GlyphCache.h"
#include "backends/text/RichText.h"
#include "i18n/Fonts.h"

namespace glacier {
namespace {

constexpr size_t kMaxOpenFonts = 48;

// Fallback families in the order they are tried for a character the label's font lacks.
enum Fallback { kLatin, kArabic, kJapanese, kKorean, kChinese, kLastResort, kFallbackCount };

struct FallbackFile {
    const char* regular;
    const char* bold;
    int face;
    const char* script;
    bool rightToLeft;
};
constexpr FallbackFile kFallbackFiles[kFallbackCount] = {
    {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", 0, "Latn", false},
    {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", 0, "Arab", true},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 0, "Jpan", false},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 1, "Kore", false},
    {"NotoSansCJK-Regular.ttc", "NotoSansCJK-Bold.ttc", 2, "Hans", false},
    {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", 0, "Zyyy", false},
};

// "bold" in the font's name or file, in any case (looked for without building any text).
bool HasBold(std::string_view s) {
    constexpr std::string_view kBold = "bold";
    for (size_t i = 0; i + kBold.size() <= s.size(); ++i) {
        size_t k = 0;
        while (k < kBold.size() && std::tolower(static_cast<unsigned char>(s[i + k])) == kBold[k]) ++k;
        if (k == kBold.size()) return true;
    }
    return false;
}
bool IsBold(const Font& f) { return HasBold(f.name) || HasBold(f.path); }

bool IsWeakScript(UScriptCode sc) { return sc == USCRIPT_COMMON || sc == USCRIPT_INHERITED || sc == USCRIPT_UNKNOWN; }

// Scripts that share one run: Japanese mixes kana and kanji, Korean may mix hanja.
UScriptCode ScriptClass(UScriptCode sc) {
    switch (sc) {
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_KATAKANA_OR_HIRAGANA:
        case USCRIPT_HANGUL:
        case USCRIPT_BOPOMOFO:
            return USCRIPT_HAN;
        default:
            return sc;
    }
}

// `hanFace` is the fallback for Chinese characters: the Japanese or Korean face when the same text
// has kana or hangul (so kanji and hanja match their neighbours), else the Chinese one.
int PreferredFallback(UScriptCode sc, int hanFace) {
    switch (sc) {
        case USCRIPT_ARABIC: return kArabic;
        case USCRIPT_HANGUL: return kKorean;
        case USCRIPT_HIRAGANA:
        case USCRIPT_KATAKANA:
        case USCRIPT_KATAKANA_OR_HIRAGANA: return kJapanese;
        case USCRIPT_HAN: return hanFace;
        case USCRIPT_BOPOMOFO: return kChinese;
        default: return kLatin;
    }
}

UScriptCode ScriptOf(char32_t cp) {
    UErrorCode err = U_ZERO_ERROR;
    const UScriptCode sc = uscript_getScript(static_cast<UChar32>(cp), &err);
    return U_FAILURE(err) ? USCRIPT_COMMON : sc;
}

// A stretch of a line with one font, colour, script and direction, in drawing order.
struct Piece {
    int font = -1;  // index into the layout's candidate fonts
    uint32_t color = 0;
    bool rtl = false;
    char script[5] = "Zyyy";
    std::string utf8;
    int x = 0, width = 0;
};

struct Line {
    std::vector<Piece> pieces;
    int width = 0, ascent = 0, descent = 0, height = 0;
};

struct Layout {
    std::vector<Line> lines;
    int width = 0, height = 0;
};

}  // namespace

struct TextRenderer::Impl {
    // A font a line may be drawn with, opened at its size only when a glyph is first looked up
    // in it: a label in one script never opens the fallbacks of the others (a CJK collection
    // takes a long time to open, at every new size).
    struct Candidate {
        Font font;
        int size = 0;
        Impl* impl = nullptr;
        mutable TTF_Font* font_ = nullptr;
        mutable bool opened = false;
        TTF_Font* ttf() const {
            if (!opened) {
                opened = true;
                font_ = impl->Open(font, size);
            }
            return font_;
        }
    };

    Impl(const std::vector<std::string>& dirs, bool shaping) : shaping(shaping) {
        ttfStarted = TTF_Init() == 0;
        const std::vector<std::string> searchDirs = dirs.empty() ? DefaultFontSearchDirs() : dirs;
        std::map<std::string, std::string> found;
        auto find = [&](const char* name) {
            auto it = found.find(name);
            if (it == found.end()) it = found.emplace(name, FindFontFile(name, searchDirs)).first;
            return it->second;
        };
        for (int i = 0; i < kFallbackCount; ++i) {
            const FallbackFile& f = kFallbackFiles[i];
            for (int bold = 0; bold < 2; ++bold) {
                const char* file = bold ? f.bold : f.regular;
                std::string path = find(file);
                if (path.empty() && bold) path = find(f.regular);  // a regular face beats none
                std::string stem(file);
                stem = stem.substr(0, stem.rfind('.'));
                fallbacks[bold][i] = Font{stem, path, f.face, f.script, f.rightToLeft};
            }
        }
    }

    ~Impl() {
        for (auto& [key, font] : open) TTF_CloseFont(font);
        if (ttfStarted) TTF_Quit();
    }

    TTF_Font* Open(const Font& f, int size) {
        if (!ttfStarted || f.path.empty()) return nullptr;
        const auto key = std::make_tuple(f.path, f.faceIndex, size);
        auto it = open.find(key);
        if (it != open.end()) return it->second;
        TTF_Font* font = TTF_OpenFontIndex(f.path.c_str(), size, f.faceIndex);
        if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        open.emplace(key, font);  // a failed open is remembered too, so it is not retried per label
        return font;
    }

    // Fonts are opened per size; a game has a handful of sizes, but never let them pile up. Called
    // between layouts only, so no handle in use is closed.
    void TrimOpenFonts() {
        if (open.size() <= kMaxOpenFonts) return;
        for (auto& [key, font] : open)
            if (font) TTF_CloseFont(font);
        open.clear();
    }

    // Into `candidates`: the label's font first, then every fallback of the same weight. Filled
    // in place, so the fonts' texts keep their room and a layout copies no font anew.
    void SetCandidates(const Font& labelFont, int size) {
        const int bold = IsBold(labelFont) ? 1 : 0;
        candidates.resize(1 + kFallbackCount);
        for (int i = 0; i <= kFallbackCount; ++i) {
            Candidate& c = candidates[static_cast<size_t>(i)];
            c.font = i == 0 ? labelFont : fallbacks[bold][i - 1];
            c.size = size;
            c.impl = this;
            c.font_ = nullptr;
            c.opened = false;
        }
    }

    static bool Provides(const std::vector<Candidate>& c, int i, char32_t cp) {
        return i >= 0 && c[i].ttf() && TTF_GlyphIsProvided32(c[i].ttf(), cp);
    }

    // Which candidate draws `cp`: spaces, digits and marks stay with the run's font when it has
    // them (so marks stack on their base letter and Arabic words keep their spaces), otherwise
    // the label's font, then the script's own fallback, then any font with the glyph.
    static int Choose(const std::vector<Candidate>& c, char32_t cp, UScriptCode sc, int current, int hanFace) {
        if (IsWeakScript(sc) && Provides(c, current, cp)) return current;
        if (Provides(c, 0, cp)) return 0;
        const int preferred = 1 + PreferredFallback(sc, hanFace);
        if (Provides(c, preferred, cp)) return preferred;
        for (int i = 1; i < static_cast<int>(c.size()); ++i)
            if (Provides(c, i, cp)) return i;
        if (current >= 0) return current;
        for (int i = 0; i < static_cast<int>(c.size()); ++i)
            if (c[i].ttf()) return i;
        return -1;
    }

    static void Prepare(TTF_Font* font, const Piece& p) {
        TTF_SetFontDirection(font, p.rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, p.script);
    }

    // Splits one visual bidi run (logical code points [from, to)) into pieces, appended to `line`
    // in drawing order.
    void SplitRun(const StyledText& st, size_t from, size_t to, bool rtl, const std::vector<Candidate>& c,
                  Line& line) {
        std::vector<Piece> pieces;
        int current = -1;
        UScriptCode runClass = USCRIPT_COMMON;
        for (size_t i = from; i < to; ++i) {
            char32_t cp = st.chars[i];
            if (cp == U'\t') cp = U' ';
            if (cp < 0x20 || cp == 0x7F) continue;  // control characters draw nothing
            const UScriptCode sc = ScriptOf(cp);
            const int font = Choose(c, cp, sc, current, hanFace);
            if (font < 0) continue;
            const bool scriptBreak = !IsWeakScript(sc) && !IsWeakScript(runClass) && ScriptClass(sc) != runClass;
            if (pieces.empty() || !shaping || font != pieces.back().font || st.colors[i] != pieces.back().color ||
                scriptBreak) {
                Piece p;
                p.font = font;
                p.color = st.colors[i];
                p.rtl = rtl && shaping;
                pieces.push_back(std::move(p));
                runClass = USCRIPT_COMMON;
            }
            Piece& p = pieces.back();
            if (IsWeakScript(runClass) && !IsWeakScript(sc) && shaping) {
                runClass = ScriptClass(sc);
                const char* name = uscript_getShortName(sc);
                if (name && std::char_traits<char>::length(name) == 4) std::copy(name, name + 5, p.script);
            }
            AppendUtf8(p.utf8, cp);
            current = font;
        }
        // A right-to-left run is drawn from its logical end: its last piece stands leftmost.
        if (rtl) std::reverse(pieces.begin(), pieces.end());
        for (Piece& p : pieces) line.pieces.push_back(std::move(p));
    }

    Line LayoutLine(const StyledText& st, size_t from, size_t to, const std::vector<Candidate>& c) {
        Line line;
        if (from < to) {
            // ICU works in UTF-16: keep the code-point index of every UTF-16 unit.
            std::vector<UChar> u16;
            std::vector<size_t> cpAt;
            for (size_t i = from; i < to; ++i) {
                const char32_t cp = st.chars[i];
                if (cp >= 0x10000) {
                    u16.push_back(static_cast<UChar>(0xD800 + ((cp - 0x10000) >> 10)));
                    u16.push_back(static_cast<UChar>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
                    cpAt.insert(cpAt.end(), 2, i);
                } else {
                    u16.push_back(static_cast<UChar>(cp));
                    cpAt.push_back(i);
                }
            }
            cpAt.push_back(to);
            UErrorCode err = U_ZERO_ERROR;
            UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(u16.size()), 0, &err);
            if (U_SUCCESS(err)) ubidi_setPara(bidi, u16.data(), static_cast<int32_t>(u16.size()), UBIDI_DEFAULT_LTR, nullptr, &err);
            const int32_t runs = U_SUCCESS(err) ? ubidi_countRuns(bidi, &err) : 0;
            if (U_FAILURE(err) || runs <= 0) {
                SplitRun(st, from, to, false, c, line);  // bidi unavailable: draw in logical order
            } else {
                for (int32_t r = 0; r < runs; ++r) {
                    int32_t start = 0, length = 0;
                    const UBiDiDirection dir = ubidi_getVisualRun(bidi, r, &start, &length);
                    SplitRun(st, cpAt[start], cpAt[start + length], dir == UBIDI_RTL, c, line);
                }
            }
            if (bidi) ubidi_close(bidi);
        }
        // Measure, and take the line's height from every font on it (and the label's own).
        int lineSkip = 0;
        for (const Candidate& cand : c)
            if (cand.ttf()) {
                line.ascent = TTF_FontAscent(cand.ttf());
                line.descent = TTF_FontDescent(cand.ttf());
                lineSkip = TTF_FontLineSkip(cand.ttf());
                break;
            }
        for (Piece& p : line.pieces) {
            TTF_Font* font = c[p.font].ttf();
            Prepare(font, p);
            int w = 0, h = 0;
            if (TTF_SizeUTF8(font, p.utf8.c_str(), &w, &h) != 0) w = 0;
            p.x = line.width;
            p.width = w;
            line.width += w;
            line.ascent = std::max(line.ascent, TTF_FontAscent(font));
            line.descent = std::min(line.descent, TTF_FontDescent(font));
        }
        line.height = std::max(lineSkip, line.ascent - line.descent);
        return line;
    }

    // Where the line may break after `pos`: after a word and its spaces, after a hyphen inside a
    // word ("ONLINE-" / "RENNEN"), or after one Chinese or Japanese character (with the
    // punctuation that follows it, which never starts a line).
    static size_t NextBreak(const StyledText& st, size_t pos, size_t end) {
        auto ideographic = [&](size_t i) {
            const UScriptCode sc = ScriptOf(st.chars[i]);
            return sc == USCRIPT_HAN || sc == USCRIPT_HIRAGANA || sc == USCRIPT_KATAKANA;
        };
        if (ideographic(pos)) {
            ++pos;
            while (pos < end && st.chars[pos] != U' ' && u_ispunct(static_cast<UChar32>(st.chars[pos]))) ++pos;
            return pos;
        }
        const size_t wordStart = pos;
        while (pos < end && st.chars[pos] != U' ' && !ideographic(pos)) {
            const char32_t c = st.chars[pos++];
            const bool hyphen = c == U'-' || c == U'\u2010';
            if (hyphen && pos - 1 > wordStart && pos < end && u_isalpha(static_cast<UChar32>(st.chars[pos]))) return pos;
        }
        while (pos < end && st.chars[pos] == U' ') ++pos;
        return pos;
    }

    // One paragraph as lines: greedy wrapping at break opportunities when `wrapWidth` > 0 (a word
    // wider than that stands alone on its line), else one line.
    void AddParagraph(const StyledText& st, size_t from, size_t end, const std::vector<Candidate>& c, int wrapWidth,
                      std::vector<Line>& out) {
        if (wrapWidth <= 0) {
            out.push_back(LayoutLine(st, from, end, c));
            return;
        }
        size_t start = from;
        do {
            Line best;
            size_t bestEnd = start;
            bool have = false;
            for (size_t pos = start; pos < end;) {
                const size_t next = NextBreak(st, pos, end);
                size_t trimmed = next;
                while (trimmed > start && st.chars[trimmed - 1] == U' ') --trimmed;
                Line line = LayoutLine(st, start, trimmed, c);
                const bool fits = line.width <= wrapWidth;
                if (fits || !have) {
                    best = std::move(line);
                    bestEnd = next;
                    have = true;
                }
                if (!fits) break;
                pos = next;
            }
            if (!have) best = LayoutLine(st, start, start, c);
            out.push_back(std::move(best));
            start = bestEnd;
            while (start < end && st.chars[start] == U' ') ++start;
        } while (start < end);
    }

    Layout Lay(const Label& label, int size, int wrapWidth, bool whiteBase = false) {
        TrimOpenFonts();
        SetCandidates(label.font, size);
        const std::vector<Candidate>& c = candidates;
        const Color base = whiteBase ? Color{1, 1, 1, label.color.a} : label.color;
        const StyledText st = ParseRichText(label.text, base, label.richText);
        Layout layout;
        if (st.chars.empty()) return layout;
        hanFace = kChinese;
        for (char32_t cp : st.chars) {
            const UScriptCode sc = ScriptOf(cp);
            if (sc == USCRIPT_HIRAGANA || sc == USCRIPT_KATAKANA) { hanFace = kJapanese; break; }
            if (sc == USCRIPT_HANGUL) { hanFace = kKorean; break; }
        }
        size_t from = 0;
        for (size_t i = 0; i <= st.chars.size(); ++i) {
            if (i < st.chars.size() && st.chars[i] != U'\n') continue;
            size_t end = i;
            if (end > from && st.chars[end - 1] == U'\r') --end;
            AddParagraph(st, from, end, c, wrapWidth, layout.lines);
            from = i + 1;
        }
        for (const Line& line : layout.lines) {
            layout.width = std::max(layout.width, line.width);
            layout.height += line.height;
        }
        return layout;
    }

    // Draws a white coverage mask of the piece and composites it, tinted, over premultiplied pixels.
    void Draw(const Piece& p, int left, int top, TextBitmap& bmp) {
        TTF_Font* font = candidates[p.font].ttf();
        Prepare(font, p);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, p.utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!surface) return;
        if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
            surface = converted;
            if (!surface) return;
        }
        const uint32_t r = p.color >> 24, g = (p.color >> 16) & 0xFF, b = (p.color >> 8) & 0xFF, a = p.color & 0xFF;
        SDL_LockSurface(surface);
        for (int y = 0; y < surface->h; ++y) {
            const int dy = top + y;
            if (dy < 0 || dy >= bmp.height) continue;
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const int dx = left + x;
                if (dx < 0 || dx >= bmp.width) continue;
                const uint32_t coverage = row[x] >> 24;
                if (!coverage) continue;
                const uint32_t sa = (coverage * a + 127) / 255;
                uint8_t* d = &bmp.rgba[(static_cast<size_t>(dy) * bmp.width + dx) * 4];
                const uint32_t keep = 255 - sa;
                d[0] = static_cast<uint8_t>((r * sa + 127) / 255 + (d[0] * keep + 127) / 255);
                d[1] = static_cast<uint8_t>((g * sa + 127) / 255 + (d[1] * keep + 127) / 255);
                d[2] = static_cast<uint8_t>((b * sa + 127) / 255 + (d[2] * keep + 127) / 255);
                d[3] = static_cast<uint8_t>(sa + (d[3] * keep + 127) / 255);
            }
        }
        SDL_UnlockSurface(surface);
        SDL_FreeSurface(surface);
    }

    void Paint(const Layout& layout, TextAlign align, TextBitmap& bmp) {
        bmp.width = layout.width;
        bmp.height = layout.height;
        bmp.lineCount = static_cast<int>(layout.lines.size());
        bmp.baseline = layout.lines.empty() ? 0 : layout.lines.front().ascent;
        bmp.rgba.assign(static_cast<size_t>(bmp.width) * bmp.height * 4, 0);
        int top = 0;
        for (size_t li = 0; li < layout.lines.size(); ++li) {
            const Line& line = layout.lines[li];
            const int slack = layout.width - line.width;
            const int offset = align == TextAlign::Left ? 0 : align == TextAlign::Center ? slack / 2 : slack;
            for (const Piece& p : line.pieces) {
                const Candidate& cand = candidates[p.font];
                if (bmp.width > 0) Draw(p, offset + p.x, top + line.ascent - TTF_FontAscent(cand.ttf()), bmp);
                bmp.runs.push_back(TextRun{static_cast<int>(li), offset + p.x, p.width, cand.font.path,
                                           cand.font.faceIndex, p.rtl, p.color});
            }
            top += line.height;
        }
    }

    // Puts the outline (the letters grown by `radius` pixels, with a soft edge) and the shadow (the
    // silhouette moved by `shift` pixels, y down) under the text, widening the bitmap to hold them.
    void AddEffects(TextBitmap& bmp, float radius, Color outline, Vec2 shift, Color shadow) {
        if (bmp.empty()) return;
        const int r = radius > 0.0f ? static_cast<int>(std::ceil(radius)) : 0;
        const int sx = static_cast<int>(std::lround(shift.x)), sy = static_cast<int>(std::lround(shift.y));
        const bool withShadow = (sx != 0 || sy != 0) && shadow.a > 0.0f;
        if (r == 0 && !withShadow) return;
        const int padL = std::max(r, withShadow ? -sx : 0), padR = std::max(r, withShadow ? sx : 0);
        const int padT = std::max(r, withShadow ? -sy : 0), padB = std::max(r, withShadow ? sy : 0);
        const int w = bmp.width, h = bmp.height;
        const int W = w + padL + padR, H = h + padT + padB;
        auto alphaAt = [&](int x, int y) -> float {  // the text's coverage at a padded pixel
            x -= padL;
            y -= padT;
            if (x < 0 || y < 0 || x >= w || y >= h) return 0.0f;
            return bmp.rgba[(static_cast<size_t>(y) * w + x) * 4 + 3] / 255.0f;
        };
        // The silhouette: the text, or the text grown by the outline.
        EnsureRoom(mask, static_cast<size_t>(W) * H);
        mask.assign(static_cast<size_t>(W) * H, 0.0f);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                float m = alphaAt(x, y);
                for (int j = -r; j <= r && m < 1.0f; ++j)
                    for (int i = -r; i <= r; ++i) {
                        const float weight = std::clamp(radius + 0.5f - std::sqrt(static_cast<float>(i * i + j * j)), 0.0f, 1.0f);
                        if (weight > 0.0f) m = std::max(m, alphaAt(x + i, y + j) * weight);
                    }
                mask[static_cast<size_t>(y) * W + x] = m;
            }
        EnsureRoom(out, static_cast<size_t>(W) * H * 4);
        out.assign(static_cast<size_t>(W) * H * 4, 0);
        auto over = [&](size_t at, float r0, float g0, float b0, float a0) {  // premultiplied source
            uint8_t* d = &out[at * 4];
            const float keep = 1.0f - a0;
            d[0] = static_cast<uint8_t>(std::lround(std::min(255.0f, r0 * 255.0f + d[0] * keep)));
            d[1] = static_cast<uint8_t>(std::lround(std::min(255.0f, g0 * 255.0f + d[1] * keep)));
            d[2] = static_cast<uint8_t>(std::lround(std::min(255.0f, b0 * 255.0f + d[2] * keep)));
            d[3] = static_cast<uint8_t>(std::lround(std::min(255.0f, a0 * 255.0f + d[3] * keep)));
        };
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const size_t at = static_cast<size_t>(y) * W + x;
                if (withShadow) {
                    const int fx = x - sx, fy = y - sy;
                    if (fx >= 0 && fy >= 0 && fx < W && fy < H) {
                        const float a = mask[static_cast<size_t>(fy) * W + fx] * shadow.a;
                        if (a > 0.0f) over(at, shadow.r * a, shadow.g * a, shadow.b * a, a);
                    }
                }
                if (r > 0) {
                    const float a = mask[at] * outline.a;
                    if (a > 0.0f) over(at, outline.r * a, outline.g * a, outline.b * a, a);
                }
                const int tx = x - padL, ty = y - padT;
                if (tx >= 0 && ty >= 0 && tx < w && ty < h) {
                    const uint8_t* t = &bmp.rgba[(static_cast<size_t>(ty) * w + tx) * 4];
                    if (t[3]) over(at, t[0] / 255.0f, t[1] / 255.0f, t[2] / 255.0f, t[3] / 255.0f);
                }
            }
        if (bmp.slot) EnsureRoom(bmp.rgba, out.size());
        bmp.rgba.assign(out.begin(), out.end());
        bmp.width = W;
        bmp.height = H;
        bmp.baseline += padT;
        bmp.padLeft = padL;
        bmp.padRight = padR;
        bmp.padTop = padT;
        bmp.padBottom = padB;
        for (TextRun& run : bmp.runs) run.x += padL;
    }

    // A line that SDL_ttf would draw as one piece in one font, left to right: plain text (no
    // colour tags) on one line, in one script, with no right-to-left or control characters, all
    // of it in the label's font (or, when that font does not open, in the Latin fallback that
    // the full layout would pick for every character), and shaped one glyph per character.
    // Returns that font with the line shaped in `glyphs`, else nullptr (the full layout draws it).
    GlyphCache::Face* PlainLine(const Label& label, int size) {
        if (!shaping || !plainLines) return nullptr;
        if (label.richText && label.text.find('<') != std::string::npos) return nullptr;
        DecodeUtf8(label.text, chars);
        if (chars.empty() || chars.back() == U' ') return nullptr;  // wrapping would trim it
        UScriptCode strong = USCRIPT_COMMON;
        char script[5] = "Zyyy";
        bool latinFallback = true;
        for (char32_t cp : chars) {
            if (cp < 0x20 || cp == 0x7F) return nullptr;
            switch (u_charDirection(static_cast<UChar32>(cp))) {
                case U_LEFT_TO_RIGHT:
                case U_EUROPEAN_NUMBER:
                case U_EUROPEAN_NUMBER_SEPARATOR:
                case U_EUROPEAN_NUMBER_TERMINATOR:
                case U_COMMON_NUMBER_SEPARATOR:
                case U_WHITE_SPACE_NEUTRAL:
                case U_OTHER_NEUTRAL:
                    break;
                default:
                    return nullptr;
            }
            const UScriptCode sc = ScriptOf(cp);
            if (IsWeakScript(sc)) continue;
            if (IsWeakScript(strong)) {
                strong = ScriptClass(sc);
                const char* name = uscript_getShortName(sc);
                if (name && std::char_traits<char>::length(name) == 4) std::copy(name, name + 5, script);
            } else if (ScriptClass(sc) != strong) {
                return nullptr;
            }
            if (PreferredFallback(sc, kChinese) != kLatin) latinFallback = false;
        }
        GlyphCache::Face* face = glyphs.Get(label.font.path, label.font.faceIndex, size);
        if (!face) {
            if (!latinFallback) return nullptr;
            const Font& f = fallbacks[IsBold(label.font) ? 1 : 0][kLatin];
            face = glyphs.Get(f.path, f.faceIndex, size);
            if (!face) return nullptr;
        }
        for (char32_t cp : chars)
            if (!GlyphCache::Provides(*face, cp)) return nullptr;
        return glyphs.Shape(*face, chars, script) ? face : nullptr;
    }

    static int LineHeight(const GlyphCache::Face& face) {
        return std::max(face.lineSkip, face.ascent - face.descent);
    }

    // The shaped plain line into the label's bitmap, as Paint draws a one-piece line.
    void PaintPlain(const GlyphCache::Face& face, uint32_t color, TextBitmap& bmp) {
        const int w = glyphs.width();
        bmp.width = w;
        bmp.height = LineHeight(face);
        bmp.lineCount = 1;
        bmp.baseline = face.ascent;
        bmp.padLeft = bmp.padTop = bmp.padRight = bmp.padBottom = 0;
        const size_t bytes = static_cast<size_t>(bmp.width) * bmp.height * 4;
        EnsureRoom(bmp.rgba, bytes);
        bmp.rgba.assign(bytes, 0);
        bmp.runs.resize(1);
        TextRun& run = bmp.runs[0];
        run.line = 0;
        run.x = 0;
        run.width = w;
        run.fontPath = face.path;
        run.faceIndex = face.faceIndex;
        run.rightToLeft = false;
        run.color = color;
        if (w <= 0) return;
        const std::vector<uint8_t>& coverage = glyphs.Coverage();
        const uint32_t r = color >> 24, g = (color >> 16) & 0xFF, b = (color >> 8) & 0xFF, a = color & 0xFF;
        const int rows = std::min(glyphs.height(), bmp.height);
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < w; ++x) {
                const uint32_t c = coverage[static_cast<size_t>(y) * w + x];
                if (!c) continue;
                const uint32_t sa = (c * a + 127) / 255;
                uint8_t* d = &bmp.rgba[(static_cast<size_t>(y) * w + x) * 4];
                d[0] = static_cast<uint8_t>((r * sa + 127) / 255);
                d[1] = static_cast<uint8_t>((g * sa + 127) / 255);
                d[2] = static_cast<uint8_t>((b * sa + 127) / 255);
                d[3] = static_cast<uint8_t>(sa);
            }
    }

    bool ttfStarted = false;
    bool shaping = true;
    bool plainLines = true;
    int hanFace = kChinese;  // of the label being laid out
    Font fallbacks[2][kFallbackCount];  // [bold][family]
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open;
    std::vector<Candidate> candidates;  // of the layout being drawn
    GlyphCache glyphs;                  // plain lines
    std::u32string chars;               // scratch of PlainLine
    std::vector<float> mask;            // scratch of AddEffects
    std::vector<uint8_t> out;           // scratch of AddEffects
};

TextRenderer::TextRenderer() : TextRenderer(Options{}) {}

TextRenderer::TextRenderer(Options options)
    : impl_(std::make_unique<Impl>(options.fontDirs, options.shaping)), options_(std::move(options)) {
    impl_->plainLines = options_.plainLines;
    key_.reserve(512);
    impl_->chars.reserve(256);
}

TextRenderer::~TextRenderer() = default;

namespace {
// The label's outline width and shadow offset in pixels at a drawn size of `pixelHeight`.
float OutlinePixels(const Label& label, int pixelHeight) {
    if (label.outline.width <= 0.0f || label.outline.color.a <= 0.0f || label.fontSize <= 0.0f) return 0.0f;
    return label.outline.width * static_cast<float>(pixelHeight) / label.fontSize;
}
Vec2 ShadowPixels(const Label& label, int pixelHeight) {
    if (label.shadow.color.a <= 0.0f || label.fontSize <= 0.0f) return {};
    const float k = static_cast<float>(pixelHeight) / label.fontSize;
    return {label.shadow.offset.x * k, -label.shadow.offset.y * k};  // bitmap rows run down
}
}  // namespace

namespace {
template <class T>
void AppendNumber(std::string& out, T value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    out.append(buf, r.ptr);
}
}  // namespace

void TextRenderer::KeyOf(std::string& key, const Label& label, int pixelHeight, bool whiteBase) {
    key.assign(label.text);
    key += '\0';
    key += label.font.path;
    key += '\0';
    key += label.font.script;
    key += '\0';
    AppendNumber(key, label.font.faceIndex);
    key += ',';
    AppendNumber(key, pixelHeight);
    key += ',';
    AppendNumber(key, PackRgba(whiteBase ? Color{1, 1, 1, label.color.a} : label.color));
    key += ',';
    AppendNumber(key, static_cast<int>(label.align));
    key += ',';
    key += label.richText ? 'r' : 'p';
    key += label.font.rightToLeft ? 'R' : 'L';
    key += label.font.name;
    if (label.outline.width > 0.0f) {
        key += ",o";
        AppendNumber(key, label.outline.width);
        key += ':';
        AppendNumber(key, PackRgba(label.outline.color));
    }
    if (label.shadow.offset.x != 0.0f || label.shadow.offset.y != 0.0f) {
        key += ",s";
        AppendNumber(key, label.shadow.offset.x);
        key += ':';
        AppendNumber(key, label.shadow.offset.y);
        key += ':';
        AppendNumber(key, PackRgba(label.shadow.color));
    }
}

TextRenderer::Slot* TextRenderer::FindSlot(const Label& label) {
    auto it = slots_.find(&label);
    if (it == slots_.end()) return nullptr;
    it->second.lastUse = ++clock_;
    return &it->second;
}

TextRenderer::Slot& TextRenderer::SlotFor(const Label& label) {
    if (Slot* s = FindSlot(label)) return *s;
    if (slots_.size() >= kMaxSlots) {
        // Labels come and go with their pages: forget those not drawn for a long while.
        const uint64_t before = clock_ > 4 * kMaxSlots ? clock_ - 4 * kMaxSlots : 0;
        for (auto it = slots_.begin(); it != slots_.end();) it = it->second.lastUse < before ? slots_.erase(it) : std::next(it);
        if (slots_.size() >= kMaxSlots) slots_.clear();
    }
    Slot& s = slots_[&label];
    ++FirstDrawings::count;
    s.lastUse = ++clock_;
    s.bitmap.slot = nextSlot_++;
    s.renderKey.reserve(256);
    s.fitKey.reserve(256);
    return s;
}

const TextBitmap& TextRenderer::Render(const Label& label, int pixelHeight, int wrapWidth, bool whiteBase) {
    const int size = std::clamp(pixelHeight, 1, 1024);
    wrapWidth = std::max(wrapWidth, 0);
    KeyOf(key_, label, size, whiteBase);
    // A plain line drawn into the label's own slot: the same text at any wrap width it fits in
    // is the same picture.
    if (Slot* slot = FindSlot(label);
        slot && slot->rendered && slot->renderKey == key_ && (wrapWidth == 0 || slot->lineWidth <= wrapWidth))
        return slot->bitmap;
    const size_t plainKey = key_.size();
    key_ += ",w";
    AppendNumber(key_, wrapWidth);
    if (auto it = index_.find(key_); it != index_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        return it->second->bitmap;
    }
    if (const GlyphCache::Face* face = impl_->PlainLine(label, size);
        face && (wrapWidth == 0 || impl_->glyphs.width() <= wrapWidth)) {
        // The label's text changed (or it is drawn for the first time): its slot is drawn again
        // in place, from cached glyphs, with the room its buffers already have.
        Slot& slot = SlotFor(label);
        slot.renderKey.assign(key_, 0, plainKey);
        slot.lineWidth = impl_->glyphs.width();
        slot.rendered = true;
        const Color base = whiteBase ? Color{1, 1, 1, label.color.a} : label.color;
        impl_->PaintPlain(*face, PackRgba(base), slot.bitmap);
        impl_->AddEffects(slot.bitmap, OutlinePixels(label, size), label.outline.color, ShadowPixels(label, size),
                          label.shadow.color);
        slot.bitmap.serial = nextSerial_++;
        ++renderCount_;
        return slot.bitmap;
    }
    ++FirstDrawings::count;
    Entry entry;
    entry.key = key_;
    const Layout layout = impl_->Lay(label, size, wrapWidth, whiteBase);
    impl_->Paint(layout, label.align, entry.bitmap);
    impl_->AddEffects(entry.bitmap, OutlinePixels(label, size), label.outline.color, ShadowPixels(label, size),
                      label.shadow.color);
    entry.bitmap.serial = nextSerial_++;
    ++renderCount_;
    cacheBytes_ += entry.bitmap.rgba.size();
    lru_.push_front(std::move(entry));
    index_.emplace(lru_.front().key, lru_.begin());
    Evict();
    return lru_.front().bitmap;
}

bool TextRenderer::MeasurePlain(const Label& label, int size, int wrapWidth, TextSize& out) {
    const GlyphCache::Face* face = impl_->PlainLine(label, size);
    if (!face || (wrapWidth > 0 && impl_->glyphs.width() > wrapWidth)) return false;
    out = {impl_->glyphs.width(), Impl::LineHeight(*face), 1};
    return true;
}

TextSize TextRenderer::Measure(const Label& label, int pixelHeight, int wrapWidth) {
    const int size = std::clamp(pixelHeight, 1, 1024);
    wrapWidth = std::max(wrapWidth, 0);
    if (TextSize plain; MeasurePlain(label, size, wrapWidth, plain)) return plain;
    ++FirstDrawings::count;
    const Layout layout = impl_->Lay(label, size, wrapWidth);
    return {layout.width, layout.height, static_cast<int>(layout.lines.size())};
}

bool TextRenderer::FitLoop(const Label& label, int start, float boxWidth, float boxHeight, bool plain, TextFit& fit) {
    constexpr int kSmallest = 4;
    for (int px = start;;) {
        // The outline needs room at both ends of every line.
        const float rim = 2.0f * OutlinePixels(label, px);
        const int wrap = label.wrap && boxWidth > 0.0f ? std::max(1, static_cast<int>(std::floor(boxWidth - rim))) : 0;
        TextSize size;
        if (!plain) size = Measure(label, px, wrap);
        else if (!MeasurePlain(label, px, wrap, size)) return false;
        // Lines stand a line height apart; the last needs only its letters' height.
        const float lineHeight = size.lines > 0 ? static_cast<float>(size.height) / static_cast<float>(size.lines) : 0.0f;
        const float textHeight = size.lines > 0 ? lineHeight * static_cast<float>(size.lines - 1) + static_cast<float>(px) : 0.0f;
        const bool wide = boxWidth > 0.0f && static_cast<float>(size.width) + rim > boxWidth * 1.02f + 1.0f;
        const bool tall = boxHeight > 0.0f && textHeight > boxHeight * 1.1f + 1.0f;
        fit = {px, wrap, size.lines, !wide && !tall};
        if (fit.fits || px <= kSmallest) return true;
        px = std::max(kSmallest, std::min(px - 1, static_cast<int>(std::floor(static_cast<float>(px) * 0.92f))));
    }
}

TextFit TextRenderer::Fit(const Label& label, int pixelHeight, float boxWidth, float boxHeight) {
    const int start = std::clamp(pixelHeight, 1, 1024);
    KeyOf(key_, label, start);
    key_ += '|';
    AppendNumber(key_, static_cast<int>(std::lround(boxWidth)));
    key_ += 'x';
    AppendNumber(key_, static_cast<int>(std::lround(boxHeight)));
    key_ += label.wrap ? 'w' : 'n';
    if (auto it = fits_.find(key_); it != fits_.end()) return it->second;
    if (Slot* slot = FindSlot(label); slot && slot->fitted && slot->fitKey == key_) return slot->fit;
    TextFit fit;
    // A plain line (a score, a timer, a label whose box is animated) is remembered in the
    // label's slot, in place; anything else in the table of fits.
    if (FitLoop(label, start, boxWidth, boxHeight, true, fit)) {  // measuring leaves key_ alone
        Slot& slot = SlotFor(label);
        slot.fitKey = key_;
        slot.fit = fit;
        slot.fitted = true;
        return fit;
    }
    FitLoop(label, start, boxWidth, boxHeight, false, fit);
    if (fits_.size() > 2048) fits_.clear();
    fits_.emplace(key_, fit);
    return fit;
}

void TextRenderer::Evict() {
    // The newest entry stays even when it alone is over budget: its reference was just handed out.
    while (lru_.size() > 1 && (lru_.size() > options_.cacheEntries || cacheBytes_ > options_.cacheBytes)) {
        cacheBytes_ -= lru_.back().bitmap.rgba.size();
        index_.erase(lru_.back().key);
        lru_.pop_back();
    }
}

void TextRenderer::ClearCache() {
    fits_.clear();
    slots_.clear();
    index_.clear();
    lru_.clear();
    cacheBytes_ = 0;
}

std::vector<Font> TextRenderer::fallbackFonts() const {
    std::vector<Font> out;
    for (const Font& f : impl_->fallbacks[0])
        if (!f.empty()) out.push_back(f);
    return out;
}

}  // namespace glacier
