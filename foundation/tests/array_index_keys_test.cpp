// Integer keys kept in the table without names: they meet the names of their decimal text in
// every operation, and a table of them makes no names until its keys are asked for.
#include <climits>
#include <cstring>
#include <map>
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

RyOwned<RyName> Key(const std::string &text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text.data(), uint32_t(text.size()), name.out()));
    return name;
}

// The keys in the order iteration gives them.
std::vector<std::string> KeysOf(RyArrayRef array)
{
    std::vector<std::string> keys;
    uint64_t cursor = 0;
    RyNameRef key;
    RyValueRef value;
    while (RyArrayIterate(array, cursor, key, value))
        keys.push_back(NativeTextOf(RyNameGetString(key)));
    return keys;
}

struct IndexRow
{
    const char *name;
    int32_t index;
    const char *text;
};

const IndexRow kIndexRows[] = {
    {"zero", 0, "0"},
    {"small", 7, "7"},
    {"negative", -3, "-3"},
    {"two digits", 42, "42"},
    {"three digits", 100, "100"},
    {"odd digit count", 12345, "12345"},
    {"negative two digits", -99, "-99"},
    {"largest", INT_MAX, "2147483647"},
    {"smallest", INT_MIN, "-2147483648"},
};

} // namespace

// A name may hold its digits as UTF-16; it is still the same key as the integer, whichever of
// the two stored the element.
TEST(ArrayIndexKeys, AnIndexAndADigitNameHeldAsUtf16AreOneKey)
{
    for (const IndexRow &row : kIndexRows)
    {
        SCOPED_TRACE(row.name);
        char16_t units[12];
        uint32_t length = uint32_t(std::strlen(row.text));
        for (uint32_t i = 0; i < length; i++)
            units[i] = char16_t(row.text[i]);
        RyOwned<RyString> text;
        ASSERT_TRUE(RyStringCreateWithChars(units, length, text.out()));
        ASSERT_TRUE(RyStringMakeUnicode(text));
        RyOwned<RyName> name;
        ASSERT_TRUE(RyNameCreate(text, name.out()));
        RyOwned<RyNumber> first = MakeInteger(1), second = MakeInteger(2);
        RyValueRef found;

        RyOwned<RyArray> array = MakeMutableArray();
        ASSERT_TRUE(RyArrayStoreValueAtIndex(array, row.index, first));
        ASSERT_TRUE(RyArrayFetchValue(array, false, name, found));
        EXPECT_EQ(found, first.get());
        ASSERT_TRUE(RyArrayStoreValue(array, true, name, second));
        EXPECT_EQ(RyArrayGetCount(array), 1u);
        ASSERT_TRUE(RyArrayFetchValueAtIndex(array, row.index, found));
        EXPECT_EQ(found, second.get());
    }
}

TEST(ArrayIndexKeys, AnIndexAndTheNameOfItsTextAreOneKey)
{
    for (const IndexRow &row : kIndexRows)
    {
        SCOPED_TRACE(row.name);
        RyOwned<RyName> name = Key(row.text);
        RyOwned<RyNumber> first = MakeInteger(1), second = MakeInteger(2);
        RyValueRef found;

        RyOwned<RyArray> by_index = MakeMutableArray();
        ASSERT_TRUE(RyArrayStoreValueAtIndex(by_index, row.index, first));
        for (bool case_sensitive : {false, true})
        {
            ASSERT_TRUE(RyArrayFetchValue(by_index, case_sensitive, name, found));
            EXPECT_EQ(found, first.get());
        }
        ASSERT_TRUE(RyArrayStoreValue(by_index, false, name, second));
        EXPECT_EQ(RyArrayGetCount(by_index), 1u);
        ASSERT_TRUE(RyArrayFetchValueAtIndex(by_index, row.index, found));
        EXPECT_EQ(found, second.get());
        ASSERT_TRUE(RyArrayRemoveValue(by_index, true, name));
        EXPECT_TRUE(RyArrayIsEmpty(by_index));

        RyOwned<RyArray> by_name = MakeMutableArray();
        ASSERT_TRUE(RyArrayStoreValue(by_name, true, name, first));
        ASSERT_TRUE(RyArrayStoreValueAtIndex(by_name, row.index, second));
        EXPECT_EQ(RyArrayGetCount(by_name), 1u);
        ASSERT_TRUE(RyArrayFetchValue(by_name, true, name, found));
        EXPECT_EQ(found, second.get());
        ASSERT_TRUE(RyArrayRemoveValueAtIndex(by_name, row.index));
        EXPECT_TRUE(RyArrayIsEmpty(by_name));
    }
}

