// Resolution of types through aliases, names and optionals, the conformance rules that decide
// where a value may be used, and the default values of types.
#include "foundation/collections/array_internal.h"
#include "foundation/collections/data_internal.h"
#include "foundation/collections/list_internal.h"
#include "foundation/collections/proper_list_internal.h"
#include "foundation/collections/set_internal.h"
#include "foundation/strings/string_internal.h"
#include "foundation/types/typeinfo.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/number_internal.h"

namespace
{

// Walks a chain of base types (custom or foreign types, named types bound to them) looking
// for a named type.
bool BaseChainReaches(RyTypeInfoRef type, RyTypeInfoRef named)
{
    // Starts at the type itself, so a named type reaches itself. Each link is a custom or foreign
    // type's base; the walk answers false at a null base, the null type or a kind without a base.
    RyTypeInfoRef current = type;
    while (current != nullptr && current != kRyNullTypeInfo)
    {
        // Compared before the binding is followed, because the target is the named type and not
        // the unnamed type bound to it.
        if (current == named) return true;
        if (RyTypeInfoKindOf(current) == kRyTypeInfoKindNamed)
        {
            current = current->named.bound;
            // An unbound name ends the chain quietly; no error is thrown here, unlike in
            // RyTypeInfoResolve.
            if (current == nullptr) return false;
        }
        if (RyTypeInfoKindOf(current) == kRyTypeInfoKindCustom)
            current = current->custom.base;
        else if (RyTypeInfoKindOf(current) == kRyTypeInfoKindForeign)
            current = current->foreign.descriptor.base;
        else
            return false;
    }
    return false;
}

// Reads the foreign member of the union, so the caller must have checked the kind first.
RyTypeInfoRef BridgeOf(RyTypeInfoRef foreign)
{
    return foreign->foreign.descriptor.bridge;
}

// C data conforms to the value type it bridges to, to C types bridging to the same value
// type, and to the types it extends.
bool ForeignConforms(const RyResolvedTypeInfo &source, const RyResolvedTypeInfo &target)
{
    RyTypeInfoRef bridge = BridgeOf(source.type);
    // The null type as bridge means there is no value type to share. Leaving here keeps two such
    // foreign types from matching each other in the bridge comparison below; what remains is the
    // base chain.
    if (bridge == kRyNullTypeInfo)
        return target.named_type != nullptr && BaseChainReaches(source.type, target.named_type);
    if (RyTypeInfoKindOf(target.type) == kRyTypeInfoKindForeign && BridgeOf(target.type) == bridge)
        return true;
    if (bridge == target.named_type) return true;
    return target.named_type != nullptr && BaseChainReaches(source.type, target.named_type);
}

bool HandlersConform(RyTypeInfoRef source, RyTypeInfoRef target)
{
    // The counts are compared first because the loop indexes the target's parameters by the
    // source's count.
    if (source->handler.count != target->handler.count ||
        !RyTypeInfoConforms(source->handler.return_type, target->handler.return_type))
        return false;
    for (uint32_t i = 0; i < source->handler.count; i++)
    {
        const RyHandlerTypeInfoField &from = source->handler.parameters[i];
        const RyHandlerTypeInfoField &to = target->handler.parameters[i];
        if (from.mode != to.mode) return false;
        if (from.mode != kRyHandlerTypeFieldModeOut && !RyTypeInfoConforms(from.type, to.type))
            return false;
        if (from.mode != kRyHandlerTypeFieldModeIn && !RyTypeInfoConforms(to.type, from.type))
            return false;
    }
    return true;
}

// Records are data: a record conforms to another record type with the same fields, by name in
// any letter case and in order, each field's type conforming to the other's, however many
// times the same record was declared.
bool RecordsConform(RyTypeInfoRef source, RyTypeInfoRef target)
{
    if (source == target) return true;
    // Equal counts keep the index below valid for both field arrays. As an example, (x, y)
    // conforms to (X, Y) when the types agree, but (x, y) against (y, x) fails at index 0.
    if (source->record.count != target->record.count) return false;
    for (uint32_t i = 0; i < source->record.count; i++)
    {
        const RyRecordTypeInfoField &from = source->record.fields[i];
        const RyRecordTypeInfoField &to = target->record.fields[i];
        if (!RyNameIsEqualToCaseless(from.name, to.name) || !RyTypeInfoConforms(from.type, to.type))
            return false;
    }
    return true;
}

} // namespace

