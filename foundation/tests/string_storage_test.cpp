/*
 * Checks how strings are stored: as native bytes when every unit has one, or as UTF-16, with the
 * text staying the same whichever form holds it. Many tests follow a string through copying,
 * freezing, thawing and appending, and compare pointers and retain counts to tell sharing from
 * copying. The calls ending in AndRelease consume the reference or buffer passed to them, so the
 * tests go on with the result and release that instead. The later tests repeat such changes at
 * chosen lengths, where buffers are reused or short text lies inside the string's own record.
 */
#include <cstring>

#include "foundation/strings/format.h"
#include "foundation/strings/string_encoding.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/memory.h"
#include "foundation/values/name.h"
#include "test_support.h"

// Byte 0x80 stands for U+20AC, so the euro sign is native while U+0080 has no byte of its own. One
// unit without a byte is enough to make the whole text UTF-16, as U+0100 does after the euro sign.
TEST(StringStorage, NativeWhenEveryUnitHasAByte)
{
    struct Row
    {
        std::u16string text;
        bool native;
    } rows[] = {
        {u"plain", true},
        {u"\u20AC and \u00E9", true},
        {u"\u0081\u008D\u008F\u0090\u009D", true},
        {u"\u0080", false},
        {u"\u20AC\u0100", false},
        {u"\u4E00", false},
        {u"\U0001D11E", false},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> string = MakeString(row.text);
        // The length is printed on failure to show which row failed, as the rows carry no names.
        EXPECT_EQ(RyStringIsNative(string), row.native) << RyStringGetLength(string);
        EXPECT_EQ(TextOf(string), row.text);
        EXPECT_EQ(RyStringGetLength(string), row.text.size());
    }
    RyOwned<RyString> forced;
    // This call keeps UTF-16 storage even for text that would fit in bytes, which is how the tests
    // get a UTF-16 string of plain ASCII.
    ASSERT_TRUE(RyStringCreateUnicodeWithChars(u"abc", 3, forced.out()));
    EXPECT_FALSE(RyStringIsNative(forced));
    // Whether UTF-16 text could be native is known only once the property scan has run.
    EXPECT_FALSE(RyStringCanBeNative(forced));
    // Asking this question is what runs the scan, so it has to stay between the two checks of
    // RyStringCanBeNative, which answer false before it and true after it.
    EXPECT_TRUE(RyStringIsBasic(forced));
    EXPECT_TRUE(RyStringCanBeNative(forced));
}

// A null pointer gives the empty string even with a length of 5, and so does a length of 0 with
// real characters. The substring starts at 10, past the four characters of "true", and its range
// clamps to nothing.
TEST(StringStorage, EmptyInputGivesTheEmptyConstant)
{
    RyStringRef results[8];
    ASSERT_TRUE(RyStringCreateWithNativeChars(nullptr, 5, results[0]));
    ASSERT_TRUE(RyStringCreateWithNativeChars("abc", 0, results[1]));
    ASSERT_TRUE(RyStringCreateWithCString(nullptr, results[2]));
    ASSERT_TRUE(RyStringCreateWithCString("", results[3]));
    ASSERT_TRUE(RyStringCreateWithChars(nullptr, 0, results[4]));
    ASSERT_TRUE(RyStringCreateWithWString(u"", results[5]));
    ASSERT_TRUE(RyStringCreateUnicodeWithChars(u"x", 0, results[6]));
    ASSERT_TRUE(RyStringCopySubstring(kRyTrueString, {10, 3}, results[7]));
    for (RyStringRef result : results)
    {
        EXPECT_EQ(result, kRyEmptyString);
        // The shared constant is released like any other created string, so callers need no
        // special case for empty results.
        RyValueRelease(result);
    }
    // A null string reference counts as empty.
    EXPECT_TRUE(RyStringIsEmpty(nullptr));
}

// The expected text for the NUL string is built from a count and a value, because a literal would
// end at its first zero and compare as empty.
TEST(StringStorage, ConstantStrings)
{
    struct Row
    {
        RyStringRef constant;
        std::u16string text;
    } rows[] = {
        {kRyEmptyString, u""},      {kRyTrueString, u"true"},
        {kRyFalseString, u"false"}, {kRyMixedString, u"mixed"},
        {kRyCommaString, u","},     {kRyLineEndString, u"\n"},
        {kRyTabString, u"\t"},      {kRyNulString, std::u16string(1, 0)},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(TextOf(row.constant), row.text);
        EXPECT_TRUE(RyStringIsNative(row.constant));
        EXPECT_FALSE(RyStringIsMutable(row.constant));
    }
    // Two uses of the same literal give one string, and that string is already unique, so such
    // constants can be compared by pointer.
    EXPECT_EQ(RySTR("literal"), RySTR("literal"));
    EXPECT_TRUE(RyValueIsUnique(RySTR("literal")));
}