TEST(ArrayIndexKeys, OtherTextsOfTheSameNumberAreOtherKeys)
{
    RyOwned<RyArray> array = MakeMutableArray();
    RyOwned<RyNumber> one = MakeInteger(1);
    ASSERT_TRUE(RyArrayStoreValueAtIndex(array, 5, one));
    RyValueRef found;
    for (const char *text : {"05", "+5", "5.0", " 5", "-0"})
        EXPECT_FALSE(RyArrayFetchValue(array, false, Key(text), found)) << text;

    RyOwned<RyArray> names = MakeMutableArray();
    ASSERT_TRUE(RyArrayStoreValue(names, false, Key("05"), one));
    ASSERT_TRUE(RyArrayStoreValue(names, false, Key("-0"), one));
    EXPECT_FALSE(RyArrayFetchValueAtIndex(names, 5, found));
    EXPECT_FALSE(RyArrayFetchValueAtIndex(names, 0, found));
}

TEST(ArrayIndexKeys, IndicesMakeNoNamesUntilTheKeysAreRead)
{
    uint32_t groups = RyNameTableGetGroupCount();
    RyOwned<RyArray> by_index = MakeMutableArray();
    RyOwned<RyArray> by_name = MakeMutableArray();
    RyOwned<RyNumber> one = MakeInteger(1);
    for (int32_t i = 1; i <= 2000; i++)
        ASSERT_TRUE(RyArrayStoreValueAtIndex(by_index, 7000000 + i, one));
    EXPECT_EQ(RyNameTableGetGroupCount(), groups);

    for (int32_t i = 1; i <= 2000; i++)
        ASSERT_TRUE(RyArrayStoreValue(by_name, false, Key(std::to_string(7000000 + i)), one));
    // The same keys in the same order, so a script sees no difference; the two arrays equal.
    EXPECT_EQ(KeysOf(by_index), KeysOf(by_name));
    EXPECT_TRUE(RyValueIsEqualTo(by_index, by_name));
    EXPECT_TRUE(RyValueIsEqualTo(by_name, by_index));
    RyValueRef found;
    ASSERT_TRUE(RyArrayFetchValue(by_name, true, Key("7001234"), found));
    ASSERT_TRUE(RyArrayFetchValueAtIndex(by_index, 7001234, found));
}

TEST(ArrayIndexKeys, CopiesOfAnIndexTableStayApart)
{
    RyOwned<RyArray> array = MakeMutableArray();
    RyOwned<RyNumber> one = MakeInteger(1), two = MakeInteger(2);
    for (int32_t i = 1; i <= 50; i++)
        ASSERT_TRUE(RyArrayStoreValueAtIndex(array, i, one));
    RyOwned<RyArray> frozen;
    ASSERT_TRUE(RyArrayCopy(array, frozen.out()));
    RyOwned<RyArray> copy;
    ASSERT_TRUE(RyArrayMutableCopy(frozen, copy.out()));
    ASSERT_TRUE(RyArrayStoreValueAtIndex(copy, 7, two));
    ASSERT_TRUE(RyArrayRemoveValueAtIndex(copy, 8));
    RyValueRef found;
    ASSERT_TRUE(RyArrayFetchValueAtIndex(frozen, 7, found));
    EXPECT_EQ(found, one.get());
    EXPECT_TRUE(RyArrayFetchValueAtIndex(frozen, 8, found));
    ASSERT_TRUE(RyArrayFetchValueAtIndex(copy, 7, found));
    EXPECT_EQ(found, two.get());
    EXPECT_FALSE(RyArrayFetchValueAtIndex(copy, 8, found));
    EXPECT_EQ(RyArrayGetCount(copy), 49u);
    EXPECT_EQ(RyArrayGetCount(frozen), 50u);
}

