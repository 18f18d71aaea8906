// The "toolTipDelay" global: how long the pointer rests on an object before its tip shows.
#include "exec/interface/interface.h"

#include "stack/window/tool_tip.h"

void RyExecInterface::GetToolTipDelay(RyExecContext &, uint16_t &r_value)
{
    r_value = RyToolTipDelay;
}

void RyExecInterface::SetToolTipDelay(RyExecContext &, uint16_t value)
{
    RyToolTipDelay = value;
}
