// A 1000 × 1000 rectangle graphic filled with each gradient kind, drawn through the drawing
// context, beside the library's gradient paint over the same rectangle with the same ramp,
// repeat and transform drawn directly: the graphic should add nothing worth measuring. And a
// 3,500-point polygon filled and stroked (antialiased, dashed, round joins) on 1024 × 768 beside
// Cairo drawing the same path, and its hit test beside cairo_in_fill on that path.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>

#include <string>
#include <vector>

#include "controls/graphic/graphic.h"
#include "graphics/context.h"
#include "graphics/library.h"
#include "graphics/paint.h"
#include "objects/object/deletion_pool.h"
#include "stack/drawing/graphics_context.h"
#include "stack/window/engine_view.h"
#include "testing/bench_main.h"

namespace
{

constexpr uint32_t kSide = 1000;
const uint8_t kKinds[] = {kRyGradientLinear,  kRyGradientRadial, kRyGradientConical,
                          kRyGradientDiamond, kRyGradientSpiral, kRyGradientXY,
                          kRyGradientSqrtXY};
const std::vector<RyGradientStop> kStops = {
    {0, 0xFFFF0000u}, {26214, 0x8000FF00u}, {65535, 0xFF0000FFu}};
constexpr RyPoint kFrom = {500, 500}, kTo = {900, 520}, kVia = {480, 880};

struct Surface
{
    std::vector<uint32_t> pixels = std::vector<uint32_t>(kSide * kSide, 0);
    RyGContextRef context = nullptr;
    Surface()
    {
        RyBenchRequire(
            RyGContextCreateWithPixels(kSide, kSide, kSide * 4, pixels.data(), false, context));
    }
    ~Surface() { RyGContextRelease(context); }
};

void BM_Baseline_LibraryGradient(benchmark::State &state)
{
    uint8_t kind = kKinds[state.range(0)];
    Surface surface;
    float offsets[3];
    uint32_t colours[3];
    for (size_t i = 0; i < 3; i++)
        offsets[i] = float(kStops[i].offset) / 65535.0f, colours[i] = kStops[i].color;
    RyGAffineTransform transform = {float(kTo.x - kFrom.x),  float(kTo.y - kFrom.y),
                                    float(kVia.x - kFrom.x), float(kVia.y - kFrom.y),
                                    float(kFrom.x),          float(kFrom.y)};
    for (auto _ : state)
    {
        RyGContextSetFillGradient(surface.context, RyGGradientFunction(kind - kRyGradientLinear),
                                  offsets, colours, 3, true, false, 2, transform,
                                  kRyGImageFilterNone);
        RyGContextBeginPath(surface.context);
        RyGContextAddRectangle(surface.context, {0, 0, float(kSide), float(kSide)});
        RyGContextFill(surface.context);
    }
}

void BM_GraphicGradient(benchmark::State &state)
{
    uint8_t kind = kKinds[state.range(0)];
    Surface surface;
    RyGraphicsContext context(surface.context, 32);
    RyGraphic graphic;
    graphic.SetRect({0, 0, uint16_t(kSide), uint16_t(kSide)});
    graphic.SetLineSize(0);
    RyBenchRequire(graphic.SetFilled(true));
    graphic.ChangeGraphicFlag(kRyGraphicFlagAntialiased, false, false);
    RyGraphicGradient gradient = RyGraphicGradient::CreateDefault(graphic.GetRect());
    gradient.SetKind(kind);
    gradient.SetRepeat(2);
    gradient.SetMirrored(true);
    gradient.SetPoint(RyGraphicGradient::kFrom, kFrom);
    gradient.SetPoint(RyGraphicGradient::kTo, kTo);
    gradient.SetPoint(RyGraphicGradient::kVia, kVia);
    gradient.SetStops(kStops);
    graphic.SetGradient(false, gradient);
    for (auto _ : state)
        graphic.Draw(context, graphic.GetRect(), true, false);
}

// A star of 3,500 points round the surface's centre.
std::vector<RyPoint> StarPoints()
{
    std::vector<RyPoint> points;
    for (int i = 0; i < 3500; i++)
    {
        double angle = i * 2 * 3.14159265358979 / 3500, radius = i % 2 == 0 ? 360 : 200;
        points.push_back(
            {int16_t(512 + radius * std::cos(angle)), int16_t(384 + radius * std::sin(angle))});
    }
    points.push_back(points.front());
    return points;
}

void BM_Baseline_CairoPolygon(benchmark::State &state)
{
    std::vector<RyPoint> points = StarPoints();
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1024, 768);
    cairo_t *cr = cairo_create(surface);
    const double dashes[] = {4, 2};
    for (auto _ : state)
    {
        cairo_new_path(cr);
        for (const RyPoint &p : points)
            cairo_line_to(cr, p.x + 0.5, p.y + 0.5);
        cairo_set_source_rgb(cr, 1, 0.5, 0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_set_line_width(cr, 3);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // A graphic's ends are round unless set otherwise, dash by dash.
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_dash(cr, dashes, 2, 0);
        cairo_stroke(cr);
        cairo_set_dash(cr, nullptr, 0, 0);
        cairo_surface_flush(surface);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

RyGraphic &Star()
{
    static RyGraphic graphic;
    if (graphic.GetPoints().empty())
    {
        std::vector<RyPoint> points = StarPoints();
        graphic.SetStyle(kRyGraphicPolygon);
        RyBenchRequire(graphic.SetPoints(points.data(), uint32_t(points.size()), false));
        RyBenchRequire(graphic.SetFilled(true));
        graphic.SetLineSize(3);
        graphic.SetJoinStyle(kRyGraphicJoinRound);
        const uint32_t dashes[] = {4, 2};
        RyBenchRequire(graphic.SetDashes(dashes, 2));
        graphic.SetColor(kRyColorBack, {0xFFFF, 0x8000, 0}, nullptr);
    }
    return graphic;
}

void BM_GraphicPolygon(benchmark::State &state)
{
    RyGraphic &graphic = Star();
    RyGraphicsContext context(1024, 768, true);
    for (auto _ : state)
        graphic.Draw(context, graphic.GetRect(), true, false);
}

void BM_Baseline_CairoInFill(benchmark::State &state)
{
    std::vector<RyPoint> points = StarPoints();
    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 16, 16);
    cairo_t *cr = cairo_create(surface);
    for (const RyPoint &p : points)
        cairo_line_to(cr, p.x, p.y);
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(cairo_in_fill(cr, 300 + i % 400, 200 + i % 300));
        i += 7;
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void BM_GraphicPolygonHit(benchmark::State &state)
{
    RyGraphic &graphic = Star();
    int i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(
            graphic.Intersects({int16_t(300 + i % 400), int16_t(200 + i % 300), 1, 1}));
        i += 7;
    }
}

} // namespace

BENCHMARK(BM_Baseline_CairoPolygon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicPolygon)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Baseline_CairoInFill)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GraphicPolygonHit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Baseline_LibraryGradient)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GraphicGradient)->DenseRange(0, 6)->Unit(benchmark::kMillisecond);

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
            RyGFinalize();
            RyDeletionPoolsFinalize();
        });
}
