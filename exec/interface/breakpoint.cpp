// "breakpoint" reaches the debugger through its hooks; until a development environment can take
// "traceBreak" there is nowhere to stop, and the script goes on.
#include "exec/interface/interface.h"

void RyExecInterface::ExecBreakpoint(RyExecContext &, uint16_t, uint16_t) {}
