// The layout of foreign values, writing a value into C contents, and the foreign module's hooks.
#pragma once

#include "foundation/types/foreign.h"
#include "foundation/values/value_internal.h"

struct RyForeignValue : RyValue
{
    RyTypeInfoRef type;
    // The contents follow, 16 bytes into the value and so aligned to 8 bytes.
};

// The contents of a foreign value, right after its type.
inline void *RyForeignValueContents(RyForeignValueRef value)
{
    return value + 1;
}

// Writes a value into contents of a foreign type: a foreign value of exactly that type is
// copied, null zeroes the contents of a type without bridge, a value of the bridge type is
// exported, and a foreign value of another type with the same bridge goes through that
// bridge. Answers false, with or without a pending error, when none of these applies or a
// conversion fails.
bool RyForeignWriteValue(RyTypeInfoRef type, RyValueRef value, void *contents);

// Module lifecycle, run by the foundation's start-up and shut-down.
bool RyForeignInitialize(void);
void RyForeignFinalize(void);

// Value-core hooks.
void RyForeignValueDestroy(RyForeignValueRef value);
uint32_t RyForeignValueHash(RyForeignValueRef value);
bool RyForeignValueIsEqualTo(RyForeignValueRef left, RyForeignValueRef right);
bool RyForeignValueDescribe(RyForeignValueRef value, RyStringRef &r_description);
