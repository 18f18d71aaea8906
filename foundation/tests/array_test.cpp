#include <string>
#include <vector>

#include "array_test_support.h"
#include "foundation/collections/array_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/values/name_internal.h"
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

} // namespace

TEST(Array, ExactAndCaselessKeys)
{
    RyOwned<RyArray> array = MakeMutableArray();
    RyOwned<RyName> upper = Key("Foo");
    RyOwned<RyName> lower = Key("foo");
    RyOwned<RyName> shout = Key("FOO");
    RyOwned<RyNumber> one = MakeInteger(1);
    RyOwned<RyNumber> two = MakeInteger(2);
    RyOwned<RyNumber> three = MakeInteger(3);
    ASSERT_TRUE(RyArrayStoreValue(array, true, upper, one));
    ASSERT_TRUE(RyArrayStoreValue(array, true, lower, two));
    EXPECT_EQ(RyArrayGetCount(array), 2u);

    RyValueRef found;
    EXPECT_FALSE(RyArrayFetchValue(array, true, shout, found));
    ASSERT_TRUE(RyArrayFetchValue(array, false, shout, found));
    RyValueRef first_in_sequence = found;
    ASSERT_TRUE(RyArrayStoreValue(array, false, shout, three));
    EXPECT_EQ(RyArrayGetCount(array), 2u);
    ASSERT_TRUE(RyArrayFetchValue(array, false, shout, found));
    EXPECT_EQ(found, three.get());
    EXPECT_TRUE(first_in_sequence == one.get() || first_in_sequence == two.get());

    ASSERT_TRUE(RyArrayRemoveValue(array, true, shout));
    EXPECT_EQ(RyArrayGetCount(array), 2u);
    ASSERT_TRUE(RyArrayRemoveValue(array, false, shout));
    EXPECT_EQ(RyArrayGetCount(array), 1u);
}

TEST(Array, CapacityGrowsAndShrinksInSteps)
{
    RyOwned<RyArray> array = MakeMutableArray();
    RyOwned<RyNumber> value = MakeInteger(0);
    std::vector<uint32_t> capacities;
    for (int32_t i = 1; i <= 8; i++)
    {
        ASSERT_TRUE(RyArrayStoreValueAtIndex(array, i, value));
        capacities.push_back(RyArrayGetCapacity(array));
    }
    EXPECT_EQ(capacities, (std::vector<uint32_t>{3, 3, 3, 7, 7, 7, 13, 13}));
    for (int32_t i = 8; i >= 1; i--)
    {
        ASSERT_TRUE(RyArrayRemoveValueAtIndex(array, i));
        capacities.push_back(RyArrayGetCapacity(array));
    }
    // Capacity 13 shrinks once fewer than 3 keys are left; capacity 7 never shrinks.
    EXPECT_EQ(std::vector<uint32_t>(capacities.begin() + 8, capacities.end()),
              (std::vector<uint32_t>{13, 13, 13, 13, 13, 3, 3, 3}));
}

TEST(Array, KeyPathsMakeNestedArrays)
{
    RyOwned<RyArray> array = MakeMutableArray();
    RyOwned<RyName> a = Key("a");
    RyOwned<RyName> b = Key("b");
    RyOwned<RyName> c = Key("c");
    RyOwned<RyNumber> value = MakeInteger(7);
    RyNameRef path[] = {a, b, c};
    ASSERT_TRUE(RyArrayStoreValueOnPath(array, false, path, 3, value));
    RyValueRef found;
    ASSERT_TRUE(RyArrayFetchValueOnPath(array, false, path, 3, found));
    EXPECT_EQ(found, value.get());
    ASSERT_TRUE(RyArrayFetchValueOnPath(array, false, path, 2, found));
    EXPECT_EQ(RyValueGetTypeCode(found), kRyValueTypeCodeArray);
    EXPECT_EQ(RyArrayGetCount(static_cast<RyArrayRef>(found)), 1u);

    // A string in the way is replaced by an array.
    RyOwned<RyString> text = MakeNative("x");
    ASSERT_TRUE(RyArrayStoreValue(array, false, a, text));
    RyNameRef short_path[] = {a, b};
    ASSERT_TRUE(RyArrayStoreValueOnPath(array, false, short_path, 2, value));
    ASSERT_TRUE(RyArrayFetchValueOnPath(array, false, short_path, 2, found));
    EXPECT_EQ(found, value.get());
    ASSERT_TRUE(RyArrayRemoveValueOnPath(array, false, short_path, 2));
    EXPECT_FALSE(RyArrayFetchValueOnPath(array, false, short_path, 2, found));
    EXPECT_TRUE(RyArrayRemoveValueOnPath(array, false, path, 3));
}

