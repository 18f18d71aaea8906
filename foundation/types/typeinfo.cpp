#include "foundation/types/typeinfo.h"

#include <cstring>

#include "foundation/strings/format.h"
#include "foundation/types/typeinfo_internal.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/memory.h"
#include "foundation/values/name_internal.h"
#include "foundation/values/owned.h"

RyTypeInfoRef kRyNullTypeInfo = nullptr;
RyTypeInfoRef kRyBooleanTypeInfo = nullptr;
RyTypeInfoRef kRyNumberTypeInfo = nullptr;
RyTypeInfoRef kRyStringTypeInfo = nullptr;
RyTypeInfoRef kRyNameTypeInfo = nullptr;
RyTypeInfoRef kRyDataTypeInfo = nullptr;
RyTypeInfoRef kRyArrayTypeInfo = nullptr;
RyTypeInfoRef kRyListTypeInfo = nullptr;
RyTypeInfoRef kRySetTypeInfo = nullptr;
RyTypeInfoRef kRyProperListTypeInfo = nullptr;
RyTypeInfoRef kRyAnyTypeInfo = nullptr;

namespace
{

struct BuiltinRow
{
    RyTypeInfoRef *constant;
    const char *name;
    RyTypeInfoKind kind;
};

const BuiltinRow kBuiltins[] = {
    {&kRyNullTypeInfo, "vantrel.lang.undefined", kRyTypeInfoKindUndefined},
    {&kRyBooleanTypeInfo, "vantrel.lang.boolean", kRyTypeInfoKindBoolean},
    {&kRyNumberTypeInfo, "vantrel.lang.number", kRyTypeInfoKindNumber},
    {&kRyStringTypeInfo, "vantrel.lang.string", kRyTypeInfoKindString},
    {&kRyNameTypeInfo, "vantrel.lang.name", kRyTypeInfoKindName},
    {&kRyDataTypeInfo, "vantrel.lang.data", kRyTypeInfoKindData},
    {&kRyArrayTypeInfo, "vantrel.lang.array", kRyTypeInfoKindArray},
    {&kRyListTypeInfo, "vantrel.lang.stringlist", kRyTypeInfoKindList},
    {&kRySetTypeInfo, "vantrel.lang.set", kRyTypeInfoKindSet},
    {&kRyProperListTypeInfo, "vantrel.lang.list", kRyTypeInfoKindProperList},
    {&kRyAnyTypeInfo, "vantrel.lang.any", kRyTypeInfoKindAny},
};

// The type itself, or the type a named type is bound to.
const RyTypeInfo *ThroughBinding(const RyTypeInfo *type)
{
    if (RyTypeInfoKindOf(type) == kRyTypeInfoKindNamed && type->named.bound != nullptr)
        return type->named.bound;
    return type;
}

uint32_t HashWord(uint32_t hash, uint64_t word)
{
    return RyHashBytesStream(hash, &word, sizeof word);
}

} // namespace

bool RyTypeInfoAllocate(RyTypeInfoKind kind, RyTypeInfoRef &r_type)
{
    RyValueRef cell;
    if (!RyValueAllocate(kRyValueTypeCodeTypeInfo, kRyTypeInfoCellSize, cell)) return false;
    r_type = static_cast<RyTypeInfoRef>(cell);
    r_type->flags |= kind;
    return true;
}

bool RyTypeInfoUnique(RyTypeInfoRef type, RyTypeInfoRef &r_type)
{
    RyOwned<RyTypeInfo> held(type);
    RyValueRef unique;
    if (!RyValueInterAndRelease(held, unique)) return false;
    held.forget();
    r_type = static_cast<RyTypeInfoRef>(unique);
    return true;
}

bool RyTypeInfoBindNamed(RyNameRef name, RyTypeInfoRef unnamed, RyTypeInfoRef &r_type)
{
    RyOwned<RyTypeInfo> held(unnamed);
    RyOwned<RyTypeInfo> named;
    if (!RyNamedTypeInfoCreate(name, named.out()) || !RyNamedTypeInfoBind(named, held))
        return false;
    r_type = named.take();
    return true;
}

