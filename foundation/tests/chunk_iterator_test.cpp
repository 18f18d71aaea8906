/*
 * Tables of input and expected result drive two layers: functions that turn one-based extents into
 * a zero-based start and count, and iterators that cut a string into lines, items, words,
 * sentences and smaller units. The text helpers build an iterator, walk it to its end and collect
 * the chunks as UTF-16 strings, so that a whole walk compares in one expectation. The extent tests
 * count through a callback that reports six elements and bumps a shared counter, which has to be
 * reset before its value means anything. The sentence and true-word tests take their expected
 * chunks from the Unicode break test files.
 */
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_index.h"
#include "foundation/strings/string_internal.h"
#include "foundation/text/text_chunk.h"
#include "foundation/values/error.h"
#include "test_support.h"

namespace
{

using Iterator = std::unique_ptr<RyTextChunkIterator>;

// The line delimiter is fixed, so callers vary only the text, unit, range, item delimiter and
// options. A refused creation comes back as a null pointer, which callers have to check before
// they use it. The sub-range comes after the unit here but before it in the create call.
Iterator Make(RyStringRef text, RyTextChunkUnit unit, const RyRange *sub_range = nullptr,
              RyStringRef item_delimiter = kRyCommaString,
              RyStringOptions options = kRyStringOptionFolded)
{
    return Iterator(RyTextChunkIteratorCreate(text, sub_range, unit, kRyLineEndString,
                                              item_delimiter, options));
}

// Uses the iterator up: it walks from wherever the iterator stands until Next returns false. The
// chunk is read only after Next has returned true.
std::vector<std::u16string> ChunksOf(RyTextChunkIterator &iterator)
{
    std::vector<std::u16string> chunks;
    std::u16string text = TextOf(iterator.GetText());
    while (iterator.Next())
    {
        RyRange chunk = iterator.GetChunk();
        // Chunk offsets count from the start of the whole text, even when the walk is confined to
        // a sub-range. With {3, 4} over "ab\ncd\nef" the first chunk is {3, 2}, which cuts "cd"
        // out of the full string.
        chunks.push_back(text.substr(chunk.offset, chunk.length));
    }
    return chunks;
}

std::vector<std::u16string> Chunks(const std::u16string &text, RyTextChunkUnit unit,
                                   const RyRange *sub_range = nullptr,
                                   RyStringRef item_delimiter = kRyCommaString)
{
    // The owner stays in scope until the walk is over, so the string outlives every read through
    // the iterator.
    RyOwned<RyString> string = MakeString(text);
    Iterator iterator = Make(string, unit, sub_range, item_delimiter);
    EXPECT_TRUE(iterator != nullptr);
    // A null iterator has already failed the expectation above; the empty list lets the remaining
    // rows of a table still run.
    return iterator != nullptr ? ChunksOf(*iterator) : std::vector<std::u16string>{};
}

// Grows with every call of CountSix, in whichever test makes it, so a test that checks it has to
// set it to zero first.
uint32_t s_counted = 0;

// Ignores its context and range and reports six elements, so expected values follow from the row
// alone: -1 means the sixth element, which starts at 5.
uint32_t CountSix(void *, const RyRange *)
{
    s_counted++;
    return 6;
}

// One line of the Unicode break test files: the text and the unit offsets of its boundaries.
struct BreakCase
{
    std::u16string text;
    // Holds both ends as well as the inner breaks, so n boundaries describe n - 1 segments. They
    // are UTF-16 offsets, not code point counts.
    std::vector<uint32_t> boundaries;
};

// Turns each data line into a text and its break offsets. A file that can't be opened fails an
// expectation here, so callers that loop over the empty result do not pass unnoticed.
std::vector<BreakCase> ReadBreakTests(const std::string &file)
{
    std::vector<BreakCase> cases;
    std::ifstream input(std::string(RY_UNICODE_DATA_DIR) + "/auxiliary/" + file);
    EXPECT_TRUE(input.is_open()) << file;
    std::string line;
    while (std::getline(input, line))
    {
        // Cuts the trailing remark. Without a '#', find returns npos and substr keeps the whole
        // line.
        line = line.substr(0, line.find('#'));
        std::istringstream tokens(line);
        std::string token;
        BreakCase test;
        while (tokens >> token)
        {
            // The two byte pairs are the UTF-8 forms of the division sign, which marks a break,
            // and the multiplication sign, which marks its absence. A break is recorded as the
            // text length so far: a break, 0061, no break, 0308 and a break give {0, 2}.
            if (token == "\xC3\xB7")
                test.boundaries.push_back(uint32_t(test.text.size()));
            else if (token != "\xC3\x97")
            {
                char16_t units[2];
                uint32_t codepoint = uint32_t(std::stoul(token, nullptr, 16));
                // The call returns how many units it wrote, one or two, and append takes just that
                // many. A code point above U+FFFF therefore moves the later boundaries by two.
                test.text.append(units, RyStringCodepointToSurrogates(codepoint, units));
            }
        }
        // Blank lines and lines that hold only a remark leave no text and are dropped.
        if (!test.text.empty()) cases.push_back(test);
    }
    return cases;
}

// True as soon as one code point counts as part of a word, so "a." qualifies and a run of spaces
// does not. The true-word test uses it to tell words from the segments between them.
bool HoldsWordPart(const std::u16string &text)
{
    RyOwned<RyString> string = MakeString(text);
    uint32_t cursor = 0, codepoint;
    while (RyStringNextCodepoint(string, cursor, codepoint))
        if (RyStringCodepointIsWordPart(codepoint)) return true;
    return false;
}

} // namespace

