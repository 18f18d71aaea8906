// Where the pattern cache finds the image an object's pattern names, and how that image
// becomes a pattern.
#include <new>

#include "controls/image/image.h"
#include "foundation/values/error.h"
#include "script/behavior_table.h"
#include "stack/core/stack.h"

namespace
{

RyObject *FindInStack(RyObject *object, uint32_t id)
{
    if (object == nullptr || object->GetType() != kRyTypeStack) return nullptr;
    return static_cast<RyStack *>(object)->FindControlById(kRyTypeImage, id, true);
}

// The stacks of the behaviours of the object and of each owner up to its stack, then the
// object's own stack, then that stack's main stack.
RyObject *FindImage(RyObject *object, uint32_t id)
{
    if (object == nullptr) return nullptr;
    for (RyObject *walk = object; walk != nullptr; walk = walk->GetOwner())
    {
        for (RyBehaviorUse *use = walk->GetBehavior(); use != nullptr; use = use->GetParent())
        {
            RyObject *behavior = use->GetKey()->GetObject();
            if (behavior == nullptr) break;
            if (RyObject *found = FindInStack(behavior->GetStack(), id)) return found;
        }
        if (walk->GetType() == kRyTypeStack) break;
    }
    RyObject *stack = object->GetStack();
    if (RyObject *found = FindInStack(stack, id)) return found;
    RyObject *main = stack != nullptr ? stack->GetOwner() : nullptr;
    return main != nullptr && main != stack ? FindInStack(main, id) : nullptr;
}

RyPatternRef MakePattern(RyObject *object)
{
    auto *image = dynamic_cast<RyImage *>(object);
    RyPatternRef pattern = nullptr;
    if (image == nullptr || !image->CreatePattern(pattern))
    {
        // The object paints with its colour instead.
        RyErrorReset();
        return nullptr;
    }
    return pattern;
}

} // namespace

void RyImageInstallPatternCacheHooks()
{
    RyPatternCacheSetImageHooks(FindImage, MakePattern);
}
