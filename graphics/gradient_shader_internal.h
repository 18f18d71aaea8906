// The shader of the generalised gradient kinds: integer arithmetic throughout, positions in
// gradient units where 65535 stands for 1.0, 8-bit colour channels.
#pragma once

#include "graphics/paint_internal.h"

struct RyGGradientStop
{
    int32_t offset;
    uint32_t colour;
    uint32_t reciprocal;
};

// The state of one draw: steps per device pixel and the position of the first sample of the
// current row at x = 0.
struct RyGGradientShading
{
    RyGGradientStop *table = nullptr;
    uint32_t count = 0;
    uint32_t segment = 0;
    RyGGradientFunction kind = kRyGGradientFunctionLinear;
    int32_t u0 = 0, v0 = 0;
    int32_t du_dx = 0, du_dy = 0, dv_dx = 0, dv_dy = 0;
    int32_t row = 0;
    uint32_t repeats = 0;
    bool mirror = false;
    bool wrap = false;
    bool supersample = false;
    uint32_t *samples = nullptr;
    uint32_t capacity = 0;

    RyGGradientShading() = default;
    RyGGradientShading(const RyGGradientShading &) = delete;
    RyGGradientShading &operator=(const RyGGradientShading &) = delete;
    ~RyGGradientShading();
};

// Sets up shading for a draw whose device transform is given; without room for the colour
// table the shading leaves every span untouched.
void RyGGradientShadingStart(const RyGGeneralizedGradientPaint &paint, RyGAffineTransform device,
                             RyGGradientShading &r_shading);
// Writes count premultiplied pixels of row y from x on.
void RyGGradientShadeSpan(RyGGradientShading &shading, int32_t x, int32_t y, uint32_t count,
                          uint32_t *pixels);

// The raw position of a sample by the kind, then the ramp position by the repeat rule.
int32_t RyGGradientPosition(RyGGradientFunction kind, int32_t u, int32_t v, bool wrap);
int32_t RyGGradientRepeat(int32_t p, uint32_t repeats, bool mirror, bool wrap);
