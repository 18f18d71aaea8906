// Playing a compiled drawing of 10,000 shapes against making the same context calls directly.
#include <benchmark/benchmark.h>

#include "graphics/bench/bench_support.h"
#include "graphics/drawing.h"
#include "graphics/tests/drawing_test_support.h"

namespace
{

constexpr int kShapes = 10000;

// Scatters shapes over 0 to 479 without random numbers, so each run and both benchmarks get the
// same positions. With i = 13 and salt = 1 the sum is 481 + 11 = 492, which wraps to 12. The salt
// gives one shape unrelated-looking x and y values.
float Coordinate(int i, int salt)
{
    return float((i * 37 + salt * 11) % 480);
}

// Encodes the shapes that BM_DirectCalls draws: the parity test, Coordinate salts, sizes and
// colour formulas must stay the same in both, or the two timings no longer compare.
std::vector<uint8_t> TheDrawing()
{
    DrawingBytes d;
    d.Op({5, 1}).Args({0, 0, 0, 1}).Op({7}).Arg(1);
    for (int i = 0; i < kShapes; i++)
    {
        // Each channel steps through its own cycle from 0 to 1, so neighbouring shapes never share
        // a colour and the full pattern repeats after 105 shapes. Shape 8 gets 1, 0.75 and 1/6.
        d.Op({2, 1}).Args({float(i % 3) / 2, float(i % 5) / 4, float(i % 7) / 6, 1});
        if (i % 2 == 0)
            d.Op({13}).Args({Coordinate(i, 1), Coordinate(i, 2), 12, 8});
        else
            d.Op({15}).Args({Coordinate(i, 3), Coordinate(i, 4), 6});
    }
    d.Op({0});
    return d.Bytes(512, 512);
}

void BM_DirectCalls(benchmark::State &state)
{
    RyGContextRef context;
    if (!RyGContextCreate(512, 512, true, context)) return;
    for (auto _ : state)
    {
        // The save and the restore at the end keep settings from piling up from one iteration to
        // the next.
        RyGContextSave(context);
        RyGContextSetShouldAntialias(context, true);
        RyGContextSetStrokeRGBAColor(context, 0, 0, 0, 1);
        RyGContextSetStrokeWidth(context, 1);
        for (int i = 0; i < kShapes; i++)
        {
            RyGContextSetFillRGBAColor(context, float(i % 3) / 2, float(i % 5) / 4,
                                       float(i % 7) / 6, 1);
            if (i % 2 == 0)
                RyGContextAddRectangle(context, {Coordinate(i, 1), Coordinate(i, 2), 12, 8});
            else
                RyGContextAddEllipse(context, {Coordinate(i, 3), Coordinate(i, 4)}, {6, 6}, 0);
            RyGContextFillAndStroke(context);
        }
        RyGContextRestore(context);
    }
    RyGContextRelease(context);
}
BENCHMARK(BM_DirectCalls)->Unit(benchmark::kMillisecond);

void BM_CompiledDrawing(benchmark::State &state)
{
    // Built ahead of the loop, so the timing covers playing the bytes and not encoding them.
    const std::vector<uint8_t> drawing = TheDrawing();
    RyGContextRef context;
    if (!RyGContextCreate(512, 512, true, context)) return;
    for (auto _ : state)
        RyGContextDrawDrawing(context, drawing.data(), drawing.size(), {0, 0, 512, 512},
                              {0, 0, 512, 512}, nullptr);
    RyGContextRelease(context);
}
BENCHMARK(BM_CompiledDrawing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RyGraphicsBenchmarkMain(argc, argv);
}