// An offset past the end moves to the end, and the length is cut to what remains. The sum of
// offset and length may not fit in 32 bits: 3 + 0xFFFFFFFE wraps to 1, which looks as if it were
// inside the text, yet the right answer is the 3 units left after offset 3.
TEST(StringStorage, RangesClamp)
{
    struct Row
    {
        RyRange range;
        uint32_t length;
        RyRange clamped;
    } rows[] = {
        {{2, 0xFFFFFFFF}, 6, {2, 4}}, {{10, 3}, 6, {6, 0}},         {{0, 100}, 6, {0, 6}},
        {{1, 3}, 6, {1, 3}},          {{3, 0xFFFFFFFE}, 6, {3, 3}}, {{0xFFFFFFFF, 5}, 6, {6, 0}},
        {{6, 1}, 6, {6, 0}},          {{0, 0}, 0, {0, 0}},
    };
    for (const Row &row : rows)
    {
        RyRange clamped = RyRangeClamp(row.range, row.length);
        EXPECT_EQ(clamped.offset, row.clamped.offset)
            << row.range.offset << "," << row.range.length;
        EXPECT_EQ(clamped.length, row.clamped.length)
            << row.range.offset << "," << row.range.length;
    }
}

// Storage is chosen from the units in the part, not taken from the source. "def" cut from the
// UTF-16 string comes out native, while {1, 2} of the same string holds U+4E00 and stays UTF-16.
TEST(StringStorage, Substrings)
{
    RyOwned<RyString> native = MakeNative("abcdef");
    RyOwned<RyString> unicode = MakeString(u"ab\u4E00def");
    struct Row
    {
        RyStringRef source;
        RyRange range;
        std::u16string text;
        bool native;
    } rows[] = {
        {native, {2, 0xFFFFFFFF}, u"cdef", true},
        {native, {1, 3}, u"bcd", true},
        {native, {10, 3}, u"", true},
        {unicode, {1, 2}, u"b\u4E00", false},
        {unicode, {3, 0xFFFFFFFF}, u"def", true},
        {native, {5, 1}, u"f", true},
        {unicode, {0, 1}, u"a", true},
        {unicode, {2, 1}, u"\u4E00", false},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> part;
        ASSERT_TRUE(RyStringCopySubstring(row.source, row.range, part.out()));
        EXPECT_EQ(TextOf(part), row.text);
        EXPECT_EQ(RyStringIsNative(part), row.native);
    }
    RyOwned<RyString> whole;
    // The range clamps to the whole text, and since the source is immutable the result is the
    // source itself with another reference, not a new string.
    ASSERT_TRUE(RyStringCopySubstring(native, {0, 100}, whole.out()));
    EXPECT_EQ(whole.get(), native.get());

    // One ASCII unit is the same string from either storage, and changing a copy of it leaves
    // it alone.
    RyOwned<RyString> first, second, changed;
    ASSERT_TRUE(RyStringCopySubstring(native, {0, 1}, first.out()));
    ASSERT_TRUE(RyStringCopySubstring(unicode, {0, 1}, second.out()));
    EXPECT_EQ(first.get(), second.get());
    // The shared one-character string is copied and the copy is changed, so a write that reached
    // the shared value would show as "abcdef" added to every such "a".
    ASSERT_TRUE(RyStringMutableCopy(first, changed.out()));
    ASSERT_TRUE(RyStringAppend(changed, native));
    EXPECT_EQ(TextOf(first), u"a");

    RyOwned<RyString> mutable_part;
    // A mutable part must be a string of its own even where an immutable one could be shared. It
    // holds U+4E00, so it is UTF-16 as well.
    ASSERT_TRUE(RyStringMutableCopySubstring(unicode, {2, 2}, mutable_part.out()));
    EXPECT_TRUE(RyStringIsMutable(mutable_part));
    EXPECT_FALSE(RyStringIsNative(mutable_part));
    EXPECT_EQ(TextOf(mutable_part), u"\u4E00d");
}

// Three strings start from one text: the mutable original, a frozen copy and a mutable copy. Each
// append below changes one of them, and the others are read again after it.
TEST(StringStorage, CopiesNeverChangeWithTheMutableOriginal)
{
    RyOwned<RyString> original = MakeMutable(u"abc");
    RyOwned<RyString> frozen;
    ASSERT_TRUE(RyStringCopy(original, frozen.out()));
    EXPECT_FALSE(RyStringIsMutable(frozen));
    RyOwned<RyString> second_copy;
    ASSERT_TRUE(RyStringCopy(original, second_copy.out()));
    // Until the original changes, a second immutable copy is the same object as the first.
    EXPECT_EQ(second_copy.get(), frozen.get());

    RyOwned<RyString> mutable_copy;
    ASSERT_TRUE(RyStringMutableCopy(original, mutable_copy.out()));

    // This append both lengthens the original and forces it from bytes to UTF-16, so the copies
    // are checked against a change of storage as well as of text.
    ASSERT_TRUE(RyStringAppendChars(original, u"d\u4E00", 2));
    EXPECT_EQ(TextOf(original), u"abcd\u4E00");
    EXPECT_EQ(TextOf(frozen), u"abc");
    EXPECT_EQ(TextOf(mutable_copy), u"abc");

    ASSERT_TRUE(RyStringAppendNativeChars(mutable_copy, "!", 1));
    EXPECT_EQ(TextOf(mutable_copy), u"abc!");
    EXPECT_EQ(TextOf(frozen), u"abc");
    EXPECT_EQ(TextOf(original), u"abcd\u4E00");

    // A mutable copy of an immutable string reads it until the first change.
    RyOwned<RyString> immutable = MakeNative("xyz");
    RyOwned<RyString> writer;
    ASSERT_TRUE(RyStringMutableCopy(immutable, writer.out()));
    // The second reference belongs to the writer, which reads through the original instead of
    // holding characters of its own. The first append gives it storage and drops that reference,
    // which is why the count is back to 1 below.
    EXPECT_EQ(RyValueGetRetainCount(immutable), 2u);
    ASSERT_TRUE(RyStringAppendChar(writer, u'!'));
    EXPECT_EQ(TextOf(immutable), u"xyz");
    EXPECT_EQ(TextOf(writer), u"xyz!");
    EXPECT_EQ(RyValueGetRetainCount(immutable), 1u);
}

