// A control made by a script, a copy or a paste joins its card or group.
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/core/stack.h"
#include "stack/group/group.h"

bool RyControl::AttachAsNew(RyObject &container, RyStack &stack, bool invisible)
{
    uint32_t id = stack.NextObjectId();
    if (id == 0) return false;
    SetId(id);
    SetOwner(&container);
    if (RyGroup *group = RyObjectAsGroup(&container))
        group->AppendControl(this);
    else if (container.GetType() == kRyTypeCard &&
             static_cast<RyCard &>(container).AddControlOnTop(this) != nullptr)
        stack.AppendControl(this);
    else
        return false;
    Place(0, invisible);
    return true;
}
