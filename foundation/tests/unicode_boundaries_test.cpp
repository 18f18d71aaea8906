/*
 * Checks the rules that find grapheme, word and line boundaries, and the class tables behind them.
 * Two sources supply the expected answers: Unicode's own break test data and the character
 * properties that ICU reports. Hand-written rows add edge cases and the places where the rules
 * depart from Unicode on purpose. The grapheme rule sees just two neighbouring code points, so
 * rows of the test data that need more context are filtered out before the comparison.
 */
#include <gtest/gtest.h>

#include <unicode/uchar.h>

#include "foundation/tests/unicode_test_data.h"
#include "foundation/text/unicode_internal.h"

namespace
{

// A row of GraphemeBreakTest.txt: the code points and, before each but the first, whether a
// boundary lies there.
struct BreakRow
{
    std::vector<uint32_t> codepoints;
    std::vector<bool> breaks;
};

// Each mark is remembered until the next code point arrives. For "÷ 0020 × 0308 ÷" the code points
// are 20 and 308, and the one break entry is false, from the × between them. There is thus one
// break fewer than code points, and breaks[i] lies between code points i and i + 1.
BreakRow ParseBreakRow(const std::string &line)
{
    const std::string division = "\xC3\xB7"; // ÷
    BreakRow row;
    bool boundary = false;
    size_t position = 0;
    while (position < line.size())
    {
        if (line[position] == ' ' || line[position] == '\t')
        {
            position++;
            continue;
        }
        // Both marks, ÷ and ×, are two bytes in UTF-8 that begin with 0xC3, so the second byte
        // decides. The cast is needed because char may be signed, and a negative value would never
        // equal 0xC3.
        if (uint8_t(line[position]) == 0xC3)
        {
            boundary = line.compare(position, 2, division) == 0;
            position += 2;
            continue;
        }
        // At the last number no separator may follow. The length computed from npos is then huge,
        // and substr cuts it off at the end of the line.
        size_t end = line.find_first_of(" \t", position);
        row.codepoints.push_back(ParseCodepoints(line.substr(position, end - position))[0]);
        // The mark before the first code point is dropped, since no pair exists there.
        if (row.codepoints.size() > 1) row.breaks.push_back(boundary);
        position = end == std::string::npos ? line.size() : end;
    }
    return row;
}

// Rows that need what the pairwise rule leaves out: a zero width joiner (which the rule counts
// as Other, so no emoji joiner sequences and no joiner kept with what precedes it); three or
// more regional indicators in a row (Unicode pairs them, the rule joins the whole run); and a
// carriage return before a line feed (Unicode joins them, the rule makes two clusters).
bool NeedsContext(const BreakRow &row)
{
    uint32_t indicators = 0;
    for (size_t i = 0; i < row.codepoints.size(); i++)
    {
        int32_t value =
            u_getIntPropertyValue(UChar32(row.codepoints[i]), UCHAR_GRAPHEME_CLUSTER_BREAK);
        if (value == U_GCB_ZWJ) return true;
        // Counts regional indicators in an unbroken run, so anything else in between starts the
        // count again.
        indicators = value == U_GCB_REGIONAL_INDICATOR ? indicators + 1 : 0;
        if (indicators >= 3) return true;
        if (i > 0 && row.codepoints[i - 1] == 0x0D && row.codepoints[i] == 0x0A) return true;
    }
    return false;
}

TEST(UnicodeBoundaries, GraphemeRuleMatchesGraphemeBreakTest)
{
    std::vector<std::string> lines =
        ReadUnicodeDataLines(UnicodeDataPath("auxiliary/GraphemeBreakTest.txt"));
    // Without this a missing or truncated data file would let the loop pass with nothing checked.
    ASSERT_GT(lines.size(), 500u);
    size_t checked = 0;
    for (const std::string &line : lines)
    {
        BreakRow row = ParseBreakRow(line);
        if (NeedsContext(row)) continue;
        checked++;
        for (size_t i = 0; i < row.breaks.size(); i++)
            EXPECT_EQ(RyUnicodeIsGraphemeBoundary(row.codepoints[i], row.codepoints[i + 1]),
                      row.breaks[i])
                << line << " at " << i + 1;
    }
    // Guards the filter: if it rejected most rows, the comparison would prove little.
    EXPECT_GT(checked, lines.size() / 2);
}

TEST(UnicodeBoundaries, GraphemeRuleEdges)
{
    // Hangul parts join in the order of a syllable: 1100 with 1161, and AC00 with 11A8, but not
    // 11A8 with 1161. The prefix sign 600 joins a following letter but not a line feed. The rows
    // for 0D 0A and for the joiner 200D hold the pairwise rule to its differences from Unicode.
    struct Row
    {
        uint32_t first;
        uint32_t second;
        bool boundary;
    } rows[] = {
        {0x0D, 0x0A, true},        {0x65, 0x301, false},    {0x1100, 0x1161, false},
        {0x1F1E6, 0x1F1E6, false}, {0x600, 0x41, false},    {0x600, 0x0A, true},
        {0x41, 0x200D, true},      {0xAC00, 0x11A8, false}, {0x11A8, 0x1161, true},
    };
    for (const Row &row : rows)
        EXPECT_EQ(RyUnicodeIsGraphemeBoundary(row.first, row.second), row.boundary)
            << std::hex << row.first << " " << row.second;

    // Six units: a letter and its accent, a surrogate pair with a mark, and x. The clusters end at
    // 2, 5 and 6, so the pair must be read as one code point, and the last cluster ends at the
    // length of the text.
    const char16_t text[] = u"e\u0301\xD83D\xDE00\u0308x";
    EXPECT_EQ(RyUnicodeNextGraphemeBoundary(text, 6, 0), 2u);
    EXPECT_EQ(RyUnicodeNextGraphemeBoundary(text, 6, 2), 5u);
    EXPECT_EQ(RyUnicodeNextGraphemeBoundary(text, 6, 5), 6u);
}

// The generated tables give every code point of the plane the class its Unicode property
// value stands for, the full stop aside.
TEST(UnicodeBoundaries, TablesFollowTheUnicodeProperties)
{
    for (UChar32 c = 0; c < 0x10000; c++)
    {
        uint32_t word;
        switch (u_getIntPropertyValue(c, UCHAR_WORD_BREAK))
        {
        case U_WB_KATAKANA:
            word = 1;
            break;
        case U_WB_ALETTER:
        case U_WB_HEBREW_LETTER:
            word = 2;
            break;
        case U_WB_MIDLETTER:
            word = 3;
            break;
        case U_WB_MIDNUM:
            word = 4;
            break;
        // The apostrophe shares this class with the characters that may stand between letters as
        // well as between digits.
        case U_WB_MIDNUMLET:
        case U_WB_SINGLE_QUOTE:
            word = 5;
            break;
        case U_WB_NUMERIC:
            word = 6;
            break;
        case U_WB_EXTENDNUMLET:
            word = 7;
            break;
        default:
            word = 0;
            break;
        }
        // By its property the full stop would be in class 5. Class 4 lets it join digits but not
        // letters, so "3.51" stays whole while "a.b" is split.
        if (c == '.') word = 4;
        // An ASSERT, so that one wrong table stops at its first code point and does not report
        // thousands.
        ASSERT_EQ(RyUnicodeGetWordBreakClass(uint32_t(c)), word) << std::hex << c;
        uint32_t line;
        switch (u_getIntPropertyValue(c, UCHAR_LINE_BREAK))
        {
        // Unicode's line breaking rules allow no break before characters of these classes. Control
        // characters such as 00 to 08 count as combining marks there and so fall into this group
        // too.
        case U_LB_COMBINING_MARK:
        case U_LB_ZWJ:
        case U_LB_CLOSE_PUNCTUATION:
        case U_LB_CLOSE_PARENTHESIS:
        case U_LB_EXCLAMATION:
            line = 1;
            break;
        case U_LB_OPEN_PUNCTUATION:
        case U_LB_QUOTATION:
            line = 2;
            break;
        case U_LB_GLUE:
        case U_LB_WORD_JOINER:
            line = 3;
            break;
        default:
            line = 0;
            break;
        }
        ASSERT_EQ(RyUnicodeGetLineBreakGroup(uint32_t(c)), line) << std::hex << c;
    }
    // Beyond the first plane both functions answer 0, even for a letter such as 10400 or a
    // combining mark such as 1D165.
    EXPECT_EQ(RyUnicodeGetWordBreakClass(0x10400), 0u);
    EXPECT_EQ(RyUnicodeGetLineBreakGroup(0x1D165), 0u);
}

TEST(UnicodeBoundaries, TellingRows)
{
    struct Row
    {
        uint32_t first;
        uint32_t last;
        // The word class in the first table and the line group in the second. The same character
        // can differ: the comma 2C is 4 for words and 0 for lines.
        uint32_t value;
    } word_rows[] =
        {
            {0x27, 0x27, 5}, {0x2C, 0x2C, 4}, {0x2E, 0x2E, 4},     {0x3B, 0x3B, 4},
            {0x3A, 0x3A, 3}, {0xB7, 0xB7, 3}, {0x30, 0x39, 6},     {0x41, 0x5A, 2},
            {0x61, 0x7A, 2}, {0x5F, 0x5F, 7}, {0x30A0, 0x30FA, 1}, {0x20, 0x20, 0},
        },
      line_rows[] = {
          {0x00, 0x08, 1},     {0x0E, 0x1F, 1},     {0x21, 0x21, 1},     {0x29, 0x29, 1},
          {0x3F, 0x3F, 1},     {0x5D, 0x5D, 1},     {0x7D, 0x7D, 1},     {0x300, 0x34E, 1},
          {0x22, 0x22, 2},     {0x27, 0x28, 2},     {0x5B, 0x5B, 2},     {0x7B, 0x7B, 2},
          {0xAB, 0xAB, 2},     {0xBB, 0xBB, 2},     {0x2018, 0x201F, 2}, {0xA0, 0xA0, 3},
          {0x34F, 0x34F, 3},   {0x2007, 0x2007, 3}, {0x2011, 0x2011, 3}, {0x202F, 0x202F, 3},
          {0x2060, 0x2060, 3}, {0xFEFF, 0xFEFF, 3}, {0x2C, 0x2C, 0},     {0x41, 0x41, 0},
      };
    for (const Row &row : word_rows)
        for (uint32_t c = row.first; c <= row.last; c++)
            EXPECT_EQ(RyUnicodeGetWordBreakClass(c), row.value) << std::hex << c;
    for (const Row &row : line_rows)
        for (uint32_t c = row.first; c <= row.last; c++)
            EXPECT_EQ(RyUnicodeGetLineBreakGroup(c), row.value) << std::hex << c;
}

// The boundary asked about lies between the second and third characters, and the outer two are
// context. In "an't" the apostrophe has letters on both sides, so there is no boundary, but in "a'
// " a space follows and there is one. A colon joins letters and not digits, while a comma joins
// digits and needs one before it, so " ,1 " has a boundary.
TEST(UnicodeBoundaries, WordRules)
{
    struct Row
    {
        const char16_t *text; // four code points around a candidate boundary in the middle
        bool boundary;
    } rows[] = {
        {u"an't", false},     {u"n't ", false}, {u"a'  ", true},
        {u"3.51", false},     {u"3,51", false}, {u"a.b ", true},
        {u"a:bc", false},     {u"ab:c", false}, {u"1:2 ", true},
        {u"a_1 ", false},     {u" _a ", false}, {u"\u30A2\u30A4\u30A6\u30A8", false},
        {u"a\u30A2  ", true}, {u" a1 ", false}, {u" 1a ", false},
        {u" a  ", true},      {u" ,1 ", true},
    };
    for (size_t i = 0; i < std::size(rows); i++)
    {
        const char16_t *text = rows[i].text;
        EXPECT_EQ(RyUnicodeIsWordBoundary(text[0], text[1], text[2], text[3]), rows[i].boundary)
            << "row " << i;
    }
}

TEST(UnicodeBoundaries, BreakAnywhereAndCombiningMarks)
{
    struct Row
    {
        // A function pointer lets one table serve both predicates. Several rows sit at the two
        // sides of a range's end, such as 34E and 34F.
        bool (*test)(uint32_t);
        uint32_t codepoint;
        bool answer;
    } rows[] = {
        {RyUnicodeAllowsBreakAnywhere, 0x0E01, true},
        {RyUnicodeAllowsBreakAnywhere, 0x0E3B, false},
        {RyUnicodeAllowsBreakAnywhere, 0x0E84, true},
        {RyUnicodeAllowsBreakAnywhere, 0x0E85, false},
        {RyUnicodeAllowsBreakAnywhere, 0x4E00, true},
        {RyUnicodeAllowsBreakAnywhere, 0x9FBC, false},
        {RyUnicodeAllowsBreakAnywhere, 0xAC00, true},
        {RyUnicodeAllowsBreakAnywhere, 0xFFE4, true},
        {RyUnicodeAllowsBreakAnywhere, 0xFFE5, false},
        {RyUnicodeAllowsBreakAnywhere, 0x41, false},
        {RyUnicodeIsCombiningMark, 0x0300, true},
        {RyUnicodeIsCombiningMark, 0x034E, true},
        {RyUnicodeIsCombiningMark, 0x034F, false},
        {RyUnicodeIsCombiningMark, 0x0370, false},
        {RyUnicodeIsCombiningMark, 0x1D242, true},
        {RyUnicodeIsCombiningMark, 0x1D245, false},
        {RyUnicodeIsCombiningMark, 0x10A0E, false},
        {RyUnicodeIsCombiningMark, 0x2FF, false},
    };
    for (const Row &row : rows)
        EXPECT_EQ(row.test(row.codepoint), row.answer) << std::hex << row.codepoint;
}

} // namespace