// Reading must not count as a change. The count of 2 at the end shows that neither the pointer and
// length call nor the C string call made the copy separate from its original.
TEST(StringStorage, AMutableCopyReadsItsNativeCharsBeforeItsFirstChange)
{
    // The copy still shares the original's storage: the chars and length are the original's.
    RyOwned<RyString> original = MakeNative("sorted key");
    RyOwned<RyString> copy;
    ASSERT_TRUE(RyStringMutableCopy(original, copy.out()));
    ASSERT_TRUE(RyStringIsNative(copy));
    uint32_t length = 0;
    const char *chars = RyStringGetNativeCharPtrAndLength(copy, length);
    ASSERT_NE(chars, nullptr);
    EXPECT_EQ(std::string(chars, length), "sorted key");
    EXPECT_STREQ(RyStringGetCString(copy), "sorted key");
    EXPECT_EQ(RyValueGetRetainCount(original), 2u);
}

// With one holder, nobody can see the string change from mutable to immutable, so the same object
// is returned. After each call the old variable names a reference that has been given up, and only
// the result may be used.
TEST(StringStorage, ReleasingCopiesWorkInPlaceForASoleOwner)
{
    RyStringRef string;
    ASSERT_TRUE(RyStringCreateMutable(10, string));
    ASSERT_TRUE(RyStringAppendNativeChars(string, "text", 4));
    RyStringRef frozen;
    ASSERT_TRUE(RyStringCopyAndRelease(string, frozen));
    EXPECT_EQ(frozen, string);
    EXPECT_FALSE(RyStringIsMutable(frozen));

    RyStringRef thawed;
    ASSERT_TRUE(RyStringMutableCopyAndRelease(frozen, thawed));
    EXPECT_EQ(thawed, frozen);
    EXPECT_TRUE(RyStringIsMutable(thawed));

    // With a second holder, the copy is a new value and the holder keeps the original.
    RyValueRetain(thawed);
    RyStringRef shared_copy;
    ASSERT_TRUE(RyStringCopyAndRelease(thawed, shared_copy));
    EXPECT_NE(shared_copy, thawed);
    // Of the two references, the call gave up one; the other is still owned here, so both strings
    // are released at the end.
    EXPECT_EQ(RyValueGetRetainCount(thawed), 1u);
    ASSERT_TRUE(RyStringAppendNativeChars(thawed, "!", 1));
    EXPECT_EQ(TextOf(shared_copy), u"text");
    EXPECT_EQ(TextOf(thawed), u"text!");
    RyValueRelease(shared_copy);
    RyValueRelease(thawed);
}

// A string grown by appends keeps its spare room when it is frozen held once; neither a copy
// that writes, nor one that takes its buffer over, nor the string thawed again may write into
// text that someone else reads.
TEST(StringStorage, AStringFrozenWithItsRoomStaysAsItWasForEveryCopy)
{
    RyStringRef string;
    ASSERT_TRUE(RyStringCreateMutable(0, string));
    std::u16string text;
    // Starting from no room, fifty appends of three characters grow the buffer to hold 150, so it
    // is likely to have been enlarged on the way.
    for (int i = 0; i < 50; i++)
    {
        ASSERT_TRUE(RyStringAppendNativeChars(string, "abc", 3));
        text += u"abc";
    }
    RyStringRef frozen;
    ASSERT_TRUE(RyStringCopyAndRelease(string, frozen));
    EXPECT_FALSE(RyStringIsMutable(frozen));

    RyOwned<RyString> writer;
    ASSERT_TRUE(RyStringMutableCopy(frozen, writer.out()));
    // The frozen string is still held here, so the writer has to move to its own buffer before
    // adding the "X".
    ASSERT_TRUE(RyStringAppendNativeChars(writer, "X", 1));
    EXPECT_EQ(TextOf(writer), text + u"X");
    EXPECT_EQ(TextOf(frozen), text);

    // The copy takes the buffer over once the frozen string is gone.
    RyStringRef taker;
    ASSERT_TRUE(RyStringMutableCopy(frozen, taker));
    // The order matters: the copy is made while the frozen string is alive, and then becomes its
    // last holder. The append after this is the first write, made when nobody else reads that
    // buffer.
    RyValueRelease(frozen);
    ASSERT_TRUE(RyStringAppendNativeChars(taker, "Y", 1));
    EXPECT_EQ(TextOf(taker), text + u"Y");
    EXPECT_EQ(TextOf(writer), text + u"X");

    // The same text is frozen and thawed once more, each call consuming the reference before it,
    // so the last result is the one to release.
    RyStringRef refrozen, thawed;
    ASSERT_TRUE(RyStringCopyAndRelease(taker, refrozen));
    ASSERT_TRUE(RyStringMutableCopyAndRelease(refrozen, thawed));
    ASSERT_TRUE(RyStringAppendNativeChars(thawed, "Z", 1));
    EXPECT_EQ(TextOf(thawed), text + u"YZ");
    RyValueRelease(thawed);
}