TEST(ChunkIterator, LenientExtents)
{
    // Positions are one-based and negative ones count back from the end; the results are a
    // zero-based start and a count. Of six elements, -3 to -1 gives 6 - 3 = 3 as the start and 3
    // as the count. A first position before the beginning is pulled to it, so -10 to 2 gives {0,
    // 2}, while 5 to 10 keeps its full count of 6. A reversed range such as 4 to 2 gives count 0.
    struct Row
    {
        int32_t first;
        int32_t last;
        uint32_t start;
        uint32_t count;
    } rows[] = {
        {2, 4, 1, 3}, {-3, -1, 3, 3}, {4, 2, 3, 0},  {0, 0, 0, 0},
        {1, 6, 0, 6}, {-10, 2, 0, 2}, {5, 10, 4, 6}, {-1, -1, 5, 1},
    };
    for (const Row &row : rows)
    {
        // No row expects 99, so an output that the call leaves untouched fails the comparison.
        uint32_t start = 99, count = 99;
        ASSERT_TRUE(RyExtentsResolveRange(false, false, false, row.first, row.last, CountSix,
                                          nullptr, nullptr, start, count));
        EXPECT_EQ(start, row.start) << row.first << " to " << row.last;
        EXPECT_EQ(count, row.count) << row.first << " to " << row.last;
    }
    // Index 0 and indexes before the first element, such as -7 of six, give {0, 0}; an index past
    // the end still gives count 1.
    struct IndexRow
    {
        int32_t index;
        uint32_t start;
        uint32_t count;
    } index_rows[] = {{-1, 5, 1}, {0, 0, 0}, {1, 0, 1}, {10, 9, 1}, {-6, 0, 1}, {-7, 0, 0}};
    for (const IndexRow &row : index_rows)
    {
        uint32_t start = 99, count = 99;
        ASSERT_TRUE(
            RyExtentsResolveIndex(false, false, false, row.index, CountSix, nullptr, start, count));
        EXPECT_EQ(start, row.start) << row.index;
        EXPECT_EQ(count, row.count) << row.index;
    }
}

TEST(ChunkIterator, StrictExtents)
{
    // The two permissions each admit one extra position: 0 with allow_before_first and 7 with
    // allow_past_end. Position 8 fails even with both, and so does -8, which counts back to -1.
    struct Row
    {
        int32_t first;
        int32_t last;
        bool allow_before_first;
        bool allow_past_end;
        bool resolves;
    } rows[] = {
        {1, 6, false, false, true},  {0, 3, false, false, false}, {0, 3, true, false, true},
        {2, 7, false, false, false}, {2, 7, false, true, true},   {2, 8, true, true, false},
        {3, 2, true, true, false},   {4, 2, false, false, true},  {-1, -1, false, false, true},
        {-8, 2, true, true, false},
    };
    for (const Row &row : rows)
    {
        // Left without values, because this test checks only whether the extents resolve and never
        // reads the outputs.
        uint32_t start, count;
        EXPECT_EQ(RyExtentsResolveRange(true, row.allow_before_first, row.allow_past_end, row.first,
                                        row.last, CountSix, nullptr, nullptr, start, count),
                  row.resolves)
            << row.first << " to " << row.last;
        // A refusal is reported by the return value alone and leaves no pending error behind.
        EXPECT_FALSE(RyErrorIsPending());
    }
    // Negative indexes are turned into positions before the limits apply: -7 of six is position 0
    // and passes with permission, -8 is position -1 and fails.
    struct IndexRow
    {
        int32_t index;
        bool allow_before_first;
        bool allow_past_end;
        bool resolves;
    } index_rows[] = {
        {6, false, false, true},  {7, false, false, false}, {7, false, true, true},
        {8, true, true, false},   {0, false, false, false}, {0, true, false, true},
        {-6, false, false, true}, {-7, true, true, true},   {-8, true, true, false},
    };
    for (const IndexRow &row : index_rows)
    {
        uint32_t start, count;
        EXPECT_EQ(RyExtentsResolveIndex(true, row.allow_before_first, row.allow_past_end, row.index,
                                        CountSix, nullptr, start, count),
                  row.resolves)
            << row.index;
    }
}

