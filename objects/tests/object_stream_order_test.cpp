// The order and bytes of large arrays in the object-stream form: arrays of many
// keys are put in order by their bytes rather than by comparing keys, and must
// still come out exactly in the order of their texts compared exactly, with the
// same bytes as before (a checked-in digest).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/collections/data.h"
#include "foundation/strings/string_compare.h"
#include "foundation/values/memory.h"
#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/io/array_streams.h"
#include "objects/io/object_stream.h"
#include "objects/tests/array_entries_support.h"
#include "objects/tests/stream_bytes.h"
#include "testing/test_text.h"

namespace
{

using ObjectStreamOrderTest = BigEndianTest;

RyOwned<RyName> NameOf(const std::u16string &text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithChars(text.data(), uint32_t(text.size()), name.out()));
    return name;
}

// Keys that share their first eight bytes, are prefixes of each other, differ
// only in case, hold a zero byte or bytes above 0x7F: enough of them that they
// are sorted by their bytes.
std::vector<std::u16string> AwkwardKeys()
{
    const std::u16string bases[] = {u"abcdefgh", u"abcdefg", u"Zebra", u"zebra", u"\u00e9t\u00e9",
                                    u"\u00ff",   u"~",       u"1",     u"10",    u"9",
                                    u"",         u"ABCDEFGH"};
    const std::u16string suffixes[] = {
        u"", u"1", u"Z", u"z", u"\u00e9", u"\u0001", u"\u0000", u"abcdefghij", u"\u00ff\u00fe"};
    std::vector<std::u16string> keys;
    for (const std::u16string &base : bases)
        for (const std::u16string &suffix : suffixes)
            keys.push_back(base + suffix);
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

struct OrderRow
{
    const char *name;
    // A key held as UTF-16 makes the whole array go by comparisons.
    const char16_t *utf16_key;
};

TEST_F(ObjectStreamOrderTest, LargeArraysComeInTheExactOrderOfTheirKeys)
{
    const OrderRow rows[] = {{"native keys only", nullptr}, {"with a UTF-16 key", u"\u4e2d\u6587"}};
    for (const OrderRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        std::vector<std::u16string> texts = AwkwardKeys();
        if (row.utf16_key != nullptr) texts.push_back(row.utf16_key);
        RyOwned<RyArray> array;
        ASSERT_TRUE(RyArrayCreateMutable(array.out()));
        std::vector<RyOwned<RyName>> names;
        for (const std::u16string &text : texts)
        {
            RyOwned<RyName> name = NameOf(text);
            ASSERT_TRUE(RyArrayStoreValue(array, true, name, kRyNull));
            if (row.utf16_key == nullptr)
            {
                ASSERT_NE(RyStringGetNativeCharPtr(RyNameGetString(name)), nullptr);
            }
            names.push_back(std::move(name));
        }
        ASSERT_EQ(RyArrayGetCount(array), names.size());
        ASSERT_GE(names.size(), 64u);
        ExpectEntriesInExactKeyOrder(array, names);
    }
}

// A fixed pseudo-random sequence, so that the array is the same on every run.
struct Random
{
    uint32_t state = 4242;
    uint32_t Next()
    {
        state = state * 1103515245u + 12345u;
        return state >> 8;
    }
};

RyOwned<RyValue> MakeArray(Random &random, uint32_t count, uint32_t depth, bool native_keys);

RyOwned<RyValue> MakeValue(Random &random, uint32_t depth, bool native_keys)
{
    switch (random.Next() % (depth < 2 ? 8 : 7))
    {
    case 0:
    {
        RyOwned<RyNumber> number;
        EXPECT_TRUE(RyNumberCreateWithReal(double(random.Next() % 100000) / 8, number.out()));
        return RyOwned<RyValue>(RyValueOf(number.take()));
    }
    case 1:
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(RySTR("a property value"))));
    case 2:
    {
        RyOwned<RyName> text =
            NameOf(u"caf\u00e9 \u4e2d" + std::u16string(random.Next() % 5, u'x'));
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(RyNameGetString(text))));
    }
    case 3:
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(random.Next() % 2 ? kRyTrue : kRyFalse)));
    case 4:
        return RyOwned<RyValue>(RyValueRetain(kRyNull));
    case 5:
        return RyOwned<RyValue>(RyValueRetain(RyValueOf(kRyEmptyArray)));
    case 6:
    {
        const char bytes[] = {'d', 0, 'a', char(0xC3), 't', 'a'};
        RyOwned<RyData> data;
        EXPECT_TRUE(RyDataCreateWithBytes(bytes, sizeof bytes, data.out()));
        return RyOwned<RyValue>(RyValueOf(data.take()));
    }
    default:
        return MakeArray(random, random.Next() % 4 != 0 ? 3 : 70, depth + 1, native_keys);
    }
}

// Keys of every shape, in an order unrelated to the stored one; all of them
// native text when asked, so that every large array is sorted by its bytes.
RyOwned<RyValue> MakeArray(Random &random, uint32_t count, uint32_t depth, bool native_keys)
{
    std::vector<std::u16string> awkward = AwkwardKeys();
    RyOwned<RyArray> array;
    EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    for (uint32_t i = 0; i < count; i++)
    {
        std::u16string key;
        switch (random.Next() % 4)
        {
        case 0:
            key =
                TextOf(RySTR("k")) + TextOf(RySTR(std::to_string(random.Next() % 100000).c_str()));
            break;
        case 1:
            key = awkward[random.Next() % awkward.size()];
            break;
        case 2:
            key = (native_keys ? u"cl\u00e9" : u"cl\u00e9\u4e2d") +
                  std::u16string(1, char16_t(u'a' + random.Next() % 26));
            break;
        default:
            key = TextOf(RySTR(std::to_string(random.Next() % 5000 + 1).c_str()));
            break;
        }
        EXPECT_TRUE(
            RyArrayStoreValue(array, false, NameOf(key), MakeValue(random, depth, native_keys)));
    }
    return RyOwned<RyValue>(RyValueOf(array.take()));
}

struct DigestRow
{
    const char *name;
    bool native_keys;
    bool arrays_only;
    size_t size;
    const char *digest;
};

TEST_F(ObjectStreamOrderTest, AGeneratedArrayKeepsItsBytes)
{
    // The bytes the writer gave when it sorted every array by comparing keys.
    const DigestRow rows[] = {{"whole", false, false, 422981, "1b3e0a1e6618606d"},
                              {"arrays only", false, true, 395660, "f3fb3d556d9f836e"},
                              {"native keys", true, false, 418842, "538f19f3f1f8dbc8"}};
    for (const DigestRow &row : rows)
    {
        SCOPED_TRACE(row.name);
        Random random;
        RyOwned<RyValue> value = MakeArray(random, 3000, 0, row.native_keys);
        RyArrayRef array = RyValueAs<RyArray>(value.get());
        std::string bytes = WrittenToObjectStream(array, row.arrays_only);
        EXPECT_EQ(bytes.size(), row.size);
        EXPECT_EQ(DigestOf(bytes), row.digest);
        EXPECT_EQ(RyUtilArrayMeasure(array, row.arrays_only), bytes.size());
        // Written twice, the same bytes: nothing of the first save lingers in the
        // second.
        EXPECT_EQ(WrittenToObjectStream(array, row.arrays_only), bytes);
    }
}

} // namespace
