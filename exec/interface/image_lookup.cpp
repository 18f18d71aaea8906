// Finding an image from an object: the stacks of its behaviours, its own stack and file, then
// the other main stacks' files.
#include "exec/interface/image_lookup.h"

#include "objects/dispatch/dispatch.h"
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
    RyControl *first = stack->GetControls();
    RyControl *control = first;
    if (control != nullptr) do
        {
            if (RyControl *found = control->FindByName(kRyTypeImage, name)) return found;
            control = static_cast<RyControl *>(control->Next());
        } while (control != first);
    return nullptr;
}

// An image in the stacks of one file, the main stack first and then its substacks in file
// order, leaving out the stack already searched.
RyObject *FindImageInFile(RyStack *main, const RyObject *searched, uint32_t id, RyNameRef name)
{
    if (main != searched)
        if (RyObject *found = FindImageInStack(main, id, name)) return found;
    for (RyStack *sub = main->GetFirstSubstack(); sub != nullptr; sub = main->GetNextSubstack(sub))
        if (sub != searched)
            if (RyObject *found = FindImageInStack(sub, id, name)) return found;
    return nullptr;
}

} // namespace

RyObject *RyInterfaceResolveImage(RyObject *object, uint32_t id, RyNameRef name)
{
    if (object == nullptr) return nullptr;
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
    RyObject *stack = object->GetStack();
    if (stack == nullptr || stack->GetType() != kRyTypeStack) return nullptr;
    if (RyObject *found = FindImageInStack(stack, id, name)) return found;
    RyObject *owner = stack->GetOwner();
    auto main = static_cast<RyStack *>(
        owner != nullptr && owner->GetType() == kRyTypeStack ? owner : stack);
    if (RyObject *found = FindImageInFile(main, stack, id, name)) return found;
    if (RyDispatcher == nullptr) return nullptr;
    for (RyStack *other = RyDispatcher->GetStacks(); other != nullptr;
         other = RyDispatcher->GetNextStack(other))
        if (other != main)
            if (RyObject *found = FindImageInFile(other, nullptr, id, name)) return found;
    return nullptr;
}
