// The image under the paint tools: a press of the first button starts the tool's stroke.
#include "controls/image/image.h"
#include "controls/image/paint_tools.h"
#include "stack/window/engine_view.h"

bool RyImage::MouseDown(uint32_t button)
{
    uint32_t tool = GetEffectiveTool();
    if (button == 1 && RyToolPaints(tool))
        return RyPaintToolsPress(*this, tool, GetLastMouseX(), GetLastMouseY());
    return RyImageControl::MouseDown(button);
}
