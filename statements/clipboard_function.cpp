// The clipboard function: what kind of data the clipboard holds.
#include "exec/exec_pasteboard.h"
#include "statements/clipboard_statements.h"

RyClipboardFunction::RyClipboardFunction() : RyQueryFunction(RyExecPasteboard::EvalClipboard) {}
