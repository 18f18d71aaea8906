// The layout of records and the record module's hooks.
#pragma once

#include "foundation/values/record.h"
#include "foundation/values/value_internal.h"

constexpr uint32_t kRyRecordFlagMutable = 0x1;

struct RyRecord : RyValue
{
    RyTypeInfoRef type;
    RyValueRef *values;
};

bool RyRecordInitialize(void);
void RyRecordFinalize(void);
void RyRecordDestroy(RyRecordRef record);
bool RyRecordIsEqualToValue(RyRecordRef left, RyRecordRef right);
uint32_t RyRecordHashValue(RyRecordRef record);
