// A stack's paste keys run the paste command as if a script had, outside any handler: its
// errors and "the result" are nobody's, so they are dropped.
#include "stack/pickle/stack_paste.h"
#include "exec/clipboard/pasteboard.h"
#include "foundation/values/error.h"
#include "script/exec_context.h"

void RyExecInstallStackPaste()
{
    RyStackPasteHook = []
    {
        RyExecContext scratch;
        RyExecPasteboard::ExecPaste(scratch);
        RyErrorReset();
    };
}
