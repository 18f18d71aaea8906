// "breakpoint" hands the line to the debugger, which answers "traceBreak" (or lets it pass
// when nobody handles it).
#include "exec/interface/interface.h"
#include "objects/engine/debugger.h"

void RyExecInterface::ExecBreakpoint(RyExecContext &context, uint16_t line, uint16_t column)
{
    RyDebugBreakpoint(context, line, column);
}
