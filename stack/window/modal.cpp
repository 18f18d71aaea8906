// The nested wait of a modal stack.
#include "stack/window/modal.h"

#include "objects/object/handle.h"
#include "platform/interface/screen_context.h"
#include "platform/interface/wait_state.h"
#include "script/diagnostic_list.h"
#include "script/run_state.h"
#include "stack/core/lock_state.h"

namespace
{

constexpr uint16_t kExecErrorModalAborted = 624;
// Each wait returns early on any event; the limit only bounds a quiet wait.
constexpr double kModalWaitLimit = 10.0;

bool IsModalMode(uint32_t mode)
{
    return mode == kRyStackModeModal || mode == kRyStackModeSheet;
}

} // namespace

int32_t RyStackOpenModal(RyStack &stack, RyStackWindowMode mode, RyStack *)
{
    RyLockStateSnapshot locks;
    RyLockStateSnapshot::Save(locks);
    // A handler run by the wait may delete the stack; the handle tells.
    RyObjectHandle *handle = RyObjectHandle::Retain(stack.GetHandle());
    stack.OpenWindow(mode);
    int32_t result = stack.GetOpenCount() > 0 ? 1 : 0;
    RyScreenContext &screen = RyScreenContextGet();
    while (result == 1 && RyObjectHandle::IsValid(handle) && stack.GetOpenCount() > 0 &&
           IsModalMode(stack.GetMode()) && RyQuitFlag == 0)
    {
        RyResetLockState(false);
        if ((RyPendingActions & kRyPendingScreenUpdate) != 0)
            RyEngineDoPendingActions(kRyPendingScreenUpdate);
        screen.HandleSignals();
        if (screen.Wait(kModalWaitLimit, true, true) && RyQuitFlag == 0)
        {
            RyExecErrors->Add(kExecErrorModalAborted, 0, 0);
            result = 0;
        }
    }
    if (RyObjectHandle::IsValid(handle) && stack.GetOpenCount() > 0 && result == 0)
        stack.CloseWindow();
    RyObjectHandle::Release(handle);
    RyLockStateSnapshot::Restore(locks);
    return result;
}