TEST(Array, CopiesAreIsolatedAtEveryLevel)
{
    RyOwned<RyArray> array = MakeMutableArray();
    RyOwned<RyName> outer = Key("outer");
    RyOwned<RyName> inner = Key("inner");
    RyOwned<RyNumber> before = MakeInteger(1);
    RyOwned<RyNumber> after = MakeInteger(2);
    RyNameRef path[] = {outer, inner};
    ASSERT_TRUE(RyArrayStoreValueOnPath(array, true, path, 2, before));

    RyOwned<RyArray> copy;
    ASSERT_TRUE(RyArrayCopy(array, copy.out()));
    EXPECT_FALSE(RyArrayIsMutable(copy));
    ASSERT_TRUE(RyArrayStoreValueOnPath(array, true, path, 2, after));

    RyValueRef found;
    ASSERT_TRUE(RyArrayFetchValueOnPath(copy, true, path, 2, found));
    EXPECT_EQ(found, before.get());
    ASSERT_TRUE(RyArrayFetchValueOnPath(array, true, path, 2, found));
    EXPECT_EQ(found, after.get());
    EXPECT_FALSE(RyValueIsEqualTo(array, copy));

    RyOwned<RyArray> writer;
    ASSERT_TRUE(RyArrayMutableCopy(copy, writer.out()));
    ASSERT_TRUE(RyArrayStoreValueOnPath(writer, true, path, 2, after));
    ASSERT_TRUE(RyArrayFetchValueOnPath(copy, true, path, 2, found));
    EXPECT_EQ(found, before.get());
    EXPECT_TRUE(RyValueIsEqualTo(array, writer));
    EXPECT_EQ(RyValueHash(array), 1u);
}

TEST(Array, IndexKeysAndCreation)
{
    RyValueRef found;
    RyOwned<RyArray> array = MakeMutableArray();
    EXPECT_FALSE(RyArrayFetchValueAtIndex(array, 31415926, found));
    EXPECT_EQ(RyNameLookupIndex(31415926), nullptr);

    RyOwned<RyArray> empty;
    ASSERT_TRUE(RyArrayCreate(false, nullptr, nullptr, 0, empty.out()));
    EXPECT_EQ(empty.get(), kRyEmptyArray);

    RyOwned<RyName> k = Key("k");
    RyOwned<RyNumber> one = MakeInteger(1);
    RyOwned<RyNumber> two = MakeInteger(2);
    RyNameRef keys[] = {k, k};
    RyValueRef values[] = {one, two};
    RyOwned<RyArray> created;
    ASSERT_TRUE(RyArrayCreate(true, keys, values, 2, created.out()));
    EXPECT_FALSE(RyArrayIsMutable(created));
    EXPECT_EQ(RyArrayGetCount(created), 1u);
    ASSERT_TRUE(RyArrayFetchValue(created, true, k, found));
    EXPECT_EQ(found, two.get());
}

