// The "centered" global: whether resizing a control with the pointer keeps its middle, and
// whether the paint tools grow their shapes from the press point both ways.
#include "controls/image/interface_settings.h"
#include "exec/interface/interface.h"
#include "stack/window/engine_view.h"

void RyExecInterface::GetCentered(RyExecContext &, bool &r_value)
{
    r_value = RyCentered;
}

void RyExecInterface::SetCentered(RyExecContext &, bool value)
{
    RyCentered = value;
    RyPaint.centered = value;
}
