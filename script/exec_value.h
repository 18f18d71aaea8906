// The tagged slot every evaluation of the language delivers its result through. Tags 1 to 7 own
// one reference to a foundation value; the others carry a number, a flag, a character or a
// small geometric record inline, so that arithmetic and comparisons need not box their
// intermediate results.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"
#include "platform/interface/screen_types.h"

enum RyExecValueType : uint32_t
{
    kRyExecValueTypeNone = 0,
    kRyExecValueTypeValueRef = 1,
    kRyExecValueTypeBooleanRef = 2,
    kRyExecValueTypeStringRef = 3,
    kRyExecValueTypeNameRef = 4,
    kRyExecValueTypeDataRef = 5,
    kRyExecValueTypeArrayRef = 6,
    kRyExecValueTypeNumberRef = 7,
    kRyExecValueTypeUInt = 8,
    kRyExecValueTypeInt = 9,
    kRyExecValueTypeBool = 10,
    kRyExecValueTypeDouble = 11,
    kRyExecValueTypeFloat = 12,
    kRyExecValueTypeChar = 13,
    kRyExecValueTypePoint = 14,
    kRyExecValueTypeColor = 15,
    kRyExecValueTypeRectangle = 16,
};

struct RyExecValue
{
    union
    {
        RyValueRef value;
        uint64_t bits;
        double number;
        float single;
        uint32_t uint_value;
        int32_t int_value;
        bool flag;
        char character;
        RyPoint point;
        RyColor color;
        RyRectangle rectangle;
    };
    RyExecValueType type;
};

inline RyExecValue RyExecValueEmpty()
{
    RyExecValue value;
    value.bits = 0;
    value.type = kRyExecValueTypeNone;
    return value;
}

inline bool RyExecValueIsValueRef(RyExecValueType type)
{
    return type >= kRyExecValueTypeValueRef && type <= kRyExecValueTypeNumberRef;
}

inline bool RyExecValueIsNumber(RyExecValueType type)
{
    return type == kRyExecValueTypeUInt || type == kRyExecValueTypeInt ||
           type == kRyExecValueTypeDouble || type == kRyExecValueTypeFloat;
}

// Releases a held reference and leaves the slot empty.
inline void RyExecValueRelease(RyExecValue &x_value)
{
    if ((x_value.type == kRyExecValueTypeNone || RyExecValueIsValueRef(x_value.type)) &&
        x_value.value != nullptr)
        RyValueRelease(x_value.value);
    x_value.bits = 0;
    x_value.type = kRyExecValueTypeNone;
}

// A second slot holding the same: values are copied (immutable copies share storage),
// inline payloads copied bit for bit. False, with an error pending, when a copy cannot be made.
[[nodiscard]] bool RyExecValueCopy(const RyExecValue &source, RyExecValue &r_destination);

// Takes over one reference and tags the slot by the value's kind.
void RyExecValueSetWithValueRef(RyExecValue &r_slot, RyValueRef value);

// Moves the payload of a tag without a new retain; tag 0 stores the null value.
void RyExecValueMoveTag(RyExecValueType type, RyExecValue &x_source, RyExecValue &r_destination);