bool RyTypeInfoIsAlias(RyTypeInfoRef type)
{
    return RyTypeInfoKindOf(type) == kRyTypeInfoKindAlias;
}

bool RyTypeInfoIsRecord(RyTypeInfoRef type)
{
    return RyTypeInfoKindOf(type) == kRyTypeInfoKindRecord;
}

bool RyTypeInfoIsHandler(RyTypeInfoRef type)
{
    return RyTypeInfoKindOf(type) == kRyTypeInfoKindHandler;
}

bool RyTypeInfoIsForeign(RyTypeInfoRef type)
{
    return RyTypeInfoKindOf(type) == kRyTypeInfoKindForeign;
}

bool RyTypeInfoIsNamed(RyTypeInfoRef type)
{
    return RyTypeInfoKindOf(type) == kRyTypeInfoKindNamed;
}

bool RyTypeInfoIsOptional(RyTypeInfoRef type)
{
    return RyTypeInfoKindOf(type) == kRyTypeInfoKindOptional;
}

bool RyTypeInfoIsError(RyTypeInfoRef type)
{
    return RyTypeInfoKindOf(type) == kRyTypeInfoKindError;
}

bool RyTypeInfoIsCustom(RyTypeInfoRef type)
{
    return RyTypeInfoKindOf(type) == kRyTypeInfoKindCustom;
}

bool RyBuiltinTypeInfoCreate(RyTypeInfoKind kind, RyTypeInfoRef &r_type)
{
    RyTypeInfoRef type;
    return RyTypeInfoAllocate(kind, type) && RyTypeInfoUnique(type, r_type);
}

bool RyAliasTypeInfoCreate(RyNameRef name, RyTypeInfoRef target, RyTypeInfoRef &r_type)
{
    RyTypeInfoRef type;
    if (!RyTypeInfoAllocate(kRyTypeInfoKindAlias, type)) return false;
    type->alias.name = RyValueRetain(name);
    type->alias.target = RyValueRetain(target);
    return RyTypeInfoUnique(type, r_type);
}

bool RyNamedTypeInfoCreate(RyNameRef name, RyTypeInfoRef &r_type)
{
    RyTypeInfoRef type;
    if (!RyTypeInfoAllocate(kRyTypeInfoKindNamed, type)) return false;
    type->named.name = RyValueRetain(name);
    return RyTypeInfoUnique(type, r_type);
}

bool RyOptionalTypeInfoCreate(RyTypeInfoRef base, RyTypeInfoRef &r_type)
{
    if (RyTypeInfoKindOf(base) == kRyTypeInfoKindOptional)
    {
        r_type = RyValueRetain(base);
        return true;
    }
    RyTypeInfoRef type;
    if (!RyTypeInfoAllocate(kRyTypeInfoKindOptional, type)) return false;
    type->optional.base = RyValueRetain(base);
    return RyTypeInfoUnique(type, r_type);
}

bool RyCustomTypeInfoCreate(RyTypeInfoRef base, const RyValueCustomCallbacks *callbacks,
                            RyTypeInfoRef &r_type)
{
    RyTypeInfoRef type;
    if (!RyTypeInfoAllocate(kRyTypeInfoKindCustom, type)) return false;
    type->custom.callbacks = *callbacks;
    type->custom.base = RyValueRetain(base);
    return RyTypeInfoUnique(type, r_type);
}

bool RyRecordTypeInfoCreate(const RyRecordTypeInfoField *fields, int32_t count,
                            RyTypeInfoRef &r_type)
{
    uint32_t field_count = 0;
    if (count >= 0)
        field_count = uint32_t(count);
    else
        while (fields[field_count].name != nullptr)
            field_count++;
    RyOwned<RyTypeInfo> type;
    if (!RyTypeInfoAllocate(kRyTypeInfoKindRecord, type.out()) ||
        !RyMemoryNewArray(field_count, type->record.fields))
        return false;
    for (uint32_t i = 0; i < field_count; i++)
    {
        type->record.fields[i].name = RyValueRetain(fields[i].name);
        type->record.fields[i].type = RyValueRetain(fields[i].type);
        type->record.count = i + 1;
    }
    return RyTypeInfoUnique(type.take(), r_type);
}