TEST(ChunkIterator, ExtentsCountOnlyWhenNeeded)
{
    uint32_t start, count;
    // The other extent tests also call CountSix, and their order is not fixed here.
    s_counted = 0;
    ASSERT_TRUE(
        RyExtentsResolveRange(false, false, false, 2, 4, CountSix, nullptr, nullptr, start, count));
    ASSERT_TRUE(RyExtentsResolveIndex(false, false, false, 3, CountSix, nullptr, start, count));
    // Lenient extents with positive positions follow from the arguments alone: 2 to 4 is {1, 3}
    // whatever the total. Counting may mean walking a whole text, so it has to be skipped here.
    EXPECT_EQ(s_counted, 0u);
    ASSERT_TRUE(RyExtentsResolveRange(true, false, false, -2, -1, CountSix, nullptr, nullptr, start,
                                      count));
    // Both ends are negative and checked strictly, yet the total is fetched once and used for
    // both.
    EXPECT_EQ(s_counted, 1u);
}

TEST(ChunkIterator, TypedExtentsAndReadsPastTheEnd)
{
    // Lenient resolution does not clamp: index 10 of six units is {9, 1}. Reading the value at
    // that range clamps it and reads nothing.
    RyOwned<RyString> text = MakeString(u"abcdef");
    // Eight code units but seven characters, because the acute accent joins the e before it. This
    // sets character positions apart from code unit positions.
    RyOwned<RyString> marked = MakeString(u"ae\u0301bcdef");
    RyOwned<RyData> data;
    ASSERT_TRUE(RyDataCreateWithBytes("abcdef", 6, data.out()));
    RyValueRef elements[6] = {kRyTrueString,  kRyFalseString, kRyTrueString,
                              kRyFalseString, kRyTrueString,  kRyFalseString};
    RyOwned<RyProperList> list;
    ASSERT_TRUE(RyProperListCreate(elements, 6, list.out()));

    uint32_t start, count;
    ASSERT_TRUE(RyExtentsResolveCodeunitIndex(text, 10, false, false, false, start, count));
    EXPECT_EQ(start, 9u);
    EXPECT_EQ(count, 1u);
    RyOwned<RyString> substring;
    ASSERT_TRUE(RyStringCopySubstring(text, {start, count}, substring.out()));
    EXPECT_TRUE(RyStringIsEmpty(substring));
    // The question mark shows that a read past the end writes nothing into the buffer, besides
    // returning 0.
    char16_t unit = u'?';
    EXPECT_EQ(RyStringGetChars(text, {start, count}, &unit), 0u);
    EXPECT_EQ(unit, u'?');

    ASSERT_TRUE(RyExtentsResolveByteIndex(data, 10, false, false, false, start, count));
    RyOwned<RyData> bytes;
    ASSERT_TRUE(RyDataCopyRange(data, {start, count}, bytes.out()));
    EXPECT_EQ(RyDataGetLength(bytes), 0u);

    // Elements 5 to 12 of a list of six resolve to {4, 8}; the copy then keeps only the two
    // elements that exist.
    ASSERT_TRUE(
        RyExtentsResolveElementRange(list, nullptr, 5, 12, false, false, false, start, count));
    EXPECT_EQ(start, 4u);
    EXPECT_EQ(count, 8u);
    RyOwned<RyProperList> sublist;
    ASSERT_TRUE(RyProperListCopySublist(list, {start, count}, sublist.out()));
    EXPECT_EQ(RyProperListGetLength(sublist), 2u);

    // Strict forms count inside the sub-range; characters count combining sequences once.
    RyRange inside = {2, 3};
    // The sub-range holds three units, so position 3 is its last and 4 is refused, although the
    // text itself has six.
    EXPECT_TRUE(
        RyExtentsResolveCodeunitRange(text, &inside, 1, 3, true, false, false, start, count));
    EXPECT_FALSE(
        RyExtentsResolveCodeunitRange(text, &inside, 1, 4, true, false, false, start, count));
    // Starts past the end of the six units, so nothing is left to count.
    RyRange beyond = {9, 2};
    EXPECT_EQ(RyExtentsCountCodeunits(text, &beyond), 0u);
    EXPECT_EQ(RyExtentsCountBytes(data, &inside), 3u);
    EXPECT_EQ(RyExtentsCountElements(list, &beyond), 0u);
    // The last of seven characters starts at character 6; in code units it would be 7.
    ASSERT_TRUE(RyExtentsResolveGraphemeIndex(marked, -1, true, false, false, start, count));
    EXPECT_EQ(start, 6u);
    EXPECT_FALSE(RyExtentsResolveGraphemeIndex(marked, 8, true, false, false, start, count));
    // The sub-range holds three characters, and the start is relative to it: -2 to -1 gives {1,
    // 2}.
    ASSERT_TRUE(
        RyExtentsResolveGraphemeRange(marked, &inside, -2, -1, true, false, false, start, count));
    EXPECT_EQ(start, 1u);
    EXPECT_EQ(count, 2u);
}

