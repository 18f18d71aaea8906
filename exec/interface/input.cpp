// The settings window input reads: how far and how soon a second press still makes a double
// click, how far a held press moves before it starts a drag, whether the arrows a card leaves
// move through the cards, what a rubber band selects, and whether an input method's composed
// text shows in the field as it is composed.
#include "exec/interface/interface.h"
#include "objects/engine/event_queue.h"
#include "platform/interface/input_state.h"
#include "stack/core/stack.h"
#include "stack/window/engine_view.h"

void RyExecInterface::GetNavigationArrows(RyExecContext &, bool &r_value)
{
    r_value = RyNavigationArrows;
}

void RyExecInterface::SetNavigationArrows(RyExecContext &, bool value)
{
    RyNavigationArrows = value;
}

void RyExecInterface::GetDragDelta(RyExecContext &, uint16_t &r_value)
{
    r_value = RyInputState.drag_delta;
}

void RyExecInterface::SetDragDelta(RyExecContext &, uint16_t value)
{
    RyInputState.drag_delta = value;
}

void RyExecInterface::GetDoubleClickInterval(RyExecContext &, uint16_t &r_value)
{
    r_value = uint16_t(RyInputState.double_click_interval);
}

void RyExecInterface::SetDoubleClickInterval(RyExecContext &, uint16_t value)
{
    RyInputState.double_click_interval = value;
}

void RyExecInterface::GetDoubleClickDelta(RyExecContext &, uint16_t &r_value)
{
    r_value = RyInputState.double_click_delta;
}

void RyExecInterface::SetDoubleClickDelta(RyExecContext &, uint16_t value)
{
    RyInputState.double_click_delta = value;
}

void RyExecInterface::GetSelectionMode(RyExecContext &, uint32_t &r_value)
{
    r_value = RySelectionMode;
}

void RyExecInterface::SetSelectionMode(RyExecContext &, uint32_t value)
{
    RySelectionMode = value != kRySelectionSurround ? kRySelectionIntersect : kRySelectionSurround;
}

void RyExecInterface::GetSelectGroupedControls(RyExecContext &, bool &r_value)
{
    r_value = RySelectGroupedControls;
}

void RyExecInterface::SetSelectGroupedControls(RyExecContext &, bool value)
{
    RySelectGroupedControls = value;
}

void RyExecInterface::GetAllowInlineInput(RyExecContext &, bool &r_value)
{
    r_value = RyAllowInlineInput;
}

void RyExecInterface::SetAllowInlineInput(RyExecContext &, bool value)
{
    RyAllowInlineInput = value;
}
