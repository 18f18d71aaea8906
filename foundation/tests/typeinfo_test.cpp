/*
 * Checks how type descriptors are created, shared, bound to names, compared and given default
 * values. Small helpers build names, optional types and handler types and hand them back in owning
 * wrappers, which keep them alive while tables of bare references point at them. Identity matters
 * throughout: many checks compare pointers, to tell a shared descriptor or constant from an equal
 * one. Where a call is meant to fail, CaughtMessage takes the pending error and returns its text,
 * so the next check starts with nothing pending.
 */
#include <cstring>

#include "foundation/collections/array_internal.h"
#include "foundation/collections/data_internal.h"
#include "foundation/collections/list_internal.h"
#include "foundation/collections/proper_list_internal.h"
#include "foundation/collections/set_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/number_internal.h"
#include "test_support.h"

namespace
{

// Callers that put the name in a field array keep the result in a local, so that it is still alive
// when the record type is created. Passed straight to a call, the temporary lives until that call
// has returned.
RyOwned<RyName> TypeName(const char *text)
{
    RyOwned<RyName> name;
    EXPECT_TRUE(RyNameCreateWithNativeChars(text, uint32_t(std::strlen(text)), name.out()));
    return name;
}

// If creation fails, the EXPECT records it and the caller goes on with an empty wrapper.
RyOwned<RyTypeInfo> Optional(RyTypeInfoRef base)
{
    RyOwned<RyTypeInfo> type;
    EXPECT_TRUE(RyOptionalTypeInfoCreate(base, type.out()));
    return type;
}

// Passes an explicit count, so no terminating entry is needed, and an empty list gives a handler
// without parameters. The entries of the list live until the caller's full expression ends, which
// covers the create call.
RyOwned<RyTypeInfo> Handler(std::initializer_list<RyHandlerTypeInfoField> parameters,
                            RyTypeInfoRef return_type)
{
    RyOwned<RyTypeInfo> type;
    EXPECT_TRUE(RyHandlerTypeInfoCreate(parameters.begin(), int32_t(parameters.size()), return_type,
                                        type.out()));
    return type;
}

// Takes the pending error, so a second call without a new failure returns the marker text. That
// text matches no expected message, so a missing error shows up as a plain mismatch.
std::u16string CaughtMessage()
{
    RyErrorRef error;
    if (!RyErrorCatch(error)) return u"<nothing pending>";
    // The text is copied before the release, because the error may be what keeps its message
    // alive.
    std::u16string message = TextOf(RyErrorGetMessage(error));
    RyValueRelease(error);
    return message;
}

} // namespace

TEST(TypeInfo, NamedTypesAreCaselessSingletonsBoundOnce)
{
    RyOwned<RyTypeInfo> first;
    ASSERT_TRUE(RyNamedTypeInfoCreate(TypeName("test.Shape"), first.out()));
    RyOwned<RyTypeInfo> second;
    // The name differs from the first in case alone, so the same descriptor comes back and no
    // second one is made.
    ASSERT_TRUE(RyNamedTypeInfoCreate(TypeName("TEST.SHAPE"), second.out()));
    EXPECT_EQ(first.get(), second.get());
    EXPECT_FALSE(RyNamedTypeInfoIsBound(first));

    RyTypeInfoRef bound;
    EXPECT_FALSE(RyNamedTypeInfoResolve(first, bound));
    EXPECT_EQ(CaughtMessage(), u"Can't resolve typeinfo: not bound");
    EXPECT_FALSE(RyNamedTypeInfoUnbind(first));
    EXPECT_EQ(CaughtMessage(), u"Can't unbind typeinfo: not bound");

    // Both variables hold one descriptor, so a binding made through the first is seen through the
    // second.
    ASSERT_TRUE(RyNamedTypeInfoBind(first, kRyNumberTypeInfo));
    EXPECT_FALSE(RyNamedTypeInfoBind(second, kRyStringTypeInfo));
    // The message spells the name as it was first created, although the failed call went through
    // the one made as TEST.SHAPE.
    EXPECT_EQ(CaughtMessage(), u"Can't bind typeinfo test.Shape: already bound to test.Shape");
    // The refused bind must leave the earlier target in place.
    ASSERT_TRUE(RyNamedTypeInfoResolve(second, bound));
    EXPECT_EQ(bound, kRyNumberTypeInfo);
    // Undoes the binding, since the descriptor is shared by whoever asks for this name.
    ASSERT_TRUE(RyNamedTypeInfoUnbind(first));
}

