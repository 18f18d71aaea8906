// Whether an object exists: the chunk is resolved with the error lists locked, so that a
// lookup that finds nothing is an answer rather than a failure.
#include "exec/interface/interface.h"
#include "script/diagnostic_list.h"
#include "script/statement_node_hooks.h"

void RyExecInterface::EvalThereIsObject(RyExecContext &context, RyExpression *chunk, bool &r_result)
{
    RyObjectPart found;
    RyExecStatus before = context.GetStatus();
    RyErrorLock++;
    RyChunkNodeEvalObjectReference(*chunk, context, found, true);
    RyErrorLock--;
    context.SetStatus(before);
    r_result = found.object != nullptr;
}

void RyExecInterface::EvalThereIsNotObject(RyExecContext &context, RyExpression *chunk,
                                           bool &r_result)
{
    EvalThereIsObject(context, chunk, r_result);
    r_result = !r_result;
}
