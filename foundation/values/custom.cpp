/*
 * Allocates custom values and routes the value core's operations on them to the callbacks of their
 * type. Each hook looks the callback table up through the value's type, then calls the matching
 * entry or, where that entry is null, falls back to a default of its own. A value holds a
 * reference to its type from creation to destruction, which keeps the table reachable for as long
 * as hooks can run.
 */
#include "foundation/values/custom_internal.h"

#include "foundation/strings/format.h"
#include "foundation/types/typeinfo.h"
#include "foundation/values/error.h"
#include "foundation/values/hash.h"
#include "foundation/values/memory.h"

namespace
{

// The type may be a named one, so it is followed to the type that carries the callbacks.
const RyValueCustomCallbacks &CallbacksOf(RyCustomValueRef value)
{
    return *RyCustomTypeInfoGetCallbacks(RyTypeInfoFollowNamed(value->type));
}

} // namespace

bool RyValueCreateCustom(RyTypeInfoRef type, size_t payload_size, RyCustomValueRef &r_value)
{
    // A payload too large to add to the cell must fail, not wrap into a cell the caller
    // would then overrun.
    if (payload_size > SIZE_MAX - sizeof(RyCustomValue)) return RyErrorThrowOutOfMemory();
    void *cell;
    if (!RyMemoryNew(sizeof(RyCustomValue) + payload_size, cell)) return false;
    auto *value = static_cast<RyCustomValueRef>(cell);
    value->references = 1;
    value->flags = kRyValueTypeCodeCustom << kRyValueTypeCodeShift;
    // This reference is balanced by the release in RyCustomValueDestroy.
    value->type = RyValueRetain(type);
    r_value = value;
    return true;
}

void RyCustomValueDestroy(RyCustomValueRef value)
{
    const RyValueCustomCallbacks &callbacks = CallbacksOf(value);
    // The callback runs before the type is released, because the callback table is reached through
    // that type.
    if (callbacks.destroy != nullptr) callbacks.destroy(value);
    RyValueRelease(value->type);
}

bool RyCustomValueIsUniqueByNature(RyCustomValueRef value)
{
    return (CallbacksOf(value).flags & kRyCustomTypeFlagUnique) != 0;
}

bool RyCustomValueIsMutable(RyCustomValueRef value)
{
    const RyValueCustomCallbacks &callbacks = CallbacksOf(value);
    return callbacks.is_mutable != nullptr && callbacks.is_mutable(value);
}

bool RyCustomValueCopy(RyCustomValueRef value, bool release, RyValueRef &r_copy)
{
    const RyValueCustomCallbacks &callbacks = CallbacksOf(value);
    // With release set, the caller's reference is given up to the copy. The default does this by
    // handing the same value back, and otherwise retains it; sharing is right only for an
    // immutable value, so a mutable one without a copy callback is refused.
    if (callbacks.copy != nullptr) return callbacks.copy(value, release, r_copy);
    if (RyCustomValueIsMutable(value)) return false;
    r_copy = release ? value : RyValueRetain(value);
    return true;
}

bool RyCustomValueMutableCopy(RyCustomValueRef value, bool release, RyValueRef &r_copy)
{
    const RyValueCustomCallbacks &callbacks = CallbacksOf(value);
    if (callbacks.mutable_copy == nullptr) return false;
    return callbacks.mutable_copy(value, release, r_copy);
}

bool RyCustomValueIsEqualTo(RyCustomValueRef left, RyCustomValueRef right)
{
    // Types are compared by identity, so the left value's callback can serve both sides.
    if (left->type != right->type) return false;
    const RyValueCustomCallbacks &callbacks = CallbacksOf(left);
    return callbacks.equal != nullptr && callbacks.equal(left, right);
}

uint32_t RyCustomValueHash(RyCustomValueRef value)
{
    const RyValueCustomCallbacks &callbacks = CallbacksOf(value);
    if (callbacks.hash != nullptr) return callbacks.hash(value);
    // Hashing by address means two separate values without a hash callback are treated as
    // distinct.
    return RyHashPointer(value);
}

bool RyCustomValueDescribe(RyCustomValueRef value, RyStringRef &r_description)
{
    const RyValueCustomCallbacks &callbacks = CallbacksOf(value);
    if (callbacks.describe != nullptr) return callbacks.describe(value, r_description);
    return RyStringFormat(r_description, "<custom: %p>", static_cast<void *>(value));
}
