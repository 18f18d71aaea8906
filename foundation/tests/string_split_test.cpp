// Splitting, dividing, chunk ranges and delimited regions. Every row runs over native text and
// over a UTF-16 copy of it, so the byte loops and the general search must give the same answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_split.h"
#include "foundation/tests/test_support.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"

namespace
{

// Both storage forms of a native text: the native string and a UTF-16 copy of it.
std::vector<RyOwned<RyString>> BothForms(const std::string &text)
{
    // Each byte becomes one unit of the same value, so the two forms hold the same text as long as
    // the rows stay in ASCII. The cast through uint8_t keeps a byte above 0x7F from being
    // sign-extended into a unit such as 0xFFE9.
    std::u16string units;
    for (char c : text)
        units += char16_t(uint8_t(c));
    std::vector<RyOwned<RyString>> forms;
    forms.push_back(MakeNative(text));
    RyOwned<RyString> unicode;
    // An ASSERT macro returns from a void function, so a helper that returns a value has to use
    // EXPECT here.
    EXPECT_TRUE(
        RyStringCreateUnicodeWithChars(units.data(), uint32_t(units.size()), unicode.out()));
    forms.push_back(std::move(unicode));
    return forms;
}

// The list holds untyped values and the cast to a string is unchecked, so this is for lists of
// strings. List indexes start at 0.
std::vector<std::string> ElementsOf(RyProperListRef list)
{
    std::vector<std::string> elements;
    for (uint32_t i = 0; i < RyProperListGetLength(list); i++)
        elements.push_back(
            NativeTextOf(reinterpret_cast<RyStringRef>(RyProperListFetchElementAtIndex(list, i))));
    return elements;
}

std::string ValueAt(RyArrayRef array, int32_t index)
{
    RyValueRef value;
    if (!RyArrayFetchValueAtIndex(array, index, value)) return "<none>";
    return NativeTextOf(reinterpret_cast<RyStringRef>(value));
}

} // namespace

// The list and the array come from different calls but are held to the same expected elements, so
// a rule about empty elements or case cannot change in one without failing here.
TEST(StringSplit, ElementsByDelimiter)
{
    struct Row
    {
        const char *what;
        std::string text;
        const char *delimiter;
        RyStringOptions options;
        std::vector<std::string> elements;
    };
    // A delimiter ends the element before it, and what is left after the last delimiter counts if
    // it has characters. "a::b::" has delimiters at 1 and 4, and nothing is left from offset 6, so
    // it gives two elements. The empty string gives no elements at all, not one empty one.
    const Row rows[] = {
        {"an empty element between two delimiters",
         "a,b,,c",
         ",",
         kRyStringOptionExact,
         {"a", "b", "", "c"}},
        {"no empty element after a last delimiter", "a,b,", ",", kRyStringOptionExact, {"a", "b"}},
        {"an empty first element", ",a", ",", kRyStringOptionExact, {"", "a"}},
        {"the empty string", "", ",", kRyStringOptionExact, {}},
        {"an empty delimiter is never found", "a,b", "", kRyStringOptionExact, {"a,b"}},
        {"a caseless delimiter", "aXbxc", "x", kRyStringOptionCaseless, {"a", "b", "c"}},
        {"an exact delimiter", "aXbxc", "x", kRyStringOptionExact, {"aXb", "c"}},
        {"a delimiter of two characters", "a::b::", "::", kRyStringOptionExact, {"a", "b"}},
    };
    // The loop binds the vector that BothForms returns, which keeps both strings alive until the
    // inner loop ends.
    for (const Row &row : rows)
        for (const RyOwned<RyString> &text : BothForms(row.text))
        {
            SCOPED_TRACE(row.what);
            RyOwned<RyString> delimiter = MakeNative(row.delimiter);
            RyOwned<RyProperList> list;
            ASSERT_TRUE(RyStringSplitByDelimiter(text, delimiter, row.options, list.out()));
            EXPECT_EQ(ElementsOf(list), row.elements);
            EXPECT_FALSE(RyProperListIsMutable(list));
            RyOwned<RyArray> array;
            // With no key delimiter the elements are stored under consecutive integers.
            ASSERT_TRUE(RyStringSplit(text, delimiter, nullptr, row.options, array.out()));
            ASSERT_EQ(RyArrayGetCount(array), row.elements.size());
            // Array keys start at 1 while the expected vector starts at 0, hence the shift: the
            // "c" of "a,b,,c" is at vector index 3 and array index 4.
            for (size_t i = 0; i < row.elements.size(); i++)
                EXPECT_EQ(ValueAt(array, int32_t(i + 1)), row.elements[i]);
            EXPECT_FALSE(RyArrayIsMutable(array));
        }
}

