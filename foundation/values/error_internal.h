// The layout of errors and their backtrace, and the error module's hooks.
#pragma once

#include "foundation/values/error.h"
#include "foundation/values/value_internal.h"

struct RyErrorFrame
{
    RyErrorFrame *next;
    RyValueRef target;
    uint32_t row;
    uint32_t column;
};

struct RyError : RyValue
{
    RyTypeInfoRef type;
    RyStringRef message;
    RyArrayRef info;
    RyErrorFrame *backtrace;
};

// Module lifecycle, run by the foundation's start-up and shut-down.
bool RyErrorInitialize(void);
void RyErrorFinalize(void);

// Value-core hooks.
void RyErrorDestroy(RyErrorRef error);