namespace
{

bool CreateHandlerType(const RyHandlerTypeInfoField *parameters, int32_t count,
                       RyTypeInfoRef return_type, bool foreign, RyTypeInfoRef &r_type)
{
    uint32_t entries = 0;
    if (count >= 0)
        entries = uint32_t(count);
    else
        while (parameters[entries].type != nullptr)
            entries++;
    // Only the last entry, and never the first, may stand for the variadic rest.
    uint32_t stored = entries;
    for (uint32_t i = 0; i < entries; i++)
    {
        if (parameters[i].mode != kRyHandlerTypeFieldModeVariadic) continue;
        if (i == 0 || i + 1 != entries)
            return RyErrorThrowGeneric(
                RySTR("Variadic parameter cannot be first, and must be last"));
        stored = i;
    }
    RyOwned<RyTypeInfo> type;
    if (!RyTypeInfoAllocate(kRyTypeInfoKindHandler, type.out())) return false;
    if (foreign) type->flags |= kRyTypeInfoFlagForeignHandler;
    if (stored != entries) type->flags |= kRyTypeInfoFlagVariadic;
    type->handler.return_type = RyValueRetain(return_type);
    if (!RyMemoryNewArray(stored, type->handler.parameters)) return false;
    for (uint32_t i = 0; i < stored; i++)
    {
        type->handler.parameters[i].type = RyValueRetain(parameters[i].type);
        type->handler.parameters[i].mode = parameters[i].mode;
        type->handler.count = i + 1;
    }
    return RyTypeInfoUnique(type.take(), r_type);
}

} // namespace

bool RyHandlerTypeInfoCreate(const RyHandlerTypeInfoField *parameters, int32_t count,
                             RyTypeInfoRef return_type, RyTypeInfoRef &r_type)
{
    return CreateHandlerType(parameters, count, return_type, false, r_type);
}

bool RyForeignHandlerTypeInfoCreate(const RyHandlerTypeInfoField *parameters, int32_t count,
                                    RyTypeInfoRef return_type, RyTypeInfoRef &r_type)
{
    return CreateHandlerType(parameters, count, return_type, true, r_type);
}

bool RyErrorTypeInfoCreate(RyNameRef domain, RyStringRef message_template, RyTypeInfoRef &r_type)
{
    RyOwned<RyTypeInfo> type;
    if (!RyTypeInfoAllocate(kRyTypeInfoKindError, type.out())) return false;
    type->error.domain = RyValueRetain(domain);
    if (!RyStringCopy(message_template, type->error.message)) return false;
    return RyTypeInfoUnique(type.take(), r_type);
}

bool RyNamedErrorTypeInfoCreate(RyNameRef name, RyNameRef domain, RyStringRef message_template,
                                RyTypeInfoRef &r_type)
{
    RyTypeInfoRef unnamed;
    return RyErrorTypeInfoCreate(domain, message_template, unnamed) &&
           RyTypeInfoBindNamed(name, unnamed, r_type);
}

bool RyNamedCustomTypeInfoCreate(RyNameRef name, RyTypeInfoRef base,
                                 const RyValueCustomCallbacks *callbacks, RyTypeInfoRef &r_type)
{
    RyTypeInfoRef unnamed;
    return RyCustomTypeInfoCreate(base, callbacks, unnamed) &&
           RyTypeInfoBindNamed(name, unnamed, r_type);
}

RyNameRef RyNamedTypeInfoGetName(RyTypeInfoRef type)
{
    return type->named.name;
}

bool RyNamedTypeInfoIsBound(RyTypeInfoRef type)
{
    return type->named.bound != nullptr;
}

