/*
 * Answers the canvas's font calls with plain arithmetic on the text's length, so that tests can
 * state exact positions. Create and Release keep the count of living records, and Draw leaves its
 * place and count in globals that nothing here resets.
 */
#include "modules/canvas/tests/canvas_fake_font.h"

#include "foundation/strings/strings.h"

RyGPoint g_fake_font_drawn_at = {0, 0};
int g_fake_font_draws = 0;
int g_fake_fonts_alive = 0;

namespace
{

bool Create(RyNameRef, uint32_t style, uint16_t size, void *&r_font)
{
    r_font = new FakeFontRecord{style, size};
    g_fake_fonts_alive++;
    return true;
}

void Release(void *font)
{
    delete static_cast<FakeFontRecord *>(font);
    g_fake_fonts_alive--;
}

float Ascent(void *)
{
    return 8;
}

float Descent(void *)
{
    return 2;
}

float Measure(void *, RyStringRef text, const RyGAffineTransform &)
{
    return 10.0f * float(RyStringGetLength(text));
}

bool ImageBounds(void *, RyStringRef text, const RyGAffineTransform &, RyGRectangle &r_bounds)
{
    // The box sits inside the advance: three characters advance 30, and their box runs from 1 to
    // 29, and from 7 above the baseline to 2 below.
    r_bounds = {1, -7, 10.0f * float(RyStringGetLength(text)) - 2, 9};
    return true;
}

void Draw(void *, RyGContextRef context, RyStringRef text, RyGPoint at)
{
    g_fake_font_drawn_at = at;
    g_fake_font_draws++;
    // The place given is on the baseline, so the box starts 8 higher and is 10 tall, matching
    // Ascent plus Descent.
    RyGContextAddRectangle(context, {at.x, at.y - 8, 10.0f * float(RyStringGetLength(text)), 10});
    RyGContextFill(context);
}

void *Handle(void *font)
{
    return font;
}

const RyCanvasFontHooks kHooks = {Create,  Release,     Ascent, Descent,
                                  Measure, ImageBounds, Draw,   Handle};

} // namespace

const RyCanvasFontHooks &FakeFontHooks()
{
    return kHooks;
}
