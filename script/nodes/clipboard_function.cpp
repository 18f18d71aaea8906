// The clipboard function: what kind of data the clipboard holds.
#include "exec/exec_pasteboard.h"
#include "script/nodes/clipboard_statements.h"

RyClipboardFunction::RyClipboardFunction() : RyQueryFunction(RyExecPasteboard::EvalClipboard) {}
