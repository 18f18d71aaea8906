// The engine routines of the runtime library: the statements that act on the engine itself
// and on variables, called by the statement nodes once their operands are evaluated. Each takes
// the execution context first and leaves its outcome in the context's status.
#pragma once

#include <cstdint>

#include "script/exec_context.h"

class RyVariableRef;
struct RyChunkSpan;

// The prepositions of put, as the keyword table numbers them.
enum RyPutPreposition : uint32_t
{
    kRyPutAfter = 1,
    kRyPutBefore = 4,
    kRyPutInto = 7,
};

struct RyExecEngine
{
    // Variable chunks.
    // The variable's value over its whole length, as data or as text (96 when it cannot be
    // evaluated); 65 when there is no variable.
    static void EvalVariableIntoSpan(RyExecContext &ctxt, RyVariableRef *variable, bool as_data,
                                     RyChunkSpan &r_span);
    // Puts the value after, before or into the span of the variable's value, or into the
    // variable itself when there is no span; the variable then holds the whole changed value.
    static void ExecPutIntoVariableChunk(RyExecContext &ctxt, RyValueRef value,
                                         uint32_t preposition, RyVariableRef *variable,
                                         RyChunkSpan *span);
    // The same with a typed value, which it takes over; without a span it is stored as it is.
    static void ExecPutExecValueIntoVariableChunk(RyExecContext &ctxt, RyExecValue &x_value,
                                                  uint32_t preposition, RyVariableRef *variable,
                                                  RyChunkSpan *span);
};
