#include "controls/image/paint_tools.h"

void RyPaintToolsRefresh() {}

bool RyPaintToolsPress(RyImage &, uint32_t, int16_t, int16_t)
{
    return false;
}
