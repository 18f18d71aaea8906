// Redrawing a control whole after a property change: its rectangle joins the pending update of
// its stack, which draws it with the next screen update.
#include "stack/control.h"
#include "stack/stack.h"

void RyControl::RedrawAll()
{
    RyStack *stack = GetControlStack();
    if (GetOpenCount() == 0 || stack == nullptr) return;
    stack->DirtyRect(GetRect());
}
