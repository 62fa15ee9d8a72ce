/*
 * Renders labels with real Noto fonts and inspects the resulting bitmaps: their size, the runs
 * they were built from, and the colour and amount of ink. Expectations are mostly relations, such
 * as narrower, left of or the same as another rendering, so they do not depend on exact glyph
 * shapes. A font list and a default renderer are shared by the fixture's tests; tests that count
 * draws or need special options make a renderer of their own. Rendered bitmaps belong to the
 * renderer's cache, so sizes needed after a further Render are often copied first.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "backends/text/TextRenderer.h"
#include "i18n/AllLanguages.h"
#include "i18n/Fonts.h"

using namespace glacier;

namespace {

// The box sizes, line counts and ink thresholds below were chosen for this height and have to be
// revisited if it changes.
constexpr int kPx = 32;

// Holds the shared fonts and renderer, with helpers that build labels and read pixels. The shared
// renderer's cache and draw count carry over from test to test, so nothing may assume it starts
// empty.
class TextRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        fonts = new DefaultFontLists(BuildDefaultFonts(DefaultFontSearchDirs()));
        shaped = new TextRenderer();
    }
    static void TearDownTestSuite() {
        delete shaped;
        delete fonts;
    }
    // A fatal failure in SetUp keeps the test body from running, so a machine without the fonts
    // reports that instead of a string of odd widths.
    void SetUp() override { ASSERT_TRUE(fonts->complete) << "the Noto fonts are not installed"; }

    // The language picks the font from list B and has no effect on the text itself, so a test can
    // pair a text with a font that lacks its letters.
    static Label MakeLabel(const std::string& text, int language, Color color = Color::white()) {
        Label l;
        l.text = text;
        l.font = fonts->listB[language];
        l.color = color;
        return l;
    }
    static int InkPixels(const TextBitmap& b) {
        int n = 0;
        // Starts at the first alpha byte and moves four bytes per pixel. Faint antialiased edges,
        // at 128 or less, are not counted.
        for (size_t i = 3; i < b.rgba.size(); i += 4) n += b.rgba[i] > 128;
        return n;
    }
    // The straight colour of the most opaque pixel in columns [x0, x1).
    static uint32_t InkColour(const TextBitmap& b, int x0, int x1) {
        // Starting below zero means the first pixel visited is taken even when transparent.
        int best = -1;
        size_t at = 0;
        for (int y = 0; y < b.height; ++y)
            for (int x = std::max(0, x0); x < std::min(b.width, x1); ++x) {
                const size_t i = (static_cast<size_t>(y) * b.width + x) * 4;
                if (b.rgba[i + 3] > best) best = b.rgba[i + 3], at = i;
            }
        // An empty column range leaves -1 and a blank one leaves 0. Both return here, which also
        // keeps the division below from dividing by zero.
        if (best <= 0) return 0;
        // Undoes the premultiplied alpha, with best / 2 added to round to the nearest value: a
        // stored 64 at alpha 128 gives (64 * 255 + 64) / 128 = 128.
        auto un = [&](int c) { return static_cast<uint32_t>((b.rgba[at + c] * 255 + best / 2) / best); };
        return (un(0) << 24) | (un(1) << 16) | (un(2) << 8) | static_cast<uint32_t>(best);
    }
    static bool Near(uint32_t a, uint32_t b, int tolerance = 3) {
        // Goes through blue, green and red and starts at bit 8, so alpha in the low byte is not
        // compared.
        for (int s = 8; s < 32; s += 8)
            if (std::abs(static_cast<int>((a >> s) & 0xFF) - static_cast<int>((b >> s) & 0xFF)) > tolerance) return false;
        return true;
    }

    // Static because the suite-level setup is static; TearDownTestSuite deletes both after the
    // last test.
    static DefaultFontLists* fonts;
    static TextRenderer* shaped;
};
DefaultFontLists* TextRendererTest::fonts = nullptr;
TextRenderer* TextRendererTest::shaped = nullptr;

TEST_F(TextRendererTest, ArabicJoinsIntoANarrowerRightToLeftLine) {
    const Label label = MakeLabel("مرحبا بالعالم", kLangSA);
    TextRenderer::Options glyphByGlyph;
    glyphByGlyph.shaping = false;
    // A second renderer also means the two bitmaps sit in separate caches, so both references stay
    // usable side by side.
    TextRenderer unshaped(glyphByGlyph);
    const TextBitmap& joined = shaped->Render(label, kPx);
    const TextBitmap& isolated = unshaped.Render(label, kPx);
    ASSERT_FALSE(joined.empty());
    // Isolated letter forms are wider than joined ones. Asking for at least 8 percent less keeps a
    // rounding difference from passing as joining.
    EXPECT_LT(joined.width, isolated.width * 0.92);
    for (const TextRun& r : joined.runs) {
        EXPECT_TRUE(r.rightToLeft);
        EXPECT_EQ(r.fontPath, label.font.path);
    }
}

TEST_F(TextRendererTest, RightToLeftRunPutsTheFirstWordOnTheRight) {
    // Two Arabic words coloured apart: read right to left, the first (red) word stands rightmost.
    const TextBitmap& b = shaped->Render(
        MakeLabel("<color=#FF0000>مرحبا</color> <color=#0000FF>عالم</color>", kLangSA), kPx);
    ASSERT_GE(b.runs.size(), 2u);
    int redX = -1, blueX = -1;
    for (const TextRun& r : b.runs) {
        // A run is recognised by its colour, and its x counts from the left edge of the bitmap.
        if (r.color == 0xFF0000FF) redX = r.x;
        if (r.color == 0x0000FFFF) blueX = r.x;
    }
    EXPECT_GT(redX, blueX);
    // Only the outer quarters are sampled, to stay away from the middle where the two words meet.
    EXPECT_TRUE(Near(InkColour(b, b.width * 3 / 4, b.width), 0xFF0000FF));
    EXPECT_TRUE(Near(InkColour(b, 0, b.width / 4), 0x0000FFFF));
}

TEST_F(TextRendererTest, AnArabicSentencesFullStopEndsItOnTheLeft) {
    // The line takes its direction from its first letter: an Arabic sentence reads right to left
    // as a whole, so its closing full stop stands leftmost, after the last word, not beside the
    // first. A Latin line keeps its full stop on the right.
    struct Case { const char* text; int language; bool stopOnLeft; } cases[] = {
        {"<color=#FF0000>مرحبا بالعالم</color><color=#0000FF>.</color>", kLangSA, true},
        {"<color=#FF0000>Hello world</color><color=#0000FF>.</color>", kLangEN, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TextBitmap& b = shaped->Render(MakeLabel(c.text, c.language), kPx);
        int wordsX = -1, stopX = -1;
        for (const TextRun& r : b.runs) {
            if (r.color == 0xFF0000FF) wordsX = r.x;
            if (r.color == 0x0000FFFF) stopX = r.x;
        }
        // Guards the comparison below: with no blue run stopX would stay -1, which is less than
        // wordsX, and the Arabic case would pass by accident.
        ASSERT_GE(wordsX, 0);
        ASSERT_GE(stopX, 0);
        EXPECT_EQ(stopX < wordsX, c.stopOnLeft);
    }
}

TEST_F(TextRendererTest, EveryScriptDrawsWithItsOwnFont) {
    struct Case { const char* text; int language; } cases[] = {
        {"こんにちは、世界", kLangJP}, {"안녕하세요 세계", kLangKR}, {"你好，世界", kLangCN},
        {"Tiếng Việt có dấu", kLangVN}, {"Привет, мир", kLangRU}, {"Hello, world", kLangEN},
    };
    for (const Case& c : cases) {
        const Label label = MakeLabel(c.text, c.language);
        const TextBitmap& b = shaped->Render(label, kPx);
        SCOPED_TRACE(c.text);
        // The path check alone would accept a run that drew nothing, so some ink is required too.
        EXPECT_GT(InkPixels(b), 50);
        ASSERT_FALSE(b.runs.empty());
        for (const TextRun& r : b.runs) EXPECT_EQ(r.fontPath, label.font.path);  // no fallback needed
    }
}

TEST_F(TextRendererTest, MissingGlyphsComeFromTheScriptsFallback) {
    struct Case { const char* text; const char* file; int face; } cases[] = {
        {"日本語のテキスト", "NotoSansCJK", 0}, {"한국어", "NotoSansCJK", 1}, {"中文", "NotoSansCJK", 2},
        {"عربي", "NotoSansArabic", 0},
    };
    for (const Case& c : cases) {
        // The label asks for the English font, which lacks these letters, so the renderer has to
        // look elsewhere.
        const TextBitmap& b = shaped->Render(MakeLabel(c.text, kLangEN), kPx);
        SCOPED_TRACE(c.text);
        EXPECT_GT(InkPixels(b), 30);
        // One run means the kanji and the kana of the Japanese line share a single face instead of
        // being split between fallbacks.
        ASSERT_EQ(b.runs.size(), 1u);
        EXPECT_NE(b.runs[0].fontPath.find(c.file), std::string::npos) << b.runs[0].fontPath;
        // The three CJK cases name the same font file, so only the face index separates them: 0
        // for the line with kana, 1 for Hangul, 2 for Han characters alone.
        EXPECT_EQ(b.runs[0].faceIndex, c.face);
    }
}

TEST_F(TextRendererTest, MixedLineUsesTwoFontsInBidiOrder) {
    const TextBitmap& b = shaped->Render(MakeLabel("Score: مرحبا 123", kLangEN), kPx);
    std::set<std::string> paths;
    for (const TextRun& r : b.runs) paths.insert(r.fontPath);
    EXPECT_EQ(paths.size(), 2u);
    ASSERT_GE(b.runs.size(), 2u);
    // The line opens with a Latin letter and so reads left to right as a whole, which puts the
    // Latin run at the left edge.
    EXPECT_EQ(b.runs.front().x, 0);
    EXPECT_FALSE(b.runs.front().rightToLeft);
    EXPECT_EQ(b.runs.front().fontPath, fonts->listB[kLangEN].path);
    // Starts false so that a line with no Arabic run at all fails as well.
    bool arabicRtl = false;
    for (const TextRun& r : b.runs)
        if (r.fontPath.find("Arabic") != std::string::npos) arabicRtl = r.rightToLeft;
    EXPECT_TRUE(arabicRtl);
    EXPECT_GT(InkPixels(b), 100);
}

TEST_F(TextRendererTest, VietnameseMarksStackOnTheirLetter) {
    // "Việt" precomposed and as e + dot below + circumflex: the marks add no width.
    const TextBitmap& pre = shaped->Render(MakeLabel("Vi\u1EC7t", kLangVN), kPx);
    // Copied because the next Render goes into the same cache.
    const int preWidth = pre.width;
    const TextBitmap& decomposed = shaped->Render(MakeLabel("Vie\u0323\u0302t", kLangVN), kPx);
    EXPECT_LE(std::abs(decomposed.width - preWidth), 2);
    // A single run shows that the combining marks were drawn from the same font as their letter.
    EXPECT_EQ(decomposed.runs.size(), 1u);
    EXPECT_GT(InkPixels(decomposed), 30);
}

TEST_F(TextRendererTest, CacheReturnsTheSameBitmapUntilTheTextChanges) {
    TextRenderer r;
    Label label = MakeLabel("Coins: 120", kLangEN);
    // Kept as a pointer so that later calls can be compared by address: a hit must return the same
    // object, not an equal copy.
    const TextBitmap* first = &r.Render(label, kPx);
    const uint64_t serial = first->serial;
    EXPECT_EQ(&r.Render(label, kPx), first);
    EXPECT_EQ(r.Render(label, kPx).serial, serial);
    // Three Render calls with one draw: the counter follows drawing, not calls.
    EXPECT_EQ(r.renderCount(), 1u);
    const TextSize size = r.Measure(label, kPx);
    EXPECT_EQ(size.width, first->width);
    EXPECT_EQ(size.height, first->height);

    label.text = "Coins: 121";
    EXPECT_NE(r.Render(label, kPx).serial, serial);
    EXPECT_EQ(r.renderCount(), 2u);
    label.color = Color::red();
    r.Render(label, kPx);
    r.Render(label, kPx + 4);
    // The text change made the second draw, the colour the third and the new pixel height the
    // fourth, so these three take part in the cache key.
    EXPECT_EQ(r.renderCount(), 4u);

    // Measure of an uncached label lays out exactly what Render then draws.
    label.text = "Best 9999\nToday 12";
    const TextSize measured = r.Measure(label, kPx);
    // Still four: measuring a label the cache has not seen does not draw it.
    EXPECT_EQ(r.renderCount(), 4u);
    const TextBitmap& drawn = r.Render(label, kPx);
    EXPECT_EQ(measured.width, drawn.width);
    EXPECT_EQ(measured.height, drawn.height);
}

TEST_F(TextRendererTest, CacheIsBoundedLeastRecentlyUsedFirst) {
    TextRenderer::Options small;
    small.cacheEntries = 2;
    small.plainLines = false;  // one-letter labels are plain lines, which have slots of their own
    TextRenderer r(small);
    const Label a = MakeLabel("A", kLangEN), b = MakeLabel("B", kLangEN), c = MakeLabel("C", kLangEN);
    r.Render(a, kPx);
    r.Render(b, kPx);
    r.Render(a, kPx);  // a is now the most recent
    // Both entries are taken, so this third draw evicts b. Had age alone decided, a would have
    // gone, and the next Render of a would make a fourth draw.
    r.Render(c, kPx);  // b goes
    EXPECT_EQ(r.cacheEntries(), 2u);
    EXPECT_EQ(r.renderCount(), 3u);
    r.Render(a, kPx);
    EXPECT_EQ(r.renderCount(), 3u);
    // Drawn anew, which proves b was the one evicted.
    r.Render(b, kPx);
    EXPECT_EQ(r.renderCount(), 4u);

    TextRenderer::Options tiny;
    tiny.cacheBytes = 1;
    tiny.plainLines = false;  // every bitmap is over budget, yet the one just returned stays valid
    TextRenderer t(tiny);
    const TextBitmap& kept = t.Render(a, kPx);
    EXPECT_FALSE(kept.empty());
    // With a budget of one byte the newest bitmap is still kept, because the caller holds a
    // reference to it.
    EXPECT_EQ(t.cacheEntries(), 1u);
}

// A plain line laid out from the glyph cache is the full layout's picture, pixel for pixel: the
// same size, baseline, padding and coverage, with outline and shadow, at small and large sizes,
// in the label's font and in the Latin fallback of a label without one; Measure and Fit agree.
TEST_F(TextRendererTest, PlainLinesFromCachedGlyphsMatchTheFullLayoutPixelForPixel) {
    // The reference renderer takes the full layout for each line, while the other keeps the
    // default options and may use cached glyphs.
    TextRenderer::Options full;
    full.plainLines = false;
    TextRenderer reference(full);
    TextRenderer cached;
    struct Case {
        const char* text;
        int language;
        bool plain;  // expected to take the glyph cache
    };
    const Case cases[] = {
        {"0001234", kLangEN, true},          {"x15", kLangEN, true},
        {"AVATAR To Wy 98%", kLangEN, true}, {"Wait a moment...", kLangEN, true},
        {"ROAD BONUS", kLangEN, true},       {"Привет 120", kLangRU, true},
        {"Größe: 7/10", kLangDE, true},      {"スコア 123", kLangJP, true},
        {"مرحبا 12", kLangSA, false},         {"fi <color=red>12</color>", kLangEN, false},
        {"two\nlines", kLangEN, false},
    };
    int plainSeen = 0;
    for (const Case& c : cases)
        for (int px : {13, 34, 64})
            for (int effects = 0; effects < 3; ++effects) {
                Label label = MakeLabel(c.text, c.language, Color{0.9f, 0.6f, 0.2f, 1.0f});
                label.richText = true;
                label.fontSize = static_cast<float>(px);
                // The levels build on each other: 0 is bare, 1 adds an outline, 2 keeps the
                // outline, adds a shadow and takes the font away.
                if (effects >= 1) {
                    label.outline.width = 2.5f;
                    label.outline.color = Color::black();
                }
                if (effects == 2) {
                    label.shadow.offset = {2.0f, -3.0f};
                    label.shadow.color = Color{0, 0, 0, 0.5f};
                    label.font = Font{};  // no font of its own: the fallback draws it
                }
                SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(px) + " px, effects " + std::to_string(effects));
                const bool whiteBase = effects == 1;  // as a label under a gradient is drawn
                const TextBitmap& want = reference.Render(label, px, 0, whiteBase);
                const TextBitmap& got = cached.Render(label, px, 0, whiteBase);
                // Compared as one truth value so that a mismatch does not print two whole pixel
                // buffers.
                EXPECT_TRUE(got.rgba == want.rgba) << "the pictures differ";
                EXPECT_EQ(got.width, want.width);
                EXPECT_EQ(got.height, want.height);
                EXPECT_EQ(got.baseline, want.baseline);
                EXPECT_EQ(got.padLeft, want.padLeft);
                EXPECT_EQ(got.padBottom, want.padBottom);
                // A slot other than 0 marks a bitmap drawn from the glyph cache. At level 2 the
                // label has no font of its own, so either path is accepted as long as the pictures
                // match.
                if (c.plain && effects != 2) EXPECT_NE(got.slot, 0u) << "drawn from the glyph cache";
                if (!c.plain) EXPECT_EQ(got.slot, 0u) << "needs the full layout";
                plainSeen += got.slot != 0;
                const TextSize a = reference.Measure(label, px, 0), b = cached.Measure(label, px, 0);
                EXPECT_EQ(a.width, b.width);
                EXPECT_EQ(a.height, b.height);
                // The box is lower than a 64 px line, so the sizes found by shrinking are compared
                // as well.
                const TextFit fa = reference.Fit(label, px, 90.0f, 40.0f), fb = cached.Fit(label, px, 90.0f, 40.0f);
                EXPECT_EQ(fa.pixelHeight, fb.pixelHeight);
                EXPECT_EQ(fa.lines, fb.lines);
            }
    // Eight plain texts at three sizes and two effect levels make 48 lines that must take the
    // glyph cache. Level 2 may add more, hence a lower bound.
    EXPECT_GE(plainSeen, 48);
}

// A label whose text changes keeps its slot: the bitmap is drawn again in place, with a new
// serial, and a wrap width the line fits in draws the same picture without drawing it again.
TEST_F(TextRendererTest, AChangingPlainLabelIsDrawnAgainInItsOwnSlot) {
    TextRenderer r;
    Label score = MakeLabel("100", kLangEN);
    const TextBitmap* first = &r.Render(score, kPx);
    const uint32_t slot = first->slot;
    ASSERT_NE(slot, 0u);
    const uint64_t serial = first->serial;
    // Ninety-nine new texts for the same Label object. Its address and slot must stay put, so
    // whoever holds the bitmap learns of a redraw from the serial.
    for (int value = 101; value < 200; ++value) {
        score.text = std::to_string(value);
        const TextBitmap& again = r.Render(score, kPx, 400);
        EXPECT_EQ(&again, first);
        EXPECT_EQ(again.slot, slot);
    }
    EXPECT_NE(first->serial, serial);
    const uint64_t drawn = r.renderCount();
    // The last draw used a wrap width of 400. Here 300, and then 0 for no wrapping, leave the line
    // whole, so the draw count must not move.
    r.Render(score, kPx, 300);  // another wrap width the line fits in
    r.Render(score, kPx, 0);
    EXPECT_EQ(r.renderCount(), drawn);
    Label other = MakeLabel("100", kLangEN);
    EXPECT_NE(r.Render(other, kPx).slot, slot) << "each label has its own slot";
}

TEST_F(TextRendererTest, ColourTagsColourOnlyTheTaggedPart) {
    const Label tagged = MakeLabel("WWW<color=#00FF00>WWW</color>WWW", kLangEN, Color(1, 0, 0, 1));
    const TextBitmap& b = shaped->Render(tagged, kPx);
    ASSERT_EQ(b.runs.size(), 3u);
    const TextRun& mid = b.runs[1];
    EXPECT_TRUE(Near(InkColour(b, 0, b.runs[0].width), 0xFF0000FF));
    // The two pixels trimmed from both ends keep the antialiased edges of the red neighbours out
    // of the sample.
    EXPECT_TRUE(Near(InkColour(b, mid.x + 2, mid.x + mid.width - 2), 0x00FF00FF));
    EXPECT_TRUE(Near(InkColour(b, b.runs[2].x + 2, b.width), 0xFF0000FF));
    // Tags take no room; without rich text they are drawn as written.
    const int taggedWidth = b.width;
    // Nine letters in one run against three runs of three: two pixels are allowed for spacing and
    // rounding where the runs meet.
    EXPECT_NEAR(shaped->Render(MakeLabel("WWWWWWWWW", kLangEN), kPx).width, taggedWidth, 2);
    Label plain = tagged;
    plain.richText = false;
    // Written out, the tags add 15 and 8 characters to the nine letters, enough to more than
    // double the width.
    EXPECT_GT(shaped->Render(plain, kPx).width, taggedWidth * 2);
}

TEST_F(TextRendererTest, LinesStackAndAlign) {
    struct Case { TextAlign align; bool shortLineAtLeft; bool shortLineAtRight; } cases[] = {
        {TextAlign::Left, true, false}, {TextAlign::Center, false, false}, {TextAlign::Right, false, true}};
    // A single line of the widest text gives the units: two lines must be twice its height and
    // exactly its width.
    const TextBitmap& one = shaped->Render(MakeLabel("WWWWWW", kLangEN), kPx);
    const int oneHeight = one.height, oneWidth = one.width;
    for (const Case& c : cases) {
        // The carriage return and newline count as one break, and neither may be drawn: two lines
        // and two runs are expected below.
        Label label = MakeLabel("i\r\nWWWWWW", kLangEN);
        label.align = c.align;
        const TextBitmap& b = shaped->Render(label, kPx);
        EXPECT_EQ(b.lineCount, 2);
        EXPECT_EQ(b.height, 2 * oneHeight);
        EXPECT_EQ(b.width, oneWidth);
        ASSERT_EQ(b.runs.size(), 2u);
        // Runs are listed from the top line down, so the first one is the lone "i".
        const TextRun& shortRun = b.runs[0];
        // For centred text both flags are false: the short line may touch neither edge.
        EXPECT_EQ(shortRun.x == 0, c.shortLineAtLeft);
        EXPECT_EQ(shortRun.x + shortRun.width == b.width, c.shortLineAtRight);
    }
}

TEST_F(TextRendererTest, WrapsAtWordsWithinTheWidth) {
    const Label words = MakeLabel("Collect fifty coins in one run without a crash", kLangEN);
    const int full = shaped->Render(words, kPx).width;
    const int wrap = full / 3;
    const TextBitmap& b = shaped->Render(words, kPx, wrap);
    // No line may be wider than a third of the full width, so fewer than three lines could not
    // hold the text.
    EXPECT_GE(b.lineCount, 3);
    EXPECT_LE(b.width, wrap);
    EXPECT_EQ(shaped->Measure(words, kPx, wrap).height, b.height);
    // The boundary case: a wrap width equal to the line's own width must not break it.
    const TextBitmap& oneLine = shaped->Render(words, kPx, full);
    EXPECT_EQ(oneLine.lineCount, 1);

    // A word wider than the width stands alone, overflowing; Japanese breaks between characters.
    const TextBitmap& longWord = shaped->Render(MakeLabel("a Supercalifragilistic b", kLangEN), kPx, 40);
    EXPECT_EQ(longWord.lineCount, 3);
    EXPECT_GT(longWord.width, 40);
    // Twelve characters without a single space, in room for about five.
    const TextBitmap& jp = shaped->Render(MakeLabel("こんにちは、世界の皆さん", kLangJP), kPx, kPx * 5);
    EXPECT_GE(jp.lineCount, 2);
    EXPECT_LE(jp.width, kPx * 5);
}

TEST_F(TextRendererTest, EmptyBadOrFontlessTextIsHarmless) {
    EXPECT_TRUE(shaped->Render(MakeLabel("", kLangEN), kPx).empty());
    // The two bad bytes must not cost the rest of the line its ink.
    EXPECT_GT(InkPixels(shaped->Render(MakeLabel("ok \xFF\xFE ok", kLangEN), kPx)), 20);
    Label noFont = MakeLabel("Hello", kLangEN);
    noFont.font = Font{};  // no font given: the fallbacks draw it
    EXPECT_GT(InkPixels(shaped->Render(noFont, kPx)), 20);
    Label missing = MakeLabel("Hello", kLangEN);
    // A path that cannot be opened is treated like having no font, and the fallbacks draw the
    // text.
    missing.font.path = "/nonexistent/font.ttf";
    EXPECT_GT(InkPixels(shaped->Render(missing, kPx)), 20);
    TextRenderer::Options nowhere;
    nowhere.fontDirs = {"/nonexistent"};
    TextRenderer bare(nowhere);
    // With neither the label's font nor a fallback to open, the result is an empty bitmap and not
    // an error.
    EXPECT_TRUE(bare.Render(missing, kPx).empty());
}

}  // namespace

namespace {

TEST_F(TextRendererTest, FitWrapsIntoTheBoxAndShrinksOnlyWhenWrappingCannotFit) {
    struct Case {
        const char* name;
        std::string text;
        int language;
        float boxWidth, boxHeight;
        bool wrap;
        int lines;        // expected line count (0: any)
        bool fullSize;    // drawn at the asked size
    };
    // The same German sentence runs under three limits. A box 90 high takes it on two lines at
    // full size, one 40 high forces a smaller size, and without wrapping it shrinks to stay on one
    // line although there is height to spare.
    const Case cases[] = {
        {"short line", "Swipe left", kLangEN, 400, 50, true, 1, true},
        {"two-line box wraps", "Tippe auf den Knopf für das Schwebemotorrad", kLangDE, 400, 90, true, 2, true},
        {"one-line box shrinks", "Tippe auf den Knopf für das Schwebemotorrad", kLangDE, 400, 40, true, 0, false},
        {"no wrap shrinks", "Tippe auf den Knopf für das Schwebemotorrad", kLangDE, 400, 90, false, 1, false},
        {"Japanese wraps between characters", "ボタンをタップしてホバーバイクに乗ろう", kLangJP, 360, 90, true, 2, true},
        {"Chinese wraps between characters", "点击按钮骑上悬浮摩托点击按钮骑上悬浮摩托", kLangCN, 360, 90, true, 2, true},
        {"no height limit", "Collect fifty coins in one run without a crash", kLangEN, 200, 0, true, 0, true},
    };
    for (const Case& c : cases) {
        Label label = MakeLabel(c.text, c.language);
        label.fontSize = kPx;
        label.wrap = c.wrap;
        const TextFit fit = shaped->Fit(label, kPx, c.boxWidth, c.boxHeight);
        EXPECT_TRUE(fit.fits) << c.name;
        // A zero in the table skips this check, since the line count then depends on the size
        // chosen.
        if (c.lines) EXPECT_EQ(fit.lines, c.lines) << c.name;
        EXPECT_EQ(fit.pixelHeight == kPx, c.fullSize) << c.name << ": " << fit.pixelHeight;
        // The height and wrap width found by Fit belong together; rendering with both must give
        // the line count Fit reported.
        const TextBitmap& b = shaped->Render(label, fit.pixelHeight, fit.wrapWidth);
        // Leaves 2 percent and one pixel for rounding, so a box 400 wide allows 409.
        EXPECT_LE(b.width, c.boxWidth * 1.02f + 1) << c.name;
        EXPECT_EQ(b.lineCount, fit.lines) << c.name;
    }
    // A word that cannot fit at any size reports so instead of pretending.
    Label huge = MakeLabel("Supercalifragilisticexpialidocious", kLangEN);
    EXPECT_FALSE(shaped->Fit(huge, kPx, 8, 8).fits);
}

TEST_F(TextRendererTest, OutlineAndShadowSurroundTheLettersAndScaleWithTheSize) {
    Label plain = MakeLabel("TAP", kLangEN);
    // The outline width is given in units of the font size. With fontSize equal to the drawn
    // height 3 units are 3 pixels; at half the height they are 1.5, which takes 2 pixels of
    // padding.
    plain.fontSize = kPx;
    const TextBitmap& bare = shaped->Render(plain, kPx);
    // The bare sizes are copied because they are compared after other labels have been rendered.
    const int bareWidth = bare.width, bareHeight = bare.height, bareInk = InkPixels(bare);
    Label rim = plain;
    rim.outline.width = 3;
    rim.outline.color = {0, 0, 0.2f, 1};
    rim.shadow.offset = {0, -3};
    const TextBitmap& b = shaped->Render(rim, kPx);
    EXPECT_EQ(b.padLeft, 3);
    EXPECT_EQ(b.padRight, 3);
    EXPECT_EQ(b.padTop, 3);
    EXPECT_EQ(b.padBottom, 3);  // the shadow falls inside the rim's room
    // Three pixels of rim on both sides make the 6; the letters themselves keep their width.
    EXPECT_EQ(b.width, bareWidth + 6);
    EXPECT_EQ(b.height, bareHeight + 6);
    EXPECT_GT(InkPixels(b), bareInk * 3 / 2);
    // The rim is dark, the letters stay white.
    int dark = 0, white = 0;
    for (size_t i = 0; i < b.rgba.size(); i += 4) {
        // Half-covered edge pixels mix rim and letter colours, so only almost opaque ones are
        // sorted into dark or white.
        if (b.rgba[i + 3] < 250) continue;
        // The rim's blue of 0.2 is stored as 51, hence the looser limit on that channel.
        if (b.rgba[i] < 40 && b.rgba[i + 2] < 80) ++dark;
        if (b.rgba[i] > 230 && b.rgba[i + 1] > 230) ++white;
    }
    EXPECT_GT(dark, 50);
    EXPECT_GT(white, 50);
    // At half the size the rim is half as wide; a gradient's white base keeps the alpha.
    EXPECT_EQ(shaped->Render(rim, kPx / 2).padLeft, 2);
    Label red = plain;
    red.color = {1, 0, 0, 1};
    // With the white base the red label's letters come out white, while the next line, without it,
    // keeps them red. The column limit of 1000 is cut to the bitmap's width.
    EXPECT_TRUE(Near(InkColour(shaped->Render(red, kPx, 0, true), 0, 1000), 0xFFFFFFFF));
    EXPECT_TRUE(Near(InkColour(shaped->Render(red, kPx, 0, false), 0, 1000), 0xFF0000FF));
}

}  // namespace