TEST(Array, WritingNeverTakesOverAUniquedTable)
{
    RyOwned<RyArray> array = MakeMutableArray();
    RyOwned<RyName> key = Key("k");
    RyOwned<RyNumber> one = MakeInteger(1);
    ASSERT_TRUE(RyArrayStoreValue(array, true, key, one));
    uint32_t count = RyUniqueTableGetCount();
    RyValueRef unique;
    ASSERT_TRUE(RyValueInter(array, unique));
    EXPECT_EQ(RyUniqueTableGetCount(), count + 1);
    RyValueRelease(unique);
    // The mutable array now reads a uniqued table that only it holds; writing must copy it, so
    // the uniqued value leaves the table whole when it dies.
    ASSERT_TRUE(RyArrayStoreValue(array, true, key, kRyTrue));
    EXPECT_EQ(RyUniqueTableGetCount(), count);
}

// A large table is released in a different order from a small one: every value and every key is
// still released exactly once, shared values, tombstones and name keys among them.
TEST(Array, DestroyingALargeTableReleasesEverythingOnce)
{
    constexpr int32_t kCount = 80000;
    std::vector<RyOwned<RyNumber>> numbers;
    std::vector<uint32_t> held_before;
    for (int32_t i = 0; i < kCount; i++)
    {
        numbers.push_back(MakeInteger(i));
        held_before.push_back(RyValueGetRetainCount(numbers.back()));
    }
    RyOwned<RyNumber> shared = MakeInteger(-1);
    RyOwned<RyName> named = Key("Named Key");
    uint32_t shared_before = RyValueGetRetainCount(shared);
    uint32_t named_before = RyValueGetRetainCount(RyValueOf(named.get()));
    {
        RyOwned<RyArray> array = MakeMutableArray();
        for (int32_t i = 0; i < kCount; i++)
            ASSERT_TRUE(RyArrayStoreValueAtIndex(array, i * 3, numbers[size_t(i)]));
        for (int32_t i = 0; i < 1000; i++)
            ASSERT_TRUE(RyArrayStoreValueAtIndex(array, -1 - i, shared));
        for (int32_t i = 0; i < kCount; i += 7)
            ASSERT_TRUE(RyArrayRemoveValueAtIndex(array, i * 3));
        ASSERT_TRUE(RyArrayStoreValue(array, false, named, shared));
        EXPECT_EQ(RyValueGetRetainCount(shared), shared_before + 1001);
        EXPECT_EQ(RyValueGetRetainCount(RyValueOf(named.get())), named_before + 1);
    }
    EXPECT_EQ(RyValueGetRetainCount(shared), shared_before);
    EXPECT_EQ(RyValueGetRetainCount(RyValueOf(named.get())), named_before);
    size_t changed = 0;
    for (size_t i = 0; i < numbers.size(); i++)
        changed += RyValueGetRetainCount(numbers[i]) != held_before[i] ? 1 : 0;
    EXPECT_EQ(changed, 0u);
}

// A large table of name keys releases each key once however its keys are ordered for release:
// names that only the table held leave the name table, names held elsewhere stay with their
// text, and the name table's buckets end as small as they would have shrunk key by key.
TEST(Array, ALargeTableOfNamesReleasesEachNameOnce)
{
    constexpr int32_t kCount = 90000;
    uint32_t groups_before = RyNameTableGetGroupCount();
    uint32_t buckets_before = RyNameTableGetBucketCount();
    std::vector<RyOwned<RyName>> held;
    RyOwned<RyNumber> one = MakeInteger(1);
    for (bool case_sensitive : {false, true})
    {
        SCOPED_TRACE(case_sensitive ? "exact" : "caseless");
        {
            RyOwned<RyArray> array = MakeMutableArray();
            for (int32_t i = 0; i < kCount; i++)
            {
                std::string text = "key-" + std::to_string(i);
                RyOwned<RyName> key = Key(text.c_str());
                ASSERT_TRUE(RyArrayStoreValue(array, case_sensitive, key, one));
                if (i % 997 == 0 && !case_sensitive)
                    held.push_back(RyOwned<RyName>(RyValueRetain(key.get())));
                // Keys that differ only in case: one key of a caseless table, two of an exact one.
                if (i % 10 == 0)
                {
                    text[0] = 'K';
                    ASSERT_TRUE(RyArrayStoreValue(array, case_sensitive, Key(text.c_str()), one));
                }
                if (i % 5 == 0)
                {
                    ASSERT_TRUE(RyArrayStoreValueAtIndex(array, i, one));
                }
            }
            for (int32_t i = 0; i < kCount; i += 13)
                ASSERT_TRUE(RyArrayRemoveValue(array, case_sensitive,
                                               Key(("key-" + std::to_string(i)).c_str())));
            EXPECT_GT(RyNameTableGetBucketCount(), buckets_before);
        }
        EXPECT_EQ(RyNameTableGetGroupCount(), groups_before + held.size());
        EXPECT_EQ(RyNameTableGetBucketCount(), buckets_before);
        for (size_t i = 0; i < held.size(); i++)
            EXPECT_EQ(RyValueGetRetainCount(RyValueOf(held[i].get())), 1u) << i;
        EXPECT_EQ(RyNameLookupCaseless(RySTR("key-1")), nullptr);
        ASSERT_NE(RyNameLookupCaseless(RySTR("KEY-997")), nullptr);
        EXPECT_EQ(TextOf(RyNameGetString(held[1])), u"key-997");
    }
}

