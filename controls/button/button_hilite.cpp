// The hilite as scripts set it: true, false or mixed on a card, and the radio rules that follow
// a button becoming hilited: its group's radio behaviour and its own family on that card.
#include "controls/button/button.h"
#include "foundation/values/error.h"
#include "stack/card/card.h"
#include "stack/group/group.h"

namespace
{

// Calls visit for every control of the button's owner: the group's children, or the controls
// the card itself holds.
template <typename Visit> void ForEachSibling(RyButton &button, Visit visit)
{
    if (RyGroup *group = RyObjectAsGroup(button.GetOwner()))
    {
        RyControl *first = group->GetChildList();
        RyControl *child = first;
        if (child != nullptr) do
            {
                visit(*child);
                child = static_cast<RyControl *>(child->Next());
            } while (child != first);
        return;
    }
    RyCard *card = button.GetCard();
    RyCardControlRef *first = card != nullptr ? card->GetControls() : nullptr;
    RyCardControlRef *ref = first;
    if (ref != nullptr) do
        {
            if (RyControl *control = ref->GetControl())
                if (control->GetOwner() == button.GetOwner()) visit(*control);
            ref = ref->GetNext();
        } while (ref != first);
}

} // namespace

bool RyButton::SetHilite(uint32_t part_id, bool hilite)
{
    return SetHiliteValue(part_id, hilite ? kRyButtonHiliteOn : kRyButtonHiliteOff);
}

bool RyButton::SetHiliteValue(uint32_t part_id, RyButtonHilite hilite)
{
    uint32_t shown = GetState() & (kRyButtonStateHilited | kRyButtonStateMixed);
    bool was = GetHiliteForCard(part_id);
    if (!SetHiliteForCard(part_id, hilite != kRyButtonHiliteOff)) return false;
    if (hilite == kRyButtonHiliteMixed && ShowsCard(HiliteId(part_id)))
    {
        SetState(false, kRyButtonStateHilited);
        SetState(true, kRyButtonStateMixed);
        if ((GetState() & (kRyButtonStateHilited | kRyButtonStateMixed)) != shown) RedrawAll();
    }
    if (was || hilite == kRyButtonHiliteOff) return true;
    if (IsRadioStyle())
        if (RyGroup *group = RyObjectAsGroup(GetOwner())) group->UpdateRadioHilites(part_id, this);
    UnhiliteFamily(part_id);
    return true;
}

void RyButton::UnhiliteFamily(uint32_t part_id)
{
    if (m_family == 0) return;
    ForEachSibling(*this,
                   [&](RyControl &control)
                   {
                       auto *other = dynamic_cast<RyButton *>(&control);
                       if (other == nullptr || other == this || other->m_family != m_family) return;
                       if (!other->SetHiliteForCard(part_id, false)) RyErrorReset();
                   });
}
