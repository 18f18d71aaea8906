/*
 * Checks C types wrapped as runtime types: their descriptors and libffi layouts, which types
 * conform to which, and the foreign values that hold raw C contents. Many tests run a table of
 * rows through the same calls and name the row in the failure text. Contents go in by export from
 * a runtime value or as raw C data, and come out through the descriptor's import callback or as a
 * byte copy. A pending error outlives the call that raised it, so tests that provoke one take it
 * with CatchError or RyErrorReset before going on. The last test supplies its own callbacks and
 * counts finalisations in a file-wide counter.
 */
#include <ffi.h>

#include <cmath>
#include <limits>

#include "foreign_test_support.h"
#include "foundation/strings/format.h"
#include "foundation/types/foreign_internal.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/hash.h"
#include "foundation/values/number_internal.h"

namespace
{

// EXPECT is used because a fatal ASSERT only compiles in a function returning void. After a
// failure the caller therefore still gets a handle and carries on.
RyOwned<RyForeignValue> Exported(RyTypeInfoRef type, RyValueRef value)
{
    RyOwned<RyForeignValue> foreign;
    EXPECT_TRUE(RyForeignValueExport(type, value, foreign.out()));
    return foreign;
}

// The create call sees only an address, so T must have the size and representation that the type's
// descriptor declares, such as int32_t for sint32. The compiler can't check this, so callers cast
// literals to the exact width.
template <typename T> RyOwned<RyForeignValue> Foreign(RyTypeInfoRef type, T contents)
{
    RyOwned<RyForeignValue> foreign;
    EXPECT_TRUE(RyForeignValueCreate(type, &contents, foreign.out()));
    return foreign;
}

// T must be trivially copyable and no larger than the stored contents, since sizeof T bytes are
// read. Copying the bytes avoids reading them through a pointer of an unrelated type.
template <typename T> T ContentsOf(RyForeignValueRef value)
{
    T contents;
    std::memcpy(&contents, RyForeignValueGetContentsPtr(value), sizeof contents);
    return contents;
}

// The text is returned by value because the string it is read from is released when this function
// ends.
std::u16string Description(RyValueRef value)
{
    RyOwned<RyString> description;
    EXPECT_TRUE(RyValueCopyDescription(value, description.out()));
    return TextOf(description);
}

} // namespace

