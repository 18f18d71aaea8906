/*
 * Checks two array features through their public calls: storing, fetching and removing values
 * along a span of names, and converting an array to a proper list. Both tests build a mutable
 * array first, then read the result back. Conversion reports success even for keys that form no
 * list, so its outcome has to be read from the returned list pointer.
 */
#include <vector>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/name.h"
#include "foundation/values/number_internal.h"
#include "test_support.h"

namespace
{

RyOwned<RyName> Key(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(std::char_traits<char>::length(text)),
                                            name.out()));
    return name;
}

// Stores index * 10 under each index in the order given, so a value read back later reveals which
// index it came from.
RyOwned<RyArray> WithIndices(const std::vector<int32_t> &indices)
{
    RyOwned<RyArray> array;
    EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    for (int32_t index : indices)
    {
        RyOwned<RyNumber> value;
        EXPECT_TRUE(RyNumberCreateWithInteger(index * 10, value.out()));
        EXPECT_TRUE(RyArrayStoreValueAtIndex(array, index, value));
    }
    return array;
}

} // namespace

TEST(ArrayMore, PathsGivenAsSpans)
{
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyArrayCreateMutable(array.out()));
    RyOwned<RyName> names[] = {Key("Outer"), Key("inner"), Key("OUTER"), Key("INNER")};
    RyNameRef path[] = {names[0], names[1]};
    RyNameRef shouted[] = {names[2], names[3]};
    RyOwned<RyString> value = MakeNative("v");
    ASSERT_TRUE(RyArrayStoreValueOnPathSpan(array, true, {path, 2}, value));

    RyValueRef found;
    // The shouted names differ from the stored ones only in case, so the exact lookup misses while
    // the caseless one matches at both levels.
    EXPECT_FALSE(RyArrayFetchValueOnPathSpan(array, true, {shouted, 2}, found));
    ASSERT_TRUE(RyArrayFetchValueOnPathSpan(array, false, {shouted, 2}, found));
    EXPECT_EQ(found, static_cast<RyValueRef>(value.get()));
    ASSERT_TRUE(RyArrayFetchValueOnPathSpan(array, true, {path, 1}, found));
    EXPECT_EQ(RyValueGetTypeCode(found), kRyValueTypeCodeArray);

    ASSERT_TRUE(RyArrayRemoveValueOnPathSpan(array, false, {shouted, 2}));
    EXPECT_FALSE(RyArrayFetchValueOnPathSpan(array, true, {path, 2}, found));
    // Removing a path that is already gone still succeeds, whereas storing on a path of length
    // zero is refused.
    EXPECT_TRUE(RyArrayRemoveValueOnPathSpan(array, true, {path, 2}));
    EXPECT_FALSE(RyArrayStoreValueOnPathSpan(array, true, {path, 0}, value));
}

TEST(ArrayMore, ConversionToProperLists)
{
    struct Case
    {
        std::vector<int32_t> indices;
        bool sequence;
    };
    // A sequence runs from 1 without gaps, whatever the order of storing; {1, 3} lacks 2, {0, 1}
    // starts too low, and no keys give an empty list.
    const Case cases[] = {
        {{2, 1, 3}, true},
        {{1, 3}, false},
        {{0, 1}, false},
        {{}, true},
    };
    for (const Case &c : cases)
    {
        RyOwned<RyArray> array = WithIndices(c.indices);
        RyOwned<RyProperList> list;
        ASSERT_TRUE(RyArrayConvertToProperList(array, list.out()));
        if (!c.sequence)
        {
            EXPECT_EQ(list.get(), nullptr) << c.indices.size();
            continue;
        }
        ASSERT_NE(list.get(), nullptr);
        EXPECT_FALSE(RyProperListIsMutable(list));
        ASSERT_EQ(RyProperListGetLength(list), c.indices.size());
        // List positions start at 0 and array indices at 1: for {2, 1, 3}, position 0 holds 10,
        // although index 2 was stored first.
        for (uint32_t i = 0; i < c.indices.size(); i++)
            EXPECT_EQ(RyNumberFetchAsInteger(
                          static_cast<RyNumberRef>(RyProperListFetchElementAtIndex(list, i))),
                      int32_t(10 * (i + 1)));
    }

    // A string key that merely reads like an index is still that index's name.
    RyOwned<RyArray> array;
    ASSERT_TRUE(RyArrayCreateMutable(array.out()));
    ASSERT_TRUE(RyArrayStoreValue(array, true, Key("1"), kRyTrue));
    RyOwned<RyProperList> list;
    ASSERT_TRUE(RyArrayConvertToProperList(array, list.out()));
    ASSERT_NE(list.get(), nullptr);
    EXPECT_EQ(RyProperListFetchHead(list), kRyTrue);
}
