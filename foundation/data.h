// Data values: immutable sequences of bytes, or mutable ones that share the bytes of an
// immutable value until their next write.
#pragma once

#include "foundation/value.h"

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

RY_API RyDataRef kRyEmptyData;

RY_API bool RyDataCreateWithBytes(const void *bytes, uint32_t count, RyDataRef &r_data);
RY_API bool RyDataCreateWithBytesAndRelease(void *buffer, uint32_t count, RyDataRef &r_data);
RY_API bool RyDataIsEmpty(RyDataRef data);
RY_API uint32_t RyDataGetLength(RyDataRef data);
RY_API const uint8_t *RyDataGetBytePtr(RyDataRef data);

// Module lifecycle and value-core hooks.
bool RyDataInitialize(void);
void RyDataFinalize(void);
void RyDataDestroy(RyDataRef data);
bool RyDataIsEqualToValue(RyDataRef left, RyDataRef right);
uint32_t RyDataHashValue(RyDataRef data);
bool RyDataDescribe(RyDataRef data, RyStringRef &r_description);
