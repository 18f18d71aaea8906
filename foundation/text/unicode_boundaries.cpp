// Boundary rules between code points and the range tables of the field's line breaking.
#include <unicode/uchar.h>

#include <iterator>

#include "foundation/strings/utf16.h"
#include "foundation/text/unicode_internal.h"
#include "unicode_tables.h"

namespace
{

// Inclusive ranges of the scripts between whose characters a line may break anywhere.
struct InclusiveRange
{
    // Both ends belong to the row, so a lone code point is written twice, as in {0x0E84, 0x0E84}.
    uint32_t first;
    uint32_t last;
};

// Rows must ascend by first code point and must not overlap, because FindRow halves the table on
// that order. A row put in the wrong place would not be found, without any error.
constexpr InclusiveRange kBreakAnywhereRanges[] = {
    {0x0E01, 0x0E3A}, {0x0E40, 0x0E4E}, {0x0E81, 0x0E82}, {0x0E84, 0x0E84}, {0x0E87, 0x0E88},
    {0x0E8A, 0x0E8A}, {0x0E8D, 0x0E8D}, {0x0E94, 0x0E97}, {0x0E99, 0x0E9F}, {0x0EA1, 0x0EA3},
    {0x0EA5, 0x0EA5}, {0x0EA7, 0x0EA7}, {0x0EAA, 0x0EAB}, {0x0EAD, 0x0EB9}, {0x0EBB, 0x0EBD},
    {0x0EC0, 0x0EC4}, {0x0EC6, 0x0EC6}, {0x0EC8, 0x0ECD}, {0x0EDC, 0x0EDD}, {0x1000, 0x1021},
    {0x1023, 0x1027}, {0x1029, 0x102A}, {0x102C, 0x1032}, {0x1036, 0x1039}, {0x1050, 0x1059},
    {0x1100, 0x1159}, {0x115F, 0x11A2}, {0x11A8, 0x11F9}, {0x1780, 0x17D3}, {0x17D7, 0x17D7},
    {0x17DC, 0x17DD}, {0x1950, 0x196D}, {0x1970, 0x1974}, {0x1980, 0x19A9}, {0x19B0, 0x19C9},
    {0x19DE, 0x19DF}, {0x2E80, 0x2E99}, {0x2E9B, 0x2EF3}, {0x2F00, 0x2FD5}, {0x2FF0, 0x2FFB},
    {0x3000, 0x3000}, {0x3003, 0x3004}, {0x3006, 0x3007}, {0x3012, 0x3013}, {0x3020, 0x3029},
    {0x3030, 0x303A}, {0x303D, 0x303F}, {0x3042, 0x3042}, {0x3044, 0x3044}, {0x3046, 0x3046},
    {0x3048, 0x3048}, {0x304A, 0x3062}, {0x3064, 0x3082}, {0x3084, 0x3084}, {0x3086, 0x3086},
    {0x3088, 0x308D}, {0x308F, 0x3094}, {0x309F, 0x309F}, {0x30A2, 0x30A2}, {0x30A4, 0x30A4},
    {0x30A6, 0x30A6}, {0x30A8, 0x30A8}, {0x30AA, 0x30C2}, {0x30C4, 0x30E2}, {0x30E4, 0x30E4},
    {0x30E6, 0x30E6}, {0x30E8, 0x30ED}, {0x30EF, 0x30F4}, {0x30F7, 0x30FA}, {0x30FF, 0x30FF},
    {0x3105, 0x312C}, {0x3131, 0x318E}, {0x3190, 0x31B7}, {0x31C0, 0x31CF}, {0x3200, 0x321E},
    {0x3220, 0x3243}, {0x3250, 0x32FE}, {0x3300, 0x4DB5}, {0x4E00, 0x9FBB}, {0xA000, 0xA014},
    {0xA016, 0xA48C}, {0xA490, 0xA4C6}, {0xAC00, 0xD7A3}, {0xF900, 0xFA2D}, {0xFA30, 0xFA6A},
    {0xFA70, 0xFAD9}, {0xFE30, 0xFE34}, {0xFE45, 0xFE46}, {0xFE49, 0xFE4F}, {0xFE51, 0xFE51},
    {0xFE58, 0xFE58}, {0xFE5F, 0xFE66}, {0xFE68, 0xFE68}, {0xFE6B, 0xFE6B}, {0xFF02, 0xFF03},
    {0xFF06, 0xFF07}, {0xFF0A, 0xFF0B}, {0xFF0D, 0xFF0D}, {0xFF0F, 0xFF19}, {0xFF1C, 0xFF1E},
    {0xFF20, 0xFF3A}, {0xFF3C, 0xFF3C}, {0xFF3E, 0xFF5A}, {0xFF5C, 0xFF5C}, {0xFF5E, 0xFF5E},
    {0xFFE2, 0xFFE4},
};
// Catches a row lost or doubled while editing; change the number together with the table.
static_assert(std::size(kBreakAnywhereRanges) == 106);

// Combining marks as the font cache and the RTF writer know them: first code point and count.
struct CountedRange
{
    uint32_t first;
    // The end is exclusive: {0x0300, 79} covers 0x0300 to 0x034E, as 0x0300 + 79 is 0x034F.
    uint32_t count;
};

// This table needs the same ascending order as the one above, since FindRow searches it too.
constexpr CountedRange kCombiningMarkRanges[] = {
    {0x0300, 79}, {0x0350, 32}, {0x0483, 4},  {0x0591, 45}, {0x05BF, 1},  {0x05C1, 2},
    {0x05C4, 2},  {0x05C7, 1},  {0x0610, 6},  {0x064B, 20}, {0x0670, 1},  {0x06D6, 7},
    {0x06DF, 6},  {0x06E7, 2},  {0x06EA, 4},  {0x0711, 1},  {0x0730, 27}, {0x07EB, 9},
    {0x093C, 1},  {0x094D, 1},  {0x0951, 4},  {0x09BC, 1},  {0x09CD, 1},  {0x0A3C, 1},
    {0x0A4D, 1},  {0x0ABC, 1},  {0x0ACD, 1},  {0x0B3C, 1},  {0x0B4D, 1},  {0x0BCD, 1},
    {0x0C4D, 1},  {0x0C55, 2},  {0x0CBC, 1},  {0x0CCD, 1},  {0x0D4D, 1},  {0x0DCA, 1},
    {0x0E38, 3},  {0x0E48, 4},  {0x0EB8, 2},  {0x0EC8, 4},  {0x0F18, 2},  {0x0F35, 1},
    {0x0F37, 1},  {0x0F39, 1},  {0x0F71, 2},  {0x0F74, 1},  {0x0F7A, 4},  {0x0F80, 1},
    {0x0F82, 3},  {0x0F86, 2},  {0x0FC6, 1},  {0x1037, 1},  {0x1039, 1},  {0x135F, 1},
    {0x1714, 1},  {0x1734, 1},  {0x17D2, 1},  {0x17DD, 1},  {0x18A9, 1},  {0x1939, 3},
    {0x1A17, 2},  {0x1B34, 1},  {0x1B44, 1},  {0x1B6B, 9},  {0x1DC0, 11}, {0x1DFE, 2},
    {0x20D0, 13}, {0x20E1, 1},  {0x20E5, 11}, {0x302A, 6},  {0x3099, 2},  {0xA806, 1},
    {0xFB1E, 1},  {0xFE20, 4},  {0x10A0D, 1}, {0x10A0F, 1}, {0x10A38, 3}, {0x10A3F, 1},
    {0x1D165, 5}, {0x1D16D, 6}, {0x1D17B, 8}, {0x1D185, 7}, {0x1D1AA, 4}, {0x1D242, 3},
};
static_assert(std::size(kCombiningMarkRanges) == 84);

// The row holding the code point, null when no row does.
template <typename Row, size_t N, typename First, typename Contains>
const Row *FindRow(const Row (&rows)[N], uint32_t codepoint, First first, Contains contains)
{
    // The candidates are the rows from low up to but not including high. Each step either returns
    // or drops the middle row, so the search ends after at most seven steps for the 106 rows
    // above.
    size_t low = 0;
    size_t high = N;
    while (low < high)
    {
        size_t middle = (low + high) / 2;
        // This test has to come before contains: once it fails, the code point is at or above the
        // row's first, so the unsigned subtraction in the counted tables' contains cannot wrap.
        if (first(rows[middle]) > codepoint)
            high = middle;
        else if (contains(rows[middle], codepoint))
            return &rows[middle];
        else
            low = middle + 1;
    }
    // Code points in a gap end here. 0x0E3B, for instance, lies after the row ending at 0x0E3A and
    // before the one starting at 0x0E40.
    return nullptr;
}

uint32_t BreakValue(const RyUnicodeRangeRow *row)
{
    // A code point that no row lists gets 0, which for word breaking is kOther.
    return row == nullptr ? 0 : row->value;
}

template <size_t N>
uint32_t LookUpBreakValue(const RyUnicodeRangeRow (&rows)[N], uint32_t codepoint)
{
    return BreakValue(FindRow(
        rows, codepoint, [](const RyUnicodeRangeRow &row) { return row.first; },
        [](const RyUnicodeRangeRow &row, uint32_t c) { return c - row.first < row.length; }));
}

// These numbers are compared directly with the values stored in kRyWordBreakRanges, so the enum
// and that table must change together.
enum WordClass : uint32_t
{
    kOther = 0,
    kKatakana = 1,
    kALetter = 2,
    kMidLetter = 3,
    kMidNum = 4,
    kMidNumLet = 5,
    kNumeric = 6,
    kExtendNumLet = 7,
};

// Grapheme_Cluster_Break with the values after Regional_Indicator counted as Other.
int32_t GraphemeClass(uint32_t codepoint)
{
    int32_t value = u_getIntPropertyValue(UChar32(codepoint), UCHAR_GRAPHEME_CLUSTER_BREAK);
    // The pair rules below handle no class after Regional_Indicator, so such a code point is
    // joined only by what its neighbour's class demands.
    return value > U_GCB_REGIONAL_INDICATOR ? U_GCB_OTHER : value;
}

bool IsControlClass(int32_t value)
{
    return value == U_GCB_CONTROL || value == U_GCB_CR || value == U_GCB_LF;
}

} // namespace

