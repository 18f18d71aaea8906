// The nested wait of a modal stack.
#include "stack/window/modal.h"

#include "objects/object/handle.h"
#include "objects/object/object.h"
#include "stack/core/lock_state.h"

int32_t RyStackOpenModal(RyStack &stack, RyStackWindowMode mode, RyStack *parent)
{
    RyLockStateSnapshot locks;
    RyLockStateSnapshot::Save(locks);
    // Centred on the parent, else on the default stack, else where it is.
    RyObject *over = parent;
    if (over == nullptr) over = RyObjectHandle::Get(RyDefaultStack);
    RyRectangle reference = over != nullptr ? over->GetRect() : stack.GetRect();
    int32_t result = stack.OpenWindow(reference, mode, nullptr, 0, 0);
    RyLockStateSnapshot::Restore(locks);
    return result;
}