RyTypeInfoRef RyNamedTypeInfoGetBoundTypeInfo(RyTypeInfoRef type)
{
    return type->named.bound;
}

bool RyNamedTypeInfoBind(RyTypeInfoRef type, RyTypeInfoRef target)
{
    if (type->named.bound != nullptr)
        return RyErrorThrowGenericWithMessage(
            RySTR("Can't bind typeinfo %{name}: already bound to %{self}"), "name",
            static_cast<RyValueRef>(type->named.name), "self",
            static_cast<RyValueRef>(type->named.name), nullptr);
    type->named.bound = RyValueRetain(target);
    return true;
}

bool RyNamedTypeInfoUnbind(RyTypeInfoRef type)
{
    if (type->named.bound == nullptr)
        return RyErrorThrowGeneric(RySTR("Can't unbind typeinfo: not bound"));
    RyValueRelease(type->named.bound);
    type->named.bound = nullptr;
    return true;
}

bool RyNamedTypeInfoResolve(RyTypeInfoRef type, RyTypeInfoRef &r_bound)
{
    if (type->named.bound == nullptr)
        return RyErrorThrowGeneric(RySTR("Can't resolve typeinfo: not bound"));
    r_bound = type->named.bound;
    return true;
}

RyNameRef RyAliasTypeInfoGetName(RyTypeInfoRef type)
{
    return type->alias.name;
}

RyTypeInfoRef RyAliasTypeInfoGetTarget(RyTypeInfoRef type)
{
    return type->alias.target;
}

RyTypeInfoRef RyOptionalTypeInfoGetBaseTypeInfo(RyTypeInfoRef type)
{
    return type->optional.base;
}

uint32_t RyRecordTypeInfoGetFieldCount(RyTypeInfoRef type)
{
    return ThroughBinding(type)->record.count;
}

RyNameRef RyRecordTypeInfoGetFieldName(RyTypeInfoRef type, uint32_t index)
{
    return ThroughBinding(type)->record.fields[index].name;
}

RyTypeInfoRef RyRecordTypeInfoGetFieldType(RyTypeInfoRef type, uint32_t index)
{
    return ThroughBinding(type)->record.fields[index].type;
}

bool RyHandlerTypeInfoIsForeign(RyTypeInfoRef type)
{
    return (ThroughBinding(type)->flags & kRyTypeInfoFlagForeignHandler) != 0;
}

bool RyHandlerTypeInfoIsVariadic(RyTypeInfoRef type)
{
    return (ThroughBinding(type)->flags & kRyTypeInfoFlagVariadic) != 0;
}

RyTypeInfoRef RyHandlerTypeInfoGetReturnType(RyTypeInfoRef type)
{
    return ThroughBinding(type)->handler.return_type;
}

uint32_t RyHandlerTypeInfoGetParameterCount(RyTypeInfoRef type)
{
    return ThroughBinding(type)->handler.count;
}

RyHandlerTypeFieldMode RyHandlerTypeInfoGetParameterMode(RyTypeInfoRef type, uint32_t index)
{
    return ThroughBinding(type)->handler.parameters[index].mode;
}

RyTypeInfoRef RyHandlerTypeInfoGetParameterType(RyTypeInfoRef type, uint32_t index)
{
    return ThroughBinding(type)->handler.parameters[index].type;
}

const RyValueCustomCallbacks *RyCustomTypeInfoGetCallbacks(RyTypeInfoRef type)
{
    return &ThroughBinding(type)->custom.callbacks;
}

RyNameRef RyErrorTypeInfoGetDomain(RyTypeInfoRef type)
{
    return ThroughBinding(type)->error.domain;
}

RyStringRef RyErrorTypeInfoGetMessage(RyTypeInfoRef type)
{
    return ThroughBinding(type)->error.message;
}

RyTypeInfoRef RyTypeInfoFollowNamed(RyTypeInfoRef type)
{
    return const_cast<RyTypeInfoRef>(ThroughBinding(type));
}

