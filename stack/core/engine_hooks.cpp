// The stack layer answers the object model's start-up, main loop and shut-down through hooks,
// since it is linked above the object model.
#include "stack/core/engine_hooks.h"

#include <new>

#include "objects/engine/event_queue.h"
#include "objects/engine/startup.h"
#include "objects/engine/timed_delivery.h"
#include "objects/object/object.h"
#include "script/run_state.h"
#include "stack/card/card.h"
#include "stack/core/current_sound.h"
#include "stack/core/engine_lists.h"
#include "stack/core/lock_state.h"
#include "stack/core/stack.h"
#include "stack/core/templates.h"
#include "stack/window/engine_view.h"
#include "stack/window/redraw.h"
#include "stack/window/tool_tip.h"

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
    // Without a user interface nobody can close a window, so an open stack keeps nothing
    // running; with one, a minimised window counts as much as a shown one.
    if (RyNoUI) return false;
    return RyIconifiedStackCount > 0 || (RyOpenStacks != nullptr && !RyOpenStacks->IsEmpty());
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