TEST(Foreign, BuiltinTypes)
{
    // Expected descriptor of one type. kRyNullTypeInfo stands for none: pointer has no bridge, and
    // types of four bytes or more, float apart, have no promotion. Narrow signed types promote to
    // sint32, narrow unsigned ones to uint32 (where C itself would choose int), and float to
    // double. The literal 8 for pointers and size types ties the table to a 64-bit platform, while
    // long is measured with sizeof.
    struct Row
    {
        RyTypeInfoRef (*accessor)(void);
        const char *name;
        size_t size;
        ffi_type *layout;
        RyTypeInfoRef bridge;
        RyTypeInfoRef promoted;
    } rows[] = {
        {RyForeignBoolTypeInfo, "__builtin__.bool", 1, &ffi_type_uint8, kRyBooleanTypeInfo,
         kRyUInt32TypeInfo},
        {RyForeignCBoolTypeInfo, "__builtin__.cbool", 1, &ffi_type_uint8, kRyBooleanTypeInfo,
         kRyUInt32TypeInfo},
        {RyForeignCCharTypeInfo, "__builtin__.cchar", 1, &ffi_type_sint8, kRyNumberTypeInfo,
         kRySInt32TypeInfo},
        {RyForeignCSCharTypeInfo, "__builtin__.cschar", 1, &ffi_type_sint8, kRyNumberTypeInfo,
         kRySInt32TypeInfo},
        {RyForeignCUCharTypeInfo, "__builtin__.cuchar", 1, &ffi_type_uint8, kRyNumberTypeInfo,
         kRyUInt32TypeInfo},
        {RyForeignCSShortTypeInfo, "__builtin__.csshort", 2, &ffi_type_sint16, kRyNumberTypeInfo,
         kRySInt32TypeInfo},
        {RyForeignCUShortTypeInfo, "__builtin__.cushort", 2, &ffi_type_uint16, kRyNumberTypeInfo,
         kRyUInt32TypeInfo},
        {RyForeignCSIntTypeInfo, "__builtin__.csint", 4, &ffi_type_sint32, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignCUIntTypeInfo, "__builtin__.cuint", 4, &ffi_type_uint32, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        // C long is the platform's own long.
        {RyForeignCSLongTypeInfo, "__builtin__.cslong", sizeof(long), &ffi_type_slong,
         kRyNumberTypeInfo, kRyNullTypeInfo},
        {RyForeignCULongTypeInfo, "__builtin__.culong", sizeof(long), &ffi_type_ulong,
         kRyNumberTypeInfo, kRyNullTypeInfo},
        {RyForeignCSLongLongTypeInfo, "__builtin__.cslonglong", 8, &ffi_type_sint64,
         kRyNumberTypeInfo, kRyNullTypeInfo},
        {RyForeignCULongLongTypeInfo, "__builtin__.culonglong", 8, &ffi_type_uint64,
         kRyNumberTypeInfo, kRyNullTypeInfo},
        {RyForeignSInt8TypeInfo, "__builtin__.sint8", 1, &ffi_type_sint8, kRyNumberTypeInfo,
         kRySInt32TypeInfo},
        {RyForeignUInt8TypeInfo, "__builtin__.uint8", 1, &ffi_type_uint8, kRyNumberTypeInfo,
         kRyUInt32TypeInfo},
        {RyForeignSInt16TypeInfo, "__builtin__.sint16", 2, &ffi_type_sint16, kRyNumberTypeInfo,
         kRySInt32TypeInfo},
        {RyForeignUInt16TypeInfo, "__builtin__.uint16", 2, &ffi_type_uint16, kRyNumberTypeInfo,
         kRyUInt32TypeInfo},
        {RyForeignSInt32TypeInfo, "__builtin__.sint32", 4, &ffi_type_sint32, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignUInt32TypeInfo, "__builtin__.uint32", 4, &ffi_type_uint32, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignSInt64TypeInfo, "__builtin__.sint64", 8, &ffi_type_sint64, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignUInt64TypeInfo, "__builtin__.uint64", 8, &ffi_type_uint64, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignSIntTypeInfo, "__builtin__.sint", 4, &ffi_type_sint32, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignUIntTypeInfo, "__builtin__.uint", 4, &ffi_type_uint32, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignSIntSizeTypeInfo, "__builtin__.sintsize", 8, &ffi_type_sint64, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignUIntSizeTypeInfo, "__builtin__.uintsize", 8, &ffi_type_uint64, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignSIntPtrTypeInfo, "__builtin__.sintptr", 8, &ffi_type_sint64, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignUIntPtrTypeInfo, "__builtin__.uintptr", 8, &ffi_type_uint64, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignNaturalSIntTypeInfo, "__builtin__.naturalsint", 8, &ffi_type_sint64,
         kRyNumberTypeInfo, kRyNullTypeInfo},
        {RyForeignNaturalUIntTypeInfo, "__builtin__.naturaluint", 8, &ffi_type_uint64,
         kRyNumberTypeInfo, kRyNullTypeInfo},
        {RyForeignFloatTypeInfo, "__builtin__.float", 4, &ffi_type_float, kRyNumberTypeInfo,
         kRyDoubleTypeInfo},
        {RyForeignDoubleTypeInfo, "__builtin__.double", 8, &ffi_type_double, kRyNumberTypeInfo,
         kRyNullTypeInfo},
        {RyForeignNaturalFloatTypeInfo, "__builtin__.naturalfloat", 8, &ffi_type_double,
         kRyNumberTypeInfo, kRyNullTypeInfo},
        {RyForeignPointerTypeInfo, "__builtin__.pointer", 8, &ffi_type_pointer, kRyNullTypeInfo,
         kRyNullTypeInfo},
    };
    for (const Row &row : rows)
    {
        RyTypeInfoRef type = row.accessor();
        ASSERT_NE(type, nullptr) << row.name;
        // Fatal, because the calls that follow treat the type as a named one.
        ASSERT_TRUE(RyTypeInfoIsNamed(type)) << row.name;
        EXPECT_EQ(TextOf(RyNameGetString(RyNamedTypeInfoGetName(type))),
                  TextOf(MakeNative(row.name)));
        EXPECT_TRUE(RyTypeInfoIsForeign(RyNamedTypeInfoGetBoundTypeInfo(type))) << row.name;
        // The descriptor is asked of the named type directly, without going to the bound foreign
        // type first.
        const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(type);
        EXPECT_EQ(descriptor->size, row.size) << row.name;
        EXPECT_EQ(descriptor->base, kRyNullTypeInfo) << row.name;
        EXPECT_EQ(descriptor->bridge, row.bridge) << row.name;
        EXPECT_EQ(descriptor->promoted_type, row.promoted) << row.name;
        // The callback and the promoted type come as a pair: one without the other would leave a
        // promotion that can't be done or whose result has no type.
        EXPECT_EQ(descriptor->promote != nullptr, row.promoted != kRyNullTypeInfo) << row.name;
        // Layouts are compared by kind and size rather than by address, so an equivalent ffi_type
        // object also passes.
        EXPECT_EQ(RyForeignTypeInfoGetLayoutType(type)->type, row.layout->type) << row.name;
        EXPECT_EQ(RyForeignTypeInfoGetLayoutType(type)->size, row.layout->size) << row.name;
        EXPECT_EQ(RyTypeInfoGetDefault(type), nullptr) << row.name;
    }
}

// Two C types conform when they share a bridge, whatever their widths: sint32 conforms to uint8
// because both bridge to number, and whether a given value fits is decided at export. bool bridges
// to boolean, so it conforms neither to number nor to sint8. pointer has no bridge and relates
// only to itself, to any, and to types linked through base.
TEST(Foreign, CNumberTypesConformThroughTheirBridge)
{
    RyOwned<RyTypeInfo> optional_sint32;
    ASSERT_TRUE(RyOptionalTypeInfoCreate(kRySInt32TypeInfo, optional_sint32.out()));
    // A foreign type that extends the pointer type.
    RyForeignTypeDescriptor handle = *RyForeignTypeInfoGetDescriptor(kRyPointerTypeInfo);
    // The base alone makes this a subtype; the rest stays a copy of the pointer's descriptor.
    // Conformance runs one way, from test.Handle to pointer and not back.
    handle.base = kRyPointerTypeInfo;
    RyOwned<RyTypeInfo> handle_type;
    ASSERT_TRUE(
        RyNamedForeignTypeInfoCreate(ForeignTestName("test.Handle"), &handle, handle_type.out()));
    struct Row
    {
        const char *what;
        RyTypeInfoRef source;
        RyTypeInfoRef target;
        bool conforms;
    } rows[] = {
        {"number to sint32", kRyNumberTypeInfo, kRySInt32TypeInfo, true},
        {"sint32 to number", kRySInt32TypeInfo, kRyNumberTypeInfo, true},
        {"sint32 to uint8", kRySInt32TypeInfo, kRyUInt8TypeInfo, true},
        {"cslong to double", kRyCSLongTypeInfo, kRyDoubleTypeInfo, true},
        {"number to optional sint32", kRyNumberTypeInfo, optional_sint32, true},
        {"sint32 to any", kRySInt32TypeInfo, kRyAnyTypeInfo, true},
        {"bool to boolean", kRyBoolTypeInfo, kRyBooleanTypeInfo, true},
        {"boolean to cbool", kRyBooleanTypeInfo, kRyCBoolTypeInfo, true},
        {"bool to number", kRyBoolTypeInfo, kRyNumberTypeInfo, false},
        {"bool to sint8", kRyBoolTypeInfo, kRySInt8TypeInfo, false},
        {"string to sint32", kRyStringTypeInfo, kRySInt32TypeInfo, false},
        {"sint32 to string", kRySInt32TypeInfo, kRyStringTypeInfo, false},
        {"null to sint32", kRyNullTypeInfo, kRySInt32TypeInfo, false},
        {"pointer to pointer", kRyPointerTypeInfo, kRyPointerTypeInfo, true},
        {"pointer to any", kRyPointerTypeInfo, kRyAnyTypeInfo, true},
        {"pointer to sint64", kRyPointerTypeInfo, kRySInt64TypeInfo, false},
        {"number to pointer", kRyNumberTypeInfo, kRyPointerTypeInfo, false},
        {"handle to its base", handle_type, kRyPointerTypeInfo, true},
        {"pointer to a type extending it", kRyPointerTypeInfo, handle_type, false},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(RyTypeInfoConforms(row.source, row.target), row.conforms) << row.what;
        // A negative answer is an ordinary result, so rows that don't conform must leave no error
        // pending either.
        EXPECT_FALSE(RyErrorIsPending()) << row.what;
    }
}

TEST(Foreign, NamedForeignTypesAreBoundOnceAndEveryForeignTypeIsDistinct)
{
    const RyForeignTypeDescriptor *sint32 = RyForeignTypeInfoGetDescriptor(kRySInt32TypeInfo);
    RyOwned<RyTypeInfo> first;
    ASSERT_TRUE(RyNamedForeignTypeInfoCreate(ForeignTestName("test.Count"), sint32, first.out()));
    RyTypeInfoRef bound = RyNamedTypeInfoGetBoundTypeInfo(first);
    RyOwned<RyTypeInfo> second;
    // The spelling differs only in case, yet it meets the binding made above: names are matched
    // without regard to case, and the message shows the first spelling.
    EXPECT_FALSE(RyNamedForeignTypeInfoCreate(ForeignTestName("TEST.COUNT"), sint32, second.out()));
    EXPECT_EQ(CatchError().message, u"Can't bind typeinfo test.Count: already bound to test.Count");
    // The refused attempt must leave the first binding as it was.
    EXPECT_EQ(RyNamedTypeInfoGetBoundTypeInfo(first), bound);

    // Two unnamed types made from one descriptor stay separate, because foreign types are told
    // apart by identity and not by content.
    RyOwned<RyTypeInfo> a;
    RyOwned<RyTypeInfo> b;
    ASSERT_TRUE(RyForeignTypeInfoCreate(sint32, a.out()));
    ASSERT_TRUE(RyForeignTypeInfoCreate(sint32, b.out()));
    EXPECT_NE(a.get(), b.get());
    // The copy holds its own layout codes, not the caller's.
    EXPECT_NE(RyForeignTypeInfoGetDescriptor(a)->layout, sint32->layout);
}

TEST(Foreign, LayoutTypes)
{
    // One array serves three layouts by offset and length: the first three codes form a structure,
    // codes + 1 with length 1 is the double alone, and codes + 2 with length 2 is the pointer
    // followed by 13.
    const uint8_t codes[] = {kRyForeignLayoutSInt8, kRyForeignLayoutDouble, kRyForeignLayoutPointer,
                             13};
    RyForeignTypeDescriptor descriptor = *RyForeignTypeInfoGetDescriptor(kRyUInt8TypeInfo);
    descriptor.layout = codes;
    descriptor.layout_size = 3;
    RyOwned<RyTypeInfo> structure;
    ASSERT_TRUE(RyForeignTypeInfoCreate(&descriptor, structure.out()));
    ffi_type *layout = RyForeignTypeInfoGetLayoutType(structure);
    ASSERT_EQ(layout->type, FFI_TYPE_STRUCT);
    EXPECT_EQ(layout->elements[0], &ffi_type_sint8);
    EXPECT_EQ(layout->elements[1], &ffi_type_double);
    EXPECT_EQ(layout->elements[2], &ffi_type_pointer);
    // libffi finds the end of a structure by a null entry, so three members need a fourth slot.
    EXPECT_EQ(layout->elements[3], nullptr);

    descriptor.layout = codes + 1;
    descriptor.layout_size = 1;
    RyOwned<RyTypeInfo> single;
    ASSERT_TRUE(RyForeignTypeInfoCreate(&descriptor, single.out()));
    // A single code yields the libffi type itself, with no structure around it.
    EXPECT_EQ(RyForeignTypeInfoGetLayoutType(single), &ffi_type_double);

    // A code with no libffi type would cut the structure short: it is refused.
    descriptor.layout = codes + 2;
    descriptor.layout_size = 2;
    RyOwned<RyTypeInfo> refused;
    EXPECT_FALSE(RyForeignTypeInfoCreate(&descriptor, refused.out()));
    EXPECT_EQ(CatchError().type, kRyGenericErrorTypeInfo);
}

// The range check looks at the number before its fraction is cut off. For sint8, 127.5 is refused
// although it would truncate to 127, while 126.9 is stored as 126 and -127.5 as -127. In the same
// way -0.5 is refused for uint32 although it would truncate to 0.
TEST(Foreign, ExportChecksTheRangeOfTheCType)
{
    // 2^53, the limit up to which a double represents every integer. Both 64-bit types are held to
    // it although their C range is wider. The refused rows add 2 because 2^53 + 1 has no double of
    // its own and would round back to 2^53.
    constexpr double k2p53 = 9007199254740992.0;
    struct Row
    {
        RyTypeInfoRef type;
        double value;
        bool exported;
        // Meaningful only when exported is true; refused rows carry a 0 that is never compared.
        // The float row expects infinity, since 1e300 is beyond float's range but real types don't
        // report overflow.
        double stored;
    } rows[] = {
        {kRySInt8TypeInfo, 127, true, 127},
        {kRySInt8TypeInfo, 127.5, false, 0},
        {kRySInt8TypeInfo, -128.5, false, 0},
        {kRySInt8TypeInfo, 126.9, true, 126},
        {kRySInt8TypeInfo, -127.5, true, -127},
        {kRyUInt8TypeInfo, 255, true, 255},
        {kRyUInt8TypeInfo, 256, false, 0},
        {kRySInt16TypeInfo, -32768, true, -32768},
        {kRyUInt16TypeInfo, 65536, false, 0},
        {kRySInt64TypeInfo, k2p53, true, k2p53},
        {kRySInt64TypeInfo, -k2p53, true, -k2p53},
        {kRySInt64TypeInfo, k2p53 + 2, false, 0},
        {kRyUInt64TypeInfo, k2p53 + 2, false, 0},
        {kRyUInt32TypeInfo, 4294967295.0, true, 4294967295.0},
        {kRyUInt32TypeInfo, -1, false, 0},
        {kRyUInt32TypeInfo, -0.5, false, 0},
        {kRySInt32TypeInfo, 2147483648.0, false, 0},
        {kRyCSLongTypeInfo, -5, true, -5},
        {kRyFloatTypeInfo, 1e300, true, std::numeric_limits<double>::infinity()},
        {kRyDoubleTypeInfo, -1e300, true, -1e300},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyNumber> number = ForeignTestNumber(row.value);
        RyOwned<RyForeignValue> foreign;
        EXPECT_EQ(RyForeignValueExport(row.type, number, foreign.out()), row.exported) << row.value;
        // Taken for every row, so that a success can be checked for leaving no error and a failure
        // can't spill into the next row.
        CaughtError caught = CatchError();
        if (!row.exported)
        {
            EXPECT_EQ(caught.type, kRyForeignExportErrorTypeInfo) << row.value;
            EXPECT_TRUE(caught.message.ends_with(u"value: numeric overflow")) << row.value;
            // A refused export produced no contents, so the read-back below must be skipped.
            continue;
        }
        EXPECT_EQ(caught.type, nullptr) << row.value;
        // Reading the contents back through the type's own import gives the stored number.
        const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(row.type);
        RyOwned<RyValue> imported;
        ASSERT_TRUE(descriptor->import_value(descriptor, RyForeignValueGetContentsPtr(foreign),
                                             false, imported.out()));
        EXPECT_EQ(RyNumberFetchAsReal(static_cast<RyNumberRef>(imported.get())), row.stored)
            << row.value;
    }
}

TEST(Foreign, ExportOfBooleansAndTheReleaseFlag)
{
    EXPECT_EQ(ContentsOf<uint8_t>(Exported(kRyBoolTypeInfo, kRyTrue)), 1);
    EXPECT_EQ(ContentsOf<uint8_t>(Exported(kRyBoolTypeInfo, kRyFalse)), 0);
    // The number one is not refused but stored as 0: a number is not converted by its truth value,
    // and of the three inputs here only kRyTrue gives 1.
    EXPECT_EQ(ContentsOf<uint8_t>(Exported(kRyCBoolTypeInfo, kRyOne)), 0);

    const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(kRySInt8TypeInfo);
    int8_t contents = 0;
    // A bare reference instead of RyOwned, because the export may consume it and the count has to
    // be followed by hand.
    RyNumberRef consumed;
    ASSERT_TRUE(RyNumberCreateWithInteger(100000, consumed));
    // The second reference keeps the object alive whatever the export does, so its count can still
    // be read afterwards: 2 after a refusal, 1 after a success.
    RyValueRetain(consumed);
    // A failed export keeps the reference with the caller.
    EXPECT_FALSE(descriptor->export_value(descriptor, consumed, true, &contents));
    RyErrorReset();
    EXPECT_EQ(RyValueGetRetainCount(consumed), 2u);
    // Two releases, one for the creation and one for the extra retain, since the failed export
    // gave up neither.
    RyValueRelease(consumed);
    RyValueRelease(consumed);
    RyNumberRef small;
    ASSERT_TRUE(RyNumberCreateWithInteger(-7, small));
    RyValueRetain(small);
    EXPECT_TRUE(descriptor->export_value(descriptor, small, true, &contents));
    EXPECT_EQ(contents, -7);
    // The true argument made the successful export release one of the two references, which leaves
    // a single one to drop here.
    EXPECT_EQ(RyValueGetRetainCount(small), 1u);
    RyValueRelease(small);

    // The pointer type has no conversions: a pointer travels as a foreign value.
    RyOwned<RyForeignValue> pointer;
    EXPECT_FALSE(RyForeignValueExport(kRyPointerTypeInfo, kRyNull, pointer.out()));
    // False without a pending error means that the type has no export at all, so callers can't
    // take every false as a sign that an error is waiting.
    EXPECT_FALSE(RyErrorIsPending());
}

TEST(Foreign, ImportOfWideIntegers)
{
    // Import has the same limit as export: 2^53 passes, while 2^53 + 1 and -2^53 - 1 are refused
    // because a double would round them to a neighbour.
    constexpr int64_t k2p53 = int64_t(1) << 53;
    struct Row
    {
        RyTypeInfoRef type;
        // Holds the raw 64 bits, so one field serves both signed and unsigned rows; a negative
        // value is stored as its two's complement pattern.
        uint64_t contents;
        bool imported;
        // Whether the number is kept as an integer. 2147483647 still is, but 2147483648 no longer
        // fits a signed 32-bit integer and comes back as a real.
        bool integer;
        double value;
    } rows[] = {
        {kRySInt64TypeInfo, uint64_t(int64_t(2147483647)), true, true, 2147483647.0},
        {kRySInt64TypeInfo, uint64_t(int64_t(2147483648)), true, false, 2147483648.0},
        {kRySInt64TypeInfo, uint64_t(-k2p53), true, false, -9007199254740992.0},
        {kRySInt64TypeInfo, uint64_t(-k2p53 - 1), false, false, 0},
        {kRyUInt64TypeInfo, uint64_t(k2p53), true, false, 9007199254740992.0},
        {kRyUInt64TypeInfo, uint64_t(k2p53 + 1), false, false, 0},
        {kRyUInt64TypeInfo, 7, true, true, 7},
    };
    for (const Row &row : rows)
    {
        const RyForeignTypeDescriptor *descriptor = RyForeignTypeInfoGetDescriptor(row.type);
        uint64_t contents = row.contents;
        RyOwned<RyValue> value;
        EXPECT_EQ(descriptor->import_value(descriptor, &contents, false, value.out()), row.imported)
            << row.value;
        if (!row.imported)
        {
            CaughtError caught = CatchError();
            EXPECT_EQ(caught.type, kRyForeignImportErrorTypeInfo);
            EXPECT_TRUE(caught.message.ends_with(u"value: numeric overflow"));
            // No number was made, so there is nothing to compare with the placeholder 0 in the
            // row.
            continue;
        }
        auto *number = static_cast<RyNumberRef>(value.get());
        EXPECT_EQ(RyNumberIsInteger(number), row.integer) << row.value;
        EXPECT_EQ(RyNumberFetchAsReal(number), row.value);
    }

    const RyForeignTypeDescriptor *boolean = RyForeignTypeInfoGetDescriptor(kRyBoolTypeInfo);
    // Export writes only 0 or 1, but C code may leave another non-zero byte. 2 has to give kRyTrue
    // itself, which is why the check compares pointers.
    uint8_t two = 2;
    RyOwned<RyValue> truth;
    ASSERT_TRUE(boolean->import_value(boolean, &two, false, truth.out()));
    EXPECT_EQ(truth.get(), kRyTrue);
    const RyForeignTypeDescriptor *real = RyForeignTypeInfoGetDescriptor(kRyFloatTypeInfo);
    // 0.5 is exact in both float and double, so widening it allows an exact comparison.
    float half = 0.5f;
    RyOwned<RyValue> number;
    ASSERT_TRUE(real->import_value(real, &half, false, number.out()));
    EXPECT_EQ(RyNumberFetchAsReal(static_cast<RyNumberRef>(number.get())), 0.5);
}

TEST(Foreign, EqualityAndHash)
{
    // Equality follows C's rules for the value and not its bytes: two NaNs with the same bits are
    // unequal, while 0.0 and -0.0 are equal although their sign bits differ.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RyOwned<RyForeignValue> nan_a = Foreign(kRyFloatTypeInfo, nan);
    RyOwned<RyForeignValue> nan_b = Foreign(kRyFloatTypeInfo, nan);
    EXPECT_FALSE(RyValueIsEqualTo(nan_a, nan_b));
    RyOwned<RyForeignValue> zero = Foreign(kRyDoubleTypeInfo, 0.0);
    RyOwned<RyForeignValue> negative_zero = Foreign(kRyDoubleTypeInfo, -0.0);
    EXPECT_TRUE(RyValueIsEqualTo(zero, negative_zero));
    // Equal values must hash alike, so the sign of zero may not reach the hash.
    EXPECT_EQ(RyValueHash(zero), RyValueHash(negative_zero));

    RyOwned<RyForeignValue> five = Foreign(kRySInt32TypeInfo, int32_t(5));
    // A different type name doesn't prevent equality: csint and sint32 holding 5 are equal,
    // whereas sint64 holding 5 is not. The 64-bit value also goes through a hash function of its
    // own.
    RyOwned<RyForeignValue> other_five = Foreign(kRyCSIntTypeInfo, int32_t(5));
    RyOwned<RyForeignValue> wide_five = Foreign(kRySInt64TypeInfo, int64_t(5));
    EXPECT_TRUE(RyValueIsEqualTo(five, other_five));
    EXPECT_FALSE(RyValueIsEqualTo(five, wide_five));
    EXPECT_EQ(RyValueHash(five), RyHashInteger(5));
    EXPECT_EQ(RyValueHash(wide_five), RyHashInt64(5));
    // Signed 8-bit values hash by magnitude, so -3 hashes as 3.
    EXPECT_EQ(RyValueHash(Foreign(kRySInt8TypeInfo, int8_t(-3))), RyHashUInteger(3));
    // The magnitude 128 doesn't fit in int8_t, so the sign has to be dropped in a wider type.
    EXPECT_EQ(RyValueHash(Foreign(kRySInt8TypeInfo, int8_t(-128))), RyHashUInteger(128));
    EXPECT_EQ(RyValueHash(Foreign(kRyUInt16TypeInfo, uint16_t(40000))), RyHashUInteger(40000));
    // A float hashes as the double of the same value; 2.5 is exact in both.
    EXPECT_EQ(RyValueHash(Foreign(kRyFloatTypeInfo, 2.5f)), RyHashDouble(2.5));
}

TEST(Foreign, Descriptions)
{
    struct Row
    {
        RyOwned<RyForeignValue> value;
        std::u16string description;
    };
    // The casts pick the template argument and with it the number of bytes stored, as with
    // long(-7) for cslong. C char prints as a quoted character but C signed char as a number, and
    // 1 << 60 appears with all its digits, although it lies far above 2^53.
    Row rows[] = {
        {Foreign(kRyBoolTypeInfo, uint8_t(1)), u"<foreign bool true>"},
        {Foreign(kRyCBoolTypeInfo, uint8_t(0)), u"<foreign c bool false>"},
        {Foreign(kRyCCharTypeInfo, 'A'), u"<foreign c char 'A'>"},
        {Foreign(kRyCSCharTypeInfo, int8_t(-3)), u"<foreign c signed char -3>"},
        {Foreign(kRyUInt8TypeInfo, uint8_t(200)), u"<foreign 8-bit unsigned integer 200>"},
        {Foreign(kRyCSLongTypeInfo, long(-7)), u"<foreign c signed long -7>"},
        {Foreign(kRyUInt64TypeInfo, uint64_t(1) << 60),
         u"<foreign 64-bit unsigned integer 1152921504606846976>"},
        {Foreign(kRySIntSizeTypeInfo, int64_t(-9)), u"<foreign signed size -9>"},
        {Foreign(kRyFloatTypeInfo, 1.5f), u"<foreign float 1.5>"},
        {Foreign(kRyNaturalFloatTypeInfo, 0.25), u"<foreign natural float 0.25>"},
    };
    for (const Row &row : rows)
        EXPECT_EQ(Description(row.value), row.description);
    // Only the prefix is checked, so the way a null address is written stays open.
    RyOwned<RyForeignValue> pointer = Foreign(kRyPointerTypeInfo, static_cast<void *>(nullptr));
    EXPECT_TRUE(Description(pointer).starts_with(u"<foreign pointer "));
}

TEST(Foreign, PointerInitialisationAndPromotion)
{
    const RyForeignTypeDescriptor *pointer = RyForeignTypeInfoGetDescriptor(kRyPointerTypeInfo);
    // The slot first points at itself, so it is certainly not null and the initialiser has
    // something to overwrite.
    void *slot = &slot;
    ASSERT_TRUE(pointer->initialize(&slot));
    EXPECT_EQ(slot, nullptr);
    // A pointer counts as defined when it is not null.
    EXPECT_FALSE(pointer->defined(&slot));
    slot = &slot;
    EXPECT_TRUE(pointer->defined(&slot));
    // Both callbacks may be null, so code that calls them through a descriptor must test them
    // first.
    EXPECT_EQ(pointer->import_value, nullptr);
    EXPECT_EQ(pointer->export_value, nullptr);

    // Promotion works in place: the widened value is written over the narrow one at the same
    // address. The buffer must therefore be as large as the promoted type, here up to the 8 bytes
    // of a double for a 4-byte float.
    union
    {
        int8_t narrow;
        uint16_t unsigned_narrow;
        float single;
        int32_t wide;
        uint32_t unsigned_wide;
        double real;
    } contents{};
    contents.narrow = -2;
    RyForeignTypeInfoGetDescriptor(kRySInt8TypeInfo)->promote(&contents);
    // The sign has to be carried into the new bytes: 0xFE becomes 0xFFFFFFFE, which is -2, and not
    // 254.
    EXPECT_EQ(contents.wide, -2);
    contents.unsigned_narrow = 0xFFFF;
    RyForeignTypeInfoGetDescriptor(kRyCUShortTypeInfo)->promote(&contents);
    // An unsigned value is filled up with zeros and gives 65535. The upper bytes may still hold
    // ones from the -2 before, so promotion must write all four bytes.
    EXPECT_EQ(contents.unsigned_wide, 0xFFFFu);
    contents.single = 1.5f;
    RyForeignTypeInfoGetDescriptor(kRyFloatTypeInfo)->promote(&contents);
    EXPECT_EQ(contents.real, 1.5);
}

namespace
{

// C data that owns a heap block, so that moving, copying and finalising can be told apart.
struct Owner
{
    // Owned by exactly one Owner at a time. Null after a move, which finalising tolerates because
    // deleting a null pointer does nothing.
    int *block;
};

// Counts calls of FinalizeOwner. It is shared by the whole file and has to be cleared before a
// test relies on it.
int s_finalized = 0;

// Frees what the contents own but not the Owner itself, whose storage belongs to whoever called
// this.
void FinalizeOwner(void *contents)
{
    delete static_cast<Owner *>(contents)->block;
    s_finalized++;
}

// Clears the source after taking its block; if both kept the pointer, finalising both would free
// it twice.
bool MoveOwner(const RyForeignTypeDescriptor *, void *source, void *target)
{
    static_cast<Owner *>(target)->block = static_cast<Owner *>(source)->block;
    static_cast<Owner *>(source)->block = nullptr;
    return true;
}

// Makes a second block, so source and copy can be finalised independently. A negative number makes
// the copy fail on purpose, before the target is written. The source must own a block, so an Owner
// that was moved from can't be copied.
bool CopyOwner(const RyForeignTypeDescriptor *, const void *source, void *target)
{
    const int *block = static_cast<const Owner *>(source)->block;
    if (*block < 0) return false;
    static_cast<Owner *>(target)->block = new int(*block);
    return true;
}

// Compares the numbers and not the addresses, so a copy equals its source. The return value tells
// only whether the comparison worked; the answer is in r_equal. Both sides must own a block.
bool EqualOwners(const RyForeignTypeDescriptor *, const void *left, const void *right,
                 bool &r_equal)
{
    r_equal = *static_cast<const Owner *>(left)->block == *static_cast<const Owner *>(right)->block;
    return true;
}

// Fails and leaves the output untouched, to show what a foreign value hashes to when its type
// can't supply a hash.
bool HashOwner(const RyForeignTypeDescriptor *, const void *, uint32_t &)
{
    return false;
}

} // namespace

TEST(Foreign, ValuesCopyMoveAndFinaliseTheirContents)
{
    const uint8_t layout[] = {kRyForeignLayoutPointer};
    // Value-initialised, so every callback not set below is null, including import, export and
    // promotion.
    RyForeignTypeDescriptor descriptor{};
    descriptor.size = sizeof(Owner);
    // None is written as kRyNullTypeInfo here, just as in the builtin descriptors, so the null
    // pointers left by the initialisation are not enough.
    descriptor.base = kRyNullTypeInfo;
    descriptor.bridge = kRyNullTypeInfo;
    descriptor.promoted_type = kRyNullTypeInfo;
    descriptor.layout = layout;
    descriptor.layout_size = 1;
    descriptor.finalize = FinalizeOwner;
    descriptor.move = MoveOwner;
    descriptor.copy = CopyOwner;
    descriptor.equal = EqualOwners;
    descriptor.hash = HashOwner;
    RyOwned<RyTypeInfo> type;
    ASSERT_TRUE(
        RyNamedForeignTypeInfoCreate(ForeignTestName("test.Owner"), &descriptor, type.out()));
    // Cleared here so that the count is also right when the tests are repeated in one process.
    s_finalized = 0;
    {
        // Owner has no destructor, so its block would leak if it were not moved out further down.
        Owner source{new int(7)};
        RyOwned<RyForeignValue> copied;
        ASSERT_TRUE(RyForeignValueCreate(type, &source, copied.out()));
        EXPECT_EQ(RyValueGetTypeInfo(copied), type.get());
        RyOwned<RyForeignValue> moved;
        // Must come after the copy, because the move empties source and CopyOwner reads through
        // its block.
        ASSERT_TRUE(RyForeignValueCreateAndRelease(type, &source, moved.out()));
        EXPECT_EQ(source.block, nullptr);
        // The two values own different blocks that both hold 7, so they are equal only through the
        // equal callback.
        EXPECT_TRUE(RyValueIsEqualTo(copied, moved));
        // A failed hash callback gives 0 and not an error.
        EXPECT_EQ(RyValueHash(moved), 0u);
        EXPECT_TRUE(Description(moved).starts_with(u"<foreign: "));
        EXPECT_FALSE(RyForeignValueExport(type, kRyNull, moved.out()));
        // As with the pointer type, a missing export callback gives false without an error.
        EXPECT_FALSE(RyErrorIsPending());
    }
    // One call each for the copied and the moved value. The local source is not a foreign value
    // and adds nothing to the count.
    EXPECT_EQ(s_finalized, 2);

    // Contents that could not be made are never finalised.
    Owner refused{new int(-1)};
    // The -1 makes CopyOwner fail before it writes the target, so finalising that target would
    // delete an address that was never set.
    RyOwned<RyForeignValue> value;
    EXPECT_FALSE(RyForeignValueCreate(type, &refused, value.out()));
    EXPECT_EQ(s_finalized, 2);
    // The failed copy left the block with the caller, who has to free it by hand.
    delete refused.block;
}
