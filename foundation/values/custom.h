// Custom values: a payload whose meaning belongs to another part of the system, and a table of
// callbacks through which the value core destroys, copies, compares, hashes and describes it.
#pragma once

#include "foundation/values/value.h"

struct RyValueCustomCallbacks
{
    // Bit 0: every value of the type is its own unique form.
    uintptr_t flags;
    void (*destroy)(RyValueRef value);
    bool (*copy)(RyValueRef value, bool release, RyValueRef &r_copy);
    bool (*equal)(RyValueRef left, RyValueRef right);
    uint32_t (*hash)(RyValueRef value);
    bool (*describe)(RyValueRef value, RyStringRef &r_description);
    bool (*is_mutable)(RyValueRef value);
    bool (*mutable_copy)(RyValueRef value, bool release, RyValueRef &r_copy);
};

constexpr uintptr_t kRyCustomTypeFlagUnique = 0x1;

// The bytes of a custom value before its payload: the value header and the type.
constexpr size_t kRyCustomValueHeaderSize = 16;

// The payload of a custom value, right after its type.
inline void *RyCustomValueGetPayload(RyCustomValueRef value)
{
    return reinterpret_cast<char *>(value) + kRyCustomValueHeaderSize;
}
