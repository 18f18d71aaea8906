// The layout of arrays, their table's capacity and the array module's hooks.
#pragma once

#include "foundation/collections/array.h"
#include "foundation/values/value_internal.h"

struct RyArraySlot
{
    // A name; an integer held in the slot itself and tagged by the low bit, which no name's
    // address has: tables of indices make no name per key until one is asked for; or a text
    // (an immutable string, no integer's decimal text) tagged by the second bit alone.
    RyNameRef key;
    RyValueRef value;
    // The key's caseless hash, so that probing and growing the table need not visit the names.
    uint32_t hash;
};

constexpr uint32_t kRyArrayFlagCapacityMask = 0x3F;
constexpr uint32_t kRyArrayFlagMutable = 0x40;
constexpr uint32_t kRyArrayFlagShared = 0x80;
// The table has held a value that freezing may change (any but a number, boolean, name or null).
constexpr uint32_t kRyArrayFlagFreezable = 0x100;
// Text stores into the table wait to be made (array.cpp).
constexpr uint32_t kRyArrayFlagStoresWait = 0x200;

struct RyArray : RyValue
{
    union
    {
        RyArraySlot *slots;
        RyArray *shared;
    };
    uint32_t count;
};

// The capacity of the table an array reads.
uint32_t RyArrayGetCapacity(RyArrayRef array);

bool RyArrayInitialize(void);
void RyArrayFinalize(void);
void RyArrayDestroy(RyArrayRef array);
bool RyArrayIsEqualToValue(RyArrayRef left, RyArrayRef right);
bool RyArrayDescribe(RyArrayRef array, RyStringRef &r_description);
