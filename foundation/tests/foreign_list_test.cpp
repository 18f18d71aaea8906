/*
 * Round-trips a list through an array of C int32_t values: they are imported as number elements,
 * then exported into a block that the caller frees with RyMemoryDeleteArray. The second test
 * exports lists that mix foreign values, numbers and a string, or hold a number out of range. Each
 * refused conversion is followed by RyErrorReset so that no error carries over into later code.
 */
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/memory.h"
#include "foundation/values/number_internal.h"
#include "test_support.h"

TEST(ForeignList, CValuesBecomeElementsAndBack)
{
    const int32_t values[] = {1, -2, 300000};
    RyOwned<RyProperList> list;
    ASSERT_TRUE(RyProperListCreateWithForeignValues(kRySInt32TypeInfo, values, 3, list.out()));
    EXPECT_FALSE(RyProperListIsMutable(list));
    ASSERT_EQ(RyProperListGetLength(list), 3u);
    // The type's import makes numbers of the values.
    RyValueRef second = RyProperListFetchElementAtIndex(list, 1);
    ASSERT_EQ(RyValueGetTypeCode(second), kRyValueTypeCodeNumber);
    EXPECT_EQ(RyNumberFetchAsInteger(static_cast<RyNumberRef>(second)), -2);

    void *block = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(RyProperListConvertToForeignValues(list, kRySInt32TypeInfo, block, count));
    ASSERT_EQ(count, 3u);
    EXPECT_EQ(static_cast<int32_t *>(block)[2], 300000);
    RyMemoryDeleteArray(block);
}

TEST(ForeignList, ForeignValuesOfTheTypeAreCopiedAndOthersRefused)
{
    int32_t seven = 7;
    RyOwned<RyForeignValue> foreign;
    ASSERT_TRUE(RyForeignValueCreate(kRySInt32TypeInfo, &seven, foreign.out()));
    RyOwned<RyNumber> eight;
    ASSERT_TRUE(RyNumberCreateWithInteger(8, eight.out()));
    RyValueRef mixed[] = {foreign, eight};
    RyOwned<RyProperList> list;
    ASSERT_TRUE(RyProperListCreate(mixed, 2, list.out()));
    void *block = nullptr;
    uint32_t count = 0;
    ASSERT_TRUE(RyProperListConvertToForeignValues(list, kRySInt32TypeInfo, block, count));
    // The foreign 7 and the number 8 take different routes but end up side by side as plain
    // int32_t.
    EXPECT_EQ(static_cast<int32_t *>(block)[0], 7);
    EXPECT_EQ(static_cast<int32_t *>(block)[1], 8);
    RyMemoryDeleteArray(block);

    RyOwned<RyString> text = MakeNative("nine");
    // The number at index 0 would convert; the string at index 1 is what makes the whole list
    // fail.
    RyValueRef wrong[] = {eight, text};
    RyOwned<RyProperList> refused;
    ASSERT_TRUE(RyProperListCreate(wrong, 2, refused.out()));
    // block still holds the address freed above, so without this the null check after the refused
    // conversion would prove nothing.
    block = nullptr;
    EXPECT_FALSE(RyProperListConvertToForeignValues(refused, kRySInt32TypeInfo, block, count));
    EXPECT_EQ(block, nullptr);
    RyErrorReset();

    // A number too large for the type fails its export.
    RyOwned<RyNumber> huge;
    ASSERT_TRUE(RyNumberCreateWithReal(1e12, huge.out()));
    RyValueRef too_large[] = {huge};
    RyOwned<RyProperList> overflow;
    ASSERT_TRUE(RyProperListCreate(too_large, 1, overflow.out()));
    EXPECT_FALSE(RyProperListConvertToForeignValues(overflow, kRySInt32TypeInfo, block, count));
    RyErrorReset();
}
