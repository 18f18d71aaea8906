// The stored forms of custom property sets: tagged records from 7000, and before it the split
// between the record, the extension block and the named records.
#include <gtest/gtest.h>

#include "foundation/values/owned.h"
#include "objects/io/array_streams.h"
#include "objects/io/object_stream.h"
#include "objects/object/custom_property_set.h"
#include "objects/tests/stream_bytes.h"
#include "testing/test_text.h"

namespace
{

using CustomPropertyStorageTest = BigEndianTest;

// An empty name makes the unnamed set. The returned pointer is borrowed: the set stays in the
// list, which the tests go on to save.
RyCustomPropertySet *MakeSet(RyCustomPropertySetList &list, const char *name)
{
    RyOwned<RyName> set_name(RyNAME(name));
    RyCustomPropertySet *set = nullptr;
    EXPECT_TRUE(list.Append(set_name, set));
    return set;
}

// Replaces the set's whole array: it copies the present one, or starts a new one if the set has
// none, stores the key and hands the result back through SetArray. The copy keeps earlier keys, so
// storing flat and then deep leaves both.
void Store(RyCustomPropertySet *set, const char *key, RyValueRef value)
{
    RyOwned<RyArray> array;
    if (set->GetArray() != nullptr)
        EXPECT_TRUE(RyArrayMutableCopy(set->GetArray(), array.out()));
    else
        EXPECT_TRUE(RyArrayCreateMutable(array.out()));
    RyOwned<RyName> name(RyNAME(key));
    EXPECT_TRUE(RyArrayStoreValue(array, false, name, value));
    EXPECT_TRUE(set->SetArray(array));
}

// A null set, a set without an array and a missing key all give nullptr, so callers can pass
// GetNext() straight in. Callers do not release the value.
RyValueRef Fetch(RyCustomPropertySet *set, const char *key)
{
    RyOwned<RyName> name(RyNAME(key));
    RyValueRef value = nullptr;
    if (set == nullptr || set->GetArray() == nullptr ||
        !RyArrayFetchValue(set->GetArray(), false, name, value))
        return nullptr;
    return value;
}

TEST_F(CustomPropertyStorageTest, From7000EverySetIsATaggedRecord)
{
    RyCustomPropertySetList list;
    Store(MakeSet(list, ""), "a", RyValueOf(RySTR("b")));
    MakeSet(list, "x");
    std::string bytes =
        Written([&](RyIOHandle *h) { return list.SaveCustomPropertySets(h, 8100); });
    // Names carry a two-byte length: 0000 for the unnamed set, 0001 78 for x. The second set was
    // never given an array, yet it gets a record too, ending in 0b, so a set without properties
    // survives a save.
    EXPECT_EQ(HexOf(bytes), HexOf(BytesOfHex("18 0000 0d 00000001 0001 61 08 0001 62"
                                             "18 0001 78 0b")));
    // The reader stops at the next object's kind byte and puts it back.
    bytes += char(4);
    ReadHandle handle(bytes);
    RyCustomPropertySetList read;
    ASSERT_EQ(read.LoadCustomPropertySets(handle, 8100), kRyIOStatusNormal);
    uint8_t next = 0;
    EXPECT_EQ(RyIOReadUInt8(next, handle), kRyIOStatusNormal);
    EXPECT_EQ(next, 4);
    ASSERT_NE(read.GetFirst(), nullptr);
    EXPECT_TRUE(RyNameIsEmpty(read.GetFirst()->GetName()));
    EXPECT_TRUE(RyValueIsEqualTo(Fetch(read.GetFirst(), "a"), RyValueOf(RySTR("b"))));
    ASSERT_NE(read.GetFirst()->GetNext(), nullptr);
    EXPECT_EQ(TextOf(RyNameGetString(read.GetFirst()->GetNext()->GetName())), u"x");
}

TEST_F(CustomPropertyStorageTest, AnObjectWithoutSetsWritesNothing)
{
    RyCustomPropertySetList list;
    EXPECT_EQ(Written([&](RyIOHandle *h) { return list.SaveCustomPropertySets(h, 8100); }), "");
}

TEST_F(CustomPropertyStorageTest, Before7000TheSetsAreSplitThreeWays)
{
    RyCustomPropertySetList list;
    RyCustomPropertySet *unnamed = MakeSet(list, "");
    RyCustomPropertySet *named = MakeSet(list, "n");
    // Both sets get one string and one array value, so each has something for its plain record and
    // something for the nested section.
    Store(unnamed, "flat", RyValueOf(RySTR("1")));
    RyOwned<RyArray> inner;
    ASSERT_TRUE(RyArrayCreateMutable(inner.out()));
    RyOwned<RyName> key(RyNAME("k"));
    ASSERT_TRUE(RyArrayStoreValue(inner, false, key, RyValueOf(RySTR("v"))));
    Store(unnamed, "deep", RyValueOf(inner.get()));
    Store(named, "m", RyValueOf(RySTR("2")));
    Store(named, "deep2", RyValueOf(inner.get()));

    std::string record =
        Written([&](RyIOHandle *h) { return list.SaveUnnamedCustomProperties(h); });
    // Only flat is counted; deep is left for the section. The key's length is 05 for four letters
    // because its closing zero byte is counted.
    EXPECT_EQ(HexOf(record), HexOf(BytesOfHex("00000001 05 666c617400 0001 31")));
    std::string after =
        Written([&](RyIOHandle *h) { return list.SaveCustomPropertySets(h, 5500); });
    // The unnamed set is not repeated here and deep2 is left out, so the count is 1. The name n
    // has length 0002, its zero byte included.
    EXPECT_EQ(HexOf(after), HexOf(BytesOfHex("18 0002 6e00 00000001 02 6d00 0001 32")));
    std::string section = Written(
        [&](RyIOHandle *h)
        {
            RyObjectOutputStream stream(h);
            RyIOStatus status = list.SaveNestedCustomProperties(stream);
            return status == kRyIOStatusNormal ? stream.Flush() : status;
        });
    // The reported size leaves out four of the bytes written, so the room a section takes is that
    // size plus 4.
    EXPECT_EQ(list.GetNestedCustomPropertiesSize() + 4, section.size());
    EXPECT_EQ(HexOf(section.substr(0, 4)), "00000001");

    // Read back in the order a record does it: its unnamed data, the extension block, then
    // the named records after the class data.
    RyCustomPropertySetList read;
    ReadHandle record_handle(record);
    ASSERT_EQ(read.LoadUnnamedCustomProperties(record_handle), kRyIOStatusNormal);
    ReadHandle section_handle(section);
    RyObjectInputStream stream(section_handle, uint32_t(section.size()), false);
    ASSERT_EQ(read.LoadNestedCustomProperties(stream), kRyIOStatusNormal);
    ReadHandle after_handle(after);
    ASSERT_EQ(read.LoadCustomPropertySets(after_handle, 5500), kRyIOStatusNormal);

    RyCustomPropertySet *first = read.GetFirst();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(first->GetNext(), nullptr);
    EXPECT_EQ(TextOf(RyNameGetString(first->GetNext()->GetName())), u"n");
    // flat came from the record and deep from the section, so a later load must add to the set an
    // earlier one made. The same holds for n, whose deep2 is read before the record that brings m.
    EXPECT_TRUE(RyValueIsEqualTo(Fetch(first, "flat"), RyValueOf(RySTR("1"))));
    EXPECT_TRUE(RyValueIsArray(Fetch(first, "deep")));
    EXPECT_TRUE(RyValueIsEqualTo(Fetch(first->GetNext(), "m"), RyValueOf(RySTR("2"))));
    EXPECT_TRUE(RyValueIsArray(Fetch(first->GetNext(), "deep2")));
}

TEST_F(CustomPropertyStorageTest, ASectionNamingAFarSetMakesNoMoreSetsThanBytesRemain)
{
    std::string bytes = BytesOfHex("7fffffff 00000000 00 00000000");
    ReadHandle handle(bytes);
    RyObjectInputStream stream(handle, uint32_t(bytes.size()), false);
    RyCustomPropertySetList read;
    // Only 13 bytes are there, so the load must fail rather than append sets on the way to number
    // 0x7fffffff, and the failure leaves the list empty.
    EXPECT_EQ(read.LoadNestedCustomProperties(stream), kRyIOStatusError);
    EXPECT_EQ(read.GetFirst(), nullptr);
}

TEST_F(CustomPropertyStorageTest, ATaggedRecordThatIsNotAnArrayFails)
{
    // 07 stands where the records of the first test have 0d or 0b. Version 7000 itself already
    // uses the tagged form.
    ReadHandle handle(BytesOfHex("18 0000 07"));
    RyCustomPropertySetList read;
    EXPECT_EQ(read.LoadCustomPropertySets(handle, 7000), kRyIOStatusError);
}

} // namespace
