// The "centered" global: whether resizing a control with the pointer keeps its middle.
#include "exec/interface/interface.h"

#include "stack/window/engine_view.h"

void RyExecInterface::GetCentered(RyExecContext &, bool &r_value)
{
    r_value = RyCentered;
}

void RyExecInterface::SetCentered(RyExecContext &, bool value)
{
    RyCentered = value;
}
