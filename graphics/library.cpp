#include "graphics/library.h"

#include "graphics/library_internal.h"

namespace
{

RyGPaintRef s_default_paint = nullptr;

} // namespace

RyGPaintRef RyGGetDefaultPaint(void)
{
    return s_default_paint;
}

bool RyGInitialize(void)
{
    return RyGPaintCreateWithSolidColor(0, 0, 0, 1, s_default_paint);
}

void RyGFinalize(void)
{
    RyGPaintRelease(s_default_paint);
    s_default_paint = nullptr;
}
