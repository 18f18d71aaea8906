// Messages to other programs, which this build cannot deliver.
#include "exec/exec_security.h"

void RyExecSecurity::ExecSendToProgram(RyExecContext &context, RyStringRef, RyStringRef,
                                       RyStringRef, bool)
{
    context.SetTheResultToStaticCString("not supported");
    context.SetStatus(kRyExecStatusNormal);
}