TEST(StringStorage, UniquedStringsNeverChange)
{
    RyOwned<RyString> literal = MakeNative("never changes");
    RyOwned<RyValue> unique;
    ASSERT_TRUE(RyValueInter(literal, unique.out()));
    // The call below consumes a reference, so it is given one of its own and the one in unique
    // stays valid.
    auto *interned = static_cast<RyStringRef>(RyValueRetain(unique.get()));
    RyOwned<RyString> writer;
    // The interned value has a second holder, so this copies instead of thawing it in place.
    ASSERT_TRUE(RyStringMutableCopyAndRelease(interned, writer.out()));
    ASSERT_TRUE(RyStringAppendNativeChars(writer, "?", 1));
    EXPECT_EQ(TextOf(static_cast<RyStringRef>(unique.get())), u"never changes");

    // Even a sole owner of an interned value does not thaw it in place.
    RyStringRef sole = static_cast<RyStringRef>(RyValueRetain(unique.get()));
    // Calling out() drops what the holder had. With both holders emptied, the reference in sole is
    // the last one, as the count of 1 confirms.
    unique.out();
    literal.out();
    ASSERT_EQ(RyValueGetRetainCount(sole), 1u);
    RyStringRef thawed;
    ASSERT_TRUE(RyStringMutableCopyAndRelease(sole, thawed));
    // Thawing in place would change text that the uniquing table finds this value by, so a sole
    // owner gets a new string here, unlike in the test of releasing copies.
    EXPECT_NE(thawed, sole);
    RyValueRelease(thawed);
}

// An integer is an optional minus sign followed by digits, with no leading zero unless the number
// is just "0", and nothing else in the text. "-0" passes, while "007", a leading space and "1.0"
// do not.
TEST(StringStorage, IntegerText)
{
    struct Row
    {
        const char *text;
        bool integer;
    } rows[] = {{"0", true},    {"-0", true},  {"123", true},  {"-45", true},
                {"", false},    {"-", false},  {"007", false}, {"01", false},
                {"1e3", false}, {" 1", false}, {"1.0", false}, {"12a", false}};
    for (const Row &row : rows)
        EXPECT_EQ(RyStringIsInteger(MakeNative(row.text)), row.integer) << row.text;
}

// The text has four units: the euro sign, U+4E00, then 0xD834 and 0xDD1E for U+1D11E. Reading a
// code point at index 2 joins the pair; at index 3 it starts in the middle and gives the second
// half as it stands.
TEST(StringStorage, CharacterAccess)
{
    RyOwned<RyString> string = MakeString(u"\u20AC\u4E00\U0001D11E");
    EXPECT_EQ(RyStringGetCharAtIndex(string, 0), 0x20AC);
    EXPECT_EQ(RyStringGetNativeCharAtIndex(string, 0), '\x80');
    // U+4E00 has no native byte, so reading it as one gives a question mark, and the string itself
    // is not converted.
    EXPECT_EQ(RyStringGetNativeCharAtIndex(string, 1), '?');
    EXPECT_EQ(RyStringGetCodepointAtIndex(string, 2), 0x1D11Eu);
    EXPECT_EQ(RyStringGetCodepointAtIndex(string, 3), 0xDD1Eu);

    char16_t units[8] = {};
    // The range asks for ten units from index 1 and is cut to the three that exist. The return
    // value is the number written, so a range past the end writes nothing and returns 0.
    EXPECT_EQ(RyStringGetChars(string, {1, 10}, units), 3u);
    EXPECT_EQ(units[0], 0x4E00);
    char native[8] = {};
    EXPECT_EQ(RyStringGetNativeChars(string, {0, 2}, native), 2u);
    EXPECT_EQ(std::string(native, 2), "\x80?");
    EXPECT_EQ(RyStringGetChars(string, {9, 1}, units), 0u);

    // A first half with nothing after it is returned as it is; the read must not go past the end
    // in search of a second half.
    RyOwned<RyString> lone = MakeString(u"a\xD834");
    EXPECT_EQ(RyStringGetCodepointAtIndex(lone, 1), 0xD834u);
}