// The text has four elements but three keys. "a" is set to "1" and then to "3"; "b" has no "=" and
// gets an empty value; "c=x=y" is cut at its first "=", so the second one stays in the value.
TEST(StringSplit, KeyedElementsLaterKeysReplaceEarlier)
{
    for (const RyOwned<RyString> &text : BothForms("a=1,b,a=3,c=x=y"))
    {
        RyOwned<RyArray> array;
        ASSERT_TRUE(RyStringSplit(text, MakeNative(","), MakeNative("="), kRyStringOptionExact,
                                  array.out()));
        EXPECT_EQ(RyArrayGetCount(array), 3u);
        // The first pair fixes the type for the whole list, and the braces after it are read as
        // pairs of that type.
        for (auto [key, expected] : {std::pair{"a", "3"}, {"b", ""}, {"c", "x=y"}})
        {
            RyOwned<RyName> name;
            ASSERT_TRUE(RyNameCreateWithNativeChars(key, 1, name.out()));
            RyValueRef value;
            ASSERT_TRUE(RyArrayFetchValue(array, true, name, value));
            EXPECT_EQ(NativeTextOf(reinterpret_cast<RyStringRef>(value)), expected);
        }
    }
}

// The unit at the index belongs to neither part: index 1 of "abc" gives "a" and "c", and index 2
// drops the "c" and leaves an empty tail. An index past the end drops nothing and gives the whole
// text as head.
TEST(StringSplit, DivideAtIndex)
{
    struct Row
    {
        uint32_t index;
        const char *head;
        const char *tail;
    };
    const Row rows[] = {{1, "a", "c"}, {2, "ab", ""}, {5, "abc", ""}, {0, "", "bc"}};
    for (const Row &row : rows)
        for (const RyOwned<RyString> &text : BothForms("abc"))
        {
            SCOPED_TRACE(row.index);
            RyOwned<RyString> head, tail;
            ASSERT_TRUE(RyStringDivideAtIndex(text, row.index, head.out(), tail.out()));
            EXPECT_EQ(NativeTextOf(head), row.head);
            EXPECT_EQ(NativeTextOf(tail), row.tail);
        }
}

// The character is passed as one code point but takes two units in the text, at offsets 2 and 3.
// The tail must start at 4; starting at 3 would leave half of a surrogate pair in front of "cd".
TEST(StringSplit, DivideAtCharDropsEveryUnitOfTheChar)
{
    RyOwned<RyString> text = MakeString(u"ab\U0001F600cd");
    RyOwned<RyString> head, tail;
    ASSERT_TRUE(RyStringDivideAtChar(text, 0x1F600, kRyStringOptionExact, head.out(), tail.out()));
    EXPECT_EQ(TextOf(head), u"ab");
    EXPECT_EQ(TextOf(tail), u"cd");

    for (const RyOwned<RyString> &form : BothForms("a=b"))
    {
        ASSERT_TRUE(RyStringDivideAtChar(form, '=', kRyStringOptionExact, head.out(), tail.out()));
        EXPECT_EQ(NativeTextOf(head), "a");
        EXPECT_EQ(NativeTextOf(tail), "b");
        // A character that is not found gives the same result as an index past the end: the whole
        // text as head and an empty tail, with the call still returning true.
        ASSERT_TRUE(RyStringDivideAtChar(form, ';', kRyStringOptionExact, head.out(), tail.out()));
        EXPECT_EQ(NativeTextOf(head), "a=b");
        EXPECT_EQ(NativeTextOf(tail), "");
    }
}

// The ranges are offsets into the text and leave the delimiters out. As in splitting, a last
// delimiter adds no empty chunk, but the empty string differs: here it gives one chunk of length
// 0, where RyStringSplit gives no element.
TEST(StringSplit, BreakIntoChunks)
{
    struct Row
    {
        const char *what;
        std::string text;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
    };
    const Row rows[] = {
        {"three items", "a,b,c", {{0, 1}, {2, 1}, {4, 1}}},
        {"a last delimiter", "a,b,", {{0, 1}, {2, 1}}},
        {"empty chunks inside", ",,a", {{0, 0}, {1, 0}, {2, 1}}},
        {"the empty string", "", {{0, 0}}},
    };
    for (const Row &row : rows)
        for (const RyOwned<RyString> &text : BothForms(row.text))
        {
            SCOPED_TRACE(row.what);
            RyRange *ranges = nullptr;
            uint32_t count = 0;
            ASSERT_TRUE(RyStringBreakIntoChunks(text, ',', kRyStringOptionExact, ranges, count));
            // The caller owns the range array. Copying it into a vector first lets it be freed
            // before the comparison and gives a failure message that shows every range.
            std::vector<std::pair<uint32_t, uint32_t>> got;
            for (uint32_t i = 0; i < count; i++)
                got.emplace_back(ranges[i].offset, ranges[i].length);
            RyMemoryDeleteArray(ranges);
            EXPECT_EQ(got, row.ranges);
        }
}

