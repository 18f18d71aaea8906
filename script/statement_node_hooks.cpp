// The calls into the chunk and property nodes, each answering as if there were no such node
// while its hook is unset.
#include "script/statement_node_hooks.h"

#include "script/exec_context.h"

RyStatementNodeHooks RyStatementNodes = {};

RyExecStatus RyChunkNodeEvalObjectReference(RyExpression &chunk, RyExecContext &context,
                                            RyObjectPart &r_object, bool allow_reparse)
{
    if (RyStatementNodes.eval_object_reference != nullptr)
        return RyStatementNodes.eval_object_reference(chunk, context, r_object, allow_reparse);
    r_object = {};
    return context.GetStatus();
}

bool RyChunkNodeGetObjectPtr(RyExpression &chunk, RyExecContext &context, RyObjectPart &r_object)
{
    if (RyStatementNodes.get_object_ptr != nullptr)
        return RyStatementNodes.get_object_ptr(chunk, context, r_object);
    context.SetStatus(kRyExecStatusError);
    return false;
}

void RyPropertyNodeSet(RyExpression &property, RyExecContext &context, RyExecValue &x_value)
{
    if (RyStatementNodes.set_property != nullptr)
        return RyStatementNodes.set_property(property, context, x_value);
    // The value is the node's to store; with no node to store it, it is let go.
    RyExecValueRelease(x_value);
    context.SetStatus(kRyExecStatusError);
}

void RyPropertyNodeSetConstant(RyExpression &property, RyExecContext &context,
                               const RyExecValue &value)
{
    if (RyStatementNodes.set_constant_property != nullptr)
        return RyStatementNodes.set_constant_property(property, context, value);
    context.SetStatus(kRyExecStatusError);
}
