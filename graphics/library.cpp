#include "graphics/library.h"

#include "graphics/library_internal.h"
#include "graphics/text_internal.h"

namespace
{

RyGPaintRef s_default_paint = nullptr;

} // namespace

RyGPaintRef RyGGetDefaultPaint(void)
{
    return s_default_paint;
}

// The font set-up and the width cache may fail to appear; text then measures and draws
// nothing, or uncached, and the rest of the library still works.
bool RyGInitialize(void)
{
    RyGTextInitialize();
    RyGTextCacheInitialize();
    return RyGPaintCreateWithSolidColor(0, 0, 0, 1, s_default_paint);
}

void RyGFinalize(void)
{
    RyGPaintRelease(s_default_paint);
    s_default_paint = nullptr;
    RyGTextFinalize();
    RyGTextCacheFinalize();
}
