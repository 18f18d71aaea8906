/*
 * Checks the conversions between ranges counted in UTF-16 units and ranges counted in code points,
 * characters, true words or sentences. A map turns a range of the larger unit into UTF-16 units,
 * and an unmap goes the other way. Small wrappers give the mappings one signature, so a single
 * table can hold mapping, input and expected range side by side. The later tests look at what the
 * conversions rest on: grapheme boundaries, surrogate pairs and walks by code point. The base
 * direction of a text is tested last. Tests share no state, so their order does not matter.
 */
#include "foundation/strings/string_index.h"
#include "foundation/text/locale.h"
#include "test_support.h"

// Ranges compare and print in the assertions; the global namespace is where lookup finds them.
static bool operator==(RyRange left, RyRange right)
{
    return left.offset == right.offset && left.length == right.length;
}

static std::ostream &operator<<(std::ostream &stream, RyRange range)
{
    return stream << "{" << range.offset << ", " << range.length << "}";
}

namespace
{

// Asks for 16-bit storage explicitly, so a text such as "123", which would also fit native
// storage, can be tested in the other form. A failed creation is recorded but does not stop the
// caller.
RyOwned<RyString> MakeUnicode(const std::u16string &text)
{
    RyOwned<RyString> string;
    EXPECT_TRUE(RyStringCreateUnicodeWithChars(text.data(), uint32_t(text.size()), string.out()));
    return string;
}

using Mapping = bool (*)(RyStringRef, RyRange, RyRange &);

// Code points and characters go through the general dispatch, which picks the mapping from the
// unit constant and takes no locale.
bool MapCodepoints(RyStringRef s, RyRange range, RyRange &r_range)
{
    return RyStringMapIndices(s, kRyStringUnitCodepoint, range, r_range);
}

bool UnmapCodepoints(RyStringRef s, RyRange range, RyRange &r_range)
{
    return RyStringUnmapIndices(s, kRyStringUnitCodepoint, range, r_range);
}

bool MapCharacters(RyStringRef s, RyRange range, RyRange &r_range)
{
    return RyStringMapIndices(s, kRyStringUnitCharacter, range, r_range);
}

bool UnmapCharacters(RyStringRef s, RyRange range, RyRange &r_range)
{
    return RyStringUnmapIndices(s, kRyStringUnitCharacter, range, r_range);
}

// Words and sentences have functions of their own because their boundaries depend on a locale; the
// default one keeps the expected numbers independent of the user's environment.
bool MapWords(RyStringRef s, RyRange range, RyRange &r_range)
{
    return RyStringMapTrueWordIndices(s, kRyDefaultLocale, range, r_range);
}

bool UnmapWords(RyStringRef s, RyRange range, RyRange &r_range)
{
    return RyStringUnmapTrueWordIndices(s, kRyDefaultLocale, range, r_range);
}

bool MapSentences(RyStringRef s, RyRange range, RyRange &r_range)
{
    return RyStringMapSentenceIndices(s, kRyDefaultLocale, range, r_range);
}

bool UnmapSentences(RyStringRef s, RyRange range, RyRange &r_range)
{
    return RyStringUnmapSentenceIndices(s, kRyDefaultLocale, range, r_range);
}

} // namespace

