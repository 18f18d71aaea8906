// The runtime library's routines for features of earlier platforms that scripts still name.
#pragma once

#include "script/exec_context.h"

struct RyExecLegacy
{
    // "do … in browser": the build variant decides; this one records 702.
    static void ExecDoInBrowser(RyExecContext &context, RyStringRef script);
};
