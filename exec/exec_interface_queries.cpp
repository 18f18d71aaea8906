// What scripts may ask about the engine's windows and waits: how deeply waits nest, which stacks
// are main stacks, and which object has the key focus (none can have it without windows).
#include "exec/exec_interface.h"
#include "foundation/values/error.h"
#include "objects/dispatch.h"
#include "platform/windows/wait_state.h"

namespace
{

void Empty(RyStringRef &r_text)
{
    r_text = RyValueRetain(kRyEmptyString);
}

} // namespace

void RyExecInterface::EvalWaitDepth(RyExecContext &, int32_t &r_depth)
{
    r_depth = RyWaitDepth;
}

void RyExecInterface::EvalMainStacks(RyExecContext &context, RyStringRef &r_names)
{
    if (RyDispatcher == nullptr) return Empty(r_names);
    if (!RyDispatcher->GetMainStackNames(r_names))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

void RyExecInterface::EvalFocusedObject(RyExecContext &, RyStringRef &r_object)
{
    Empty(r_object);
}

void RyExecInterface::EvalFlushEvents(RyExecContext &, RyNameRef, RyStringRef &r_result)
{
    Empty(r_result);
}
