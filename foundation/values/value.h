// The value core: the header every value begins with, the sixteen kinds, retain and release,
// the generic copy, equality, hash and description, and interning.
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

// Every value begins with these two words. The top four bits of the flags hold the type code,
// bit 27 marks a member of the uniquing table (except for names, which keep hash bits there),
// and the low bits belong to the kind.
struct RyValue
{
    uint32_t references;
    uint32_t flags;
};

constexpr uint32_t kRyValueTypeCodeShift = 28;
constexpr uint32_t kRyValueFlagUniqued = 0x08000000;
constexpr uint32_t kRyValueKindFlagsMask = 0x07FFFFFF;

RY_API RyValueRef kRyNull;
RY_API RyBooleanRef kRyTrue;
RY_API RyBooleanRef kRyFalse;

RY_API RyValueRef RyValueRetain(RyValueRef value);
RY_API void RyValueRelease(RyValueRef value);
RY_API void RyValueAssign(RyValueRef &x_variable, RyValueRef new_value);
RY_API uint32_t RyValueGetRetainCount(RyValueRef value);
RY_API RyValueTypeCode RyValueGetTypeCode(RyValueRef value);
RY_API RyTypeInfoRef RyValueGetTypeInfo(RyValueRef value);
RY_API bool RyValueIsUnique(RyValueRef value);
RY_API bool RyValueIsMutable(RyValueRef value);
RY_API bool RyValueCopy(RyValueRef value, RyValueRef &r_copy);
RY_API bool RyValueCopyAndRelease(RyValueRef value, RyValueRef &r_copy);
RY_API bool RyValueMutableCopy(RyValueRef value, RyValueRef &r_copy);
RY_API bool RyValueMutableCopyAndRelease(RyValueRef value, RyValueRef &r_copy);
RY_API bool RyValueIsEqualTo(RyValueRef left, RyValueRef right);
RY_API uint32_t RyValueHash(RyValueRef value);
RY_API bool RyValueCopyDescription(RyValueRef value, RyStringRef &r_description);
RY_API bool RyValueInter(RyValueRef value, RyValueRef &r_unique);
RY_API bool RyValueInterAndRelease(RyValueRef value, RyValueRef &r_unique);
RY_API bool RyValueCreateCustom(RyTypeInfoRef type, size_t payload_size, RyCustomValueRef &r_value);
RY_API bool RyBooleanCreateWithBool(bool value, RyBooleanRef &r_boolean);
RY_API void RyValueLog(RyValueRef value);

RY_API bool RyFoundationStartup(void);
RY_API void RyFoundationShutdown(void);

// Internal operations of the kind implementations.
RY_API bool RyValueAllocate(RyValueTypeCode code, size_t size, RyValueRef &r_value);
RY_API void RyValueDestroy(RyValueRef value);

// Typed forms for the foundation's own C++ code: retain keeps the static type, and
// allocation yields the kind's record.
template <typename T> inline T *RyValueRetain(T *value)
{
    RyValueRetain(static_cast<RyValueRef>(value));
    return value;
}

template <typename T> inline bool RyValueAllocate(RyValueTypeCode code, T *&r_value)
{
    RyValueRef t_value;
    if (!RyValueAllocate(code, sizeof(T), t_value)) return false;
    r_value = static_cast<T *>(t_value);
    return true;
}

inline uint32_t RyValueTypeCodeOf(const RyValue *value)
{
    return value->flags >> kRyValueTypeCodeShift;
}
