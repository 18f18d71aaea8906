// Tagged values byte for byte, kind by kind, and what the reader refuses.
#include <gtest/gtest.h>

#include "foundation/collections/array.h"
#include "foundation/collections/data.h"
#include "foundation/collections/list.h"
#include "foundation/collections/proper_list.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/io/primitives.h"
#include "objects/tests/stream_bytes.h"

namespace
{

using TaggedValueTest = BigEndianTest;

RyOwned<RyName> Name(const char *text)
{
    return RyOwned<RyName>(RyNAME(text));
}

// An array of the given keys, each holding its key's text.
RyArrayRef ArrayOf(std::initializer_list<const char *> keys)
{
    // The caller owns the array, which is still mutable, and has to release it. The temporary name
    // lives to the end of its store.
    RyArrayRef array = nullptr;
    EXPECT_TRUE(RyArrayCreateMutable(array));
    for (const char *key : keys)
        EXPECT_TRUE(RyArrayStoreValue(array, true, Name(key).get(), RyValueOf(RySTR(key))));
    return array;
}

struct TagRow
{
    const char *name;
    // Gives a reference the caller has to release, hence the retain around shared constants.
    std::function<RyValueRef()> make;
    const char *hex;
};

TEST_F(TaggedValueTest, EveryKindWritesItsTagAndPayload)
{
    const TagRow rows[] = {
        {"null", [] { return RyValueRetain(kRyNull); }, "00"},
        {"false", [] { return RyValueRetain(RyValueOf(kRyFalse)); }, "01"},
        {"true", [] { return RyValueRetain(RyValueOf(kRyTrue)); }, "02"},
        {"integer -2",
         []
         {
             RyNumberRef n;
             EXPECT_TRUE(RyNumberCreateWithInteger(-2, n));
             return RyValueOf(n);
         },
         "03 fffffffe"},
        {"real 1.5",
         []
         {
             // Unlike the counts and integers, which go high byte first, the real goes low byte
             // first: 1.5 is 3ff8000000000000 as a double and so ends in f83f.
             RyNumberRef n;
             EXPECT_TRUE(RyNumberCreateWithReal(1.5, n));
             return RyValueOf(n);
         },
         "04 000000000000f83f"},
        {"empty name", [] { return RyValueRetain(RyValueOf(kRyEmptyName)); }, "05"},
        {"name", [] { return RyValueOf(RyNAME("ab")); }, "06 0002 6162"},
        {"empty string", [] { return RyValueRetain(RyValueOf(kRyEmptyString)); }, "07"},
        {"string", [] { return RyValueRetain(RyValueOf(RySTR("xyz"))); }, "08 0003 78797a"},
        {"empty data", [] { return RyValueRetain(RyValueOf(kRyEmptyData)); }, "09"},
        {"data",
         []
         {
             RyDataRef d;
             EXPECT_TRUE(RyDataCreateWithBytes("\x01\x02", 2, d));
             return RyValueOf(d);
         },
         "0a 00000002 0102"},
        {"empty array", [] { return RyValueRetain(RyValueOf(kRyEmptyArray)); }, "0b"},
        // Keys 1 and 2: a sequence, values in index order.
        {"sequence",
         [] {
             // Key 2 goes in first, so insertion order would give 32 before 31. Each element holds
             // its key's text, which shows the order though the keys themselves are not written.
             return RyValueOf(ArrayOf({"2", "1"}));
         },
         "0c 00000002 08 0001 31 08 0001 32"},
        {"keyed array", [] { return RyValueOf(ArrayOf({"a"})); }, "0d 00000001 0001 61 08 0001 61"},
        {"empty list", [] { return RyValueRetain(RyValueOf(kRyEmptyProperList)); }, "0e"},
        {"list",
         []
         {
             RyProperListRef l;
             RyValueRef values[] = {RyValueOf(kRyTrue), kRyNull};
             EXPECT_TRUE(RyProperListCreate(values, 2, l));
             return RyValueOf(l);
         },
         "0f 00000002 02 00"},
    };
    for (const TagRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyValue> value(row.make());
        std::string bytes = Written([&](RyIOHandle *h) { return RyIOWriteValue(value, h); });
        EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex(row.hex)));
        ReadHandle handle(bytes);
        RyOwned<RyValue> read;
        ASSERT_EQ(RyIOReadValue(read.out(), handle), kRyIOStatusNormal);
        EXPECT_TRUE(RyValueIsEqualTo(read, value));
    }
}