// The first chunk is units 0 and 1 and the delimiter is units 2 and 3, so the second chunk starts
// at 4. Stepping by one unit would put it at 3 with length 2.
TEST(StringSplit, BreakIntoChunksStepsOverBothUnitsOfADelimiter)
{
    RyOwned<RyString> text = MakeString(u"ab\U0001F600c");
    RyRange *ranges = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(RyStringBreakIntoChunks(text, 0x1F600, kRyStringOptionExact, ranges, count));
    // This has to stop the test on a mismatch, since ranges[1] is read below.
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(ranges[0].offset, 0u);
    EXPECT_EQ(ranges[0].length, 2u);
    EXPECT_EQ(ranges[1].offset, 4u);
    EXPECT_EQ(ranges[1].length, 1u);
    RyMemoryDeleteArray(ranges);
}

// The chunks argument is a first item, counted from 0, and a number of items. The region runs from
// the start of the first to the end of the last, with the delimiters between them: items 1 and 2
// of "a,b,c,d" are "b,c", offset 2 and length 3.
TEST(StringSplit, ForwardDelimitedRegion)
{
    struct Row
    {
        const char *what;
        RyRange range;
        RyRange chunks;
        RyRange region;
    };
    // Region offsets count from the start of the text, even when the search is limited to a range:
    // in {2, 3}, which is "b,c", item 1 is at offset 4. Items past the last give an empty region
    // at the end, {7, 0}, while asking for no items gives {0, 0} wherever the range starts.
    const Row rows[] = {
        {"the second and third items", {0, 0xFFFFFFFF}, {1, 2}, {2, 3}},
        {"beyond the last item", {0, 0xFFFFFFFF}, {5, 1}, {7, 0}},
        {"the first item", {0, 0xFFFFFFFF}, {0, 1}, {0, 1}},
        {"more items than there are", {0, 0xFFFFFFFF}, {2, 9}, {4, 3}},
        {"inside a range", {2, 3}, {1, 1}, {4, 1}},
        {"no chunks", {2, 3}, {0, 0}, {0, 0}},
        {"a range past the end", {20, 5}, {0, 1}, {7, 0}},
    };
    for (const Row &row : rows)
        for (const RyOwned<RyString> &text : BothForms("a,b,c,d"))
        {
            SCOPED_TRACE(row.what);
            RyRange region;
            ASSERT_TRUE(RyStringForwardDelimitedRegion(text, row.range, MakeNative(","), row.chunks,
                                                       kRyStringOptionExact, region));
            EXPECT_EQ(region.offset, row.region.offset);
            EXPECT_EQ(region.length, row.region.length);
        }
}

// The needle must match a whole item. The before and after ranges are the delimiters on either
// side of it, and they are empty at the ends of the text: "c" in "a,b,c" is at 4, has the comma at
// 3 before it and {5, 0} after it.
TEST(StringSplit, DelimitedOffset)
{
    struct Row
    {
        const char *what;
        std::string text;
        const char *needle;
        uint32_t skip;
        bool found;
        uint32_t chunk;
        RyRange match, before, after;
    };
    // Skipped items still count in the chunk number. Skipping one in "a,b,a" passes over the first
    // "a", and the match is reported as chunk 2, not chunk 1.
    const Row rows[] = {
        {"the last item", "a,b,c", "c", 0, true, 2, {4, 1}, {3, 1}, {5, 0}},
        {"the first item", "a,b,c", "a", 0, true, 0, {0, 1}, {0, 0}, {1, 1}},
        {"after skipping one", "a,b,a", "a", 1, true, 2, {4, 1}, {3, 1}, {5, 0}},
        {"right after the skipped delimiter", "a,b,c", "b", 1, true, 1, {2, 1}, {1, 1}, {3, 1}},
        {"absent", "a,b,c", "x", 0, false, 0, {}, {}, {}},
        {"an empty needle", "a,b,c", "", 0, false, 0, {}, {}, {}},
    };
    for (const Row &row : rows)
        for (const RyOwned<RyString> &text : BothForms(row.text))
        {
            SCOPED_TRACE(row.what);
            // No row expects 99, so a successful call that failed to set the chunk number would
            // show up.
            uint32_t chunk = 99;
            RyRange match, before, after;
            bool found = RyStringDelimitedOffset(text, {0, 0xFFFFFFFF}, MakeNative(row.needle),
                                                 MakeNative(","), row.skip, kRyStringOptionExact,
                                                 chunk, &match, &before, &after);
            ASSERT_EQ(found, row.found);
            // When nothing is found, the test makes no demand on the chunk or the ranges.
            if (!found) continue;
            EXPECT_EQ(chunk, row.chunk);
            EXPECT_EQ(match.offset, row.match.offset);
            EXPECT_EQ(match.length, row.match.length);
            EXPECT_EQ(before.offset, row.before.offset);
            EXPECT_EQ(before.length, row.before.length);
            EXPECT_EQ(after.offset, row.after.offset);
            EXPECT_EQ(after.length, row.after.length);
        }
}
