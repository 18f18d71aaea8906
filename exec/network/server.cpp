// Server output through the build variant's put hook.
#include "exec/network/server.h"

#include "objects/modes/variant_hooks.h"

namespace
{

constexpr uint16_t kExecErrorOutputRefused = 467;

void PutOutput(RyExecContext &context, uint32_t mode, RyStringRef text)
{
    if (!RyModePutIntoMessageBox(context, mode, RyValueOf(text)))
    {
        context.Throw(kExecErrorOutputRefused);
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
}

} // namespace

void RyExecServer::ExecPutHeader(RyExecContext &context, RyStringRef text, bool)
{
    PutOutput(context, kRyPutModeServerHeader, text);
}

void RyExecServer::ExecPutContent(RyExecContext &context, RyStringRef text)
{
    PutOutput(context, kRyPutModeServerContent, text);
}

void RyExecServer::ExecPutMarkup(RyExecContext &context, RyStringRef text)
{
    PutOutput(context, kRyPutModeServerMarkup, text);
}

void RyExecServer::ExecPutBinary(RyExecContext &context, RyStringRef data)
{
    PutOutput(context, kRyPutModeServerBinary, data);
}
