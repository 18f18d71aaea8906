// The message and error-dialog locks of "lock" and "unlock": the same flags the global
// properties set, so that a script may use either form.
#include "exec/engine/engine.h"
#include "exec/interface/interface.h"
#include "objects/object/object.h"

void RyExecEngine::ExecLockMessages(RyExecContext &)
{
    RyLockMessages = true;
}

void RyExecEngine::ExecUnlockMessages(RyExecContext &)
{
    RyLockMessages = false;
}

void RyExecEngine::ExecLockErrorDialogs(RyExecContext &context)
{
    RyExecInterface::SetLockErrorDialogs(context, true);
}

void RyExecEngine::ExecUnlockErrorDialogs(RyExecContext &context)
{
    RyExecInterface::SetLockErrorDialogs(context, false);
}
