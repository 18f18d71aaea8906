// The runtime library's printing routines that the core commands call.
#pragma once

#include "script/exec_context.h"

struct RyExecPrinting
{
    // "reset printing": the print settings back to their defaults.
    static void ExecResetPrinting(RyExecContext &context);
    // "cancel printing": ends the print job under way, if any.
    static void ExecCancelPrinting(RyExecContext &context);
    // "answer printer" and "answer page setup": printing must be allowed (684); the scripted
    // "Print Dialog" or "Page Setup Dialog" answers.
    static void ExecAnswerPrinter(RyExecContext &context, bool sheet);
    static void ExecAnswerPageSetup(RyExecContext &context, bool sheet);
};
