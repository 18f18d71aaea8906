// Server output through the build variant's put hook.
#include "exec/network/server.h"
#include "script/error_numbers.h"

#include "objects/modes/variant_hooks.h"

namespace
{

// A refusal by the hook throws and returns before the status is set, so a normal status is
// recorded only for output that was accepted.
void PutOutput(RyExecContext &context, uint32_t mode, RyStringRef text)
{
    if (!RyModePutIntoMessageBox(context, mode, RyValueOf(text)))
    {
        context.Throw(kRyExecErrorOutputRefused);
        return;
    }
    context.SetStatus(kRyExecStatusNormal);
}

} // namespace

// The unnamed flag is ignored: a header marked new takes the same path as any other.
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

// Leaves the context untouched, so unlike the other forms it neither throws nor sets a status.
void RyExecServer::ExecPutCookie(RyExecContext &, RyStringRef, RyStringRef, RyStringRef,
                                 RyStringRef, RyStringRef, bool, bool)
{
}