// Reduces a type to an optional flag, the named type it was reached by (null for an unnamed one)
// and the underlying type. On failure an error is thrown and r_resolved is left unwritten, so
// callers must not read it then.
bool RyTypeInfoResolve(RyTypeInfoRef type, RyResolvedTypeInfo &r_resolved)
{
    while (RyTypeInfoKindOf(type) == kRyTypeInfoKindAlias)
        type = type->alias.target;
    switch (RyTypeInfoKindOf(type))
    {
    case kRyTypeInfoKindNamed:
        if (type->named.bound == nullptr)
            return RyErrorThrowGeneric(RySTR("Can't resolve typeinfo: not bound"));
        r_resolved = {false, type, type->named.bound};
        return true;
    case kRyTypeInfoKindOptional:
        // Resolving the base recursively lets aliases and further optionals sit under an optional:
        // an optional of an alias of a named type gives {true, the named type, its bound type},
        // and nested optionals collapse into one flag.
        if (!RyTypeInfoResolve(type->optional.base, r_resolved)) return false;
        r_resolved.is_optional = true;
        return true;
    default:
        r_resolved = {false, nullptr, type};
        return true;
    }
}

// The order of the tests carries the rules: identity of name, then null, then the any type, then C
// data, and lastly the structure of the remaining kinds. Both arguments must come from a
// successful RyTypeInfoResolve.
bool RyResolvedTypeInfoConforms(const RyResolvedTypeInfo &source, const RyResolvedTypeInfo &target)
{
    if (source.named_type != nullptr && source.named_type == target.named_type) return true;
    // Tested before the any type, so null does not conform to a plain any type, though it does to
    // an optional one. The null type as target was already accepted by the name test above.
    if (source.named_type == kRyNullTypeInfo) return target.is_optional;
    if (target.named_type == kRyAnyTypeInfo) return true;
    if (RyTypeInfoKindOf(source.type) == kRyTypeInfoKindForeign)
        return ForeignConforms(source, target);
    // The source is not foreign from here on, so it has to be exactly the named type the C type
    // bridges to; bases of the source are not searched.
    if (RyTypeInfoKindOf(target.type) == kRyTypeInfoKindForeign)
    {
        RyTypeInfoRef bridge = BridgeOf(target.type);
        return bridge != kRyNullTypeInfo && bridge == source.named_type;
    }
    switch (RyTypeInfoKindOf(source.type))
    {
    case kRyTypeInfoKindRecord:
        return RyTypeInfoKindOf(target.type) == kRyTypeInfoKindRecord &&
               RecordsConform(source.type, target.type);
    // source.type is the unnamed custom type, so the search effectively starts at its base; the
    // source's own name was compared at the top.
    case kRyTypeInfoKindCustom:
        return target.named_type != nullptr && BaseChainReaches(source.type, target.named_type);
    case kRyTypeInfoKindHandler:
        return RyTypeInfoKindOf(target.type) == kRyTypeInfoKindHandler &&
               HandlersConform(source.type, target.type);
    // The other kinds conform through their name alone, so two different names bound to the same
    // such kind do not conform to each other.
    default:
        return false;
    }
}

bool RyTypeInfoConforms(RyTypeInfoRef source, RyTypeInfoRef target)
{
    // Besides saving work, this lets an unbound named type conform to itself without the error
    // that resolving it would throw.
    if (source == target) return true;
    RyResolvedTypeInfo resolved_source;
    RyResolvedTypeInfo resolved_target;
    // A false from here leaves an error pending, while a false from the conformance rules does
    // not; callers that must tell the two apart have to look at the pending error.
    if (!RyTypeInfoResolve(source, resolved_source) || !RyTypeInfoResolve(target, resolved_target))
        return false;
    return RyResolvedTypeInfoConforms(resolved_source, resolved_target);
}

// Follows aliases and bindings until a kind with a constant default is found. The constant is
// returned without a retain, so the caller must retain it to keep it. A null pointer means the
// type has no default, which differs from kRyNull, a real value; no error is thrown.
RyValueRef RyTypeInfoGetDefault(RyTypeInfoRef type)
{
    for (;;)
    {
        switch (RyTypeInfoKindOf(type))
        {
        case kRyTypeInfoKindAlias:
            type = type->alias.target;
            continue;
        case kRyTypeInfoKindNamed:
            if (type->named.bound == nullptr) return nullptr;
            type = type->named.bound;
            continue;
        case kRyTypeInfoKindUndefined:
        // An optional defaults to null without its base being looked at, so even an optional of an
        // unbound name has a default.
        case kRyTypeInfoKindOptional:
            return kRyNull;
        case kRyTypeInfoKindBoolean:
            return kRyFalse;
        case kRyTypeInfoKindNumber:
            return kRyZero;
        case kRyTypeInfoKindName:
            return kRyEmptyName;
        case kRyTypeInfoKindString:
            return kRyEmptyString;
        case kRyTypeInfoKindData:
            return kRyEmptyData;
        case kRyTypeInfoKindArray:
            return kRyEmptyArray;
        case kRyTypeInfoKindList:
            return kRyEmptyList;
        case kRyTypeInfoKindSet:
            return kRyEmptySet;
        case kRyTypeInfoKindProperList:
            return kRyEmptyProperList;
        default:
            return nullptr;
        }
    }
}
