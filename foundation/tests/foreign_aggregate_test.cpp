/*
 * Covers aggregates, foreign types described by a layout string with one letter for each field. An
 * aggregate is bridged to a proper list: exporting converts the elements one by one into a packed
 * block of bytes, and importing builds a list from such a block. The tests look at the libffi
 * description and at the raw bytes, then at equality, conversions between field types and the
 * errors of a failed export.
 */
#include <ffi.h>

#include "foreign_test_support.h"
#include "foundation/collections/proper_list_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/number_internal.h"

namespace
{

// For layouts that must be accepted. The test of a refused one calls the function directly,
// because a failure is recorded here.
RyOwned<RyTypeInfo> Aggregate(const char *layout)
{
    RyOwned<RyTypeInfo> type;
    EXPECT_TRUE(RyAggregateTypeInfo(MakeNative(layout), type.out())) << layout;
    return type;
}

// The list keeps its elements alive itself, so a temporary such as MakeNative("x") may be passed
// and go away when the statement ends.
RyOwned<RyProperList> List(std::initializer_list<RyValueRef> elements)
{
    RyOwned<RyProperList> list;
    EXPECT_TRUE(RyProperListCreate(elements.begin(), uint32_t(elements.size()), list.out()));
    return list;
}

} // namespace

TEST(ForeignAggregate, SizesFromLayoutStrings)
{
    // Each field is aligned to its own size, but no padding follows the last one: "ea" is 4 + 1 =
    // 5, where a C struct would take 8. "rn" is 8 + 4 = 12 with 8-byte pointers, and "aG" skips
    // seven bytes after the first to reach 16.
    struct Row
    {
        const char *layout;
        size_t size;
        std::vector<ffi_type *> fields;
    } rows[] = {
        {"ea", 5, {&ffi_type_uint32, &ffi_type_uint8}},
        {"rn", 12, {&ffi_type_pointer, &ffi_type_float}},
        {"aG", 16, {&ffi_type_uint8, &ffi_type_sint64}},
        {"bDjKnNr",
         40,
         {&ffi_type_sint8, &ffi_type_sint16, &ffi_type_uint32, &ffi_type_sint64, &ffi_type_float,
          &ffi_type_double, &ffi_type_pointer}},
        {"hHiIoOpPq",
         40,
         {&ffi_type_uint8, &ffi_type_sint8, &ffi_type_uint16, &ffi_type_sint16, &ffi_type_uint32,
          &ffi_type_sint32, &ffi_type_uint64, &ffi_type_sint64, &ffi_type_double}},
        {"", 0, {}},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyTypeInfo> type = Aggregate(row.layout);
        const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(type);
        EXPECT_EQ(descriptor->size, row.size) << row.layout;
        EXPECT_EQ(descriptor->bridge, kRyProperListTypeInfo) << row.layout;
        // The loop below indexes both arrays by this count, so a mismatch has to stop the test
        // here.
        ASSERT_EQ(descriptor->layout_size, row.fields.size()) << row.layout;
        ffi_type *layout = RyForeignTypeInfoGetLayoutType(type);
        ASSERT_EQ(layout->type, FFI_TYPE_STRUCT) << row.layout;
        for (size_t i = 0; i < row.fields.size(); i++)
            EXPECT_EQ(layout->elements[i], row.fields[i]) << row.layout << " " << i;
        // libffi finds the end of a struct's fields by a null entry after the last one.
        EXPECT_EQ(layout->elements[row.fields.size()], nullptr) << row.layout;
    }
    // The same layout gives a new type on each call. Both temporaries live until the statement
    // ends, so their addresses can't coincide by reuse.
    EXPECT_NE(Aggregate("ea").get(), Aggregate("ea").get());

    RyOwned<RyTypeInfo> refused;
    // A letter that stands for no field type makes the call return false with no error pending.
    EXPECT_FALSE(RyAggregateTypeInfo(MakeNative("ex"), refused.out()));
    EXPECT_FALSE(RyErrorIsPending());
}

