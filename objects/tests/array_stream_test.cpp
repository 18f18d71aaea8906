// Arrays in their two stored forms, and the key tests under them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "foundation/collections/list.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/memory.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/io/array_streams.h"
#include "objects/io/object_stream.h"
#include "objects/tests/array_entries_support.h"
#include "objects/tests/stream_bytes.h"
#include "script/value_helpers.h"
#include "testing/test_text.h"

namespace
{

using ArrayStreamTest = BigEndianTest;

// Owns one mutable array and fills it through chained calls: each Set returns the same object, so
// one expression can build a whole array. The conversion to RyArrayRef lets the object be passed
// straight to the library calls that take an array.
class Array
{
  public:
    // A constructor cannot use the fatal ASSERT macros, since they return from the function; a
    // failed creation is therefore recorded and the test runs on.
    Array() { EXPECT_TRUE(RyArrayCreateMutable(m_array.out())); }
    // The other overloads wrap their argument as a value and end here, so every entry goes in
    // through this one store. Because it returns a reference, a failure can only be recorded, not
    // end the test.
    Array &Set(const char *key, RyValueRef value)
    {
        RyOwned<RyName> name(RyNAME(key));
        EXPECT_TRUE(RyArrayStoreValue(m_array, false, name, value));
        return *this;
    }
    Array &Set(const char *key, const char *text) { return Set(key, RyValueOf(RySTR(text))); }
    // Stores a real number object rather than its text. The difference shows in the object stream,
    // where a number has its own kind and eight bytes of data, while the classic stream writes it
    // as text.
    Array &Set(const char *key, double real)
    {
        RyOwned<RyNumber> number;
        EXPECT_TRUE(RyNumberCreateWithReal(real, number.out()));
        return Set(key, RyValueOf(number.get()));
    }
    Array &Set(const char *key, Array &nested) { return Set(key, RyValueOf(nested.get())); }
    RyArrayRef get() const { return m_array; }
    operator RyArrayRef() const { return m_array; }

  private:
    RyOwned<RyArray> m_array;
};

// Reads any value as text, so a stored number 1.5 compares as "1.5". A key that is not there gives
// a marker text, which keeps a missing entry apart from one whose value is empty and makes the
// failed comparison readable.
std::u16string TextAt(RyArrayRef array, const char *key)
{
    RyOwned<RyName> name(RyNAME(key));
    RyValueRef value = nullptr;
    if (!RyArrayFetchValue(array, false, name, value)) return u"<missing>";
    RyOwned<RyString> text;
    EXPECT_TRUE(RyValueCopyAsText(value, text.out()));
    return TextOf(text);
}

// Only the plain decimal spelling counts as an integer: "0", "12" and "-3" pass, while a leading
// zero as in "01", a fraction, the empty key and letters do not.
TEST_F(ArrayStreamTest, KeysThatAreIntegers)
{
    const std::pair<const char *, bool> rows[] = {
        {"0", true},    {"01", false}, {"12", true}, {"-3", true},
        {"1.5", false}, {"", false},   {"x", false},
    };
    for (const auto &[key, integer] : rows)
    {
        RyOwned<RyName> name(RyNAME(key));
        int32_t value = 0;
        EXPECT_EQ(RyUtilKeyToInteger(name, value), integer) << key;
    }
    // A cached number counts truncated.
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithCString("2.7", text.out()));
    // The attached number decides here, not the spelling: "1.5" without one is refused above,
    // while "2.7" with 2.7 attached is accepted and gives 2.
    ASSERT_TRUE(RyStringSetNumericValue(text, 2.7));
    RyOwned<RyName> cached;
    ASSERT_TRUE(RyNameCreate(text, cached.out()));
    int32_t value = 0;
    ASSERT_TRUE(RyUtilKeyToInteger(cached, value));
    EXPECT_EQ(value, 2);
}

// A sequence must have the keys 1 to n without a hole. The start query is wider and takes an
// unbroken run from another first key: 2, 3, 4 is no sequence but starts at 2, and 1, 3 fails
// both.
TEST_F(ArrayStreamTest, SequencesAndTheirStart)
{
    Array one_to_three, two_to_four, gap;
    one_to_three.Set("1", "a").Set("2", "b").Set("3", "c");
    two_to_four.Set("2", "a").Set("3", "b").Set("4", "c");
    gap.Set("1", "a").Set("3", "b");
    int32_t first = 0;
    EXPECT_TRUE(RyUtilArrayIsSequence(one_to_three));
    EXPECT_FALSE(RyUtilArrayIsSequence(two_to_four));
    ASSERT_TRUE(RyUtilArrayGetSequenceStart(two_to_four, first));
    EXPECT_EQ(first, 2);
    EXPECT_FALSE(RyUtilArrayIsSequence(gap));
    EXPECT_FALSE(RyUtilArrayGetSequenceStart(gap, first));
}

