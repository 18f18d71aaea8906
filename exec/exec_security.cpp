// Messages to other programs, which this build cannot deliver.
#include "exec/exec_security.h"

namespace
{

void NotSupported(RyExecContext &context)
{
    // The refusal goes into the result while the status is set to normal, so a script learns of it
    // by reading the result, not through an execution error.
    context.SetTheResultToStaticCString("not supported");
    context.SetStatus(kRyExecStatusNormal);
}

} // namespace

void RyExecSecurity::ExecSendToProgram(RyExecContext &context, RyStringRef, RyStringRef,
                                       RyStringRef, bool)
{
    NotSupported(context);
}

void RyExecSecurity::ExecReplyWithKeyword(RyExecContext &context, RyStringRef, RyStringRef)
{
    NotSupported(context);
}

void RyExecSecurity::ExecReplyError(RyExecContext &context, RyStringRef)
{
    NotSupported(context);
}