namespace
{

// Doubles each number; fails on the value it is told to.
struct Doubling
{
    int32_t fail_on = -1;
    int32_t calls = 0;
};

bool Double(void *context, RyValueRef value, RyValueRef &r_mapped)
{
    auto &doubling = *static_cast<Doubling *>(context);
    doubling.calls++;
    int32_t number = RyNumberFetchAsInteger(RyValueAs<RyNumber>(value));
    if (number == doubling.fail_on) return false;
    RyNumberRef doubled;
    if (!RyNumberCreateWithInteger(number * 2, doubled)) return false;
    r_mapped = RyValueOf(doubled);
    return true;
}

} // namespace

// The mapped copy keeps every key where the source's table has it, deleted slots included, so
// each key is found again, names and indices alike; the source is left as it was.
TEST(Array, AMappedCopyHasEveryKeyWithItsNewValue)
{
    RyOwned<RyArray> source = MakeMutableArray();
    for (int32_t i = 0; i < 300; i++)
    {
        std::string text = "key" + std::to_string(i);
        bool stored = i % 2 == 0
                          ? RyArrayStoreValueAtIndex(source, i, MakeInteger(i))
                          : RyArrayStoreValue(source, false, Key(text.c_str()), MakeInteger(i));
        ASSERT_TRUE(stored);
    }
    for (int32_t i = 0; i < 300; i += 3)
    {
        std::string text = "key" + std::to_string(i);
        ASSERT_TRUE(i % 2 == 0 ? RyArrayRemoveValueAtIndex(source, i)
                               : RyArrayRemoveValue(source, false, Key(text.c_str())));
    }
    Doubling doubling;
    RyOwned<RyArray> mapped;
    ASSERT_TRUE(RyArrayCreateMapped(source, Double, &doubling, mapped.out()));
    EXPECT_EQ(doubling.calls, 200);
    EXPECT_EQ(RyArrayGetCount(mapped), 200u);
    EXPECT_FALSE(RyArrayIsMutable(mapped));
    for (int32_t i = 0; i < 300; i++)
    {
        std::string text = i % 2 == 0 ? std::to_string(i) : "KEY" + std::to_string(i);
        RyValueRef found = nullptr, original = nullptr;
        bool present = RyArrayFetchValue(mapped, false, Key(text.c_str()), found);
        EXPECT_EQ(present, i % 3 != 0) << i;
        if (!present) continue;
        EXPECT_EQ(RyNumberFetchAsInteger(RyValueAs<RyNumber>(found)), 2 * i) << i;
        ASSERT_TRUE(RyArrayFetchValue(source, false, Key(text.c_str()), original));
        EXPECT_EQ(RyNumberFetchAsInteger(RyValueAs<RyNumber>(original)), i) << i;
    }
}

