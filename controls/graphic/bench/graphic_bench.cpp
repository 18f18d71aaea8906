// A 1000 × 1000 rectangle graphic filled with each gradient kind, drawn through the drawing
// context, beside the library's gradient paint over the same rectangle with the same ramp,
// repeat and transform drawn directly. The graphic should add nothing worth measuring.
#include <benchmark/benchmark.h>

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

} // namespace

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