// Integers counted upwards fill an unbroken stretch of slots, which names and other integers must
// probe across: through each growth every key stored is found and no key left out is, in tables
// of names, of integers and of both, with and without deleted slots.
TEST(ArrayIndexKeys, EveryKeyIsFoundThroughGrowthInRunsOfIndices)
{
    RyOwned<RyArray> names = MakeMutableArray(), indices = MakeMutableArray(),
                     mixed = MakeMutableArray();
    RyOwned<RyNumber> one = MakeInteger(1);
    auto check = [](RyArrayRef array, int32_t count, bool with_names, bool with_indices)
    {
        RyValueRef found;
        for (int32_t i = 0; i < count; i++)
        {
            bool removed = i % 5 == 3;
            if (with_names &&
                RyArrayFetchValue(array, false, Key("key" + std::to_string(i)), found) == removed)
                return false;
            if (with_indices && RyArrayFetchValueAtIndex(array, i, found) == removed) return false;
            if (RyArrayFetchValue(array, false, Key("absent" + std::to_string(i)), found) ||
                RyArrayFetchValueAtIndex(array, count + i, found))
                return false;
        }
        return true;
    };
    for (int32_t i = 0; i < 3000; i++)
    {
        RyOwned<RyName> name = Key("key" + std::to_string(i));
        ASSERT_TRUE(RyArrayStoreValue(names, false, name, one));
        ASSERT_TRUE(RyArrayStoreValueAtIndex(indices, i, one));
        ASSERT_TRUE(RyArrayStoreValueAtIndex(mixed, i, one));
        ASSERT_TRUE(RyArrayStoreValue(mixed, false, name, one));
        if (i % 5 == 3)
        {
            ASSERT_TRUE(RyArrayRemoveValue(names, false, name));
            ASSERT_TRUE(RyArrayRemoveValueAtIndex(indices, i));
            ASSERT_TRUE(RyArrayRemoveValueAtIndex(mixed, i));
            ASSERT_TRUE(RyArrayRemoveValue(mixed, false, name));
        }
        if (i % 97 == 0 || i == 2999)
        {
            ASSERT_TRUE(check(names, i + 1, true, false)) << i;
            ASSERT_TRUE(check(indices, i + 1, false, true)) << i;
            ASSERT_TRUE(check(mixed, i + 1, true, true)) << i;
        }
    }
}