TEST(ChunkIterator, Chunks)
{
    RyOwned<RyString> ab = MakeString(u"ab");
    // The same range serves several texts: in "ab\ncd\nef" it covers "cd\ne", in "One. Two.
    // Three." it covers ". Tw". Chunks are cut off at its ends.
    RyRange middle = {3, 4};
    // Reaches past the six units of its text, so the iterator has to stop at the text's end after
    // "e" and "f".
    RyRange beyond = {4, 10};
    struct Row
    {
        const char *name;
        std::u16string text;
        RyTextChunkUnit unit;
        const RyRange *sub_range;
        // Null in the rows that don't split into items, as the other units need no item delimiter.
        RyStringRef item_delimiter;
        // Delimiters are not part of lines or items, and one at the very end opens no further
        // chunk: "a,,b c," gives three items, the second empty. Sentences do keep the white space
        // that follows them, and quoted words keep their quotes.
        std::vector<std::u16string> chunks;
    } rows[] = {
        {"lines with an empty line",
         u"a\n\nb",
         kRyTextChunkUnitLine,
         nullptr,
         nullptr,
         {u"a", u"", u"b"}},
        {"a trailing line end", u"a\n", kRyTextChunkUnitLine, nullptr, nullptr, {u"a"}},
        {"a lone line end", u"\n", kRyTextChunkUnitLine, nullptr, nullptr, {u""}},
        {"no text", u"", kRyTextChunkUnitLine, nullptr, nullptr, {}},
        {"lines of a sub-range",
         u"ab\ncd\nef",
         kRyTextChunkUnitLine,
         &middle,
         nullptr,
         {u"cd", u"e"}},
        {"paragraphs", u"x\ny", kRyTextChunkUnitParagraph, nullptr, nullptr, {u"x", u"y"}},
        {"items", u"a,,b c,", kRyTextChunkUnitItem, nullptr, kRyCommaString, {u"a", u"", u"b c"}},
        {"items of a caseless delimiter",
         u"xAByabzaB",
         kRyTextChunkUnitItem,
         nullptr,
         ab,
         {u"x", u"y", u"z"}},
        {"items of a delimiter that never occurs",
         u"a b",
         kRyTextChunkUnitItem,
         nullptr,
         kRyEmptyString,
         {u"a b"}},
        {"words", u"a \"b c\" d", kRyTextChunkUnitWord, nullptr, nullptr, {u"a", u"\"b c\"", u"d"}},
        {"words across white space",
         u"  one\t two\n\u00A0three  ",
         kRyTextChunkUnitWord,
         nullptr,
         nullptr,
         {u"one", u"two", u"three"}},
        {"an unclosed quote takes the line end",
         u"a \"b c\nd e",
         kRyTextChunkUnitWord,
         nullptr,
         nullptr,
         {u"a", u"\"b c\n", u"d", u"e"}},
        {"an unclosed quote at the end",
         u"a \"b c",
         kRyTextChunkUnitWord,
         nullptr,
         nullptr,
         {u"a", u"\"b c"}},
        {"a quote inside a word",
         u"x\"y z\"",
         kRyTextChunkUnitWord,
         nullptr,
         nullptr,
         {u"x\"y", u"z\""}},
        {"characters of a combining sequence",
         u"e\u0301",
         kRyTextChunkUnitCharacter,
         nullptr,
         nullptr,
         {u"e\u0301"}},
        {"characters with a pair",
         u"\U0001D11Ex\u0301",
         kRyTextChunkUnitCharacter,
         nullptr,
         nullptr,
         {u"\U0001D11E", u"x\u0301"}},
        {"code points",
         u"a\U0001D11E\u0301",
         kRyTextChunkUnitCodepoint,
         nullptr,
         nullptr,
         {u"a", u"\U0001D11E", u"\u0301"}},
        {"code units",
         u"a\U0001D11E",
         kRyTextChunkUnitCodeunit,
         nullptr,
         nullptr,
         {u"a", u"\xD834", u"\xDD1E"}},
        {"code units of a sub-range past the end",
         u"abcdef",
         kRyTextChunkUnitCodeunit,
         &beyond,
         nullptr,
         {u"e", u"f"}},
        {"sentences",
         u"One. Two?  Three",
         kRyTextChunkUnitSentence,
         nullptr,
         nullptr,
         {u"One. ", u"Two?  ", u"Three"}},
        {"sentences of a sub-range",
         u"One. Two. Three.",
         kRyTextChunkUnitSentence,
         &middle,
         nullptr,
         {u". ", u"Tw"}},
        {"true words",
         u"It's 4.5 o'clock, \u00E9t\u00E9!",
         kRyTextChunkUnitTrueWord,
         nullptr,
         nullptr,
         {u"It's", u"4.5", u"o'clock", u"\u00E9t\u00E9"}},
        {"true words of a sub-range",
         u"one two three",
         kRyTextChunkUnitTrueWord,
         &middle,
         nullptr,
         {u"two"}},
    };
    // The name in the message identifies the row, as many rows share a unit.
    for (const Row &row : rows)
        EXPECT_EQ(Chunks(row.text, row.unit, row.sub_range, row.item_delimiter), row.chunks)
            << row.name;
}

