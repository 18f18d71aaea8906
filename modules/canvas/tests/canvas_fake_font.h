// A font cache for the canvas tests: every character 10 units wide at any transform, ascent 8,
// descent 2, drawn as a filled box per text from the baseline's start; the last place drawn at
// is kept.
#pragma once

#include "modules/canvas/canvas_font.h"

struct FakeFontRecord
{
    uint32_t style;
    uint16_t size;
};

extern RyGPoint g_fake_font_drawn_at;
extern int g_fake_font_draws;
extern int g_fake_fonts_alive;

const RyCanvasFontHooks &FakeFontHooks();
