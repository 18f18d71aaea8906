// The clipboard routines without a clipboard: each leaves objects, text and "it" as they were.
#include "exec/exec_pasteboard.h"

void RyExecPasteboard::ExecCopy(RyExecContext &) {}

void RyExecPasteboard::ExecCut(RyExecContext &) {}

void RyExecPasteboard::ExecCopyObjects(RyExecContext &, const RyObjectPart *, uint32_t) {}

// Cutting is copying and then deleting; with nothing copied nothing may be deleted.
void RyExecPasteboard::ExecCutObjects(RyExecContext &, const RyObjectPart *, uint32_t) {}

void RyExecPasteboard::ExecCopyTextOfField(RyExecContext &, const RyObjectPart &, uint32_t,
                                           uint32_t)
{
}

void RyExecPasteboard::ExecCutTextOfField(RyExecContext &, const RyObjectPart &, uint32_t, uint32_t)
{
}

void RyExecPasteboard::ExecPaste(RyExecContext &context)
{
    context.SetTheResultToStaticCString("can't paste (empty clipboard or locked destination)");
}

void RyExecLegacy::ExecCompactStack(RyExecContext &, RyObject *) {}