// Both answers mean that a property has been proved, so false can also mean that it is not known.
// A caller may take a shortcut on true but must not conclude anything from false.
TEST(StringStorage, PropertyScan)
{
    struct Row
    {
        std::u16string text;
        bool basic;
        bool trivial;
    } rows[] = {
        {u"caf\u00E9", true, true},
        {u"\r\n", true, true},
        {u"a\U0001D11E", false, false},
        // The scan is conservative: it stops at a combining sequence or at the first unit
        // without a native byte, leaving what it has not proved unknown (false).
        {u"e\u0301", false, false},
        {u"\u4E00abc", false, false},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> string;
        ASSERT_TRUE(RyStringCreateUnicodeWithChars(row.text.data(), uint32_t(row.text.size()),
                                                   string.out()));
        EXPECT_EQ(RyStringIsBasic(string), row.basic);
        EXPECT_EQ(RyStringIsTrivial(string), row.trivial);
    }
}

// The result is native when both parts and the separator have bytes for all their units. A comma
// between two native strings keeps bytes; U+4E01 in the same place forces UTF-16.
TEST(StringStorage, ConcatenationKeepsNativeStorageWhenItCan)
{
    RyOwned<RyString> left = MakeNative("ab");
    RyOwned<RyString> right = MakeNative("cd");
    RyOwned<RyString> wide = MakeString(u"\u4E00");
    struct Row
    {
        RyStringRef first;
        RyStringRef second;
        // Wider than a character so that -1 can mean no separator while every 16-bit unit remains
        // usable as one.
        int32_t separator;
        std::u16string text;
        bool native;
    } rows[] = {
        {left, right, -1, u"abcd", true},
        {left, right, u',', u"ab,cd", true},
        {left, right, 0x4E01, u"ab\u4E01cd", false},
        {left, wide, -1, u"ab\u4E00", false},
        {wide, left, 0x20AC, u"\u4E00\u20ACab", false},
        // One string on both sides gets the separator once.
        {wide, wide, u' ', u"\u4E00 \u4E00", false},
        {left, left, 0x4E01, u"ab\u4E01ab", false},
        {kRyEmptyString, kRyEmptyString, -1, u"", true},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyString> joined;
        if (row.separator < 0)
            ASSERT_TRUE(RyStringCreateWithStrings(joined.out(), row.first, row.second));
        else
            ASSERT_TRUE(RyStringCreateWithStringsAndSeparator(joined.out(), char16_t(row.separator),
                                                              row.first, row.second));
        EXPECT_EQ(TextOf(joined), row.text);
        EXPECT_EQ(RyStringIsNative(joined), row.native);
    }
}

// The conversion loses text. "e" and the combining accent become the one byte 0xE9 and U+4E00
// becomes a question mark, so three units turn into two bytes.
TEST(StringStorage, LossyNativeConversionChangesOnlyPrivateText)
{
    const std::u16string text = u"e\u0301\u4E00";

    // A mutable string that nobody else holds becomes native in place.
    RyOwned<RyString> own = MakeMutable(text);
    // Asking for the C string is what converts the mutable string, and its length changes from 3
    // to 2 with it. Offsets taken before such a call no longer fit the text afterwards.
    EXPECT_STREQ(RyStringGetCString(own), "\xE9?");
    EXPECT_TRUE(RyStringIsNative(own));
    EXPECT_EQ(RyStringGetLength(own), 2u);

    // An immutable string others may share keeps its text; the native form is a private copy.
    RyOwned<RyString> shared = MakeString(text);
    RyOwned<RyValue> unique;
    ASSERT_TRUE(RyValueInter(shared, unique.out()));
    auto *interned = static_cast<RyStringRef>(unique.get());
    uint32_t length = 0;
    // The pointer and length describe the private native form, so the length here is 2 although
    // the string itself still has three units.
    const char *native = RyStringGetNativeCharPtrAndLength(interned, length);
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(std::string(native, length), "\xE9?");
    EXPECT_EQ(TextOf(interned), text);
    EXPECT_FALSE(RyStringIsNative(interned));

    // The uniquing table still finds it by its unchanged text.
    RyOwned<RyString> equal = MakeString(text);
    // An equal string made afresh must lead to the same unique value, which would fail if the
    // conversion had altered the interned text.
    RyOwned<RyValue> again;
    ASSERT_TRUE(RyValueInter(equal, again.out()));
    EXPECT_EQ(again.get(), unique.get());

    // Storage copies convert privately too.
    RyOwned<RyString> native_copy;
    ASSERT_TRUE(RyStringNativeCopy(shared, native_copy.out()));
    EXPECT_TRUE(RyStringIsNative(native_copy));
    EXPECT_EQ(TextOf(native_copy), u"\u00E9?");
    EXPECT_EQ(TextOf(shared), text);
}

TEST(StringStorage, StorageConversionsKeepTheText)
{
    RyOwned<RyString> native = MakeNative("caf\xE9 \x80");
    RyOwned<RyString> unicode_copy;
    ASSERT_TRUE(RyStringUnicodeCopy(native, unicode_copy.out()));
    EXPECT_FALSE(RyStringIsNative(unicode_copy));
    EXPECT_EQ(TextOf(unicode_copy), u"caf\u00E9 \u20AC");
    EXPECT_TRUE(RyValueIsEqualTo(native, unicode_copy));

    // Asking for UTF-16 units changes the native string's own storage. Index 5 is the euro sign,
    // which was byte 0x80, and a zero unit follows the sixth character.
    const char16_t *units = RyStringGetCharPtr(native);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(units[5], 0x20AC);
    EXPECT_EQ(units[6], 0);
    // This getter converts nothing, so it gives null while the string is UTF-16. RyStringNativize
    // brings the bytes back, and the text survives both ways because every character in it has a
    // byte.
    EXPECT_EQ(RyStringGetNativeCharPtr(native), nullptr);
    ASSERT_TRUE(RyStringNativize(native));
    EXPECT_TRUE(RyStringIsNative(native));
    EXPECT_STREQ(RyStringGetNativeCharPtr(native), "caf\xE9 \x80");
}

