// "include" and "require", which only a server build can honour.
#include "exec/network/server.h"
#include "script/error_numbers.h"

void RyExecServer::ExecInclude(RyExecContext &context, RyStringRef, bool require)
{
    context.Throw(require ? kRyExecErrorRequireNotSupported : kRyExecErrorIncludeNotSupported);
}