// Map and unmap treat the end of the text differently. A map clamps: code points {7, 1} of the
// 4-unit text give {4, 0}, an empty range at the end. Unmapping to code points, words or sentences
// fails when the range runs past the end, as {2, 3} does there because 2 + 3 > 4, while unmapping
// to characters clamps {2, 99} instead.
TEST(IndexMapping, RangesBetweenUnits)
{
    // The letter is unit 0, the pair units 1 and 2, and "b" unit 3, so code point 2 starts at unit
    // 3. The length 0xFFFFFFFF in the rows means "to the end"; added to offset 1 in 32 bits it
    // would wrap to 0, so it has to be clamped before such a sum.
    const std::u16string clef = u"a\U0001D11Eb";             // 4 units, 3 code points
    const std::u16string acute = u"e\u0301x";                // 3 units, 2 characters
    // The pair is units 0 and 1, its mark unit 2, "e" unit 3 and the second mark unit 4. Character
    // 1 is therefore {3, 2}, while code points {1, 2} are the first mark and the "e", which is {2,
    // 2}.
    const std::u16string mixed = u"\U0001D11E\u0301e\u0301"; // 5 units, 4 code points, 2 characters
    // The true words start at units 0, 7, 12 and 19; spaces and punctuation between them are not
    // counted. Words {1, 2} run from 7 to the end of "world" at 17, which gives {7, 10}. In the
    // other direction a word cut by the range's end does not count: units {0, 9} stop inside
    // "wide" and hold one word.
    const std::u16string words = u"Hello, wide world! 42";
    // A sentence takes its trailing space with it, so the three are 9, 10 and 6 units long and
    // start at 0, 9 and 19. Units {3, 2} hold no sentence start, which gives the empty range {1,
    // 0}.
    const std::u16string sentences = u"One cat. Two dogs! Three?";
    struct Row
    {
        const char *name;
        std::u16string text;
        Mapping mapping;
        RyRange range;
        // Where this is false the expected range is not looked at, so the rows make no promise
        // about the output of a failed mapping.
        bool succeeds;
        RyRange expected;
    } rows[] = {
        {"code point after a letter", clef, MapCodepoints, {1, 1}, true, {1, 2}},
        {"code point after the pair", clef, MapCodepoints, {2, 1}, true, {3, 1}},
        {"code points to the end", clef, MapCodepoints, {1, 0xFFFFFFFF}, true, {1, 3}},
        {"code points past the end", clef, MapCodepoints, {7, 1}, true, {4, 0}},
        {"units of every code point", clef, UnmapCodepoints, {0, 4}, true, {0, 3}},
        {"units after the pair", clef, UnmapCodepoints, {3, 1}, true, {2, 1}},
        {"units past the end", clef, UnmapCodepoints, {2, 3}, false, {}},
        {"code points of a mark after a pair", mixed, MapCodepoints, {1, 2}, true, {2, 2}},
        {"character after a combining sequence", acute, MapCharacters, {1, 1}, true, {2, 1}},
        {"the combining sequence", acute, MapCharacters, {0, 1}, true, {0, 2}},
        {"characters past the end", acute, MapCharacters, {5, 1}, true, {3, 0}},
        {"units of a combining sequence", acute, UnmapCharacters, {0, 2}, true, {0, 1}},
        {"units from inside a sequence", acute, UnmapCharacters, {1, 2}, true, {1, 2}},
        {"units clamped", acute, UnmapCharacters, {2, 99}, true, {1, 1}},
        {"characters of pairs with marks", mixed, MapCharacters, {1, 1}, true, {3, 2}},
        {"units of pairs with marks", mixed, UnmapCharacters, {0, 5}, true, {0, 2}},
        {"true word", words, MapWords, {1, 1}, true, {7, 4}},
        {"true words across punctuation", words, MapWords, {1, 2}, true, {7, 10}},
        {"the number is a true word", words, MapWords, {3, 5}, true, {19, 2}},
        {"true words past the end", words, MapWords, {4, 1}, true, {21, 0}},
        {"units of true words", words, UnmapWords, {7, 10}, true, {1, 2}},
        {"units ending inside a word", words, UnmapWords, {0, 9}, true, {0, 1}},
        {"units of true words past the end", words, UnmapWords, {20, 2}, false, {}},
        {"sentence", sentences, MapSentences, {1, 1}, true, {9, 10}},
        {"sentences to the end", sentences, MapSentences, {1, 5}, true, {9, 16}},
        {"sentences past the end", sentences, MapSentences, {3, 1}, true, {25, 0}},
        {"units of sentences", sentences, UnmapSentences, {9, 16}, true, {1, 2}},
        {"units inside a sentence", sentences, UnmapSentences, {3, 2}, true, {1, 0}},
        {"units of sentences past the end", sentences, UnmapSentences, {9, 17}, false, {}},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> string = MakeString(row.text);
        // The odd starting values make a mapping that returns true without writing its result fail
        // the comparison.
        RyRange result = {0xDEAD, 0xBEEF};
        EXPECT_EQ(row.mapping(string, row.range, result), row.succeeds) << row.name;
        if (row.succeeds)
        {
            EXPECT_EQ(result, row.expected) << row.name;
        }
    }
}

// Both texts are 4 units long and each unit is a character of its own, so counts in the different
// units agree.
TEST(IndexMapping, PlainTextMapsUnitsToUnits)
{
    // Native and trivial texts map without walking: ranges pass through the dispatch as given
    // and through the mappings clamped.
    RyOwned<RyString> native = MakeString(u"abc\u00E9");
    RyOwned<RyString> trivial = MakeUnicode(u"ab\u00E9c");
    for (RyStringRef string : {native.get(), trivial.get()})
    {
        RyRange result;
        // The general dispatch does not clamp here: {2, 9} comes back whole although only 2 units
        // follow offset 2. A caller that needs a range inside the text has to clamp it or call the
        // specific mapping, as the next step does.
        ASSERT_TRUE(RyStringMapIndices(string, kRyStringUnitCharacter, {2, 9}, result));
        EXPECT_EQ(result, (RyRange{2, 9}));
        ASSERT_TRUE(RyStringMapGraphemeIndices(string, {2, 9}, result));
        EXPECT_EQ(result, (RyRange{2, RyStringGetLength(string) - 2}));
        ASSERT_TRUE(RyStringUnmapCodepointIndices(string, {1, 9}, result));
        EXPECT_EQ(result, (RyRange{1, RyStringGetLength(string) - 1}));
        ASSERT_TRUE(RyStringMapIndices(string, kRyStringUnitCodeunit, {7, 7}, result));
        EXPECT_EQ(result, (RyRange{7, 7}));
        EXPECT_EQ(RyStringNextGraphemeBoundary(string, 0), 1);
        // The end of the text is not reported as a next boundary, so the last unit already answers
        // -1.
        EXPECT_EQ(RyStringNextGraphemeBoundary(string, RyStringGetLength(string) - 1), -1);
        EXPECT_EQ(RyStringPreviousGraphemeBoundary(string, 0), -1);
        EXPECT_EQ(RyStringPreviousGraphemeBoundary(string, 2), 1);
    }
}