// Unlike RyStringGetCharPtr, this getter gives null for native text instead of converting it, so a
// caller can try it first and take the byte path on null.
TEST(StringStorage, UnicodeUnitsAreReadWhereTheyLieAndNativeTextIsLeftAsItIs)
{
    RyOwned<RyString> native = MakeNative("caf\xE9");
    EXPECT_EQ(RyStringGetUnicodeCharPtr(native), nullptr);
    EXPECT_TRUE(RyStringIsNative(native)) << "asking converts nothing";

    RyOwned<RyString> unicode;
    ASSERT_TRUE(RyStringUnicodeCopy(native, unicode.out()));
    const char16_t *units = RyStringGetUnicodeCharPtr(unicode);
    ASSERT_NE(units, nullptr);
    EXPECT_EQ(std::u16string(units, 4), u"caf\u00E9");
    EXPECT_EQ(RyStringGetCharPtr(unicode), units) << "the same storage";
    RyOwned<RyString> shared;
    ASSERT_TRUE(RyStringCopy(unicode, shared.out()));
    // A copy of an immutable string shares its storage, so the address of the units is the same.
    EXPECT_EQ(RyStringGetUnicodeCharPtr(shared), units);
}

// A value can be stored with a string so that its text need not be parsed again. A mutable copy
// has it while it still reads the original's text.
TEST(StringStorage, NumericCache)
{
    RyOwned<RyString> immutable = MakeNative("12.5");
    double value = 0;
    EXPECT_FALSE(RyStringGetNumericValue(immutable, value));
    ASSERT_TRUE(RyStringSetNumericValue(immutable, 12.5));
    ASSERT_TRUE(RyStringGetNumericValue(immutable, value));
    EXPECT_EQ(value, 12.5);

    RyOwned<RyString> reader;
    ASSERT_TRUE(RyStringMutableCopy(immutable, reader.out()));
    ASSERT_TRUE(RyStringGetNumericValue(reader, value));
    ASSERT_TRUE(RyStringAppendNativeChars(reader, "5", 1));
    // The text is now "12.55", so the old 12.5 must be gone. The string is mutable and could
    // change again, so storing a new value is refused too, even one that matches the text.
    EXPECT_FALSE(RyStringGetNumericValue(reader, value));
    EXPECT_FALSE(RyStringSetNumericValue(reader, 12.55));
}

// Once the create call succeeds, the buffer belongs to the string and is not freed here; releasing
// the string ends its life.
TEST(StringStorage, BuffersHandedOverBecomeStorage)
{
    char *buffer;
    ASSERT_TRUE(RyMemoryAllocateUnits(3, buffer));
    // Three characters go into a buffer of three, with no terminator. The zero read at index 3
    // below must therefore come from the create call, which had to find room for it.
    std::memcpy(buffer, "abc", 3);
    RyStringRef string;
    ASSERT_TRUE(RyStringCreateWithNativeCharsAndRelease(buffer, 3, string));
    EXPECT_EQ(TextOf(string), u"abc");
    EXPECT_EQ(RyStringGetNativeCharPtr(string)[3], 0);
    RyValueRelease(string);

    char16_t *units;
    // The UTF-16 call takes its buffer over in the same way.
    ASSERT_TRUE(RyMemoryAllocateUnits(2, units));
    units[0] = 0x4E00;
    units[1] = u'x';
    ASSERT_TRUE(RyStringCreateWithCharsAndRelease(units, 2, string));
    EXPECT_EQ(TextOf(string), u"\u4E00x");
    RyValueRelease(string);
}

