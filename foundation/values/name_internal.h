// The layout of names, the name table's counts and the name module's hooks.
#pragma once

#include "foundation/values/name.h"
#include "foundation/values/value_internal.h"

struct RyName : RyValue
{
    // The two low bits of each link carry two bits of the name's hash.
    uintptr_t next;
    uintptr_t key;
    RyStringRef string;
};

static_assert(sizeof(RyName) == 32);

// The number of buckets of the name table, and of counted caseless groups.
uint32_t RyNameTableGetBucketCount(void);
uint32_t RyNameTableGetGroupCount(void);

bool RyNameInitialize(void);
void RyNameFinalize(void);
void RyNameDestroy(RyNameRef name);
uint32_t RyNameHashValue(RyNameRef name);
// The caseless hash of an integer's decimal text: the hash its name has or would have.
uint32_t RyNameIndexHash(int32_t index);
// The hashes of an integer and of the next one, for tables that fetch the next index's slot while
// they work on this one; the next of the largest integer is the smallest.
void RyNameIndexHashes(int32_t index, uint32_t &r_hash, uint32_t &r_next_hash);
// Whether a name's text is exactly the decimal text of the integer.
bool RyNameIsIndexText(RyNameRef name, int32_t index);
