// The interprocess-message routines of the runtime library. This build has no transport to
// other programs: each routine checks its operands and answers "not supported" in the result.
#pragma once

#include "script/exec_context.h"

struct RyExecSecurity
{
    // "send … to program": the event type is null when none was given.
    static void ExecSendToProgram(RyExecContext &context, RyStringRef message, RyStringRef program,
                                  RyStringRef event_type, bool wait_for_reply);
    // "reply": the keyword is null when none was given; "reply error" takes none.
    static void ExecReplyWithKeyword(RyExecContext &context, RyStringRef message,
                                     RyStringRef keyword);
    static void ExecReplyError(RyExecContext &context, RyStringRef message);
};