// Emptiness is not falsehood: zero and false are values and count as filled, while a list without
// elements is empty. The empty string is not an array, although the object stream stores an empty
// array just like an empty text.
TEST_F(ArrayStreamTest, EmptinessOfValues)
{
    RyOwned<RyList> list;
    ASSERT_TRUE(RyListCreateMutable(',', list.out()));
    EXPECT_TRUE(RyValueIsEmpty(RyValueOf(list.get())));
    EXPECT_FALSE(RyValueIsEmpty(RyValueOf(kRyZero)));
    EXPECT_FALSE(RyValueIsEmpty(RyValueOf(kRyFalse)));
    EXPECT_TRUE(RyValueIsArray(RyValueOf(kRyEmptyArray)));
    EXPECT_FALSE(RyValueIsArray(RyValueOf(kRyEmptyString)));
}

TEST_F(ArrayStreamTest, TheClassicStreamByteForByte)
{
    Array nested;
    nested.Set("x", "y");
    Array array;
    // The keys go in as a, the empty key, n, deep, but the stream holds them sorted: the empty
    // key, a, n. The key length is one byte and counts the closing zero, so "a" has 02; the value
    // length takes two bytes and counts no zero.
    array.Set("a", "bc").Set("", "d").Set("n", 2.0).Set("deep", nested);
    std::string bytes = Written([&](RyIOHandle *h) { return RyUtilArraySave(array, h); });
    // Three entries (the nested array is left out), then key and value each, by key; the
    // number is written as its text.
    std::string expected = BytesOfHex("00000003"
                                      "01 00   0001 64"   // the empty key: "d"
                                      "02 6100 0002 6263" // a: "bc"
                                      "02 6e00 0001 32"); // n: "2"
    EXPECT_EQ(HexOf(bytes), HexOf(expected));
    Array read;
    ReadHandle handle(bytes);
    ASSERT_EQ(RyUtilArrayLoad(read, handle), kRyIOStatusNormal);
    // Three and not four, because the nested array never reached the stream.
    EXPECT_EQ(RyArrayGetCount(read), 3u);
    EXPECT_EQ(TextAt(read, "a"), u"bc");
    EXPECT_EQ(TextAt(read, ""), u"d");
    EXPECT_EQ(TextAt(read, "n"), u"2");
}

TEST_F(ArrayStreamTest, ALongValueSwitchesEveryLengthToFourBytes)
{
    // 70000 is above 65535, the most a two-byte length can hold, so this one value forces the wide
    // form on the whole stream.
    std::string long_text(70000, 'L');
    RyOwned<RyString> text;
    ASSERT_TRUE(RyStringCreateWithCString(long_text.c_str(), text.out()));
    Array array;
    array.Set("long", RyValueOf(text.get())).Set("s", "z");
    std::string bytes = Written([&](RyIOHandle *h) { return RyUtilArraySave(array, h); });
    ASSERT_GE(bytes.size(), 4u);
    // The first word carries both facts: the bit 0x40000000 announces four-byte lengths and the
    // rest is the count, here 2.
    EXPECT_EQ(HexOf(bytes.substr(0, 4)), "40000002");
    // Every value, the short one too, has a 4-byte length.
    EXPECT_NE(bytes.find(BytesOfHex("02 7300 00000001 7a")), std::string::npos);
    Array read;
    ReadHandle handle(bytes);
    ASSERT_EQ(RyUtilArrayLoad(read, handle), kRyIOStatusNormal);
    EXPECT_EQ(TextAt(read, "long").size(), 70000u);
    EXPECT_EQ(TextAt(read, "s"), u"z");
}

// One array with a single entry and the bytes it must give. The spaces in hex only separate the
// fields; the test passes the text through BytesOfHex before it compares.
struct EntryRow
{
    const char *name;
    std::function<void(Array &)> fill;
    const char *hex;
};