// Boundaries lie at 0, 2, 3 and 6 and at the end, 7. The searches leave out both ends: from 6 the
// next is -1 rather than 7, and from 2 the previous is -1 rather than 0. An index past the end,
// such as 99, counts as a boundary but finds no neighbour either way.
TEST(IndexMapping, GraphemeBoundaries)
{
    RyOwned<RyString> text = MakeString(u"e\u0301x\U0001D11E\u0301y");
    //                                  0 1     2 3   4   5     6
    struct Row
    {
        uint32_t index;
        bool boundary;
        int32_t next;
        int32_t previous;
    } rows[] = {
        {0, true, 2, -1}, {1, false, 2, -1}, {2, true, 3, -1}, {3, true, 6, 2},    {4, false, 6, 3},
        {5, false, 6, 3}, {6, true, -1, 3},  {7, true, -1, 6}, {99, true, -1, -1},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(RyStringIsGraphemeClusterBoundary(text, row.index), row.boundary) << row.index;
        EXPECT_EQ(RyStringNextGraphemeBoundary(text, row.index), row.next) << row.index;
        EXPECT_EQ(RyStringPreviousGraphemeBoundary(text, row.index), row.previous) << row.index;
    }
}

TEST(IndexMapping, SurrogatesAndCodepoints)
{
    char16_t units[2];
    // 0x1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, are added to 0xD800 and its lower
    // ten, 0x200, to 0xDC00. The return value tells how many units were written.
    EXPECT_EQ(RyStringCodepointToSurrogates(0x1F600, units), 2u);
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);
    EXPECT_EQ(RyStringSurrogatesToCodepoint(0xD83D, 0xDE00), 0x1F600u);
    EXPECT_EQ(RyStringCodepointToSurrogates(0x10FFFF, units), 2u);
    EXPECT_EQ(RyStringSurrogatesToCodepoint(units[0], units[1]), 0x10FFFFu);
    EXPECT_EQ(RyStringCodepointToSurrogates(0xFFFD, units), 1u);
    EXPECT_EQ(units[0], 0xFFFD);

    // The last unit, at index 4, is a high surrogate with nothing after it. Index 2 is the low
    // half of the real pair, and a pair is recognised only from its high half.
    RyOwned<RyString> text = MakeString(u"a\U0001D11Eb\xD800");
    EXPECT_FALSE(RyStringIsValidSurrogatePair(text, 0));
    EXPECT_TRUE(RyStringIsValidSurrogatePair(text, 1));
    EXPECT_FALSE(RyStringIsValidSurrogatePair(text, 2));
    EXPECT_FALSE(RyStringIsValidSurrogatePair(text, 4));
    EXPECT_FALSE(RyStringIsValidSurrogatePair(MakeString(u"ab"), 0));

    std::vector<uint32_t> codepoints;
    uint32_t cursor = 0, codepoint;
    // Each call moves the cursor past what it read, by two units for the pair and one otherwise,
    // and returns false at the end. The lone surrogate comes out as its own value instead of
    // stopping the walk.
    while (RyStringNextCodepoint(text, cursor, codepoint))
        codepoints.push_back(codepoint);
    EXPECT_EQ(codepoints, (std::vector<uint32_t>{'a', 0x1D11E, 'b', 0xD800}));
    EXPECT_EQ(cursor, 5u);

    EXPECT_TRUE(RyStringCodepointIsWordPart('x'));
    EXPECT_TRUE(RyStringCodepointIsWordPart(0x0663)); // Arabic-Indic digit three
    EXPECT_FALSE(RyStringCodepointIsWordPart('-'));
}

// The first strongly directional character decides. Digits are passed over, so "123" before a
// Hebrew letter still gives right to left, and a text of digits alone, Arabic-Indic ones included,
// falls back to left to right.
TEST(IndexMapping, BaseDirection)
{
    struct Row
    {
        std::u16string text;
        bool left_to_right;
    } rows[] = {
        {u"plain", true},      {u"123 \u05D0", false}, {u"\u05D0\u05D1 abc", false},
        {u"abc \u05D0", true}, {u"12 \u4E00", true},   {u"\u0661\u0662", true},
        {u"\u0627", false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RyStringResolvesLeftToRight(MakeString(row.text)), row.left_to_right);
    EXPECT_TRUE(RyStringResolvesLeftToRight(MakeUnicode(u"123")));
}
