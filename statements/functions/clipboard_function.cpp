// The clipboard function: what kind of data the clipboard holds.
#include "exec/clipboard/pasteboard.h"
#include "statements/commands/clipboard_statements.h"

RyClipboardFunction::RyClipboardFunction() : RyQueryFunction(RyExecPasteboard::EvalClipboard) {}