// The size field counts the entry from its kind byte on, less one. For "t" that is 1 kind, 4 size,
// 2 key, 4 text length and 2 text bytes, 13 in all, so 0x0c is stored. A null has no value bytes:
// 1 + 4 + 2 is 7, stored as 6.
TEST_F(ArrayStreamTest, ObjectStreamArraysByteForByte)
{
    // Count, one entry (kind, entry size - 1, key and its zero, value), end byte.
    const EntryRow rows[] = {
        {"text", [](Array &a) { a.Set("t", "hi"); }, "00000001 02 0000000c 7400 00000002 6869 00"},
        {"number", [](Array &a) { a.Set("n", 1.5); },
         "00000001 03 0000000e 6e00 3ff8000000000000 00"},
        {"true", [](Array &a) { a.Set("b", RyValueOf(kRyTrue)); },
         "00000001 02 0000000e 6200 00000004 74727565 00"},
        {"null", [](Array &a) { a.Set("z", kRyNull); }, "00000001 01 00000006 7a00 00"},
        {"empty array", [](Array &a) { a.Set("e", RyValueOf(kRyEmptyArray)); },
         "00000001 02 0000000a 6500 00000000 00"},
        {"nested",
         [](Array &a)
         {
             // A nested array is written whole inside its entry, with its own count and end byte.
             // The inner one takes 4 + 15 + 1 = 20 bytes and the outer entry 7 more, 27 in all,
             // stored as 0x1a. The last two zeros end the inner and then the outer array.
             Array inner;
             inner.Set("k", 1.5);
             a.Set("a", inner);
         },
         "00000001 05 0000001a 6100 00000001 03 0000000e 6b00 3ff8000000000000 00 00"},
    };
    for (const EntryRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        Array array;
        row.fill(array);
        std::string bytes = WrittenToObjectStream(array, false);
        EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex(row.hex)));
        // Measuring must agree with writing to the byte, count and end byte included: 4 + 13 + 1 =
        // 18 for the row "text".
        EXPECT_EQ(RyUtilArrayMeasure(array, false), bytes.size());
    }
}

TEST_F(ArrayStreamTest, ObjectStreamArraysReadBack)
{
    Array inner;
    inner.Set("k", 1.5);
    Array array;
    array.Set("t", "hi").Set("e", RyValueOf(kRyEmptyArray)).Set("a", inner);
    std::string bytes = WrittenToObjectStream(array, false);
    EXPECT_EQ(RyUtilArrayMeasure(array, false), bytes.size());
    Array read;
    ReadHandle handle(bytes);
    // The stream is told how many bytes it may take; a text length that runs past them makes the
    // load fail, as the damaged rows further down show.
    RyObjectInputStream stream(handle, uint32_t(bytes.size()), false);
    ASSERT_EQ(RyUtilArrayLoadFromObjectStream(read, stream), kRyIOStatusNormal);
    EXPECT_EQ(TextAt(read, "t"), u"hi");
    // The empty nested array comes back as an empty string.
    EXPECT_EQ(TextAt(read, "e"), u"");
    RyOwned<RyName> key(RyNAME("a"));
    RyValueRef nested = nullptr;
    ASSERT_TRUE(RyArrayFetchValue(read, false, key, nested));
    // Must be fatal: the next line casts the value to an array without asking again.
    ASSERT_TRUE(RyValueIsArray(nested));
    EXPECT_EQ(TextAt(RyValueAs<RyArray>(nested), "k"), u"1.5");
}

TEST_F(ArrayStreamTest, ArraysOnlyModeKeepsTheCountAndWritesOnlyArrays)
{
    Array nested;
    nested.Set("k", "v");
    Array array;
    array.Set("flat", "x").Set("a", nested);
    std::string bytes = WrittenToObjectStream(array, true);
    // The count still says 2 although one entry follows, so a reader cannot use it to know when to
    // stop.
    EXPECT_EQ(HexOf(bytes.substr(0, 4)), "00000002");
    EXPECT_EQ(bytes.find("flat"), std::string::npos);
    EXPECT_EQ(RyUtilArrayMeasure(array, true), bytes.size());
    Array flat_only;
    flat_only.Set("flat", "x");
    // Without a nested array there is nothing to write in this mode, not even a count and an end
    // byte, and the measure is 0 rather than 5.
    EXPECT_EQ(RyUtilArrayMeasure(flat_only, true), 0u);
}

TEST_F(ArrayStreamTest, TheReaderIgnoresCountAndSizesAndReadsKindFourAsANumber)
{
    // The count and the entry size are nonsense on purpose of the test; the end byte alone closes
    // the array. Kind 4 is followed by eight bytes like kind 3, and 4004000000000000 is the real
    // 2.5.
    std::string bytes = BytesOfHex("ffffffff 04 deadbeef 6e00 4004000000000000 00");
    Array read;
    ReadHandle handle(bytes);
    RyObjectInputStream stream(handle, uint32_t(bytes.size()), false);
    ASSERT_EQ(RyUtilArrayLoadFromObjectStream(read, stream), kRyIOStatusNormal);
    EXPECT_EQ(TextAt(read, "n"), u"2.5");
}

