// What the value core shares with the kind implementations and the start-up sequence.
#pragma once

#include "foundation/values/value.h"

// The uniquing table behind RyValueInter.
bool RyUniqueTableGrow(uint32_t extra);
void RyUniqueTableRemove(RyValueRef value);
uint32_t RyUniqueTableGetCapacity(void);
uint32_t RyUniqueTableGetCount(void);
void RyUniqueTableFinalize(void);

// The pool of free cells for the codes 0 to 7.
uint32_t RyValuePoolGetCount(RyValueTypeCode code);

bool RyValueInitialize(void);
void RyValueFinalize(void);