// Looks at the two neighbouring classes only, with no earlier context, and the order of the tests
// matters.
bool RyUnicodeIsGraphemeBoundary(uint32_t first, uint32_t second)
{
    int32_t a = GraphemeClass(first);
    int32_t b = GraphemeClass(second);
    // Controls come first, so a combining mark after a line feed is not attached to it, although
    // the Extend test below would join the two.
    if (IsControlClass(a) || IsControlClass(b)) return true;
    switch (a)
    {
    // Hangul jamo join into syllables: a leading consonant takes another one, a vowel or a whole
    // syllable. U+1100 before U+1161 is L before V, so there is no boundary.
    case U_GCB_L:
        if (b == U_GCB_L || b == U_GCB_V || b == U_GCB_LV || b == U_GCB_LVT) return false;
        break;
    // A syllable that ends in a vowel can still take a vowel or a trailing consonant, as U+AC00
    // (LV) does before U+11A8 (T).
    case U_GCB_LV:
    case U_GCB_V:
        if (b == U_GCB_V || b == U_GCB_T) return false;
        break;
    case U_GCB_LVT:
    case U_GCB_T:
        if (b == U_GCB_T) return false;
        break;
    default:
        break;
    }
    if ((a == U_GCB_REGIONAL_INDICATOR && b == U_GCB_REGIONAL_INDICATOR) || b == U_GCB_EXTEND ||
        b == U_GCB_SPACING_MARK)
        return false;
    // A prepended character holds on to whatever follows it; any other pair that reaches this
    // point is separated.
    return a != U_GCB_PREPEND;
}

