// The clipboard function, what kind of data the clipboard holds, and the drag functions.
#include "exec/clipboard/pasteboard.h"
#include "statements/commands/clipboard_statements.h"

RyClipboardFunction::RyClipboardFunction() : RyQueryFunction(RyExecPasteboard::EvalClipboard) {}

RyDragSourceFunction::RyDragSourceFunction() : RyQueryFunction(RyExecPasteboard::EvalDragSource) {}

RyDragDestinationFunction::RyDragDestinationFunction()
    : RyQueryFunction(RyExecPasteboard::EvalDragDestination)
{
}

RyDropChunkFunction::RyDropChunkFunction() : RyQueryFunction(RyExecPasteboard::EvalDropChunk) {}
