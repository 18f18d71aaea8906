// What the object model and the runtime ask of the chunk and property nodes they make through
// RyNewChunk or are handed by a statement: the object a chunk names, and a value stored through
// a property node. Both nodes belong to the statements library, above them, which installs
// these once at start-up (RyStatementsInstall, statements/statements_install.h). Each hook takes
// a node of its own kind; left null, a chunk names no object and a property stores nothing, as
// if there were no such nodes.
#pragma once

#include <cstdint>

#include "script/chunk_level.h"

class RyExecContext;
class RyExpression;
struct RyExecValue;
enum RyExecStatus : uint32_t;

struct RyStatementNodeHooks
{
    // RyChunk::EvalObjectReference of a chunk node.
    RyExecStatus (*eval_object_reference)(RyExpression &chunk, RyExecContext &context,
                                          RyObjectPart &r_object, bool allow_reparse);
    // RyChunk::GetObjectPtr of a chunk node.
    bool (*get_object_ptr)(RyExpression &chunk, RyExecContext &context, RyObjectPart &r_object);
    // RyProperty::Set and RyProperty::SetConstant of a property node.
    void (*set_property)(RyExpression &property, RyExecContext &context, RyExecValue &x_value);
    void (*set_constant_property)(RyExpression &property, RyExecContext &context,
                                  const RyExecValue &value);
};
extern RyStatementNodeHooks RyStatementNodes;

// The object the chunk names, as RyChunk::EvalObjectReference answers; without the hook no
// object and the context's status as it was.
RyExecStatus RyChunkNodeEvalObjectReference(RyExpression &chunk, RyExecContext &context,
                                            RyObjectPart &r_object, bool allow_reparse);
// The object the chunk names, reparsing allowed, as RyChunk::GetObjectPtr answers; without the
// hook false with the status at error, as for a chunk that names none.
[[nodiscard]] bool RyChunkNodeGetObjectPtr(RyExpression &chunk, RyExecContext &context,
                                           RyObjectPart &r_object);
// Stores the value through the property node, as RyProperty::Set and SetConstant do; without
// the hook nothing is stored and the status goes to error.
void RyPropertyNodeSet(RyExpression &property, RyExecContext &context, RyExecValue &x_value);
void RyPropertyNodeSetConstant(RyExpression &property, RyExecContext &context,
                               const RyExecValue &value);