// Native text walked byte by byte (items on a one-byte delimiter, words) gives the chunks that
// the same text stored as UTF-16 gives through the general path, under every comparison option
// and in a sub-range.
TEST(ChunkIterator, NativeTextMatchesTheGeneralPath)
{
    struct Row
    {
        const char *name;
        std::u16string text;
        RyTextChunkUnit unit;
        std::u16string delimiter;
    };
    const RyTextChunkUnit item = kRyTextChunkUnitItem, word = kRyTextChunkUnitWord;
    // Each of the 14 rows runs under four options and two ranges, 112 comparisons in all. The NUL
    // row passes its lengths explicitly, since a string built from a bare literal would end at the
    // first NUL.
    const Row rows[] = {
        {"commas with empty items", u"a,,b,", item, u","},
        {"a lone delimiter", u",", item, u","},
        {"no delimiter", u"abc", item, u","},
        {"tabs", u"\u00e9\tA\t\tz", item, u"\t"},
        {"line ends", u"x\ny\r\nz\n", item, u"\n"},
        {"a NUL", std::u16string(u"p\0q", 3), item, std::u16string(u"\0", 1)},
        {"the last unit below A", u"1@2@@3", item, u"@"},
        {"a letter, caseless", u"xAyaz", item, u"a"},
        {"Latin-1 letters", u"\u00c9\u00e9\u00c9", item, u"\u00e9"},
        {"two units", u"a::b:c", item, u"::"},
        {"words and quoted words", u" a \"b c\" d\"e f", word, u","},
        {"words across ASCII white space", u"a\tb\n\vc\fd\re  ", word, u","},
        {"no-break space parts words, an ellipsis does not", u"a\u00a0b\u2026c d", word, u","},
        {"an unclosed quote", u"x \"y z", word, u","},
    };
    const RyStringOptions options[] = {kRyStringOptionExact, kRyStringOptionNormalized,
                                       kRyStringOptionCaseless, kRyStringOptionFolded};
    // Starts and ends inside most of the texts, so both paths also have to agree on chunks that
    // the range cuts.
    const RyRange middle = {1, 3};
    const RyRange *const sub_ranges[] = {nullptr, &middle};
    for (const Row &row : rows)
        for (RyStringOptions option : options)
            for (const RyRange *sub_range : sub_ranges)
            {
                RyOwned<RyString> native, wide, delimiter = MakeString(row.delimiter);
                ASSERT_TRUE(RyStringCreateWithChars(row.text.data(), uint32_t(row.text.size()),
                                                    native.out()));
                // Without this the comparison could lose its meaning: if the text were not stored
                // natively, both iterators would take the general path and agree trivially.
                ASSERT_TRUE(RyStringIsNative(native)) << row.name;
                // Forces UTF-16 storage for text that would also fit the native form.
                ASSERT_TRUE(RyStringCreateUnicodeWithChars(row.text.data(),
                                                           uint32_t(row.text.size()), wide.out()));
                Iterator fast = Make(native, row.unit, sub_range, delimiter, option);
                Iterator general = Make(wide, row.unit, sub_range, delimiter, option);
                ASSERT_TRUE(fast != nullptr && general != nullptr);
                EXPECT_EQ(ChunksOf(*fast), ChunksOf(*general))
                    << row.name << ", options " << option << (sub_range ? ", a sub-range" : "");
            }
}

