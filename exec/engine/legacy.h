// The runtime library's routines for features of earlier platforms that scripts still name.
#pragma once

#include "script/exec_context.h"

struct RyExecLegacy
{
    // "do … in browser": the build variant decides; this one records 702.
    static void ExecDoInBrowser(RyExecContext &context, RyStringRef script);
    // Stack files have no free space to give back, so compacting leaves the stack as it is.
    static void ExecCompactStack(RyExecContext &context, RyObject *stack);
    // "textHeightSum": the height a field's text takes on the card it was found on (the
    // current card when none was named); 0 for any other object.
    static void EvalTextHeightSum(RyExecContext &context, RyObject *object, uint32_t part_id,
                                  uint32_t &r_height);
};
