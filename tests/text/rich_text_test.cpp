/*
 * Checks the parser that turns tagged text into code points with one colour each, the parser for a
 * tag's colour value, and the UTF-8 decoder and encoder. Colours are compared as 0xRRGGBBAA. Input
 * that cannot be understood is expected to yield literal text, a false result or U+FFFD, depending
 * on the function.
 */
#include <gtest/gtest.h>

#include "backends/text/RichText.h"

using namespace glacier;

namespace {

TEST(RichText, ColourTagsColourOnlyTheirSpanAndAreRemoved) {
    // The tags nest: closing the inner one returns f to green, and closing the outer one returns g
    // to the base white.
    const StyledText st = ParseRichText("ab<color=green>cd<color=#FF000080>e</color>f</color>g", Color::white(), true);
    EXPECT_EQ(st.chars, U"abcdefg");
    const std::vector<uint32_t> expected = {0xFFFFFFFF, 0xFFFFFFFF, 0x008000FF, 0x008000FF,
                                            0xFF000080, 0x008000FF, 0xFFFFFFFF};
    EXPECT_EQ(st.colors, expected);
}

TEST(RichText, UnknownOrBrokenTagsStayText) {
    struct Case { const char* in; const char32_t* out; } cases[] = {
        {"a<b>c</b>", U"a<b>c</b>"},
        {"1 < 2 > 0", U"1 < 2 > 0"},
        {"<color=nope>x</color>", U"<color=nope>x"},  // a bad colour is text; a stray close is dropped
        {"<color=#12345>x", U"<color=#12345>x"},
        {"x<color=red", U"x<color=red"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseRichText(c.in, Color::white(), true).chars, c.out) << c.in;
    EXPECT_EQ(ParseRichText("<color=red>x</color>", Color::white(), false).chars, U"<color=red>x</color>");
}

TEST(RichText, TagAlphaFollowsTheLabelAlpha) {
    const StyledText st = ParseRichText("<color=#00FF00>x</color>y", Color(1, 1, 1, 0.5f), true);
    // The tag's full alpha is scaled by the label's 0.5: 255 * 0.5 = 127.5, rounded to 0x80.
    EXPECT_EQ(st.colors[0], 0x00FF0080u);
    EXPECT_EQ(st.colors[1], 0xFFFFFF80u);
}

TEST(RichText, ColourValues) {
    // Three digits are doubled, so #F80 reads as FF8800. Quotes are accepted and names ignore
    // case.
    struct Case { const char* value; bool ok; uint32_t rgba; } cases[] = {
        {"#0A0B0C", true, 0x0A0B0CFF}, {"#0a0b0c0d", true, 0x0A0B0C0D}, {"#F80", true, 0xFF8800FF},
        {"\"orange\"", true, 0xFFA500FF}, {"Yellow", true, 0xFFFF00FF}, {"#GG0000", false, 0}, {"", false, 0},
    };
    for (const Case& c : cases) {
        uint32_t v = 0;
        EXPECT_EQ(ParseTagColor(c.value, v), c.ok) << c.value;
        // The output counts only on success; the zeros in failing rows just fill the column.
        if (c.ok) {
            EXPECT_EQ(v, c.rgba) << c.value;
        }
    }
}

TEST(RichText, MalformedUtf8BecomesReplacementCharacters) {
    // The literal is split because a hex escape takes in as many hex digits as follow, and b is
    // one.
    EXPECT_EQ(DecodeUtf8("a\xFF" "b"), U"a\uFFFDb");
    EXPECT_EQ(DecodeUtf8("\xC3"), U"\uFFFD");                     // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD\uFFFD");           // overlong '/'
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD\uFFFD\uFFFD");  // surrogate
    EXPECT_EQ(DecodeUtf8("\xF0\x9F\x98\x80 \xC3\xA9"), U"\U0001F600 \u00E9");
    std::string back;
    for (char32_t cp : std::u32string(U"\U0001F600 \u00E9\u4E16")) AppendUtf8(back, cp);
    EXPECT_EQ(back, "\xF0\x9F\x98\x80 \xC3\xA9\xE4\xB8\x96");
}

}  // namespace
