// The layout of data values and the data module's hooks.
#pragma once

#include "foundation/collections/data.h"
#include "foundation/values/value_internal.h"

enum RyDataFlags : uint32_t
{
    kRyDataFlagMutable = 0x01,
    kRyDataFlagShared = 0x02,
};

struct RyData : RyValue
{
    struct Direct
    {
        uint32_t count;
        // 0 for an immutable value, whose buffer holds exactly the bytes.
        uint32_t capacity;
    };
    // A shared value keeps the value whose bytes it reads where a direct one keeps its extent.
    union
    {
        Direct direct;
        RyData *shared;
    };
    uint8_t *buffer;
};

static_assert(sizeof(RyData) == 24);

// Module lifecycle and value-core hooks.
bool RyDataInitialize(void);
void RyDataFinalize(void);
void RyDataDestroy(RyDataRef data);
uint32_t RyDataHashValue(RyDataRef data);
bool RyDataDescribe(RyDataRef data, RyStringRef &r_description);
