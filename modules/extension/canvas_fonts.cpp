// The canvas module's fonts are the engine's font cache: its records made by name, style and
// size, measured and drawn through the cache, which picks and loads the platform's faces.
#include "modules/canvas/canvas_font.h"
#include "modules/extension/engine_hooks.h"
#include "objects/appearance/font_cache.h"

namespace
{

RyFontRef Font(void *font)
{
    return static_cast<RyFontRef>(font);
}

bool Create(RyNameRef name, uint32_t style, uint16_t size, void *&r_font)
{
    uint32_t flags = 0;
    if ((style & 1) != 0) flags |= kRyFontFlagBold;
    if ((style & 2) != 0) flags |= kRyFontFlagItalic;
    RyFontRef font;
    if (!RyFontCreate(name, flags, size, font)) return false;
    r_font = font;
    return true;
}

void Release(void *font)
{
    RyFontRelease(Font(font));
}

float Ascent(void *font)
{
    return RyFontGetAscent(Font(font));
}

float Descent(void *font)
{
    return RyFontGetDescent(Font(font));
}

float Measure(void *font, RyStringRef text, const RyGAffineTransform &transform)
{
    return RyFontMeasureText(Font(font), text, transform);
}

bool ImageBounds(void *font, RyStringRef text, const RyGAffineTransform &transform,
                 RyGRectangle &r_bounds)
{
    return RyFontMeasureTextBounds(Font(font), text, transform, r_bounds);
}

void Draw(void *font, RyGContextRef context, RyStringRef text, RyGPoint location)
{
    RyFontDrawText(Font(font), context, text, location, false, false);
}

void *Handle(void *font)
{
    return RyFontGetPlatformHandle(Font(font));
}

} // namespace

void RyExtensionInstallCanvasFonts()
{
    RyCanvasInstallFontHooks(
        {Create, Release, Ascent, Descent, Measure, ImageBounds, Draw, Handle});
}
