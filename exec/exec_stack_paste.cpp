// A stack's paste keys run the paste command as if a script had, outside any handler: its
// errors and "the result" are nobody's, so they are dropped.
#include "exec/exec_pasteboard.h"
#include "foundation/values/error.h"
#include "script/exec_context.h"
#include "stack/stack_paste.h"

void RyExecInstallStackPaste()
{
    RyStackPasteHook = []
    {
        RyExecContext scratch;
        RyExecPasteboard::ExecPaste(scratch);
        RyErrorReset();
    };
}
