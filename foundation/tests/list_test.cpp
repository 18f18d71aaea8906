/*
 * Checks lists, which join what is appended to them into one text with a delimiter between
 * elements. Most tests append to a mutable list and read the joined text back through a string
 * copy, which leaves the list usable. Equality and hash are checked to follow that text and not
 * the way it was divided into elements. Copies are checked both for keeping their text and for
 * when they return the same object.
 */
#include <functional>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/collections/data_internal.h"
#include "foundation/collections/list_internal.h"
#include "foundation/collections/proper_list.h"
#include "foundation/collections/proper_list_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/name.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/number_internal.h"
#include "test_support.h"

namespace
{

// The local delimiter string is given up on return, so the list has to keep its own hold on the
// delimiter or its characters.
RyOwned<RyList> NewList(const std::string &delimiter)
{
    RyOwned<RyString> string = MakeNative(delimiter);
    RyOwned<RyList> list;
    EXPECT_TRUE(RyListCreateMutableWithDelimiter(string, list.out()));
    return list;
}

// Does not consume the list, so a test can look at the text and go on appending.
std::u16string TextOfList(RyListRef list)
{
    RyOwned<RyString> text;
    EXPECT_TRUE(RyListCopyAsString(list, text.out()));
    return TextOf(text);
}

} // namespace

TEST(List, ValuesAreWrittenAsText)
{
    RyOwned<RyNumber> three;
    ASSERT_TRUE(RyNumberCreateWithInteger(3, three.out()));
    RyOwned<RyNumber> half;
    ASSERT_TRUE(RyNumberCreateWithReal(0.5, half.out()));
    RyOwned<RyName> name;
    ASSERT_TRUE(RyNameCreateWithNativeChars("Key", 3, name.out()));
    RyOwned<RyString> a = MakeNative("a");
    RyOwned<RyString> empty = MakeNative("");
    RyOwned<RyString> wide = MakeString(u"\u03b1\u03b2");
    uint8_t bytes[] = {1, 2};
    RyOwned<RyData> data;
    ASSERT_TRUE(RyDataCreateWithBytes(bytes, 2, data.out()));
    RyValueRef pair[] = {a, three};
    RyOwned<RyProperList> proper;
    ASSERT_TRUE(RyProperListCreate(pair, 2, proper.out()));

    struct Case
    {
        const char *delimiter;
        // These are borrowed references. The owners declared above the table have to outlive it.
        std::vector<RyValueRef> values;
        std::u16string text;
    };
    // Booleans go in as words, a name as its characters, and a real number with six decimals. One
    // empty string gives an empty text, but two give "," because the delimiter is placed by
    // whether an element came before, not by whether the text so far is empty.
    const Case cases[] = {
        {",", {a, kRyTrue, three}, u"a,true,3"},
        {",", {kRyFalse, name, half}, u"false,Key,0.500000"},
        {",", {empty}, u""},
        {",", {empty, empty}, u","},
        {", ", {wide, a, wide}, u"\u03b1\u03b2, a, \u03b1\u03b2"},
        // Other values go in by their descriptions, strings inside them quoted.
        {"\t", {data, proper, kRyNull}, u"<data: 2 B>\t[\"a\", 3]\t<null>"},
    };
    for (const Case &c : cases)
    {
        RyOwned<RyList> list = NewList(c.delimiter);
        for (RyValueRef value : c.values)
            ASSERT_TRUE(RyListAppend(list, value));
        // Holds for the single empty string too: its text is empty, yet the list has an element.
        EXPECT_FALSE(RyListIsEmpty(list));
        EXPECT_EQ(TextOfList(list), c.text) << c.delimiter;
    }
}

// Each call adds exactly one element, the format included, whose two arguments form "7-abcdef".
// Substring ranges are clamped to the 6 characters: {4, 0xFFFFFFFF} gives "ef", and {9, 3} gives
// an empty element that still gets its delimiter, hence the ";;". The native characters stop at
// the given count, 2 of "xyz".
TEST(List, OtherWaysToAppendAnElement)
{
    RyOwned<RyString> source = MakeNative("abcdef");
    RyOwned<RyList> list;
    ASSERT_TRUE(RyListCreateMutable(';', list.out()));
    ASSERT_TRUE(RyListAppendSubstring(list, source, {1, 2}));
    ASSERT_TRUE(RyListAppendSubstring(list, source, {4, 0xFFFFFFFF}));
    ASSERT_TRUE(RyListAppendSubstring(list, source, {9, 3}));
    ASSERT_TRUE(RyListAppendNativeChars(list, "xyz", 2));
    ASSERT_TRUE(RyListAppendFormat(list, "%d-%@", 7, source.get()));
    EXPECT_EQ(TextOfList(list), u"bc;ef;;xy;7-abcdef");
}

