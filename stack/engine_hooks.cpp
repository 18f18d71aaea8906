// The stack layer answers the object model's start-up, main loop and shut-down through hooks,
// since it is linked above the object model.
#include "stack/engine_hooks.h"

#include <new>

#include "objects/engine_startup.h"
#include "objects/event_queue.h"
#include "objects/object.h"
#include "objects/timed_delivery.h"
#include "script/run_state.h"
#include "stack/card.h"
#include "stack/current_sound.h"
#include "stack/engine_lists.h"
#include "stack/engine_view.h"
#include "stack/lock_state.h"
#include "stack/redraw.h"
#include "stack/stack.h"
#include "stack/templates.h"
#include "stack/tool_tip.h"

namespace
{

bool Create()
{
    RyStackGlobalsReset();
    RyTemplatesCreate();
    return RyToolTipCreate() && RyEngineListsCreate();
}

bool HasOpenStacks()
{
    return RyOpenStacks != nullptr && !RyOpenStacks->IsEmpty();
}

void CloseAllStacks()
{
    if (RyOpenStacks != nullptr) RyOpenStacks->CloseAll();
}

void DeletePendingStacks()
{
    if (RyStacksToDelete != nullptr && !RyStacksToDelete->IsEmpty())
    {
        // No tip may open over a stack that goes.
        RyToolTipClearCurrent();
        RyStacksToDelete->DeleteAll();
    }
    // The home stack is the default stack again between events.
    if (RyObjectHandle::IsValid(RyHomeStack) && RyDefaultStack != RyHomeStack)
        RyObjectHandle::AssignFromObject(RyDefaultStack, RyObjectHandle::Get(RyHomeStack));
}

void ClearSelectionAndUndo()
{
    if (RySelection != nullptr) RySelection->Clear(false);
    if (RyUndo != nullptr) RyUndo->FreeAll();
}

void Free()
{
    RyToolTipFree();
    RyEngineListsFree();
    RyTemplatesFree();
    RyStackGlobalsReset();
}

RyObject *DefaultCard()
{
    auto *stack = static_cast<RyStack *>(RyObjectHandle::Get(RyDefaultStack));
    return stack != nullptr ? stack->GetCurrentCard() : nullptr;
}

// A timed message runs at the top level's locks and gives the interrupted run its own back.
void *EnterTimedDelivery()
{
    auto *saved = new (std::nothrow) RyLockStateSnapshot;
    if (saved == nullptr) return nullptr;
    RyLockStateSnapshot::Save(*saved);
    RyResetLockState(false);
    return saved;
}

void LeaveTimedDelivery(void *saved)
{
    if (saved == nullptr) return;
    auto *snapshot = static_cast<RyLockStateSnapshot *>(saved);
    RyLockStateSnapshot::Restore(*snapshot);
    delete snapshot;
}

} // namespace

void RyStackInstallEngineHooks()
{
    RyEngineStackLayer = {Create,
                          Free,
                          HasOpenStacks,
                          CloseAllStacks,
                          DeletePendingStacks,
                          RyResetLockState,
                          ClearSelectionAndUndo,
                          RyCurrentSoundStop};
    RyEventQueueCurrentCardOfDefaultStack = DefaultCard;
    RyStackUpdateMenubarHook = [](RyStack *top) { top->UpdateMenubar(); };
    RyTimedDeliveryLayer = {EnterTimedDelivery, LeaveTimedDelivery};
    RyEngineUpdateScreenHook = RyRedrawUpdateScreen;
}
