// The array module called directly: caseless keys, keys listed as strings, missing keys, and
// stores and deletes that leave the original array alone.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "foundation/collections/array.h"
#include "foundation/collections/proper_list.h"
#include "foundation/strings/strings.h"
#include "foundation/values/error.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "modules/collections/array_module.h"

namespace
{

// One array reference is carried through stores, fetches, key queries, deletes and a key loop, so
// each count checked depends on the calls before it. The reference starts at the shared empty
// array, and the first store puts another array behind the variable while the shared one stays
// empty. Keys come from a helper that returns an owner, so each key lives just for the statement
// that uses it.
RyOwned<RyString> Make(const char *text)
{
    RyStringRef string = nullptr;
    EXPECT_TRUE(RyStringCreateWithCString(text, string));
    return RyOwned<RyString>(string);
}

TEST(ArrayModuleTest, StoresFetchesAndDeletesCaselessly)
{
    RyArrayRef array = RyValueRetain(kRyEmptyArray);
    RyOwned<RyNumber> one;
    ASSERT_TRUE(RyNumberCreateWithInteger(1, one.out()));
    ASSERT_TRUE(RyArrayStoreElementOfCaseless(RyValueOf(one.get()), array, Make("Key")));
    // A null value is stored as an element of its own: it counts towards the 2 below, and the
    // search for nothing among the elements finds it.
    ASSERT_TRUE(RyArrayStoreElementOfCaseless(nullptr, array, Make("1")));
    EXPECT_EQ(RyArrayGetCount(kRyEmptyArray), 0u);
    uint32_t count = 0;
    ASSERT_TRUE(RyArrayEvalNumberOfElementsIn(array, count));
    EXPECT_EQ(count, 2u);

    RyValueRef value = nullptr;
    ASSERT_TRUE(RyArrayFetchElementOfCaseless(array, Make("KEY"), value));
    EXPECT_EQ(value, RyValueOf(one.get()));
    RyValueRelease(value);
    // Fetching a missing key fails and leaves an error pending, which is caught and released here
    // before the calls that follow.
    EXPECT_FALSE(RyArrayFetchElementOfCaseless(array, Make("other"), value));
    RyErrorRef error = nullptr;
    ASSERT_TRUE(RyErrorCatch(error));
    RyValueRelease(error);

    bool among = false;
    ASSERT_TRUE(RyArrayEvalIsAmongTheKeysOfCaseless(Make("kEy"), false, array, among));
    EXPECT_TRUE(among);
    // With the flag true, case counts, so kEy no longer matches the stored Key.
    ASSERT_TRUE(RyArrayEvalIsAmongTheKeysOfCaseless(Make("kEy"), true, array, among));
    EXPECT_FALSE(among);
    ASSERT_TRUE(RyArrayEvalIsAmongTheElementsOf(nullptr, false, array, among));
    EXPECT_TRUE(among);

    // Keys come out as strings: the key 1 is the string "1", not a number.
    RyProperListRef keys = nullptr;
    ASSERT_TRUE(RyArrayEvalKeysOf(array, keys));
    ASSERT_EQ(RyProperListGetLength(keys), 2u);
    for (uint32_t i = 0; i < 2; i++)
        EXPECT_EQ(RyValueGetTypeCode(RyProperListFetchElementAtIndex(keys, i)),
                  kRyValueTypeCodeString);
    RyValueRelease(keys);

    // Deleting a key that is not there succeeds and changes nothing, so the count drops from 2 to
    // 1 through the second delete alone.
    ASSERT_TRUE(RyArrayDeleteElementOfCaseless(array, Make("missing")));
    ASSERT_TRUE(RyArrayDeleteElementOfCaseless(array, Make("KEY")));
    ASSERT_TRUE(RyArrayEvalNumberOfElementsIn(array, count));
    EXPECT_EQ(count, 1u);

    uint32_t iterator = 0, steps = 0;
    RyStringRef key = nullptr;
    while (RyArrayRepeatForEachKey(iterator, key, array))
    {
        steps++;
        // Each step hands out the key with a reference that the loop must give back.
        RyValueRelease(key);
    }
    EXPECT_EQ(steps, 1u);
    RyValueRelease(array);
}

} // namespace
