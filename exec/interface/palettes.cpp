// The setting that hides palette windows while another application is active.
#include "exec/interface/interface.h"
#include "stack/core/engine_lists.h"

void RyExecInterface::GetHidePalettes(RyExecContext &, bool &r_value)
{
    r_value = RyHidePalettes;
}

void RyExecInterface::SetHidePalettes(RyExecContext &, bool value)
{
    RyHidePalettes = value;
}