TEST(List, NothingAppendedIsTheEmptyString)
{
    RyOwned<RyList> list = NewList(",");
    EXPECT_TRUE(RyListIsEmpty(list));
    RyOwned<RyString> text;
    ASSERT_TRUE(RyListCopyAsString(list, text.out()));
    // Compares the references themselves: an untouched list hands out the shared empty string, not
    // a new string of length zero.
    EXPECT_EQ(text.get(), kRyEmptyString);
    // The two lists have different delimiters, a comma and a newline, and are equal all the same.
    EXPECT_TRUE(RyValueIsEqualTo(list, kRyEmptyList));
    EXPECT_EQ(RyValueHash(list), RyValueHash(kRyEmptyString));
    EXPECT_EQ(TextOf(kRyEmptyList->delimiter), u"\n");
}

TEST(List, ListsAppendTheirWholeText)
{
    RyOwned<RyList> inner = NewList(",");
    RyOwned<RyString> a = MakeNative("a");
    RyOwned<RyString> b = MakeNative("b");
    ASSERT_TRUE(RyListAppend(inner, a));
    ASSERT_TRUE(RyListAppend(inner, b));
    RyOwned<RyList> outer = NewList("|");
    ASSERT_TRUE(RyListAppend(outer, a));
    // The inner list goes in as one element with its own commas; the outer delimiter stands only
    // before it.
    ASSERT_TRUE(RyListAppend(outer, inner));
    EXPECT_EQ(TextOfList(outer), u"a|a,b");

    // Appending a list to itself adds the text it had before.
    ASSERT_TRUE(RyListAppend(outer, outer));
    EXPECT_EQ(TextOfList(outer), u"a|a,b|a|a,b");

    // Appending an empty list to itself adds an empty element: the text stays empty, but the list
    // no longer counts as empty.
    RyOwned<RyList> fresh = NewList(",");
    ASSERT_TRUE(RyListAppend(fresh, fresh));
    EXPECT_FALSE(RyListIsEmpty(fresh));
    EXPECT_EQ(TextOfList(fresh), u"");
}

TEST(List, CopiesKeepTheirText)
{
    RyOwned<RyString> a = MakeNative("a");
    RyOwned<RyList> list = NewList(",");
    ASSERT_TRUE(RyListAppend(list, a));
    RyOwned<RyList> copy;
    ASSERT_TRUE(RyListCopy(list, copy.out()));
    // The original is changed after the copy, which shows that the copy does not follow it.
    ASSERT_TRUE(RyListAppend(list, a));
    EXPECT_EQ(TextOfList(copy), u"a");
    EXPECT_EQ(TextOfList(list), u"a,a");
    EXPECT_FALSE(RyValueIsEqualTo(list, copy));

    // The copy is already immutable, so copying it again returns the same object with one more
    // reference, which is released separately below.
    RyValueRef again;
    ASSERT_TRUE(RyValueCopy(copy, again));
    EXPECT_EQ(again, static_cast<RyValueRef>(copy.get()));
    RyValueRelease(again);

    // The only reference of a mutable list simply becomes immutable.
    RyListRef sole;
    ASSERT_TRUE(RyListCreateMutable(',', sole));
    RyListRef frozen;
    // Consumes the caller's reference, so only the result is released afterwards; releasing both
    // names would release one object twice.
    ASSERT_TRUE(RyListCopyAndRelease(sole, frozen));
    EXPECT_EQ(frozen, sole);
    RyValueRelease(frozen);

    // A delimiter string changed afterwards does not change the list.
    RyOwned<RyString> delimiter = MakeMutable(u"+");
    RyOwned<RyList> plus;
    ASSERT_TRUE(RyListCreateMutableWithDelimiter(delimiter, plus.out()));
    ASSERT_TRUE(RyStringAppendChar(delimiter, u'!'));
    ASSERT_TRUE(RyListAppend(plus, a));
    ASSERT_TRUE(RyListAppend(plus, a));
    EXPECT_EQ(TextOfList(plus), u"a+a");
}

// A single element "a,b" and the elements "a" and "b" joined by a comma make the same text, so the
// lists are equal, and a list hashes like the string of its text.
TEST(List, EqualityIgnoresDelimiters)
{
    RyOwned<RyString> a = MakeNative("a,b");
    RyOwned<RyString> b = MakeNative("b");
    RyOwned<RyList> whole = NewList(",");
    ASSERT_TRUE(RyListAppend(whole, a));
    RyOwned<RyList> parts = NewList(",");
    RyOwned<RyString> first = MakeNative("a");
    ASSERT_TRUE(RyListAppend(parts, first));
    ASSERT_TRUE(RyListAppend(parts, b));
    EXPECT_TRUE(RyValueIsEqualTo(whole, parts));
    EXPECT_EQ(RyValueHash(whole), RyValueHash(a));

    RyOwned<RyString> description;
    ASSERT_TRUE(RyValueCopyDescription(parts, description.out()));
    // The description is that of a string, one quoted text, and does not show the separate
    // elements.
    EXPECT_EQ(TextOf(description), u"\"a,b\"");

    RyOwned<RyString> text;
    RyListRef consumed;
    // The call below gives up the reference it is passed. It gets one of its own here, so that the
    // owner of the first list still has its reference to release.
    ASSERT_TRUE(RyListCopy(parts, consumed));
    ASSERT_TRUE(RyListCopyAsStringAndRelease(consumed, text.out()));
    EXPECT_EQ(TextOf(text), u"a,b");
}
