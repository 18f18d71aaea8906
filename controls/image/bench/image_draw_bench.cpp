// A 2000 × 1500 picture drawn into a 1000 × 750 rectangle at each resize quality, frames decoded
// once beforehand, beside Cairo painting the same pixels scaled by a half with the filter each
// quality stands for; at "best" the drawing comes from the resampled copy made by the first
// draw, so its baseline is also an unscaled paint of a 1000 × 750 surface.
#include <cairo.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "controls/image/bench/bench_pictures.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "stack/drawing/graphics_context.h"

namespace
{

constexpr uint32_t kWidth = 2000, kHeight = 1500;
const char *const kQualities[] = {"normal", "good", "best"};
const cairo_filter_t kCairoFilters[] = {CAIRO_FILTER_NEAREST, CAIRO_FILTER_GOOD, CAIRO_FILTER_BEST};

RyBitmap *Picture()
{
    static RyBitmap *picture = MakePicture(PictureKind::Photo, kWidth, kHeight);
    return picture;
}

void BM_ImageDraw(benchmark::State &state)
{
    RyImageRepCacheInitialize();
    RyBitmap *picture = Picture();
    RyDataRef data = nullptr;
    RyImageRep *rep = nullptr;
    if (picture == nullptr || !RyDataCreateWithBytes(picture->pixels, kWidth * kHeight * 4, data) ||
        !RyImageRepCreateWithPixels(data, kWidth, kHeight, 0, false, rep))
    {
        state.SkipWithError("no picture");
        return;
    }
    RyValueRelease(data);
    RyImage image;
    image.SetRep(rep);
    rep->Release();
    image.SetRect({0, 0, 1000, 750});
    image.SetResizeQuality(uint8_t(state.range(0)));
    std::vector<uint32_t> pixels(1000 * 750, 0);
    RyGraphicsContext context(1000, 750, true, pixels.data(), 1000 * 4);
    // The first draw decodes the frames (and at "best" makes the resampled copy).
    image.Draw(context, {0, 0, 1000, 750}, true, false);
    for (auto _ : state)
        image.Draw(context, {0, 0, 1000, 750}, true, false);
    state.SetLabel(kQualities[state.range(0)]);
}

void BM_CairoScaledPaint(benchmark::State &state)
{
    RyBitmap *picture = Picture();
    std::vector<uint32_t> source(size_t(kWidth) * kHeight);
    for (uint32_t y = 0; y < kHeight; y++)
        for (uint32_t x = 0; x < kWidth; x++)
            source[size_t(y) * kWidth + x] = RyBitmapGetPixel(picture, x, y);
    cairo_surface_t *from =
        cairo_image_surface_create_for_data(reinterpret_cast<uint8_t *>(source.data()),
                                            CAIRO_FORMAT_RGB24, kWidth, kHeight, kWidth * 4);
    std::vector<uint32_t> pixels(1000 * 750, 0);
    cairo_surface_t *to = cairo_image_surface_create_for_data(
        reinterpret_cast<uint8_t *>(pixels.data()), CAIRO_FORMAT_ARGB32, 1000, 750, 1000 * 4);
    for (auto _ : state)
    {
        cairo_t *cr = cairo_create(to);
        cairo_scale(cr, 0.5, 0.5);
        cairo_set_source_surface(cr, from, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(cr), kCairoFilters[state.range(0)]);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    state.SetLabel(kQualities[state.range(0)]);
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
}

// What a draw of the resampled copy amounts to: an unscaled paint of its size.
void BM_CairoUnscaledPaint(benchmark::State &state)
{
    std::vector<uint32_t> source(1000 * 750, 0xFF336699), pixels(1000 * 750, 0);
    cairo_surface_t *from = cairo_image_surface_create_for_data(
        reinterpret_cast<uint8_t *>(source.data()), CAIRO_FORMAT_RGB24, 1000, 750, 1000 * 4);
    cairo_surface_t *to = cairo_image_surface_create_for_data(
        reinterpret_cast<uint8_t *>(pixels.data()), CAIRO_FORMAT_ARGB32, 1000, 750, 1000 * 4);
    for (auto _ : state)
    {
        cairo_t *cr = cairo_create(to);
        cairo_set_source_surface(cr, from, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    cairo_surface_destroy(to);
    cairo_surface_destroy(from);
}

} // namespace

BENCHMARK(BM_ImageDraw)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoScaledPaint)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CairoUnscaledPaint)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
