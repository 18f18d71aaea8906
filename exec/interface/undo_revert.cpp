// Undo and revert. Undo replays the engine's undo list, which the deletion of the selection
// fills, and keeps it reversed for the next undo. Revert throws away what changed in a stack
// since it was saved: the main stack is deleted and read again from its file, and its window
// opens where it was.
#include "exec/interface/interface.h"
#include "foundation/values/name.h"
#include "objects/dispatch/dispatch.h"
#include "objects/system/facade.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"

namespace
{

enum : uint16_t
{
    kExecErrorRevertFirst = 512,
    kExecErrorRevertNotStack = 888,
};

} // namespace

void RyExecInterface::ExecUndo(RyExecContext &)
{
    if (RyUndo != nullptr) (void)RyUndo->Undo();
}

void RyExecInterface::ExecRevert(RyExecContext &context)
{
    // With no stack on top there is nothing to revert.
    RyObject *top = RyObjectHandle::Get(RyTopStack);
    if (top != nullptr) RevertStack(context, static_cast<RyStack *>(top));
}

void RyExecInterface::ExecRevertStack(RyExecContext &context, RyObject *stack)
{
    if (stack->GetType() != kRyTypeStack) return context.Throw(kExecErrorRevertNotStack);
    RevertStack(context, static_cast<RyStack *>(stack));
}

void RyExecInterface::RevertStack(RyExecContext &context, RyStack *stack)
{
    uint32_t mode = stack->GetMode();
    RyRectangle rect = stack->GetRect();
    if (!stack->IsMainStack() && stack->GetOwner() != nullptr)
        stack = static_cast<RyStack *>(stack->GetOwner());
    if (RyDispatcher == nullptr || RyDispatcher->GetStacks() == stack)
        return context.Throw(kExecErrorRevertFirst);
    // A stack never saved, or whose file is gone, has nothing to come back from: deleting it
    // would only lose it.
    RyOwned<RyString> file(RyValueRetain(stack->GetFileName()));
    if (file == nullptr || RyStringIsEmpty(file) || !RySystemFileExists(file, true))
        return context.Throw(kExecErrorRevertFirst);
    RyOwned<RyName> name;
    if (!RyNameCreate(file, name.out())) return context.Throw(kExecErrorRevertFirst);
    if (!stack->Delete())
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    if (RyStacksToDelete != nullptr) RyStacksToDelete->Remove(stack);
    stack->ScheduleDeletion(false);
    RyStack *reloaded = RyDispatcher->FindOrLoadStackByName(name);
    if (reloaded == nullptr) return;
    reloaded->SetRect(rect);
    if (mode != kRyStackModeClosed) reloaded->OpenWindow(RyStackWindowMode(mode));
}
