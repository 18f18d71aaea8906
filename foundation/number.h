// Numbers: a signed 32-bit integer or a double, remembering which.
#pragma once

#include "foundation/value.h"

// A number is a value record whose union holds either form, and this flag bit tells the two apart.
constexpr uint32_t kRyNumberFlagReal = 0x1;

struct RyNumber : RyValue
{
    // Both members share the same bytes, so read only the one the number was created with.
    union
    {
        int32_t integer;
        double real;
    };
};

RY_API RyNumberRef kRyZero;
RY_API RyNumberRef kRyOne;
RY_API RyNumberRef kRyMinusOne;

RY_API bool RyNumberCreateWithInteger(int32_t value, RyNumberRef &r_number);
RY_API bool RyNumberCreateWithUnsignedInteger(uint32_t value, RyNumberRef &r_number);
RY_API bool RyNumberCreateWithReal(double value, RyNumberRef &r_number);
RY_API bool RyNumberIsInteger(RyNumberRef number);
RY_API bool RyNumberIsReal(RyNumberRef number);
RY_API int32_t RyNumberFetchAsInteger(RyNumberRef number);
RY_API uint32_t RyNumberFetchAsUnsignedInteger(RyNumberRef number);
RY_API double RyNumberFetchAsReal(RyNumberRef number);
RY_API bool RyNumberStrictFetchAsIndex(RyNumberRef number, int32_t &r_index);
RY_API int32_t RyNumberCompareTo(RyNumberRef left, RyNumberRef right);

// Startup runs this after the string, name and error modules and before arrays; shutdown finalizes
// numbers once arrays are gone.
bool RyNumberInitialize(void);
void RyNumberFinalize(void);
uint32_t RyNumberHashValue(RyNumberRef number);
bool RyNumberDescribe(RyNumberRef number, RyStringRef &r_description);
