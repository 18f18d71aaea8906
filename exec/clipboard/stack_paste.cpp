// A stack's paste keys paste as the user's own paste: into the focused field or the edited
// image, and objects only under the pointer tool.
#include "stack/pickle/stack_paste.h"
#include "exec/clipboard/pasteboard.h"
#include "objects/dispatch/dispatch.h"

void RyExecInstallStackPaste()
{
    RyStackPasteHook = []
    {
        RyObject *pasted = nullptr;
        if (RyDispatcher != nullptr) (void)RyDispatcher->Paste(false, pasted);
    };
}
