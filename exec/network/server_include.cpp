// "include" and "require", which only a server build can honour.
#include "exec/network/server.h"

namespace
{

enum : uint16_t
{
    kExecErrorIncludeNotSupported = 732,
    kExecErrorRequireNotSupported = 735,
};

} // namespace

void RyExecServer::ExecInclude(RyExecContext &context, RyStringRef, bool require)
{
    context.Throw(require ? kExecErrorRequireNotSupported : kExecErrorIncludeNotSupported);
}
