// Filling 1024 × 1024 pixels with the generalised linear and radial gradients against the
// back end's own gradients of the same ramp.
#include <benchmark/benchmark.h>

#include <cairo.h>

#include "graphics/bench/bench_support.h"
#include "graphics/context.h"

namespace
{

constexpr int kSize = 1024;
// Both fills read this one ramp: opaque red, green and blue at the start, middle and end.
const float kOffsets[3] = {0, 0.5f, 1};
const uint32_t kColours[3] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};

// Times Cairo alone. The pattern is made once outside the loop, so an iteration pays for setting
// the source and filling, not for building the gradient.
void FillWithBackEnd(benchmark::State &state, bool radial)
{
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t *cr = cairo_create(surface);
    cairo_pattern_t *pattern = radial ? cairo_pattern_create_radial(512, 512, 0, 512, 512, 512)
                                      : cairo_pattern_create_linear(0, 0, kSize, 0);
    // Cairo wants channels as fractions, so 0xFF00FF00 gives 0, 1, 0. The alpha byte is dropped,
    // which loses nothing only while every entry of kColours is opaque.
    for (int i = 0; i < 3; i++)
        cairo_pattern_add_color_stop_rgb(pattern, kOffsets[i], (kColours[i] >> 16 & 0xFF) / 255.0,
                                         (kColours[i] >> 8 & 0xFF) / 255.0,
                                         (kColours[i] & 0xFF) / 255.0);
    for (auto _ : state)
    {
        cairo_set_source(cr, pattern);
        // cairo_fill consumes the path, so the rectangle has to be added again for each fill.
        cairo_rectangle(cr, 0, 0, kSize, kSize);
        cairo_fill(cr);
        // Makes Cairo finish any pending drawing to the image within the timed iteration.
        cairo_surface_flush(surface);
    }
    cairo_pattern_destroy(pattern);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    // Items are pixels, 1,048,576 an iteration, so the rates of all four benchmarks compare
    // directly.
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
}

void FillGeneralised(benchmark::State &state, RyGGradientFunction kind)
{
    RyGContextRef context;
    if (!RyGContextCreate(kSize, kSize, true, context)) return;
    // Stretches the unit gradient over the geometry FillWithBackEnd uses. The linear one maps x =
    // 1 to 1024; the radial one maps the centre to (512, 512) and the unit point (1, 0) to (1024,
    // 512), a radius of 512.
    RyGAffineTransform transform = kind == kRyGGradientFunctionLinear
                                       ? RyGAffineTransformMakeScale(kSize, kSize)
                                       : RyGAffineTransform{512, 0, 0, 512, 512, 512};
    RyGGradientRampRef ramp;
    RyGPaintRef paint;
    if (!RyGGradientRampCreate(kOffsets, kColours, 3, ramp) ||
        !RyGGeneralizedGradientPaintCreate(kind, ramp, false, false, 1, transform,
                                           kRyGImageFilterNone, paint))
        return;
    // The local references to ramp and paint go before the loop, so the timed fills rely on the
    // paint holding its ramp and the context holding its paint.
    RyGGradientRampRelease(ramp);
    RyGContextSetFillPaint(context, paint);
    RyGPaintRelease(paint);
    for (auto _ : state)
    {
        RyGContextAddRectangle(context, {0, 0, kSize, kSize});
        RyGContextFill(context);
        // Uses the pixel pointer as a result, so the compiler cannot discard the fetch.
        benchmark::DoNotOptimize(RyGContextGetPixels(context));
    }
    RyGContextRelease(context);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
}

void BM_BackEndLinear(benchmark::State &state)
{
    FillWithBackEnd(state, false);
}
BENCHMARK(BM_BackEndLinear)->Unit(benchmark::kMillisecond);

void BM_GeneralisedLinear(benchmark::State &state)
{
    FillGeneralised(state, kRyGGradientFunctionLinear);
}
BENCHMARK(BM_GeneralisedLinear)->Unit(benchmark::kMillisecond);

void BM_BackEndRadial(benchmark::State &state)
{
    FillWithBackEnd(state, true);
}
BENCHMARK(BM_BackEndRadial)->Unit(benchmark::kMillisecond);

void BM_GeneralisedRadial(benchmark::State &state)
{
    FillGeneralised(state, kRyGGradientFunctionRadial);
}
BENCHMARK(BM_GeneralisedRadial)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyGraphicsBenchmarkMain(argc, argv);
}
