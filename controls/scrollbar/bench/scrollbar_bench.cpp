// 1,000 progress bars of 200 × 20 at half their range, drawn on a 1024 × 768 surface through
// the drawing context, beside the same primitives issued to Cairo: the trough, the nine chunks
// in one fill and the two bands of the sunken border each. And the part under the mouse on bars
// 100, 1,000 and 30,000 pixels long, which should not grow with the length.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <memory>
#include <vector>

#include "controls/scrollbar/scrollbar.h"
#include "graphics/context.h"
#include "graphics/library.h"
#include "objects/object/deletion_pool.h"
#include "stack/drawing/graphics_context.h"
#include "stack/window/engine_view.h"
#include "testing/bench_main.h"

namespace
{

constexpr int kBars = 1000;

RyRectangle BarRect(int i)
{
    return {int16_t((i % 5) * 204), int16_t((i / 5) % 38 * 20), 200, 20};
}

std::vector<std::unique_ptr<RyScrollbar>> &Bars()
{
    static std::vector<std::unique_ptr<RyScrollbar>> bars;
    if (bars.empty())
        for (int i = 0; i < kBars; i++)
        {
            auto bar = std::make_unique<RyScrollbar>();
            bar->SetStyle(2);
            bar->SetFlag(true, kRyObjectFlagOpaque);
            RyOwned<RyString> end;
            RyBenchRequire(RyStringCreateWithCString("100", end.out()));
            RyBenchRequire(bar->SetRangeEnd(false, end));
            bar->MoveThumb(50, "scrollbarDrag");
            bar->SetRect(BarRect(i));
            bars.push_back(std::move(bar));
        }
    return bars;
}

void BM_Baseline_CairoProgressBars(benchmark::State &state)
{
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t *cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    for (auto _ : state)
    {
        for (int i = 0; i < kBars; i++)
        {
            RyRectangle r = BarRect(i);
            double x = r.x, y = r.y;
            cairo_set_source_rgb(cr, 0.5, 0.5, 0.5);
            cairo_rectangle(cr, x + 2, y + 2, 196, 16);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0, 0, 0.5);
            for (int chunk = 3; chunk < 100; chunk += 11)
                cairo_rectangle(cr, x + chunk, y + 3, 9, 14);
            cairo_fill(cr);
            const double light[6][2] = {{x, y},         {x + 200, y},    {x + 200, y + 2},
                                        {x + 2, y + 2}, {x + 2, y + 20}, {x, y + 20}};
            const double dark[6][2] = {{x + 200, y + 20}, {x, y + 20},      {x + 2, y + 18},
                                       {x + 198, y + 18}, {x + 198, y + 2}, {x + 200, y}};
            for (const auto *band : {light, dark})
            {
                cairo_set_source_rgb(cr, band == light ? 0.25 : 1, 0.25, 0.25);
                cairo_move_to(cr, band[0][0], band[0][1]);
                for (int p = 1; p < 6; p++)
                    cairo_line_to(cr, band[p][0], band[p][1]);
                cairo_close_path(cr);
                cairo_fill(cr);
            }
        }
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

// The same primitives as the Cairo baseline, issued to the graphics library directly: what the
// library adds per fill, apart from the drawing context and the bar.
void BM_LibraryProgressBars(benchmark::State &state)
{
    std::vector<uint32_t> pixels(1024 * 768, 0);
    RyGContextRef g = nullptr;
    RyBenchRequire(RyGContextCreateWithPixels(1024, 768, 1024 * 4, pixels.data(), true, g));
    RyGContextSetShouldAntialias(g, false);
    for (auto _ : state)
    {
        for (int i = 0; i < kBars; i++)
        {
            RyRectangle r = BarRect(i);
            float x = r.x, y = r.y;
            RyGContextSetFillRGBAColor(g, 0.5f, 0.5f, 0.5f, 1);
            RyGContextBeginPath(g);
            RyGContextAddRectangle(g, {x + 2, y + 2, 196, 16});
            RyGContextFill(g);
            RyGContextSetFillRGBAColor(g, 0, 0, 0.5f, 1);
            RyGContextBeginPath(g);
            for (int chunk = 3; chunk < 100; chunk += 11)
                RyGContextAddRectangle(g, {x + chunk, y + 3, 9, 14});
            RyGContextFill(g);
            const RyGPoint light[6] = {{x, y},         {x + 200, y},    {x + 200, y + 2},
                                       {x + 2, y + 2}, {x + 2, y + 20}, {x, y + 20}};
            const RyGPoint dark[6] = {{x + 200, y + 20}, {x, y + 20},      {x + 2, y + 18},
                                      {x + 198, y + 18}, {x + 198, y + 2}, {x + 200, y}};
            for (const RyGPoint *band : {light, dark})
            {
                RyGContextSetFillRGBAColor(g, band == light ? 0.25f : 1, 0.25f, 0.25f, 1);
                RyGContextBeginPath(g);
                RyGContextAddPolygon(g, band, 6);
                RyGContextFill(g);
            }
        }
    }
    RyGContextRelease(g);
}

void BM_ProgressBarsThroughTheContext(benchmark::State &state)
{
    auto &bars = Bars();
    RyGraphicsContext context(1024, 768, true);
    for (auto _ : state)
        for (auto &bar : bars)
            bar->Draw(context, bar->GetRect(), true, false);
}

void BM_PartUnderTheMouse(benchmark::State &state)
{
    RyScrollbar bar;
    bar.SetRect({0, 0, uint16_t(state.range(0)), 20});
    bar.SetThumbPos(30000);
    int16_t x = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(bar.HitPart(x, 10, false));
        x = int16_t((x + 37) % state.range(0));
    }
}

} // namespace

BENCHMARK(BM_Baseline_CairoProgressBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibraryProgressBars)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressBarsThroughTheContext)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartUnderTheMouse)->Arg(100)->Arg(1000)->Arg(30000);

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyBenchRequire(RyDeletionPoolsInitialize());
            RyStackGlobalsReset();
            RyBenchRequire(RyGInitialize());
        },
        []
        {
            Bars().clear();
            RyGFinalize();
            RyDeletionPoolsFinalize();
        });
}