uint32_t RyTypeInfoHash(RyTypeInfoRef type)
{
    RyTypeInfoKind kind = RyTypeInfoKindOf(type);
    uint32_t kind_word = kind;
    uint32_t hash = RyHashBytesStream(0, &kind_word, sizeof kind_word);
    switch (kind)
    {
    case kRyTypeInfoKindNamed:
        if (RyNameIsEmpty(type->named.name)) return RyHashPointer(type);
        return HashWord(hash, uintptr_t(RyNameGetCaselessSearchKey(type->named.name)));
    case kRyTypeInfoKindAlias:
        if (RyNameIsEmpty(type->alias.name)) return RyHashPointer(type);
        hash = HashWord(hash, uintptr_t(RyNameGetCaselessSearchKey(type->alias.name)));
        return HashWord(hash, uintptr_t(type->alias.target));
    case kRyTypeInfoKindOptional:
        return HashWord(hash, uintptr_t(type->optional.base));
    case kRyTypeInfoKindRecord:
        hash = HashWord(hash, type->record.count);
        for (uint32_t i = 0; i < type->record.count; i++)
        {
            hash = HashWord(hash, uintptr_t(type->record.fields[i].name));
            hash = HashWord(hash, uintptr_t(type->record.fields[i].type));
        }
        return hash;
    case kRyTypeInfoKindHandler:
        hash = HashWord(hash, type->handler.count);
        hash = HashWord(hash, uintptr_t(type->handler.return_type));
        for (uint32_t i = 0; i < type->handler.count; i++)
        {
            hash = HashWord(hash, uintptr_t(type->handler.parameters[i].type));
            hash = HashWord(hash, type->handler.parameters[i].mode);
        }
        return hash;
    case kRyTypeInfoKindError:
        hash = HashWord(hash, uintptr_t(type->error.domain));
        return HashWord(hash, uintptr_t(type->error.message));
    case kRyTypeInfoKindCustom:
    case kRyTypeInfoKindForeign:
        return RyHashPointer(type);
    default:
        return hash;
    }
}

bool RyTypeInfoIsEqualTo(RyTypeInfoRef left, RyTypeInfoRef right)
{
    if (left == right) return true;
    RyTypeInfoKind kind = RyTypeInfoKindOf(left);
    if (kind != RyTypeInfoKindOf(right)) return false;
    switch (kind)
    {
    case kRyTypeInfoKindNamed:
        return !RyNameIsEmpty(left->named.name) && !RyNameIsEmpty(right->named.name) &&
               RyNameIsEqualToCaseless(left->named.name, right->named.name);
    case kRyTypeInfoKindAlias:
        return !RyNameIsEmpty(left->alias.name) && !RyNameIsEmpty(right->alias.name) &&
               RyNameIsEqualToCaseless(left->alias.name, right->alias.name) &&
               left->alias.target == right->alias.target;
    case kRyTypeInfoKindOptional:
        return left->optional.base == right->optional.base;
    case kRyTypeInfoKindHandler:
    {
        constexpr uint32_t kFlags = kRyTypeInfoFlagForeignHandler | kRyTypeInfoFlagVariadic;
        if ((left->flags & kFlags) != (right->flags & kFlags) ||
            left->handler.count != right->handler.count ||
            left->handler.return_type != right->handler.return_type)
            return false;
        for (uint32_t i = 0; i < left->handler.count; i++)
            if (left->handler.parameters[i].type != right->handler.parameters[i].type ||
                left->handler.parameters[i].mode != right->handler.parameters[i].mode)
                return false;
        return true;
    }
    case kRyTypeInfoKindRecord:
        return false;
    case kRyTypeInfoKindError:
        return left->error.domain == right->error.domain &&
               left->error.message == right->error.message;
    case kRyTypeInfoKindCustom:
    case kRyTypeInfoKindForeign:
        return false;
    default:
        return true;
    }
}