// The flag has to be up as soon as the last chunk has been delivered, not only once Next has
// failed, so a caller can tell the last chunk while it handles it.
TEST(ChunkIterator, LastChunkIsFlagged)
{
    struct Row
    {
        std::u16string text;
        RyTextChunkUnit unit;
    } rows[] = {
        {u"a\nb", kRyTextChunkUnitLine},          {u"a\n", kRyTextChunkUnitLine},
        {u"x y", kRyTextChunkUnitWord},           {u"e\u0301e\u0301", kRyTextChunkUnitCharacter},
        {u"abc", kRyTextChunkUnitCodeunit},       {u"a\U0001D11E", kRyTextChunkUnitCodepoint},
        {u"A b. C d.", kRyTextChunkUnitSentence},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> text = MakeString(row.text);
        // Counted on an iterator of its own, so the one under test starts from the beginning.
        uint32_t count = Make(text, row.unit)->CountChunks();
        Iterator iterator = Make(text, row.unit);
        EXPECT_FALSE(iterator->IsExhausted());
        // Chunks are numbered from 1 to match the count. For "a\n" the count is 1, so the flag is
        // expected with the first chunk, although a line end still follows it.
        for (uint32_t chunk = 1; iterator->Next(); chunk++)
            EXPECT_EQ(iterator->IsExhausted(), chunk == count) << chunk;
        // Empty text has no chunk to deliver, so the flag is up before any call of Next.
        EXPECT_TRUE(Make(kRyEmptyString, row.unit)->IsExhausted());
    }
}