TEST(ForeignAggregate, ExportAndImportThroughProperLists)
{
    RyOwned<RyTypeInfo> type = Aggregate("aErNr");
    int anchor = 0;
    void *address = &anchor;
    RyOwned<RyForeignValue> pointer;
    ASSERT_TRUE(RyForeignValueCreate(kRyPointerTypeInfo, &address, pointer.out()));
    RyOwned<RyNumber> minus_five = ForeignTestNumber(-5);
    RyOwned<RyNumber> two_and_a_half = ForeignTestNumber(2.5);
    // The five elements match the layout letter by letter. True becomes the byte 1, and the null
    // value becomes a null pointer.
    RyOwned<RyProperList> fields = List({kRyTrue, minus_five, kRyNull, two_and_a_half, pointer});
    RyOwned<RyForeignValue> value;
    ASSERT_TRUE(RyForeignValueExport(type, fields, value.out()));

    // The fields lie at offsets 0, 4, 8, 16 and 24: the first takes one byte, and three unused
    // bytes align the second. Copying with memcpy reads them without relying on the block's
    // alignment or type.
    auto *contents = static_cast<uint8_t *>(RyForeignValueGetContentsPtr(value));
    int32_t second;
    std::memcpy(&second, contents + 4, sizeof second);
    void *third;
    std::memcpy(&third, contents + 8, sizeof third);
    double fourth;
    std::memcpy(&fourth, contents + 16, sizeof fourth);
    EXPECT_EQ(contents[0], 1);
    EXPECT_EQ(second, -5);
    EXPECT_EQ(third, nullptr);
    EXPECT_EQ(fourth, 2.5);

    const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(type);
    RyOwned<RyValue> imported;
    ASSERT_TRUE(descriptor->import_value(descriptor, contents, false, imported.out()));
    auto *list = static_cast<RyProperListRef>(imported.get());
    EXPECT_FALSE(RyProperListIsMutable(list));
    ASSERT_EQ(RyProperListGetLength(list), 5u);
    EXPECT_EQ(RyProperListFetchElementAtIndex(list, 0), kRyTrue);
    EXPECT_TRUE(RyValueIsEqualTo(RyProperListFetchElementAtIndex(list, 1), minus_five));
    EXPECT_EQ(RyProperListFetchElementAtIndex(list, 2), kRyNull);
    EXPECT_TRUE(RyValueIsEqualTo(RyProperListFetchElementAtIndex(list, 3), two_and_a_half));
    // A null pointer comes back as the null value, but any other pointer comes back as a new
    // foreign value, equal to the one that went in.
    RyValueRef fifth = RyProperListFetchElementAtIndex(list, 4);
    ASSERT_EQ(RyValueGetTypeCode(fifth), kRyValueTypeCodeForeignValue);
    EXPECT_TRUE(RyValueIsEqualTo(fifth, pointer));

    // Equal contents make equal values.
    RyOwned<RyForeignValue> again;
    ASSERT_TRUE(RyForeignValueExport(type, fields, again.out()));
    EXPECT_TRUE(RyValueIsEqualTo(value, again));
    // Values that compare equal must also hash alike, or they could not be found again as keys.
    EXPECT_EQ(RyValueHash(value), RyValueHash(again));
    RyOwned<RyString> description;
    ASSERT_TRUE(RyValueCopyDescription(value, description.out()));
    EXPECT_EQ(TextOf(description), u"<foreign aggregate>");
}

TEST(ForeignAggregate, FieldsTakeForeignValuesOfTheSameBridge)
{
    // Both foreign values differ from plain numbers but bridge to them, so the 64-bit 70000 is
    // converted to the 32-bit field and not copied byte by byte. The signed byte follows at offset
    // 4.
    RyOwned<RyTypeInfo> type = Aggregate("eb");
    int64_t wide = 70000;
    RyOwned<RyForeignValue> foreign_wide;
    ASSERT_TRUE(RyForeignValueCreate(kRySInt64TypeInfo, &wide, foreign_wide.out()));
    int8_t narrow = -3;
    RyOwned<RyForeignValue> foreign_narrow;
    ASSERT_TRUE(RyForeignValueCreate(kRySInt8TypeInfo, &narrow, foreign_narrow.out()));
    RyOwned<RyProperList> fields = List({foreign_wide, foreign_narrow});
    RyOwned<RyForeignValue> value;
    ASSERT_TRUE(RyForeignValueExport(type, fields, value.out()));
    auto *contents = static_cast<uint8_t *>(RyForeignValueGetContentsPtr(value));
    uint32_t first;
    std::memcpy(&first, contents, sizeof first);
    EXPECT_EQ(first, 70000u);
    EXPECT_EQ(int8_t(contents[4]), -3);
}

TEST(ForeignAggregate, ExportFailures)
{
    RyOwned<RyTypeInfo> type = Aggregate("ee");
    RyOwned<RyForeignValue> value;
    // One element for two fields is refused outright, and no error is left pending.
    RyOwned<RyProperList> short_list = List({kRyOne});
    EXPECT_FALSE(RyForeignValueExport(type, short_list, value.out()));
    EXPECT_FALSE(RyErrorIsPending());

    RyOwned<RyProperList> mismatched = List({kRyOne, MakeNative("x")});
    EXPECT_FALSE(RyForeignValueExport(type, mismatched, value.out()));
    CaughtError caught = CatchError();
    EXPECT_EQ(caught.type, kRyForeignAggregateExportErrorTypeInfo);
    // The message counts fields from 1, so the element at index 1 is field 2.
    EXPECT_EQ(caught.message, u"error exporting aggregate field 2: type mismatch");

    // A failing conversion gives its own message as the reason.
    RyOwned<RyNumber> too_big = ForeignTestNumber(1e10);
    RyOwned<RyProperList> overflowing = List({too_big, kRyOne});
    EXPECT_FALSE(RyForeignValueExport(type, overflowing, value.out()));
    caught = CatchError();
    EXPECT_EQ(caught.type, kRyForeignAggregateExportErrorTypeInfo);
    EXPECT_TRUE(caught.message.starts_with(u"error exporting aggregate field 1: error exporting "
                                           u"foreign"));
    EXPECT_TRUE(caught.message.ends_with(u"value: numeric overflow"));

    // An aggregate without fields is valid and takes the empty list.
    RyOwned<RyTypeInfo> empty = Aggregate("");
    EXPECT_TRUE(RyForeignValueExport(empty, kRyEmptyProperList, value.out()));
}
