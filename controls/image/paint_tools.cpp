#include "controls/image/paint_tools.h"

void RyPaintToolsRefresh() {}