// The order a script sees the keys in is the table's, and stays what it was through growing,
// deleting and shrinking: names and indices mixed, deletes between the growths, the orders
// written down from an earlier build of the table.
TEST(ArrayIndexKeys, KeyOrderStaysThroughGrowthAndDeletes)
{
    RyOwned<RyArray> array = MakeMutableArray();
    std::map<std::string, int32_t> model;
    std::vector<std::string> stored;
    auto store = [&](int32_t i)
    {
        RyOwned<RyNumber> value = MakeInteger(i);
        std::string text = i % 2 != 0 ? "n" + std::to_string(i) : std::to_string(i * 37 - 500);
        bool done = i % 2 != 0 ? RyArrayStoreValue(array, false, Key(text), value)
                               : RyArrayStoreValueAtIndex(array, i * 37 - 500, value);
        ASSERT_TRUE(done);
        model[text] = i;
        stored.push_back(text);
    };
    auto remove = [&](const std::string &text)
    {
        ASSERT_TRUE(RyArrayRemoveValue(array, false, Key(text)));
        model.erase(text);
    };
    auto joined = [&]
    {
        std::string all;
        for (const std::string &key : KeysOf(array))
            all += (all.empty() ? "" : ",") + key;
        return all;
    };
    auto check_values = [&]
    {
        EXPECT_EQ(RyArrayGetCount(array), model.size());
        for (const auto &[text, number] : model)
        {
            RyValueRef found;
            ASSERT_TRUE(RyArrayFetchValue(array, true, Key(text), found)) << text;
            EXPECT_EQ(RyNumberFetchAsInteger(RyValueAs<RyNumber>(found)), number) << text;
        }
    };

    for (int32_t i = 0; i < 80; i++)
    {
        store(i);
        if (i % 5 == 4) remove(stored[size_t(i - 3)]);
    }
    EXPECT_EQ(RyArrayGetCapacity(array), 127u);
    EXPECT_EQ(joined(), "n53,n35,n69,1276,388,2164,n49,-130,n29,1794,906,18,n67,n77,-500,n43,n57,"
                        "1424,536,n15,1054,166,n25,-352,684,n7,n37,2090,314,n47,-204,n9,1720,n3,"
                        "n55,2238,1350,-56,n5,980,1868,n27,n33,n65,n75,-426,2386,1498,610,n17,n59,"
                        "n63,n39,n73,2016,1128,240,n19,n45,n23,n79,1646,758,n13");
    check_values();

    for (size_t i = 0; i < stored.size(); i++)
        if (i % 9 != 0 && model.count(stored[i]) != 0) remove(stored[i]);
    EXPECT_EQ(RyArrayGetCapacity(array), 13u);
    EXPECT_EQ(joined(), "n9,n27,1498,-500,n45,2164,166,n63");
    check_values();
}

// A walk that hands out indices as integers sees the same keys in the same order as one that
// names them, makes no name and leaves the table's keys as they were.
TEST(ArrayIndexKeys, AWalkByIndexMakesNoNames)
{
    RyOwned<RyArray> array = MakeMutableArray();
    RyOwned<RyNumber> one = MakeInteger(1);
    for (int32_t i = 1; i <= 500; i++)
        ASSERT_TRUE(RyArrayStoreValueAtIndex(array, 8100000 + i, one));
    ASSERT_TRUE(RyArrayStoreValue(array, false, Key("mixed in"), one));
    uint32_t groups = RyNameTableGetGroupCount();
    std::vector<std::string> walked;
    uint64_t cursor = 0;
    RyNameRef key;
    int32_t index;
    RyValueRef value;
    while (RyArrayIterateIndexes(array, cursor, key, index, value))
    {
        EXPECT_EQ(value, one.get());
        walked.push_back(key != nullptr ? NativeTextOf(RyNameGetString(key))
                                        : std::to_string(index));
    }
    EXPECT_EQ(RyNameTableGetGroupCount(), groups);
    EXPECT_EQ(walked.size(), 501u);
    EXPECT_EQ(walked, KeysOf(array));
}

TEST(ArrayIndexKeys, IndexTextsAreTheDecimalTextsOfIntegers)
{
    for (const IndexRow &row : kIndexRows)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(RyNameCreateIndexText(row.index, text.out())) << row.name;
        EXPECT_EQ(NativeTextOf(text), row.text) << row.name;
        int32_t index = 0;
        EXPECT_TRUE(RyNameTextIsIndex(text, index)) << row.name;
        EXPECT_EQ(index, row.index) << row.name;
    }
    // Texts that read as numbers, but not as the one text an integer has, name keys of their
    // own.
    const char *others[] = {
        "",    "-",           "01",          "-0",          "+1",         " 1",          "1 ",
        "1.0", "1e3",         "0x1",         "12345678901", "2147483648", "-2147483649", "1a",
        "--1", "99999999999", "-12345678901"};
    for (const char *other : others)
    {
        RyOwned<RyString> text;
        ASSERT_TRUE(RyStringCreateWithNativeChars(other, uint32_t(strlen(other)), text.out()));
        int32_t index = 0;
        EXPECT_FALSE(RyNameTextIsIndex(text, index)) << other;
    }
}
