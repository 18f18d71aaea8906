// The slot operations that need more than a glance at the tag.
#include "script/exec_value.h"

bool RyExecValueCopy(const RyExecValue &source, RyExecValue &r_destination)
{
    // An empty tag may still carry the null value, and that reference has to be copied like the
    // others.
    bool holds_value = RyExecValueIsValueRef(source.type) ||
                       (source.type == kRyExecValueTypeNone && source.value != nullptr);
    if (!holds_value)
    {
        r_destination = source;
        return true;
    }
    RyValueRef copy;
    // On failure the destination is left as it was. On success its old content is overwritten
    // without a release, so it must own nothing.
    if (!RyValueCopy(source.value, copy)) return false;
    r_destination.value = copy;
    r_destination.type = source.type;
    return true;
}

void RyExecValueSetWithValueRef(RyExecValue &r_slot, RyValueRef value)
{
    r_slot.value = value;
    switch (RyValueGetTypeCode(value))
    {
    case kRyValueTypeCodeNull:
        // The pointer to the null value stays in the slot under tag 0, which is why
        // RyExecValueRelease looks at the pointer for that tag too.
        r_slot.type = kRyExecValueTypeNone;
        break;
    case kRyValueTypeCodeBoolean:
        r_slot.type = kRyExecValueTypeBooleanRef;
        break;
    case kRyValueTypeCodeNumber:
        r_slot.type = kRyExecValueTypeNumberRef;
        break;
    case kRyValueTypeCodeName:
        r_slot.type = kRyExecValueTypeNameRef;
        break;
    case kRyValueTypeCodeString:
        r_slot.type = kRyExecValueTypeStringRef;
        break;
    case kRyValueTypeCodeData:
        r_slot.type = kRyExecValueTypeDataRef;
        break;
    case kRyValueTypeCodeArray:
        r_slot.type = kRyExecValueTypeArrayRef;
        break;
    default:
        r_slot.type = kRyExecValueTypeValueRef;
        break;
    }
}

void RyExecValueMoveTag(RyExecValueType type, RyExecValue &x_source, RyExecValue &r_destination)
{
    if (type == kRyExecValueTypeNone)
    {
        // Whatever the source held is released rather than moved, and the destination gets its own
        // reference to null.
        r_destination.value = RyValueRetain(kRyNull);
        r_destination.type = kRyExecValueTypeNone;
        RyExecValueRelease(x_source);
        return;
    }
    r_destination.bits = x_source.bits;
    r_destination.type = type;
    // Cleared without a release, since the destination now owns the reference.
    x_source.bits = 0;
    x_source.type = kRyExecValueTypeNone;
}