TEST(TypeInfo, UniquingByKind)
{
    RyOwned<RyName> x = TypeName("x");
    RyOwned<RyName> y = TypeName("y");
    RyRecordTypeInfoField fields[] = {{x, kRyNumberTypeInfo}, {y, kRyNumberTypeInfo}};
    RyOwned<RyTypeInfo> record_a;
    RyOwned<RyTypeInfo> record_b;
    ASSERT_TRUE(RyRecordTypeInfoCreate(fields, 2, record_a.out()));
    ASSERT_TRUE(RyRecordTypeInfoCreate(fields, 2, record_b.out()));
    // Records are not shared: two creations from the very same fields give two distinct types.
    EXPECT_NE(record_a.get(), record_b.get());
    EXPECT_EQ(RyRecordTypeInfoGetFieldCount(record_a), 2u);

    RyOwned<RyTypeInfo> handler_a =
        Handler({{kRyNumberTypeInfo, kRyHandlerTypeFieldModeIn}}, kRyStringTypeInfo);
    RyOwned<RyTypeInfo> handler_b =
        Handler({{kRyNumberTypeInfo, kRyHandlerTypeFieldModeIn}}, kRyStringTypeInfo);
    // Handler types are shared when their parameters and return type agree, so a pointer
    // comparison is enough to tell them apart.
    EXPECT_EQ(handler_a.get(), handler_b.get());

    RyOwned<RyTypeInfo> variadic = Handler({{kRyNumberTypeInfo, kRyHandlerTypeFieldModeIn},
                                            {kRyAnyTypeInfo, kRyHandlerTypeFieldModeVariadic}},
                                           kRyStringTypeInfo);
    EXPECT_NE(variadic.get(), handler_a.get());
    EXPECT_TRUE(RyHandlerTypeInfoIsVariadic(variadic));
    // The variadic entry is not counted as a parameter: two entries went in and the count is 1.
    EXPECT_EQ(RyHandlerTypeInfoGetParameterCount(variadic), 1u);

    RyOwned<RyTypeInfo> optional = Optional(kRyStringTypeInfo);
    // Making an optional type optional again adds no second layer but returns the same descriptor.
    EXPECT_EQ(Optional(optional).get(), optional.get());
    EXPECT_EQ(Optional(kRyStringTypeInfo).get(), optional.get());

    RyOwned<RyTypeInfo> builtin;
    ASSERT_TRUE(RyBuiltinTypeInfoCreate(kRyTypeInfoKindNumber, builtin.out()));
    // The number constant is a named type, so it has to be followed to its target before it can
    // equal the builtin descriptor.
    EXPECT_EQ(builtin.get(), RyTypeInfoFollowNamed(kRyNumberTypeInfo));
}

TEST(TypeInfo, VariadicParametersMustBeLastAndNotFirst)
{
    struct Row
    {
        // The list does not own its entries. Their arrays live as long as the rows do, because the
        // braces initialize the member directly.
        std::initializer_list<RyHandlerTypeInfoField> parameters;
    } rows[] = {
        {{{kRyAnyTypeInfo, kRyHandlerTypeFieldModeVariadic}}},
        {{{kRyAnyTypeInfo, kRyHandlerTypeFieldModeIn},
          {kRyAnyTypeInfo, kRyHandlerTypeFieldModeVariadic},
          {kRyAnyTypeInfo, kRyHandlerTypeFieldModeIn}}},
    };
    for (const Row &row : rows)
    {
        RyOwned<RyTypeInfo> type;
        EXPECT_FALSE(RyHandlerTypeInfoCreate(row.parameters.begin(), int32_t(row.parameters.size()),
                                             kRyNullTypeInfo, type.out()));
        // The error is taken once per row, so one row's failure cannot be mistaken for the next
        // one's. Both the lone variadic parameter and the one in the middle give the same message.
        EXPECT_EQ(CaughtMessage(), u"Variadic parameter cannot be first, and must be last");
    }
    // A negative count reads up to the first entry with a null type.
    RyHandlerTypeInfoField terminated[] = {{kRyNumberTypeInfo, kRyHandlerTypeFieldModeOut},
                                           {nullptr, kRyHandlerTypeFieldModeIn}};
    RyOwned<RyTypeInfo> type;
    ASSERT_TRUE(RyHandlerTypeInfoCreate(terminated, -1, kRyNullTypeInfo, type.out()));
    // The entry with the null type ends the list and is not counted, so one of the two entries
    // remains.
    EXPECT_EQ(RyHandlerTypeInfoGetParameterCount(type), 1u);
    EXPECT_EQ(RyHandlerTypeInfoGetParameterMode(type, 0), kRyHandlerTypeFieldModeOut);
}

