// The button table over the control table, and a button acting as if clicked.
#include "controls/button/button.h"
#include "foundation/values/error.h"
#include "objects/properties/property_table.h"
#include "script/exec_context.h"
#include "stack/control/properties.h"
#include "stack/core/object_messages.h"
#include "stack/group/group.h"

namespace
{

enum : uint32_t
{
    kPropertyHilite = 470,
};

RyButton &ButtonOf(const RyPropertyTarget &target)
{
    return *static_cast<RyButton *>(target.object);
}

void GetHilite(RyExecContext &, const RyPropertyTarget &target, void *r_value)
{
    *static_cast<bool *>(r_value) = ButtonOf(target).GetHiliteForCard(target.part_id);
}

void SetHilite(RyExecContext &context, const RyPropertyTarget &target, const void *value)
{
    if (!ButtonOf(target).SetHilite(target.part_id, *static_cast<const bool *>(value)))
    {
        RyErrorReset();
        context.SetStatus(kRyExecStatusError);
    }
}

constexpr RyPropertyInfo kButtonRows[] = {
    RyPropertyRow(kPropertyHilite, kRyPropertyTypeBool, nullptr, GetHilite, SetHilite),
};

constexpr auto kButtonIndex =
    RyPropertyIndexMake<kRyControlPropertyTable.index_count>(kButtonRows, kRyControlPropertyTable);
constexpr RyPropertyTable kButtonTable = RyPropertyTableMake(kButtonRows, kButtonIndex);

} // namespace

const RyPropertyTable *RyButton::GetPropertyTable() const
{
    return &kButtonTable;
}

bool RyButton::SetHilite(uint32_t part_id, bool hilite)
{
    bool was = GetHiliteForCard(part_id);
    if (!SetHiliteForCard(part_id, hilite)) return false;
    if (was == hilite || !hilite || !IsRadioStyle()) return true;
    if (RyGroup *group = RyObjectAsGroup(GetOwner())) group->UpdateRadioHilites(part_id, this);
    return true;
}

void RyButton::Activate()
{
    if ((GetFlags() & kRyObjectFlagDisabled) != 0 || GetMenuMode() != 0) return;
    if ((GetFlags() & kRyButtonFlagAutoHilite) != 0)
    {
        uint32_t style = GetFlags() & kRyButtonStyleMask;
        // Only radio buttons and check boxes keep what a click leaves; others spring back.
        bool kept = true;
        if (style == kRyButtonStyleRadio)
            kept = SetHilite(0, true);
        else if (style == kRyButtonStyleCheckbox)
            kept = SetHilite(0, !GetHiliteForCard(0));
        if (!kept) RyErrorReset();
    }
    (void)RyObjectSendWithText(*this, "mouseUp", "1");
}