// Native strings of a few dozen characters reuse the buffers of those released before them.
// Whatever path then writes to a reused buffer (an append in place, a copy that takes the buffer
// over from the original it alone holds and grows it, a change to UTF-16, a compaction) keeps to
// its room, and a string made afterwards from the same buffer never shows another's text.
TEST(StringStorage, ReusedBuffersKeepEveryStringsTextThroughEveryChange)
{
    // The lengths lie at the edges of the reused sizes, 31 to 33 and 63 to 64, with a few between
    // them. Each row names one path that writes to the buffer or gives it up.
    struct Row
    {
        uint32_t length;
        const char *change;
    } rows[] = {
        {31, "append"},  {32, "append"},  {47, "append"},    {63, "append"},    {64, "append"},
        {32, "thaw"},    {63, "thaw"},    {40, "take over"}, {63, "take over"}, {40, "unicode"},
        {63, "unicode"}, {33, "compact"}, {63, "compact"},   {50, "release"},
    };
    for (const Row &row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.length << " " << row.change);
        // A released string of the same size first, so that its buffer is the one reused.
        std::string filler(row.length, 'f');
        RyStringRef gone;
        ASSERT_TRUE(RyStringCreateWithNativeChars(filler.data(), row.length, gone));
        RyValueRelease(gone);

        std::string text;
        // The letters run through the alphabet and the fillers repeat one letter, so leftovers
        // from an earlier string are easy to tell from the text.
        for (uint32_t i = 0; i < row.length; i++)
            text += char('a' + i % 26);
        RyStringRef string;
        ASSERT_TRUE(RyStringCreateWithNativeChars(text.data(), row.length, string));
        EXPECT_EQ(TextOf(string), std::u16string(text.begin(), text.end()));
        // Seventy more characters take every row past the room it started with: the shortest goes
        // from 31 to 101. They are added one at a time, so the spare room is used up before the
        // buffer has to grow.
        std::string tail(70, 'x');
        std::u16string expected(text.begin(), text.end());
        std::string change = row.change;
        if (change == "append" || change == "thaw")
        {
            RyStringRef copy;
            // The two paths differ in who still holds the original. For "append" the reference is
            // consumed and the string can be changed in place; for "thaw" the original stays held
            // and is read again after the writes.
            if (change == "append")
                ASSERT_TRUE(RyStringMutableCopyAndRelease(string, copy));
            else
                ASSERT_TRUE(RyStringMutableCopy(string, copy));
            for (char c : tail)
                ASSERT_TRUE(RyStringAppendNativeChars(copy, &c, 1));
            EXPECT_EQ(TextOf(copy), expected + std::u16string(tail.begin(), tail.end()));
            if (change == "thaw")
            {
                EXPECT_EQ(TextOf(string), expected);
                RyValueRelease(string);
            }
            RyValueRelease(copy);
        }
        else if (change == "take over")
        {
            // The copy is the only holder of the original when it first writes: it takes the
            // original's buffer over.
            RyStringRef copy;
            ASSERT_TRUE(RyStringMutableCopy(string, copy));
            RyValueRelease(string);
            for (char c : tail)
                ASSERT_TRUE(RyStringAppendNativeChars(copy, &c, 1));
            EXPECT_EQ(TextOf(copy), expected + std::u16string(tail.begin(), tail.end()));
            RyValueRelease(copy);
        }
        else if (change == "unicode")
        {
            RyStringRef copy;
            ASSERT_TRUE(RyStringMutableCopyAndRelease(string, copy));
            // U+4E00 has no native byte, so the append must move the text to UTF-16, where each
            // character takes twice the space it had in the reused buffer.
            ASSERT_TRUE(RyStringAppendChars(copy, u"\u20AC\u4E00", 2));
            EXPECT_FALSE(RyStringIsNative(copy));
            EXPECT_EQ(TextOf(copy), expected + u"\u20AC\u4E00");
            RyValueRelease(copy);
        }
        else if (change == "compact")
        {
            RyStringRef copy;
            ASSERT_TRUE(RyStringMutableCopyAndRelease(string, copy));
            // One character is added so that the string has been written to before it is frozen,
            // and freezing then has a used buffer to trim.
            ASSERT_TRUE(RyStringAppendNativeChars(copy, "!", 1));
            RyStringRef frozen;
            ASSERT_TRUE(RyStringCopyAndRelease(copy, frozen));
            EXPECT_EQ(TextOf(frozen), expected + u"!");
            RyValueRelease(frozen);
        }
        else
            RyValueRelease(string);
        // The next string of the size reads its own text only.
        std::string next(row.length, 'n');
        // The buffer given up by this row may come back here. Reading exactly the "n" characters
        // shows that neither old text nor an old length came with it.
        RyStringRef after;
        ASSERT_TRUE(RyStringCreateWithNativeChars(next.data(), row.length, after));
        EXPECT_EQ(TextOf(after), std::u16string(next.begin(), next.end()));
        RyValueRelease(after);
    }
}

// Text of every length a reused buffer takes, and just outside them, read from an unaligned
// place in a longer text and written over a buffer that held other characters: the string holds
// exactly the characters it was given, ended where they end.
TEST(StringStorage, TextOfEveryReusedLengthIsCopiedExactly)
{
    // Since 7 and 95 have no common factor, the 80 characters all differ, and they stay within
    // printable ASCII. A copy that starts at the wrong place or drops a character therefore cannot
    // match by chance.
    std::string source;
    for (uint32_t i = 0; i < 80; i++)
        source += char(' ' + (i * 7) % 95);
    // The longest read is 66 characters from offset 13, which ends at 79 and stays inside the 80
    // characters of the source.
    for (uint32_t length = 30; length <= 66; length++)
        for (uint32_t offset : {0u, 1u, 5u, 13u})
        {
            SCOPED_TRACE(testing::Message() << length << " from " << offset);
            std::string filler(length, '#');
            RyStringRef gone;
            ASSERT_TRUE(RyStringCreateWithNativeChars(filler.data(), length, gone));
            RyValueRelease(gone);
            std::string expected = source.substr(offset, length);
            RyStringRef string;
            ASSERT_TRUE(RyStringCreateWithNativeChars(source.data() + offset, length, string));
            uint32_t stored = 0;
            const char *chars = RyStringGetNativeCharPtrAndLength(string, stored);
            ASSERT_NE(chars, nullptr);
            EXPECT_EQ(std::string(chars, stored), expected);
            // The filler had the same length, so a missing terminator or a stray write at the end
            // of the copy would leave something other than zero here.
            EXPECT_EQ(chars[stored], 0);
            EXPECT_EQ(NativeTextOf(string), expected);
            RyValueRelease(string);
        }
}