// Asks whether a source type can stand where a target type is wanted. In parameters and return
// types are compared from source to target: number conforms to any, so a handler taking number
// conforms to one taking any. Out parameters are compared the other way round, so out any conforms
// to out number and not the reverse. The modes must agree as well.
TEST(TypeInfo, Conformance)
{
    RyOwned<RyTypeInfo> optional_any = Optional(kRyAnyTypeInfo);
    RyOwned<RyTypeInfo> optional_string = Optional(kRyStringTypeInfo);
    RyOwned<RyTypeInfo> in_number =
        Handler({{kRyNumberTypeInfo, kRyHandlerTypeFieldModeIn}}, kRyNullTypeInfo);
    RyOwned<RyTypeInfo> in_any =
        Handler({{kRyAnyTypeInfo, kRyHandlerTypeFieldModeIn}}, kRyNullTypeInfo);
    RyOwned<RyTypeInfo> out_number =
        Handler({{kRyNumberTypeInfo, kRyHandlerTypeFieldModeOut}}, kRyNullTypeInfo);
    RyOwned<RyTypeInfo> out_any =
        Handler({{kRyAnyTypeInfo, kRyHandlerTypeFieldModeOut}}, kRyNullTypeInfo);
    RyOwned<RyTypeInfo> returns_number = Handler({}, kRyNumberTypeInfo);
    RyOwned<RyTypeInfo> returns_any = Handler({}, kRyAnyTypeInfo);
    RyOwned<RyTypeInfo> alias;
    ASSERT_TRUE(RyAliasTypeInfoCreate(TypeName("test.Count"), kRyNumberTypeInfo, alias.out()));
    RyOwned<RyName> x = TypeName("x");
    RyRecordTypeInfoField fields[] = {{x, kRyNumberTypeInfo}};
    RyOwned<RyTypeInfo> record;
    ASSERT_TRUE(RyRecordTypeInfoCreate(fields, 1, record.out()));

    // Null conforms to itself and to optional types but not to plain any. An optional source is
    // judged by its base, so optional string conforms to string. An alias and its target conform
    // in both directions.
    struct Row
    {
        const char *what;
        RyTypeInfoRef source;
        RyTypeInfoRef target;
        bool conforms;
    } rows[] = {
        {"null to any", kRyNullTypeInfo, kRyAnyTypeInfo, false},
        {"null to optional any", kRyNullTypeInfo, optional_any, true},
        {"null to optional string", kRyNullTypeInfo, optional_string, true},
        {"null to null", kRyNullTypeInfo, kRyNullTypeInfo, true},
        {"string to any", kRyStringTypeInfo, kRyAnyTypeInfo, true},
        {"string to number", kRyStringTypeInfo, kRyNumberTypeInfo, false},
        {"string to optional string", kRyStringTypeInfo, optional_string, true},
        {"optional string to string", optional_string, kRyStringTypeInfo, true},
        {"alias to its target", alias, kRyNumberTypeInfo, true},
        {"number to the alias", kRyNumberTypeInfo, alias, true},
        {"in number to in any", in_number, in_any, true},
        {"in any to in number", in_any, in_number, false},
        {"out any to out number", out_any, out_number, true},
        {"out number to out any", out_number, out_any, false},
        {"in to out", in_number, out_number, false},
        {"returning number to returning any", returns_number, returns_any, true},
        {"returning any to returning number", returns_any, returns_number, false},
        {"record to any", record, kRyAnyTypeInfo, true},
        {"record to itself", record, record, true},
        {"record to number", record, kRyNumberTypeInfo, false},
    };
    for (const Row &row : rows)
    {
        EXPECT_EQ(RyTypeInfoConforms(row.source, row.target), row.conforms) << row.what;
        // A plain no is an answer and not a failure, so it must leave no error behind.
        EXPECT_FALSE(RyErrorIsPending()) << row.what;
    }

    RyOwned<RyTypeInfo> unbound;
    ASSERT_TRUE(RyNamedTypeInfoCreate(TypeName("test.Unbound"), unbound.out()));
    // Here false comes with a pending error, because the unbound name cannot be resolved. A caller
    // has to look for that error to tell this case from types that do not conform.
    EXPECT_FALSE(RyTypeInfoConforms(unbound, kRyAnyTypeInfo));
    EXPECT_EQ(CaughtMessage(), u"Can't resolve typeinfo: not bound");
}