// Almost every question gets a fresh iterator, so the walk made for one answer can't shift the
// next. ChunkOffset takes the needle, the number of chunks to skip, an optional limit on the
// chunks examined, and whether a chunk must match whole; it answers from 1, with 0 for not found.
TEST(ChunkIterator, Questions)
{
    RyOwned<RyString> b = MakeString(u"b");
    RyOwned<RyString> c = MakeString(u"c");
    RyOwned<RyString> bc = MakeString(u"bc");
    RyOwned<RyString> y = MakeString(u"y");
    RyOwned<RyString> e_acute = MakeString(u"e\u0301");
    RyOwned<RyString> lines_with_empty = MakeString(u"a\n\nb");
    RyOwned<RyString> lines = MakeString(u"a\nb\nc");
    RyOwned<RyString> repeated = MakeString(u"abcabc");
    RyOwned<RyString> marked = MakeString(u"e\u0301xe\u0301y");
    RyOwned<RyString> items = MakeString(u"B,ab,b,x");
    RyOwned<RyString> words = MakeString(u"one \"b c\" b bb");
    // Passed by address as the limit, where null means no limit. The "c" of "abcabc" is the third
    // unit, so a limit of two misses it.
    uint32_t two = 2;

    // Offsets count from the first chunk after the skipped ones, except for code units.
    EXPECT_EQ(Make(repeated, kRyTextChunkUnitCodeunit)->ChunkOffset(c, 3, nullptr, false), 6u);
    EXPECT_EQ(Make(repeated, kRyTextChunkUnitCodeunit)->ChunkOffset(bc, 0, nullptr, false), 2u);
    // Two units can never equal a chunk of one unit, so a whole match fails where the looser
    // search finds "bc" at 2.
    EXPECT_EQ(Make(repeated, kRyTextChunkUnitCodeunit)->ChunkOffset(bc, 0, nullptr, true), 0u);
    EXPECT_EQ(Make(repeated, kRyTextChunkUnitCodeunit)->ChunkOffset(c, 0, &two, false), 0u);
    EXPECT_EQ(Make(marked, kRyTextChunkUnitCharacter)->ChunkOffset(y, 2, nullptr, true), 2u);
    EXPECT_EQ(Make(marked, kRyTextChunkUnitCharacter)->ChunkOffset(e_acute, 1, nullptr, true), 2u);
    EXPECT_EQ(Make(marked, kRyTextChunkUnitCharacter)->ChunkOffset(y, 0, &two, true), 0u);
    EXPECT_EQ(Make(lines, kRyTextChunkUnitLine)->ChunkOffset(c, 0, nullptr, true), 3u);
    EXPECT_EQ(Make(lines, kRyTextChunkUnitLine)->ChunkOffset(c, 1, nullptr, true), 2u);
    EXPECT_EQ(Make(lines, kRyTextChunkUnitLine)->ChunkOffset(c, 0, &two, true), 0u);
    // Skipping all three lines leaves nothing to search.
    EXPECT_EQ(Make(lines, kRyTextChunkUnitLine)->ChunkOffset(c, 3, nullptr, true), 0u);
    // An empty needle is never found by offset, although the second line is empty; IsAmong does
    // find it in the same text.
    EXPECT_EQ(
        Make(lines_with_empty, kRyTextChunkUnitLine)->ChunkOffset(kRyEmptyString, 0, nullptr, true),
        0u);
    EXPECT_EQ(Make(items, kRyTextChunkUnitItem)->ChunkOffset(b, 0, nullptr, true), 1u);
    // Exact comparison tells "B" from "b", so the first whole match moves from item 1 to item 3.
    // Without whole matching, "ab" already qualifies as item 2.
    EXPECT_EQ(Make(items, kRyTextChunkUnitItem, nullptr, kRyCommaString, kRyStringOptionExact)
                  ->ChunkOffset(b, 0, nullptr, true),
              3u);
    EXPECT_EQ(Make(items, kRyTextChunkUnitItem, nullptr, kRyCommaString, kRyStringOptionExact)
                  ->ChunkOffset(b, 0, nullptr, false),
              2u);
    // The quoted phrase is one word, so "b" matches whole only at word 3 but is contained in word
    // 2.
    EXPECT_EQ(Make(words, kRyTextChunkUnitWord)->ChunkOffset(b, 0, nullptr, true), 3u);
    EXPECT_EQ(Make(words, kRyTextChunkUnitWord)->ChunkOffset(b, 0, nullptr, false), 2u);

    EXPECT_TRUE(Make(lines_with_empty, kRyTextChunkUnitLine)->IsAmong(kRyEmptyString));
    EXPECT_FALSE(Make(lines, kRyTextChunkUnitLine)->IsAmong(kRyEmptyString));
    EXPECT_TRUE(Make(lines, kRyTextChunkUnitLine)->IsAmong(b));
    EXPECT_FALSE(Make(lines, kRyTextChunkUnitLine)->IsAmong(bc));
    EXPECT_TRUE(Make(items, kRyTextChunkUnitItem)->IsAmong(b));
    EXPECT_FALSE(Make(items, kRyTextChunkUnitItem)->IsAmong(MakeString(u"a")));
    // For code units the needle is looked for as a run, so two units can be among them; for the
    // other units a chunk has to equal the needle.
    EXPECT_TRUE(Make(repeated, kRyTextChunkUnitCodeunit)->IsAmong(bc));
    EXPECT_FALSE(Make(repeated, kRyTextChunkUnitCodeunit)->IsAmong(kRyEmptyString));
    EXPECT_TRUE(Make(marked, kRyTextChunkUnitCharacter)->IsAmong(e_acute));
    // Each e in this text carries an accent, and a bare e is not equal to the combined character.
    EXPECT_FALSE(Make(marked, kRyTextChunkUnitCharacter)->IsAmong(MakeString(u"e")));
    EXPECT_FALSE(Make(marked, kRyTextChunkUnitCharacter)->IsAmong(kRyEmptyString));
    EXPECT_TRUE(Make(words, kRyTextChunkUnitWord)->IsAmong(MakeString(u"BB")));

    EXPECT_EQ(Make(lines_with_empty, kRyTextChunkUnitLine)->CountChunks(), 3u);
    EXPECT_EQ(Make(words, kRyTextChunkUnitWord)->CountChunks(), 4u);
    EXPECT_EQ(Make(marked, kRyTextChunkUnitCharacter)->CountChunks(), 4u);
    EXPECT_EQ(Make(repeated, kRyTextChunkUnitCodeunit)->CountChunks(), 6u);
    // Code units count from where the iterator stands, inside its sub-range.
    RyRange middle = {2, 3};
    // Covers "cab" of "abcabc": three units, and two are left after one step.
    Iterator units = Make(repeated, kRyTextChunkUnitCodeunit, &middle);
    EXPECT_EQ(units->CountChunks(), 3u);
    ASSERT_TRUE(units->Next());
    EXPECT_EQ(units->CountChunks(), 2u);
}