// Each row breaks one thing: a kind the reader does not know, a text length of 0x7fffffff with no
// bytes behind it, and data that stop after a complete null entry. The last shows that running out
// of bytes is not taken as the end of the array.
TEST_F(ArrayStreamTest, DamagedObjectStreamArraysFail)
{
    const std::pair<const char *, const char *> rows[] = {
        {"unknown kind", "00000001 07 00000000 6b00"},
        {"text length past the end", "00000001 02 00000000 6b00 7fffffff"},
        {"no end byte", "00000001 01 00000000 6b00"},
    };
    for (const auto &[name, hex] : rows)
    {
        std::string bytes = BytesOfHex(hex);
        Array read;
        ReadHandle handle(bytes);
        RyObjectInputStream stream(handle, uint32_t(bytes.size()), false);
        EXPECT_EQ(RyUtilArrayLoadFromObjectStream(read, stream), kRyIOStatusError) << name;
    }
}

} // namespace

namespace
{

// Keys that share their first eight bytes, are prefixes of each other, differ only in case,
// hold bytes above 0x7F or are held as UTF-16: the stored order is that of their texts
// compared exactly, however the sort gets there.
TEST_F(ArrayStreamTest, EntriesComeInTheExactOrderOfTheirKeys)
{
    // Digits get no special order here: as texts, "1", "10" and "100" all come before "9".
    // "abcdefgh" comes before each longer key that begins with it, and the one continued by U+0001
    // comes before the one continued by "1".
    const std::u16string keys[] = {u"abcdefgh1",
                                   u"abcdefgh",
                                   u"abcdefgh\u0001",
                                   u"abcdefg",
                                   u"Zebra",
                                   u"zebra",
                                   u"\u00e9t\u00e9",
                                   u"\u4e2d",
                                   u"",
                                   u"10",
                                   u"9",
                                   u"1",
                                   u"100",
                                   u"abcdefghZ",
                                   u"\u00ff",
                                   u"~"};
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyArrayCreateMutable(array.out()));
    std::vector<RyOwned<RyName>> names;
    for (const std::u16string &key : keys)
    {
        RyOwned<RyName> name;
        ASSERT_TRUE(RyNameCreateWithChars(key.data(), uint32_t(key.size()), name.out()));
        // Only the keys matter, so every value is null. "Zebra" and "zebra" must stay two entries,
        // since the helper requires as many entries as there are names.
        ASSERT_TRUE(RyArrayStoreValue(array, true, name, kRyNull));
        // The name is moved only after the store has used it. The helper sorts this list by itself
        // and takes the result as the expected order.
        names.push_back(std::move(name));
    }
    ExpectEntriesInExactKeyOrder(array, names);
}

} // namespace

namespace
{

// Keys that are plain decimals are stored by index and the rest by name, repeated texts are
// shared: what comes back is the same array, merged over what the target held.
TEST_F(ArrayStreamTest, ObjectStreamKeysOfEveryShapeReadBackAndMerge)
{
    Array array;
    // The keys sit on both sides of the plain-decimal rule: "1" and "0" against "01", "+1" and "
    // 1", and the largest 32-bit integer against the next number, which no longer fits.
    const char *keys[] = {"1", "01", "+1", " 1", "0", "2147483647", "2147483648", "inner", ""};
    for (const char *key : keys)
    {
        Array nested;
        // The nested arrays repeat keys and a value text of the outer one, so shared texts occur
        // across levels and not just among neighbours.
        nested.Set("inner", "x").Set("1", "a property value");
        array.Set(key, "a property value").Set((std::string(key) + "n").c_str(), nested);
    }
    array.Set("5", "five");
    std::string bytes = WrittenToObjectStream(array, false);
    Array read;
    // One key that the stream also holds and one that it does not: loading replaces the first and
    // leaves the second, hence the count of one more than the source.
    read.Set("5", "old").Set("kept", "yes");
    ReadHandle handle(bytes);
    RyObjectInputStream stream(handle, uint32_t(bytes.size()), false);
    ASSERT_EQ(RyUtilArrayLoadFromObjectStream(read, stream), kRyIOStatusNormal);
    EXPECT_EQ(RyArrayGetCount(read), RyArrayGetCount(array) + 1);
    EXPECT_EQ(TextAt(read, "5"), u"five");
    EXPECT_EQ(TextAt(read, "kept"), u"yes");
    RyOwned<RyName> kept(RyNAME("kept"));
    ASSERT_TRUE(RyArrayRemoveValue(read, false, kept));
    // With the extra key gone, writing again must give the same bytes. That compares every key,
    // value and nested array at once.
    EXPECT_EQ(WrittenToObjectStream(read, false), bytes);
}

} // namespace
