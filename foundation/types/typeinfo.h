// Type information: uniqued values that describe the types of values. A named type is one
// process-wide value per caseless name and is bound once.
#pragma once

#include "foundation/types/foreign.h"
#include "foundation/values/custom.h"

enum RyTypeInfoKind : uint8_t
{
    kRyTypeInfoKindUndefined = 0,
    kRyTypeInfoKindBoolean = 1,
    kRyTypeInfoKindNumber = 2,
    kRyTypeInfoKindName = 3,
    kRyTypeInfoKindString = 4,
    kRyTypeInfoKindData = 5,
    kRyTypeInfoKindArray = 6,
    kRyTypeInfoKindList = 7,
    kRyTypeInfoKindSet = 8,
    kRyTypeInfoKindProperList = 9,
    kRyTypeInfoKindCustom = 10,
    kRyTypeInfoKindRecord = 11,
    kRyTypeInfoKindHandler = 12,
    kRyTypeInfoKindError = 14,
    kRyTypeInfoKindForeign = 251,
    kRyTypeInfoKindOptional = 252,
    kRyTypeInfoKindAlias = 253,
    kRyTypeInfoKindNamed = 254,
    kRyTypeInfoKindAny = 255,
};

struct RyRecordTypeInfoField
{
    RyNameRef name;
    RyTypeInfoRef type;
};

enum RyHandlerTypeFieldMode : uint32_t
{
    kRyHandlerTypeFieldModeIn = 0,
    kRyHandlerTypeFieldModeOut = 1,
    kRyHandlerTypeFieldModeInOut = 2,
    // Accepted only as the last entry when a handler type is created; never stored.
    kRyHandlerTypeFieldModeVariadic = 3,
};

struct RyHandlerTypeInfoField
{
    RyTypeInfoRef type;
    RyHandlerTypeFieldMode mode;
};

// What resolution through aliases, names and optionals arrives at.
struct RyResolvedTypeInfo
{
    bool is_optional;
    RyTypeInfoRef named_type;
    RyTypeInfoRef type;
};

RY_API RyTypeInfoRef kRyNullTypeInfo;
RY_API RyTypeInfoRef kRyBooleanTypeInfo;
RY_API RyTypeInfoRef kRyNumberTypeInfo;
RY_API RyTypeInfoRef kRyStringTypeInfo;
RY_API RyTypeInfoRef kRyNameTypeInfo;
RY_API RyTypeInfoRef kRyDataTypeInfo;
RY_API RyTypeInfoRef kRyArrayTypeInfo;
RY_API RyTypeInfoRef kRyListTypeInfo;
RY_API RyTypeInfoRef kRySetTypeInfo;
RY_API RyTypeInfoRef kRyProperListTypeInfo;
RY_API RyTypeInfoRef kRyAnyTypeInfo;

// The same built-in named types as functions, for code that binds to them by name.
RY_API RyTypeInfoRef RyNullTypeInfo(void);
RY_API RyTypeInfoRef RyBooleanTypeInfo(void);
RY_API RyTypeInfoRef RyNumberTypeInfo(void);
RY_API RyTypeInfoRef RyStringTypeInfo(void);
RY_API RyTypeInfoRef RyNameTypeInfo(void);
RY_API RyTypeInfoRef RyDataTypeInfo(void);
RY_API RyTypeInfoRef RyArrayTypeInfo(void);
RY_API RyTypeInfoRef RyListTypeInfo(void);
RY_API RyTypeInfoRef RySetTypeInfo(void);
RY_API RyTypeInfoRef RyProperListTypeInfo(void);
RY_API RyTypeInfoRef RyAnyTypeInfo(void);