uint32_t RyUnicodeNextGraphemeBoundary(const char16_t *units, uint32_t count, uint32_t index)
{
    // The decoder moves index past the code point it reads. This happens before the loop tests the
    // bound, so index must start below count.
    uint32_t previous = RyUtf16Decode(units, count, index);
    while (index < count)
    {
        // The next code point is read through a copy, so index moves only once that code point is
        // known to belong to the cluster. For "e", U+0301, "x" from 0, index goes to 1, then 2,
        // and stays there when "x" breaks.
        uint32_t next_index = index;
        uint32_t next = RyUtf16Decode(units, count, next_index);
        if (RyUnicodeIsGraphemeBoundary(previous, next)) break;
        previous = next;
        index = next_index;
    }
    return index;
}

uint32_t RyUnicodeGetWordBreakClass(uint32_t codepoint)
{
    return LookUpBreakValue(kRyWordBreakRanges, codepoint);
}

// Answers for the gap between first and second. The outer code points matter only when a joiner
// stands at the gap: with ALetter, MidLetter, ALetter, the gap before the joiner checks
// after_second and the gap after it checks before_first, so neither is a boundary.
bool RyUnicodeIsWordBoundary(uint32_t before_first, uint32_t first, uint32_t second,
                             uint32_t after_second)
{
    uint32_t a = RyUnicodeGetWordBreakClass(first);
    uint32_t b = RyUnicodeGetWordBreakClass(second);
    // kMidNumLet counts as a joiner for letters and for numbers, so it appears in both tests.
    bool letter_joiner = b == kMidLetter || b == kMidNumLet;
    bool number_joiner = b == kMidNum || b == kMidNumLet;
    switch (a)
    {
    // Katakana runs hold together but do not join letters or digits directly; only kExtendNumLet
    // links them.
    case kKatakana:
        return !(b == kKatakana || b == kExtendNumLet);
    case kALetter:
        if (b == kALetter || b == kNumeric || b == kExtendNumLet) return false;
        return !(letter_joiner && RyUnicodeGetWordBreakClass(after_second) == kALetter);
    case kNumeric:
        if (b == kALetter || b == kNumeric || b == kExtendNumLet) return false;
        return !(number_joiner && RyUnicodeGetWordBreakClass(after_second) == kNumeric);
    case kExtendNumLet:
        return !(b == kKatakana || b == kExtendNumLet || b == kALetter || b == kNumeric);
    // Having got past the joiner, the letter before it must be checked again, or a joiner that
    // follows a space would stick to the next word.
    case kMidLetter:
        return !(b == kALetter && RyUnicodeGetWordBreakClass(before_first) == kALetter);
    case kMidNum:
        return !(b == kNumeric && RyUnicodeGetWordBreakClass(before_first) == kNumeric);
    // Both sides must be of the same kind: a letter before and a digit after still gives a
    // boundary.
    case kMidNumLet:
    {
        uint32_t before = RyUnicodeGetWordBreakClass(before_first);
        return !((b == kALetter && before == kALetter) || (b == kNumeric && before == kNumeric));
    }
    // Two neighbours of class kOther are also separated, so each one stands as a word of its own.
    default:
        return true;
    }
}

uint32_t RyUnicodeGetLineBreakGroup(uint32_t codepoint)
{
    return LookUpBreakValue(kRyLineBreakRanges, codepoint);
}

bool RyUnicodeAllowsBreakAnywhere(uint32_t codepoint)
{
    return FindRow(
               kBreakAnywhereRanges, codepoint, [](const InclusiveRange &row) { return row.first; },
               [](const InclusiveRange &row, uint32_t c) { return c <= row.last; }) != nullptr;
}

bool RyUnicodeIsCombiningMark(uint32_t codepoint)
{
    // 0x034F is no mark here: its distance of 79 from 0x0300 is not below the count, and the next
    // row starts at 0x0350.
    return FindRow(
               kCombiningMarkRanges, codepoint, [](const CountedRange &row) { return row.first; },
               [](const CountedRange &row, uint32_t c)
               { return c - row.first < row.count; }) != nullptr;
}
