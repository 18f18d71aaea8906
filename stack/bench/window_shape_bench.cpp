// Building a window shape from a 1000 × 1000 hard-edged mask, by the number of opaque runs in it,
// against a baseline measured in the same run: one plain pass over the same pixels that counts
// the runs, which any shape builder must at least do. Neighbouring rows differ, so every run is a
// rectangle of its own. What each added run costs the shape beyond the baseline should stay flat
// as the runs grow from a thousand to half a million: building a shape is linear in its runs.
// The figures are printed at the end.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <map>
#include <vector>

#include "stack/window/window_shape.h"
#include "testing/bench_main.h"

namespace
{

constexpr uint32_t kSize = 1000;
const uint32_t kRunsPerRow[] = {1, 10, 100, 250, 500};

// Runs of opaque pixels of equal length, each row shifted by one pixel from the last.
std::vector<uint32_t> Mask(uint32_t runs_per_row)
{
    std::vector<uint32_t> pixels(size_t{kSize} * kSize, 0);
    uint32_t period = kSize / runs_per_row;
    for (uint32_t y = 0; y < kSize; y++)
        for (uint32_t run = 0; run < runs_per_row; run++)
            for (uint32_t x = run * period + y % 2; x < run * period + period / 2 + y % 2; x++)
                pixels[size_t{y} * kSize + x] = 0xFF000000;
    return pixels;
}

RyGRaster RasterOf(std::vector<uint32_t> &pixels)
{
    return {kRyGRasterFormatARGB, kSize, kSize, kSize * 4, pixels.data()};
}

// Nanoseconds a pass, by row and runs per row.
std::map<std::pair<int, uint32_t>, double> s_per_pass;

template <typename Step> void Time(benchmark::State &state, int row, uint32_t runs, Step step)
{
    auto start = std::chrono::steady_clock::now();
    uint64_t passes = 0;
    for (auto _ : state)
    {
        step();
        passes++;
    }
    std::chrono::duration<double, std::nano> spent = std::chrono::steady_clock::now() - start;
    s_per_pass[{row, runs}] = spent.count() / double(passes);
    state.counters["runs"] = double(runs) * kSize;
}

void BaselineCountRuns(benchmark::State &state)
{
    uint32_t runs_per_row = uint32_t(state.range(0));
    std::vector<uint32_t> pixels = Mask(runs_per_row);
    Time(state, 0, runs_per_row,
         [&]
         {
             uint64_t runs = 0;
             for (uint32_t y = 0; y < kSize; y++)
             {
                 bool inside = false;
                 for (uint32_t x = 0; x < kSize; x++)
                 {
                     bool opaque = (pixels[size_t{y} * kSize + x] >> 24) != 0;
                     runs += opaque && !inside;
                     inside = opaque;
                 }
             }
             benchmark::DoNotOptimize(runs);
         });
}

void ShapeFromMask(benchmark::State &state)
{
    uint32_t runs_per_row = uint32_t(state.range(0));
    std::vector<uint32_t> pixels = Mask(runs_per_row);
    Time(state, 1, runs_per_row,
         [&]
         {
             RyWindowShape *shape;
             RyBenchRequire(RyWindowShapeCreateFromRaster(RasterOf(pixels), shape));
             RyBenchRequire(shape != nullptr && shape->rectangle_count == runs_per_row * kSize);
             RyWindowShapeDestroy(shape);
         });
}

// Each size's baseline and shape one after the other, so that the machine's load at the time
// falls on both alike.
void Register()
{
    for (uint32_t runs : kRunsPerRow)
    {
        benchmark::RegisterBenchmark("BaselineCountRuns", BaselineCountRuns)
            ->Arg(runs)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark("ShapeFromMask", ShapeFromMask)
            ->Arg(runs)
            ->Unit(benchmark::kMicrosecond);
    }
}

// Beside each size: the shape's cost over the baseline's, and what each run added since the
// size before, less what the baseline added: flat when the cost grows linearly with the runs.
void PrintRatios()
{
    std::printf("\nruns      baseline µs  shape µs   shape / baseline  ns per added run\n");
    double last_runs = 0, last_extra = 0;
    for (uint32_t runs : kRunsPerRow)
    {
        double baseline = s_per_pass[{0, runs}], shape = s_per_pass[{1, runs}];
        double total = double(runs) * kSize, extra = shape - baseline;
        std::printf("%-9.0f %-12.1f %-10.1f %-17.2f", total, baseline / 1000, shape / 1000,
                    shape / baseline);
        if (last_runs > 0) std::printf(" %.2f", (extra - last_extra) / (total - last_runs));
        std::printf("\n");
        last_runs = total;
        last_extra = extra;
    }
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Register, PrintRatios);
}