TEST_F(TaggedValueTest, AnArrayWithAGapIsWrittenWithItsKeys)
{
    // Two elements but a highest index of 3, so the values alone would not tell a reader where the
    // second belongs.
    RyOwned<RyArray> array(ArrayOf({"1", "3"}));
    std::string bytes =
        Written([&](RyIOHandle *h) { return RyIOWriteValue(RyValueOf(array.get()), h); });
    ASSERT_FALSE(bytes.empty());
    // 13 is 0d, the tag of a keyed array; a sequence has 12.
    EXPECT_EQ(uint8_t(bytes[0]), 13);
    ReadHandle handle(bytes);
    RyOwned<RyValue> read;
    ASSERT_EQ(RyIOReadValue(read.out(), handle), kRyIOStatusNormal);
    EXPECT_TRUE(RyValueIsEqualTo(read, RyValueOf(array.get())));
    // The source array is mutable, but what the reader gives is not.
    EXPECT_FALSE(RyValueIsMutable(read));
}

TEST_F(TaggedValueTest, NestingBeyondTheLimitIsRefusedByWriterAndReader)
{
    // An array holding an array, and so on, one level more than the limit allows.
    RyOwned<RyValue> value(RyValueRetain(RyValueOf(RySTR("leaf"))));
    // With <= the loop runs once more than the limit: a limit of 2 would give 3 arrays around the
    // leaf.
    for (uint32_t depth = 0; depth <= kRyIOValueDepthLimit; depth++)
    {
        RyOwned<RyArray> array;
        ASSERT_TRUE(RyArrayCreateMutable(array.out()));
        ASSERT_TRUE(RyArrayStoreValue(array, true, Name("k").get(), value));
        value.reset(RyValueOf(array.take()));
    }
    RyIOHandle *handle = nullptr;
    ASSERT_TRUE(RyIOHandleCreateMemory(handle));
    EXPECT_EQ(RyIOWriteValue(value, handle), kRyIOStatusError);
    RyIOHandleClose(handle);

    std::string deep;
    // Built by hand, as the writer refuses such a value. Each round opens an array of one element
    // under key k, whose value is the next round's array; 07, the empty string, ends the
    // innermost. The input is thus complete, and its depth is the only reason left to refuse it.
    for (uint32_t depth = 0; depth <= kRyIOValueDepthLimit + 1; depth++)
        deep += BytesOfHex("0d 00000001 0001 6b");
    deep += BytesOfHex("07");
    ReadHandle reader(deep);
    RyOwned<RyValue> read;
    EXPECT_EQ(RyIOReadValue(read.out(), reader), kRyIOStatusError);
}

struct BadRow
{
    const char *name;
    const char *hex;
};

TEST_F(TaggedValueTest, DamagedValuesFailWithoutAllocatingTheirCounts)
{
    // The highest tag in the table of kinds is 0f, so 10 lies just past it. The counts promise far
    // more than the input holds: 0a ffffffff claims 4294967295 bytes and brings one.
    const BadRow rows[] = {
        {"unknown tag", "10"},
        {"data count past the end", "0a ffffffff 00"},
        {"array count past the end", "0d 7fffffff"},
        {"list count past the end", "0f 7fffffff 00"},
        {"string length past the end", "08 c000ffff 41"},
        {"truncated integer", "03 0000"},
        {"empty input", ""},
    };
    for (const BadRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        ReadHandle handle(BytesOfHex(row.hex));
        RyOwned<RyValue> read;
        // Which failing status comes back is left open; the row also requires that read stays
        // null.
        EXPECT_NE(RyIOReadValue(read.out(), handle), kRyIOStatusNormal);
        EXPECT_EQ(read.get(), nullptr);
        // Clears the error a failed read may leave behind, so that it does not reach the next row.
        RyErrorReset();
    }
}

TEST_F(TaggedValueTest, ValuesWithoutAStoredFormFail)
{
    RyIOHandle *handle = nullptr;
    ASSERT_TRUE(RyIOHandleCreateMemory(handle));
    RyOwned<RyList> list;
    // RyList is a different type from RyProperList, which has tags 0e and 0f. The writer has to
    // report an error for it rather than store it as one of those.
    ASSERT_TRUE(RyListCreateMutable(',', list.out()));
    EXPECT_EQ(RyIOWriteValue(RyValueOf(list.get()), handle), kRyIOStatusError);
    RyIOHandleClose(handle);
}

} // namespace