TEST(TypeInfo, CustomTypesConformThroughTheirBases)
{
    // No value of these types is created, so callbacks without any functions are enough.
    RyValueCustomCallbacks callbacks{};
    RyOwned<RyTypeInfo> shape;
    ASSERT_TRUE(RyNamedCustomTypeInfoCreate(TypeName("test.ShapeValue"), kRyNullTypeInfo,
                                            &callbacks, shape.out()));
    RyOwned<RyTypeInfo> circle;
    // Circle names shape as its base, which gives the chain that conformance climbs. It climbs
    // upwards only: circle conforms to shape, but shape does not conform to circle.
    ASSERT_TRUE(
        RyNamedCustomTypeInfoCreate(TypeName("test.CircleValue"), shape, &callbacks, circle.out()));
    EXPECT_TRUE(RyTypeInfoConforms(circle, shape));
    EXPECT_FALSE(RyTypeInfoConforms(shape, circle));
    EXPECT_TRUE(RyTypeInfoConforms(circle, kRyAnyTypeInfo));
    EXPECT_FALSE(RyTypeInfoConforms(circle, kRyStringTypeInfo));
}

TEST(TypeInfo, Defaults)
{
    RyOwned<RyTypeInfo> alias;
    ASSERT_TRUE(RyAliasTypeInfoCreate(TypeName("test.Amount"), kRyNumberTypeInfo, alias.out()));
    RyOwned<RyTypeInfo> optional = Optional(kRyNumberTypeInfo);
    RyOwned<RyName> x = TypeName("x");
    RyRecordTypeInfoField fields[] = {{x, kRyNumberTypeInfo}};
    RyOwned<RyTypeInfo> record;
    ASSERT_TRUE(RyRecordTypeInfoCreate(fields, 1, record.out()));
    struct Row
    {
        RyTypeInfoRef type;
        // A null pointer means that the type has no default at all, as for any and records. That
        // differs from kRyNull, which is a real value and the default of an optional type,
        // whatever its base. An alias takes the default of its target.
        RyValueRef value;
    } rows[] = {
        {kRyNullTypeInfo, kRyNull},          {kRyBooleanTypeInfo, kRyFalse},
        {kRyNumberTypeInfo, kRyZero},        {alias, kRyZero},
        {kRyStringTypeInfo, kRyEmptyString}, {kRyNameTypeInfo, kRyEmptyName},
        {kRyArrayTypeInfo, kRyEmptyArray},   {kRySetTypeInfo, kRyEmptySet},
        {kRyListTypeInfo, kRyEmptyList},     {kRyProperListTypeInfo, kRyEmptyProperList},
        {kRyDataTypeInfo, kRyEmptyData},     {optional, kRyNull},
        {kRyAnyTypeInfo, nullptr},           {record, nullptr},
    };
    // Compares pointers, so the default has to be the shared constant itself and not an equal
    // value.
    for (const Row &row : rows)
        EXPECT_EQ(RyTypeInfoGetDefault(row.type), row.value);
}