bool RyTypeInfoDescribe(RyTypeInfoRef type, RyStringRef &r_description)
{
    RyStringRef prefix =
        RyTypeInfoKindOf(type) == kRyTypeInfoKindOptional ? RySTR("optional ") : kRyEmptyString;
    if (RyTypeInfoKindOf(type) == kRyTypeInfoKindNamed)
        return RyStringFormat(r_description, "<type: %@%@>", prefix,
                              RyNameGetString(type->named.name));
    RyOwned<RyString> unnamed;
    return RyStringFormat(unnamed.out(), "unnamed[%p]", static_cast<void *>(type)) &&
           RyStringFormat(r_description, "<type: %@%@>", prefix, unnamed.get());
}

void RyTypeInfoDestroy(RyTypeInfoRef type)
{
    switch (RyTypeInfoKindOf(type))
    {
    case kRyTypeInfoKindNamed:
        RyValueRelease(type->named.name);
        RyValueRelease(type->named.bound);
        break;
    case kRyTypeInfoKindAlias:
        RyValueRelease(type->alias.name);
        RyValueRelease(type->alias.target);
        break;
    case kRyTypeInfoKindOptional:
        RyValueRelease(type->optional.base);
        break;
    case kRyTypeInfoKindRecord:
        for (uint32_t i = 0; i < type->record.count; i++)
        {
            RyValueRelease(type->record.fields[i].name);
            RyValueRelease(type->record.fields[i].type);
        }
        RyMemoryDeleteArray(type->record.fields);
        break;
    case kRyTypeInfoKindHandler:
        for (uint32_t i = 0; i < type->handler.count; i++)
            RyValueRelease(type->handler.parameters[i].type);
        RyValueRelease(type->handler.return_type);
        RyMemoryDeleteArray(type->handler.parameters);
        RyHandlerTypeInfoDestroyCallInterfaces(type);
        break;
    case kRyTypeInfoKindError:
        RyValueRelease(type->error.domain);
        RyValueRelease(type->error.message);
        break;
    case kRyTypeInfoKindCustom:
        RyValueRelease(type->custom.base);
        break;
    case kRyTypeInfoKindForeign:
        RyForeignTypeInfoDestroy(type);
        break;
    default:
        break;
    }
}

bool RyTypeInfoInitialize(void)
{
    for (const BuiltinRow &row : kBuiltins)
    {
        RyOwned<RyTypeInfo> builtin;
        RyOwned<RyName> name;
        if (!RyBuiltinTypeInfoCreate(row.kind, builtin.out()) ||
            !RyNameCreateWithNativeChars(row.name, uint32_t(std::strlen(row.name)), name.out()) ||
            !RyTypeInfoBindNamed(name, builtin.take(), *row.constant))
            return false;
    }
    return true;
}

void RyTypeInfoFinalize(void)
{
    for (const BuiltinRow &row : kBuiltins)
    {
        RyValueRelease(*row.constant);
        *row.constant = nullptr;
    }
}

RyTypeInfoRef RyNullTypeInfo(void)
{
    return kRyNullTypeInfo;
}

RyTypeInfoRef RyBooleanTypeInfo(void)
{
    return kRyBooleanTypeInfo;
}

RyTypeInfoRef RyNumberTypeInfo(void)
{
    return kRyNumberTypeInfo;
}

RyTypeInfoRef RyStringTypeInfo(void)
{
    return kRyStringTypeInfo;
}

RyTypeInfoRef RyNameTypeInfo(void)
{
    return kRyNameTypeInfo;
}

RyTypeInfoRef RyDataTypeInfo(void)
{
    return kRyDataTypeInfo;
}

RyTypeInfoRef RyArrayTypeInfo(void)
{
    return kRyArrayTypeInfo;
}

RyTypeInfoRef RyListTypeInfo(void)
{
    return kRyListTypeInfo;
}

RyTypeInfoRef RySetTypeInfo(void)
{
    return kRySetTypeInfo;
}

RyTypeInfoRef RyProperListTypeInfo(void)
{
    return kRyProperListTypeInfo;
}

RyTypeInfoRef RyAnyTypeInfo(void)
{
    return kRyAnyTypeInfo;
}
