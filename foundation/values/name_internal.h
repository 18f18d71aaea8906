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

// While held, names that go leave the name table's buckets as they are; the last release
// shrinks them once to the size they would have shrunk to step by step. Each step rehashes the
// chains left, whose names lie at random: a large array's keys going one by one would walk the
// names that stay at every halving.
void RyNameTableHoldShrinking(void);
void RyNameTableReleaseShrinking(void);

bool RyNameInitialize(void);
void RyNameFinalize(void);
void RyNameDestroy(RyNameRef name);
uint32_t RyNameHashValue(RyNameRef name);
// Whether a name's text is exactly the decimal text of an integer, however the text is held, and
// which: tables that keep integers as keys find such a name by the integer.
bool RyNameIsIndex(RyNameRef name, int32_t &r_index);
// Where the name table's chain for a hash starts, and the chain's first name: a caller releasing
// many names asks for both a few names ahead, since each name that goes is unlinked from its
// chain. The callers issue the prefetches themselves.
const void *RyNameChainSlot(uint32_t hash);
const void *RyNameChainHead(uint32_t hash);
// Whether a name's text is exactly the decimal text of the integer.
bool RyNameIsIndexText(RyNameRef name, int32_t index);
