// Finding an image from an object: the stacks of its behaviours, then the search of its own
// stack, its file and the other main stacks' files.
#include "objects/object/object.h"
#include "objects/object/type_codes.h"
#include "script/behavior_table.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"

namespace
{

// An image among the stack's controls and those inside its groups, by id or, with a name,
// by name (caselessly).
RyObject *FindImageInStack(RyObject *object, uint32_t id, RyNameRef name)
{
    if (object == nullptr || object->GetType() != kRyTypeStack) return nullptr;
    auto stack = static_cast<RyStack *>(object);
    if (name == nullptr) return stack->FindControlById(kRyTypeImage, id, true);
    return stack->FindControlByName(kRyTypeImage, name);
}

RyObject *ResolveImage(RyObject *object, uint32_t id, RyNameRef name)
{
    for (RyObject *walk = object; walk != nullptr; walk = walk->GetOwner())
    {
        for (RyBehaviorUse *use = walk->GetBehavior(); use != nullptr; use = use->GetParent())
        {
            RyObject *behavior = use->GetKey()->GetObject();
            if (behavior == nullptr) break;
            if (RyObject *found = FindImageInStack(behavior->GetStack(), id, name)) return found;
        }
        if (walk->GetType() == kRyTypeStack) break;
    }
    // Then the stack's own search: the stack, its file, every other file.
    RyObject *stack = object->GetStack();
    if (stack == nullptr || stack->GetType() != kRyTypeStack) return nullptr;
    auto *own = static_cast<RyStack *>(stack);
    return name == nullptr ? own->FindObjectById(kRyTypeImage, id)
                           : own->FindObjectByName(kRyTypeImage, name);
}

} // namespace

RyObject *RyObject::ResolveImageById(uint32_t id)
{
    return ResolveImage(this, id, nullptr);
}

RyObject *RyObject::ResolveImageByName(RyNameRef name)
{
    return name != nullptr ? ResolveImage(this, 0, name) : nullptr;
}