// A map that fails part way makes nothing and releases what it had made: the sanitizer's leak
// check sees every value made before the failure go.
TEST(Array, AMapThatFailsMakesNothing)
{
    RyOwned<RyArray> source = MakeMutableArray();
    for (int32_t i = 1; i <= 50; i++)
        ASSERT_TRUE(RyArrayStoreValueAtIndex(source, i, MakeInteger(i)));
    Doubling doubling;
    doubling.fail_on = 30;
    RyArrayRef mapped = nullptr;
    EXPECT_FALSE(RyArrayCreateMapped(source, Double, &doubling, mapped));
    EXPECT_EQ(mapped, nullptr);
    EXPECT_EQ(RyArrayGetCount(source), 50u);
}

// A large table given up is kept for the next table of its size: one that grows into it starts
// with no slot of the last one's, and one mapped into it has only its own.
TEST(Array, ALargeTableMadeAgainHoldsOnlyItsOwnKeys)
{
    constexpr int32_t kCount = 200000; // a table of several MiB
    auto fill = [](int32_t first)
    {
        RyOwned<RyArray> array = MakeMutableArray();
        for (int32_t i = 0; i < kCount; i++)
            EXPECT_TRUE(RyArrayStoreValueAtIndex(array, first + i, MakeInteger(i)));
        return array;
    };
    RyOwned<RyArray> first = fill(1);
    Doubling doubling;
    for (int round = 0; round < 2; round++)
    {
        // Mapped into the table the last round's grown array gave up.
        RyArrayRef mapped = nullptr;
        ASSERT_TRUE(RyArrayCreateMapped(first, Double, &doubling, mapped));
        RyValueRef found = nullptr;
        EXPECT_FALSE(RyArrayFetchValueAtIndex(mapped, 1000001, found)) << round;
        EXPECT_TRUE(RyArrayFetchValueAtIndex(mapped, kCount, found)) << round;
        EXPECT_EQ(found != nullptr ? RyNumberFetchAsInteger(RyValueAs<RyNumber>(found)) : 0,
                  2 * (kCount - 1))
            << round;
        RyValueRelease(mapped);
        // Grown into the table just given up.
        RyOwned<RyArray> grown = fill(1000001);
        ASSERT_EQ(RyArrayGetCapacity(grown), RyArrayGetCapacity(first));
        EXPECT_EQ(RyArrayGetCount(grown), uint32_t(kCount));
        for (int32_t i : {1, 2, kCount / 2, kCount})
            EXPECT_FALSE(RyArrayFetchValueAtIndex(grown, i, found)) << round << ": " << i;
        for (int32_t i : {0, 1, kCount / 2, kCount - 1})
        {
            ASSERT_TRUE(RyArrayFetchValueAtIndex(grown, 1000001 + i, found)) << round << ": " << i;
            EXPECT_EQ(RyNumberFetchAsInteger(RyValueAs<RyNumber>(found)), i);
        }
        uint64_t cursor = 0;
        RyNameRef key;
        int32_t index;
        RyValueRef value;
        uint32_t own = 0, walked = 0;
        while (RyArrayIterateIndexes(grown, cursor, key, index, value))
        {
            walked++;
            own += index > 1000000 ? 1 : 0;
        }
        EXPECT_EQ(walked, uint32_t(kCount)) << round;
        EXPECT_EQ(own, walked) << round;
    }
}

