// The media control interface's command strings, through the system services.
#include "exec/interface/multimedia.h"

#include "foundation/values/error.h"
#include "foundation/values/owned.h"
#include "objects/system/facade.h"

// Sends one media control command and routes its text by outcome. On failure the text goes into
// the result and the caller's reply is empty; on success the result is emptied and the caller
// takes over the text.
void RyExecMultimedia::EvalMciSendString(RyExecContext &context, RyStringRef command,
                                         RyStringRef &r_reply)
{
    RyOwned<RyString> reply;
    bool failed = false;
    if (!RySystemMciSendString(command, reply.out(), failed))
    {
        // A call that could not be made at all counts as a refused command.
        RyErrorReset();
        failed = true;
    }
    if (failed)
    {
        context.SetTheResultToValue(reply != nullptr ? RyValueOf(reply.get())
                                                     : RyValueOf(kRyEmptyString));
        r_reply = RyValueRetain(kRyEmptyString);
        return;
    }
    context.SetTheResultToEmpty();
    r_reply = reply != nullptr ? reply.take() : RyValueRetain(kRyEmptyString);
}