// Character and code point requests drop to code units when the text has neither combining marks
// nor surrogate pairs, since the chunks are then the same. A combining mark keeps the character
// unit, a pair keeps the code point unit.
TEST(ChunkIterator, Factory)
{
    RyOwned<RyString> plain = MakeString(u"abc");
    RyOwned<RyString> marked = MakeString(u"e\u0301");
    RyOwned<RyString> paired = MakeString(u"\U0001D11E");
    struct Row
    {
        RyStringRef text;
        RyTextChunkUnit unit;
        RyTextChunkUnit made;
    } rows[] = {
        {plain, kRyTextChunkUnitCharacter, kRyTextChunkUnitCodeunit},
        {plain, kRyTextChunkUnitCodepoint, kRyTextChunkUnitCodeunit},
        {marked, kRyTextChunkUnitCharacter, kRyTextChunkUnitCharacter},
        {paired, kRyTextChunkUnitCodepoint, kRyTextChunkUnitCodepoint},
        {plain, kRyTextChunkUnitLine, kRyTextChunkUnitLine},
        {plain, kRyTextChunkUnitTrueWord, kRyTextChunkUnitTrueWord},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(RyTextChunkUnitForString(row.text, row.unit), row.made);
        Iterator iterator = Make(row.text, row.unit);
        ASSERT_TRUE(iterator != nullptr);
        EXPECT_EQ(iterator->GetUnit(), row.made);
    }
    for (RyTextChunkUnit unit : {kRyTextChunkUnitToken, kRyTextChunkUnitByte, RyTextChunkUnit(11)})
    {
        // Units that the factory does not handle give null without an error, unlike the missing
        // item delimiter below, which also raises one.
        EXPECT_EQ(Make(plain, unit), nullptr);
        EXPECT_FALSE(RyErrorIsPending());
    }
    EXPECT_EQ(RyTextChunkIteratorCreate(plain, nullptr, kRyTextChunkUnitItem, kRyLineEndString,
                                        nullptr, kRyStringOptionExact),
              nullptr);
    EXPECT_TRUE(RyErrorIsPending());
    // Clears the error raised on purpose, so that it doesn't reach later checks for a pending
    // error.
    RyErrorReset();
    EXPECT_EQ(RyTextChunkUnitFromStringUnit(kRyStringUnitCodeunit), kRyTextChunkUnitCodeunit);
    EXPECT_EQ(RyTextChunkUnitFromStringUnit(kRyStringUnitCodepoint), kRyTextChunkUnitCodepoint);
    EXPECT_EQ(RyTextChunkUnitFromStringUnit(7), kRyTextChunkUnitCharacter);
}

TEST(ChunkIterator, SentencesOfTheUnicodeTests)
{
    for (const BreakCase &test : ReadBreakTests("SentenceBreakTest.txt"))
    {
        std::vector<std::u16string> expected;
        // Starts at 1 because each segment lies between a boundary and the one before it: {0, 3,
        // 5} gives the pieces {0, 3} and {3, 2}.
        for (size_t i = 1; i < test.boundaries.size(); i++)
            expected.push_back(test.text.substr(test.boundaries[i - 1],
                                                test.boundaries[i] - test.boundaries[i - 1]));
        EXPECT_EQ(Chunks(test.text, kRyTextChunkUnitSentence), expected);
    }
}

TEST(ChunkIterator, TrueWordsOfTheUnicodeTests)
{
    for (const BreakCase &test : ReadBreakTests("WordBreakTest.txt"))
    {
        // The default locale's word rules do not join letters across a colon, as the Unicode
        // rules do; only some languages write words that way.
        if (test.text.find(u':') != std::u16string::npos) continue;
        std::vector<std::u16string> expected;
        for (size_t i = 1; i < test.boundaries.size(); i++)
        {
            std::u16string segment = test.text.substr(test.boundaries[i - 1],
                                                      test.boundaries[i] - test.boundaries[i - 1]);
            // The Unicode file also breaks around spaces and punctuation, and the iterator
            // delivers no chunk for those segments.
            if (HoldsWordPart(segment)) expected.push_back(segment);
        }
        EXPECT_EQ(Chunks(test.text, kRyTextChunkUnitTrueWord), expected);
    }
}