namespace
{

// A mutable string holding "text", retained by the caller.
RyStringRef MutableText()
{
    RyStringRef text = nullptr;
    RyOwned<RyString> made;
    EXPECT_TRUE(RyStringCreateWithNativeChars("text", 4, made.out()));
    EXPECT_TRUE(RyStringMutableCopy(made, text));
    return text;
}

bool ToMutableText(void *, RyValueRef, RyValueRef &r_mapped)
{
    r_mapped = RyValueOf(MutableText());
    return true;
}

// Fetches the value under "lone" and every index from 1 to 200.
void ExpectEveryValueFrozen(RyArrayRef array, const char *how)
{
    RyValueRef found = nullptr;
    ASSERT_TRUE(RyArrayFetchValue(array, false, Key("lone"), found)) << how;
    ASSERT_EQ(RyValueGetTypeCode(found), kRyValueTypeCodeString) << how;
    EXPECT_FALSE(RyStringIsMutable(RyValueAs<RyString>(found))) << how;
    EXPECT_TRUE(RyStringIsEqualTo(RyValueAs<RyString>(found), RySTR("text"), kRyStringOptionExact))
        << how;
    for (int32_t i = 1; i <= 200; i++)
    {
        ASSERT_TRUE(RyArrayFetchValueAtIndex(array, i, found)) << how << " " << i;
        if (RyValueGetTypeCode(found) == kRyValueTypeCodeString)
        {
            EXPECT_FALSE(RyStringIsMutable(RyValueAs<RyString>(found))) << how << " " << i;
        }
    }
}

} // namespace

// A copy of a table of numbers skips the pass that freezes its values, so each way a table comes
// to hold a mutable value must still have the copy freeze it: among 200 numbers, one mutable
// string stored by index, by text, by name or on a path, into an array of its own or into one
// that shared its table, or made by a map.
TEST(Array, ACopyFreezesAMutableValueHoweverItCameIn)
{
    enum How
    {
        kByIndex,
        kByText,
        kByName,
        kOnPath,
        kIntoAWriterOfACopy,
        kMapped,
    };
    const struct
    {
        How how;
        const char *name;
    } cases[] = {{kByIndex, "by index"},
                 {kByText, "by text"},
                 {kByName, "by name"},
                 {kOnPath, "on a path"},
                 {kIntoAWriterOfACopy, "into a writer of a copy"},
                 {kMapped, "mapped"}};
    for (const auto &row : cases)
    {
        RyOwned<RyArray> array = MakeMutableArray();
        for (int32_t i = 1; i <= 200; i++)
            ASSERT_TRUE(RyArrayStoreValueAtIndex(array, i, MakeInteger(i)));
        RyOwned<RyString> text(MutableText());
        RyOwned<RyName> lone = Key("lone");
        RyOwned<RyArray> holder;
        switch (row.how)
        {
        case kByIndex:
            ASSERT_TRUE(RyArrayStoreValue(array, false, lone, text));
            ASSERT_TRUE(RyArrayStoreValueAtIndex(array, 7, text));
            break;
        case kByText:
            ASSERT_TRUE(RyArrayStoreValueWithText(array, false, RySTR("lone"), text));
            break;
        case kByName:
            ASSERT_TRUE(RyArrayStoreValue(array, false, lone, text));
            break;
        case kOnPath:
        {
            RyNameRef path[] = {lone};
            ASSERT_TRUE(RyArrayStoreValueOnPath(array, false, path, 1, text));
            break;
        }
        case kIntoAWriterOfACopy:
        {
            RyOwned<RyArray> frozen;
            ASSERT_TRUE(RyArrayCopy(array, frozen.out()));
            RyOwned<RyArray> writer;
            ASSERT_TRUE(RyArrayMutableCopy(frozen, writer.out()));
            ASSERT_TRUE(RyArrayStoreValue(writer, false, lone, text));
            array.reset(writer.take());
            break;
        }
        case kMapped:
        {
            ASSERT_TRUE(RyArrayStoreValue(array, false, lone, MakeInteger(0)));
            RyOwned<RyArray> mapped;
            ASSERT_TRUE(RyArrayCreateMapped(array, ToMutableText, nullptr, mapped.out()));
            RyArrayRef writable;
            ASSERT_TRUE(RyArrayMutableCopyAndRelease(mapped.take(), writable));
            array.reset(writable);
            break;
        }
        }
        RyOwned<RyArray> copy;
        ASSERT_TRUE(RyArrayCopy(array, copy.out()));
        ExpectEveryValueFrozen(copy, row.name);
    }
}