// Short native text lies in its record's own block, which can neither grow nor be freed alone:
// every change that would write, widen or take over such a string's storage must leave each
// holder its own text, and the sanitizer sees every block freed once.
TEST(StringStorage, ShortTextsKeepTheirTextThroughEveryChange)
{
    // Each name is a different way for a string to lose or share the storage inside its record.
    const char *changes[] = {"append",       "thaw",   "take over", "widen",
                             "widen shared", "freeze", "name"};
    for (uint32_t length : {1u, 7u, 8u, 31u})
        for (const char *change_text : changes)
        {
            std::string change = change_text;
            SCOPED_TRACE(testing::Message() << length << " " << change);
            std::string text;
            for (uint32_t i = 0; i < length; i++)
                text += char('a' + i % 26);
            std::u16string expected(text.begin(), text.end());
            // The tail has 39 characters, more than the longest text of 31, so the result cannot
            // stay in the record: even a text of one character ends at 40.
            const std::u16string tail = u"-and-a-tail-longer-than-the-text-itself";
            // A longer string's record released first, so that the short one may take its cell
            // from the pool of free cells.
            RyStringRef longer;
            ASSERT_TRUE(RyStringCreateWithNativeChars(std::string(40, 'L').data(), 40, longer));
            RyValueRelease(longer);
            RyStringRef string;
            ASSERT_TRUE(RyStringCreateWithNativeChars(text.data(), length, string));
            // The text is checked before any change, so a failure here points to creation in a
            // reused cell and not to the path under test.
            ASSERT_EQ(TextOf(string), expected);
            if (change == "append" || change == "thaw" || change == "take over")
            {
                RyStringRef copy;
                if (change == "append")
                    ASSERT_TRUE(RyStringMutableCopyAndRelease(string, copy));
                else
                    ASSERT_TRUE(RyStringMutableCopy(string, copy));
                // Released before the first write, the original is held by the copy alone. Its
                // characters lie inside its record, so the copy cannot simply keep them as a
                // buffer of its own.
                if (change == "take over") RyValueRelease(string);
                for (char16_t unit : tail)
                {
                    char c = char(unit);
                    ASSERT_TRUE(RyStringAppendNativeChars(copy, &c, 1));
                }
                EXPECT_EQ(TextOf(copy), expected + tail);
                if (change == "thaw")
                {
                    EXPECT_EQ(TextOf(string), expected);
                    RyValueRelease(string);
                }
                RyValueRelease(copy);
            }
            else if (change == "widen" || change == "widen shared")
            {
                // Asking for UTF-16 units gives the string new storage in place, which every
                // holder then reads.
                RyStringRef holder = change == "widen shared" ? RyValueRetain(string) : nullptr;
                const char16_t *units = RyStringGetCharPtr(string);
                ASSERT_NE(units, nullptr);
                EXPECT_EQ(std::u16string(units, length), expected);
                EXPECT_EQ(TextOf(string), expected);
                if (holder != nullptr)
                {
                    EXPECT_EQ(TextOf(holder), expected);
                    RyValueRelease(holder);
                }
                RyValueRelease(string);
            }
            else if (change == "freeze")
            {
                RyStringRef copy;
                ASSERT_TRUE(RyStringMutableCopyAndRelease(string, copy));
                // The euro sign arrives as a UTF-16 unit although it has a native byte. The test
                // asks for the right text after freezing and leaves the choice of storage open.
                ASSERT_TRUE(RyStringAppendChars(copy, u"\u20AC", 1));
                RyStringRef frozen;
                ASSERT_TRUE(RyStringCopyAndRelease(copy, frozen));
                EXPECT_EQ(TextOf(frozen), expected + u"\u20AC");
                RyValueRelease(frozen);
            }
            else
            {
                // A name keeps the string as its text; a mutable copy made from the name's text
                // writes apart from it.
                RyNameRef name;
                // The name takes over the reference to the string, so this branch releases the
                // copy and the name but not the string.
                ASSERT_TRUE(RyNameCreateAndRelease(string, name));
                RyStringRef copy;
                ASSERT_TRUE(RyStringMutableCopy(RyNameGetString(name), copy));
                // The name still reads its text from the original, so this write must go to
                // storage of the copy's own; otherwise the name itself would change.
                ASSERT_TRUE(RyStringAppendNativeChars(copy, "!", 1));
                EXPECT_EQ(TextOf(RyNameGetString(name)), expected);
                EXPECT_EQ(TextOf(copy), expected + u"!");
                RyValueRelease(copy);
                RyValueRelease(name);
            }
        }
}
