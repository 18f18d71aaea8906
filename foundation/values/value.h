// The value core: the sixteen kinds, retain and release, the generic copy, equality, hash and
// description, and interning. The layout of the header every value begins with is internal.
#pragma once

#include "foundation/api.h"

enum RyValueTypeCode : uint32_t
{
    kRyValueTypeCodeNull = 0,
    kRyValueTypeCodeBoolean = 1,
    kRyValueTypeCodeNumber = 2,
    kRyValueTypeCodeName = 3,
    kRyValueTypeCodeString = 4,
    kRyValueTypeCodeData = 5,
    kRyValueTypeCodeArray = 6,
    kRyValueTypeCodeList = 7,
    kRyValueTypeCodeSet = 8,
    kRyValueTypeCodeProperList = 9,
    kRyValueTypeCodeCustom = 10,
    kRyValueTypeCodeRecord = 11,
    kRyValueTypeCodeHandler = 12,
    kRyValueTypeCodeTypeInfo = 13,
    kRyValueTypeCodeError = 14,
    kRyValueTypeCodeForeignValue = 15,
};

RY_API RyValueRef kRyNull;
RY_API RyBooleanRef kRyTrue;
RY_API RyBooleanRef kRyFalse;

RY_API RyValueRef RyValueRetain(RyValueRef value);
RY_API void RyValueRelease(RyValueRef value);
RY_API void RyValueAssign(RyValueRef &x_variable, RyValueRef new_value);
RY_API uint32_t RyValueGetRetainCount(RyValueRef value);
RY_API RyValueTypeCode RyValueGetTypeCode(RyValueRef value);
RY_API RyTypeInfoRef RyValueGetTypeInfo(RyValueRef value);
RY_API [[nodiscard]] bool RyValueIsUnique(RyValueRef value);
RY_API [[nodiscard]] bool RyValueIsMutable(RyValueRef value);
RY_API [[nodiscard]] bool RyValueCopy(RyValueRef value, RyValueRef &r_copy);
RY_API [[nodiscard]] bool RyValueCopyAndRelease(RyValueRef value, RyValueRef &r_copy);
RY_API [[nodiscard]] bool RyValueMutableCopy(RyValueRef value, RyValueRef &r_copy);
RY_API [[nodiscard]] bool RyValueMutableCopyAndRelease(RyValueRef value, RyValueRef &r_copy);
RY_API [[nodiscard]] bool RyValueIsEqualTo(RyValueRef left, RyValueRef right);
RY_API uint32_t RyValueHash(RyValueRef value);
RY_API [[nodiscard]] bool RyValueCopyDescription(RyValueRef value, RyStringRef &r_description);
RY_API [[nodiscard]] bool RyValueInter(RyValueRef value, RyValueRef &r_unique);
RY_API [[nodiscard]] bool RyValueInterAndRelease(RyValueRef value, RyValueRef &r_unique);
RY_API [[nodiscard]] bool RyValueCreateCustom(RyTypeInfoRef type, size_t payload_size,
                                              RyCustomValueRef &r_value);
RY_API [[nodiscard]] bool RyBooleanCreateWithBool(bool value, RyBooleanRef &r_boolean);
RY_API void RyValueLog(RyValueRef value);

RY_API [[nodiscard]] bool RyFoundationStartup(void);
RY_API void RyFoundationShutdown(void);

// Every kind's record begins with the value header, so a reference of any kind is a value
// reference, and a value reference whose type code the caller has checked is a reference of
// that kind. These forms convert without sight of the kinds' layouts, which only the
// foundation has; retain keeps the static type.
template <typename T> inline RyValueRef RyValueOf(T *value)
{
    return reinterpret_cast<RyValueRef>(value);
}

template <typename T> inline T *RyValueAs(RyValueRef value)
{
    return reinterpret_cast<T *>(value);
}

template <typename T> inline T *RyValueRetain(T *value)
{
    RyValueRetain(RyValueOf(value));
    return value;
}

template <typename T> inline void RyValueRelease(T *value)
{
    RyValueRelease(RyValueOf(value));
}
