// "defaultstack": the stack that scripts without a stack of their own work on. A name is looked
// up from the current default stack (itself, then its substacks), then among the main stacks
// and theirs; early in start-up there is no default stack and only the main stacks are searched.
// The name is never taken as a file to load.
#include "exec/interface/interface.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/object/lookups.h"
#include "objects/object/object.h"
#include "script/error_numbers.h"
#include "stack/core/stack.h"

void RyExecInterface::GetDefaultStack(RyExecContext &context, RyStringRef &r_value)
{
    RyObject *stack = RyObjectHandle::Get(RyDefaultStack);
    if (stack == nullptr)
    {
        context.SetStatus(kRyExecStatusError);
        return;
    }
    r_value = RyValueRetain(RyNameGetString(stack->GetName()));
}

RyObject *RyExecInterface::FindStackAsDefault(RyExecContext &context, RyStringRef value)
{
    RyOwned<RyName> name;
    if (!RyNameCreate(value, name.out()))
    {
        context.SetStatus(kRyExecStatusError);
        return nullptr;
    }
    RyObject *found = nullptr;
    if (RyObject *current = RyObjectHandle::Get(RyDefaultStack); current != nullptr)
        found = RyLookupStackByName(current, name);
    if (found == nullptr && RyDispatcher != nullptr) found = RyDispatcher->FindStackByName(name);
    if (found == nullptr) context.Throw(kRyExecErrorNoSuchDefaultStack);
    return found;
}

void RyExecInterface::SetDefaultStack(RyExecContext &context, RyStringRef value)
{
    if (RyObject *found = FindStackAsDefault(context, value); found != nullptr)
        RyObjectHandle::AssignFromObject(RyDefaultStack, found);
}
