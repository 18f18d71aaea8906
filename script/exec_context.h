// What evaluation needs of an execution context before the context itself is built: the status
// every node leaves its outcome in, and the tagged result slot of an evaluation. The full
// context (positions, variables, conversions, the error lists it records into) grows around
// these two; syntax nodes already evaluate through them.
#pragma once

#include <cstdint>

#include "foundation/values/value.h"

enum RyExecStatus : uint32_t
{
    kRyExecStatusError = 0,
    kRyExecStatusNormal = 1,
    kRyExecStatusNextRepeat = 2,
    kRyExecStatusExitRepeat = 3,
    kRyExecStatusExitHandler = 4,
    kRyExecStatusExitSwitch = 5,
    kRyExecStatusExitToTop = 6,
    kRyExecStatusReturn = 7,
    kRyExecStatusPass = 8,
    kRyExecStatusPassToTop = 9,
    kRyExecStatusNotHandled = 10,
    kRyExecStatusNotHandledAgain = 11,
};

// Tags 1 to 7 own one reference to a foundation value; the others hold their payload inline.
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
    };
    RyExecValueType type;
};

inline bool RyExecValueIsValueRef(RyExecValueType type)
{
    return type >= kRyExecValueTypeValueRef && type <= kRyExecValueTypeNumberRef;
}

// Releases a held reference and leaves the slot empty.
inline void RyExecValueRelease(RyExecValue &x_value)
{
    if ((x_value.type == kRyExecValueTypeNone || RyExecValueIsValueRef(x_value.type)) &&
        x_value.value != nullptr)
        RyValueRelease(x_value.value);
    x_value.value = nullptr;
    x_value.type = kRyExecValueTypeNone;
}

class RyExecContext
{
  public:
    RyExecStatus GetStatus() const { return m_status; }
    void SetStatus(RyExecStatus status) { m_status = status; }
    // A step succeeded unless it failed or found nothing to handle it.
    bool Succeeded() const
    {
        return m_status != kRyExecStatusError && m_status != kRyExecStatusNotHandled &&
               m_status != kRyExecStatusNotHandledAgain;
    }

  private:
    RyExecStatus m_status = kRyExecStatusNormal;
};
