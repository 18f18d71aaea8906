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

    // That many bytes from the system's cryptographic random source, the result emptied; when
    // they cannot be had (memory included), "error: could not get random bytes" in the result
    // and no bytes (exec_security_local.cpp).
    static void EvalRandomBytes(RyExecContext &context, uint32_t count, RyDataRef &r_bytes);
    // No security library is bound in this build: the cipher list is empty with "ssl library
    // not found" in the result. The alternate languages are the system's (empty when the
    // doalternate category is forbidden), and the deploy mode has no encryption of its own, so
    // ryEncrypt fails without a code.
    static void EvalCipherNames(RyExecContext &context, RyStringRef &r_names);
    static void EvalAlternateLanguages(RyExecContext &context, RyStringRef &r_names);
    static void EvalRyEncrypt(RyExecContext &context, RyStringRef value, RyStringRef &r_result);
};
