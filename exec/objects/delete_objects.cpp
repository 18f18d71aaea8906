// Deleting objects. Each object asks its owner to let it go, gets its delete messages and
// leaves every list through the stack layer; it is then queued in its deletion pool, so it is
// destroyed only once the wait that is running ends and no handler of it can still be running.
#include <memory>
#include <new>

#include "exec/interface/interface.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/engine_lists.h"
#include "stack/core/stack.h"

namespace
{

enum : uint16_t
{
    kExecErrorCannotDelete = 76,
    kExecErrorOutOfMemory = 218,
};

// A refusal leaves the object where it was, with the owner's reason in the error list.
bool DeleteObject(RyObject &object)
{
    uint32_t type = object.GetType();
    if (type == kRyTypeStack)
    {
        auto &stack = static_cast<RyStack &>(object);
        if (!stack.CanDelete(true) || !stack.Delete()) return false;
        if (RyStacksToDelete != nullptr) RyStacksToDelete->Remove(&stack);
    }
    else if (type == kRyTypeCard)
    {
        if (!static_cast<RyCard &>(object).Delete(true)) return false;
    }
    else if (type >= kRyTypeGroup && type <= kRyTypeField)
    {
        if (!static_cast<RyControl &>(object).Delete(false)) return false;
    }
    else if (type == kRyTypeAudioClip || type == kRyTypeVideoClip)
    {
        // A clip leaves its stack's list, with its delete message, and drops its references.
        if (!object.CanDelete()) return false;
        RyObject *owner = object.GetOwner();
        if (owner == nullptr || owner->GetType() != kRyTypeStack) return false;
        auto *stack = static_cast<RyStack *>(owner);
        if (type == kRyTypeAudioClip)
            stack->RemoveAudioClip(&object);
        else
            stack->RemoveVideoClip(&object);
        object.RemoveReferences();
    }
    else
    {
        // No other kind can be deleted; one that refuses anyway says why first.
        (void)object.CanDelete();
        return false;
    }
    object.ScheduleDeletion(false);
    return true;
}

} // namespace

void RyExecInterface::ExecDeleteObjects(RyExecContext &context, RyObject *const *objects,
                                        uint32_t count)
{
    if (count == 0) return;
    // The delete messages run scripts, and deleting a card takes its controls with it: an
    // object that went meanwhile is passed over instead of being touched.
    std::unique_ptr<RyObjectHandle *[]> handles(new (std::nothrow) RyObjectHandle *[count]);
    if (handles == nullptr)
    {
        context.Throw(kExecErrorOutOfMemory);
        return;
    }
    for (uint32_t i = 0; i < count; i += 1)
        handles[i] = RyObjectHandle::Retain(objects[i]->GetHandle());
    for (uint32_t i = 0; i < count; i += 1)
    {
        RyObject *object = RyObjectHandle::Get(handles[i]);
        if (object == nullptr) continue;
        if (!DeleteObject(*object))
        {
            RyValueRef name = nullptr;
            if (RyObjectHandle::IsValid(handles[i])) name = RyValueOf(object->GetLongName());
            context.Throw(kExecErrorCannotDelete, name);
            break;
        }
    }
    for (uint32_t i = 0; i < count; i += 1)
        RyObjectHandle::Release(handles[i]);
}

void RyExecInterface::ExecDeleteSelection(RyExecContext &context)
{
    // Fields and images keep selections of their own, which they delete when they come.
    if (RySelection != nullptr && RySelection->Delete()) return;
    if (RyExecErrors != nullptr && !RyExecErrors->IsEmpty()) context.SetStatus(kRyExecStatusError);
}