RY_API [[nodiscard]] bool RyTypeInfoIsAlias(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyTypeInfoIsNamed(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyTypeInfoIsOptional(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyTypeInfoIsRecord(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyTypeInfoIsHandler(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyTypeInfoIsError(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyTypeInfoIsForeign(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyTypeInfoIsCustom(RyTypeInfoRef type);

RY_API [[nodiscard]] bool RyBuiltinTypeInfoCreate(RyTypeInfoKind kind, RyTypeInfoRef &r_type);
RY_API [[nodiscard]] bool RyAliasTypeInfoCreate(RyNameRef name, RyTypeInfoRef target,
                                                RyTypeInfoRef &r_type);
RY_API [[nodiscard]] bool RyNamedTypeInfoCreate(RyNameRef name, RyTypeInfoRef &r_type);
RY_API [[nodiscard]] bool RyOptionalTypeInfoCreate(RyTypeInfoRef base, RyTypeInfoRef &r_type);
RY_API [[nodiscard]] bool RyCustomTypeInfoCreate(RyTypeInfoRef base,
                                                 const RyValueCustomCallbacks *callbacks,
                                                 RyTypeInfoRef &r_type);
// A negative count means the entries end at the first one with a null name (or type).
RY_API [[nodiscard]] bool RyRecordTypeInfoCreate(const RyRecordTypeInfoField *fields, int32_t count,
                                                 RyTypeInfoRef &r_type);
RY_API [[nodiscard]] bool RyHandlerTypeInfoCreate(const RyHandlerTypeInfoField *parameters,
                                                  int32_t count, RyTypeInfoRef return_type,
                                                  RyTypeInfoRef &r_type);
RY_API [[nodiscard]] bool RyForeignHandlerTypeInfoCreate(const RyHandlerTypeInfoField *parameters,
                                                         int32_t count, RyTypeInfoRef return_type,
                                                         RyTypeInfoRef &r_type);
RY_API [[nodiscard]] bool RyErrorTypeInfoCreate(RyNameRef domain, RyStringRef message_template,
                                                RyTypeInfoRef &r_type);
RY_API [[nodiscard]] bool RyNamedErrorTypeInfoCreate(RyNameRef name, RyNameRef domain,
                                                     RyStringRef message_template,
                                                     RyTypeInfoRef &r_type);
RY_API [[nodiscard]] bool RyNamedCustomTypeInfoCreate(RyNameRef name, RyTypeInfoRef base,
                                                      const RyValueCustomCallbacks *callbacks,
                                                      RyTypeInfoRef &r_type);
// Every foreign type created is distinct; its libffi layout type is built once, here.
RY_API [[nodiscard]] bool RyForeignTypeInfoCreate(const RyForeignTypeDescriptor *descriptor,
                                                  RyTypeInfoRef &r_type);
RY_API [[nodiscard]] bool RyNamedForeignTypeInfoCreate(RyNameRef name,
                                                       const RyForeignTypeDescriptor *descriptor,
                                                       RyTypeInfoRef &r_type);

RY_API RyNameRef RyNamedTypeInfoGetName(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyNamedTypeInfoIsBound(RyTypeInfoRef type);
RY_API RyTypeInfoRef RyNamedTypeInfoGetBoundTypeInfo(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyNamedTypeInfoBind(RyTypeInfoRef type, RyTypeInfoRef target);
RY_API [[nodiscard]] bool RyNamedTypeInfoUnbind(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyNamedTypeInfoResolve(RyTypeInfoRef type, RyTypeInfoRef &r_bound);

RY_API RyNameRef RyAliasTypeInfoGetName(RyTypeInfoRef type);
RY_API RyTypeInfoRef RyAliasTypeInfoGetTarget(RyTypeInfoRef type);
RY_API RyTypeInfoRef RyOptionalTypeInfoGetBaseTypeInfo(RyTypeInfoRef type);
RY_API uint32_t RyRecordTypeInfoGetFieldCount(RyTypeInfoRef type);
RY_API RyNameRef RyRecordTypeInfoGetFieldName(RyTypeInfoRef type, uint32_t index);
RY_API RyTypeInfoRef RyRecordTypeInfoGetFieldType(RyTypeInfoRef type, uint32_t index);
RY_API [[nodiscard]] bool RyHandlerTypeInfoIsForeign(RyTypeInfoRef type);
RY_API [[nodiscard]] bool RyHandlerTypeInfoIsVariadic(RyTypeInfoRef type);
RY_API RyTypeInfoRef RyHandlerTypeInfoGetReturnType(RyTypeInfoRef type);
RY_API uint32_t RyHandlerTypeInfoGetParameterCount(RyTypeInfoRef type);
RY_API RyHandlerTypeFieldMode RyHandlerTypeInfoGetParameterMode(RyTypeInfoRef type, uint32_t index);
RY_API RyTypeInfoRef RyHandlerTypeInfoGetParameterType(RyTypeInfoRef type, uint32_t index);
RY_API const RyValueCustomCallbacks *RyCustomTypeInfoGetCallbacks(RyTypeInfoRef type);
RY_API RyNameRef RyErrorTypeInfoGetDomain(RyTypeInfoRef type);
RY_API RyStringRef RyErrorTypeInfoGetMessage(RyTypeInfoRef type);
RY_API const RyForeignTypeDescriptor *RyForeignTypeInfoGetDescriptor(RyTypeInfoRef type);

RY_API [[nodiscard]] bool RyTypeInfoResolve(RyTypeInfoRef type, RyResolvedTypeInfo &r_resolved);
RY_API [[nodiscard]] bool RyTypeInfoConforms(RyTypeInfoRef source, RyTypeInfoRef target);
RY_API [[nodiscard]] bool RyResolvedTypeInfoConforms(const RyResolvedTypeInfo &source,
                                                     const RyResolvedTypeInfo &target);
RY_API RyValueRef RyTypeInfoGetDefault(RyTypeInfoRef type);

// The bound type of a named type, any other type itself.
RY_API RyTypeInfoRef RyTypeInfoFollowNamed(RyTypeInfoRef type);
