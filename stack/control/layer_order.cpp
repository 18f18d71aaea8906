// Where a control sits among the layers of its card: the card's controls bottom to top, each
// group followed by its children, so that the tile cache's layer below or above an inserted or
// removed control can be found without walking the whole card.
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/group/group.h"

namespace
{

// The card entry of a control the card owns directly; null for one in a group or a stack.
RyCardControlRef *CardEntry(const RyControl &control, RyCard *&r_card)
{
    RyObject *owner = control.GetOwner();
    r_card = owner != nullptr && owner->GetType() == kRyTypeCard ? static_cast<RyCard *>(owner)
                                                                 : nullptr;
    return r_card != nullptr ? r_card->GetControlRef(&control) : nullptr;
}

} // namespace

RyControl *RyControl::GetTopmostDescendant()
{
    RyControl *control = this;
    for (RyGroup *group = RyObjectAsGroup(control);
         group != nullptr && group->GetChildList() != nullptr; group = RyObjectAsGroup(control))
        control = static_cast<RyControl *>(group->GetChildList()->Prev());
    return control;
}

RyControl *RyControl::GetLayerBelow()
{
    if (RyGroup *group = RyObjectAsGroup(GetOwner()))
    {
        if (group->GetChildList() == this) return group;
        return static_cast<RyControl *>(Prev())->GetTopmostDescendant();
    }
    RyCard *card = nullptr;
    RyCardControlRef *entry = CardEntry(*this, card);
    if (entry == nullptr || entry == card->GetControls()) return nullptr;
    RyControl *previous = entry->GetPrev()->GetControl();
    return previous != nullptr ? previous->GetTopmostDescendant() : nullptr;
}

RyControl *RyControl::GetLayerAbove()
{
    if (RyGroup *group = RyObjectAsGroup(this);
        group != nullptr && group->GetChildList() != nullptr)
        return group->GetChildList();
    // Climbs out of every group whose last child this is.
    RyControl *control = this;
    for (RyGroup *group = RyObjectAsGroup(control->GetOwner()); group != nullptr;
         group = RyObjectAsGroup(control->GetOwner()))
    {
        if (control->Next() != group->GetChildList())
            return static_cast<RyControl *>(control->Next());
        control = group;
    }
    RyCard *card = nullptr;
    RyCardControlRef *entry = CardEntry(*control, card);
    if (entry == nullptr || entry->GetNext() == card->GetControls()) return nullptr;
    return entry->GetNext()->GetControl();
}
