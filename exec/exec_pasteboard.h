// The clipboard routines of the copy, cut and paste commands, over the engine's in-process
// clipboard: objects travel as an object pickle, cutting never deletes what it could not copy,
// and pasting makes new objects on the default stack's current card (cards join the stack).
#pragma once

#include <cstdint>

#include "script/exec_context.h"

struct RyObjectPart;

struct RyExecPasteboard
{
    // The selection.
    static void ExecCopy(RyExecContext &context);
    static void ExecCut(RyExecContext &context);
    static void ExecCopyObjects(RyExecContext &context, const RyObjectPart *objects,
                                uint32_t count);
    static void ExecCutObjects(RyExecContext &context, const RyObjectPart *objects, uint32_t count);
    // A range of a field's text: the field with its card and the character offsets.
    static void ExecCopyTextOfField(RyExecContext &context, const RyObjectPart &field,
                                    uint32_t start, uint32_t finish);
    static void ExecCutTextOfField(RyExecContext &context, const RyObjectPart &field,
                                   uint32_t start, uint32_t finish);
    // The long id of the last object pasted goes into "it"; "can't paste (empty clipboard or
    // locked destination)" when nothing can be pasted.
    static void ExecPaste(RyExecContext &context);
};

struct RyExecLegacy
{
    // Stack files have no free space to give back, so compacting leaves the stack as it is.
    static void ExecCompactStack(RyExecContext &context, RyObject *stack);
};
