/*
 * Holds back screen updates while a lock count is up and runs them once it is zero. The count and
 * the dirty flag are shared globals, and whichever comes last, the unlock or the dirtying, sets
 * the pending bit through RyRedrawRequestUpdate. Nothing is drawn at that point;
 * RyRedrawUpdateScreen does the drawing later and clears the flag.
 */
#include "stack/window/redraw.h"

#include "script/run_state.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"

uint32_t RyLockScreenCount = 0;
bool RyScreenDirty = false;

void RyRedrawRequestUpdate()
{
    if (RyLockScreenCount == 0 && RyScreenDirty) RyPendingActions |= kRyPendingScreenUpdate;
}

uint32_t RyRedrawUnlockScreen()
{
    if (RyLockScreenCount == 0) return 0;
    if (--RyLockScreenCount == 0) RyRedrawRequestUpdate();
    return RyLockScreenCount;
}

void RyRedrawForceUnlockScreen()
{
    RyLockScreenCount = 0;
    RyRedrawRequestUpdate();
}

void RyRedrawRestoreLockScreen(uint32_t count)
{
    RyLockScreenCount = count;
    if (count == 0) RyRedrawRequestUpdate();
}

void RyRedrawSetScreenDirty()
{
    RyScreenDirty = true;
    RyRedrawRequestUpdate();
}

void RyRedrawDirtyAllStacks()
{
    if (RyOpenStacks == nullptr) return;
    for (uint32_t i = 0; RyStack *stack = RyOpenStacks->At(i); i++)
        stack->DirtyAll();
}

void RyRedrawUpdateScreen()
{
    if (RyLockScreenCount > 0 || !RyScreenDirty) return;
    if (RyOpenStacks != nullptr)
    {
        uint32_t count = 0;
        while (RyOpenStacks->At(count) != nullptr)
            count++;
        // The null test covers a list that gets shorter while stacks update.
        for (uint32_t i = count; i > 0; i--)
            if (RyStack *stack = RyOpenStacks->At(i - 1)) stack->Update();
    }
    RyScreenDirty = false;
}
