// Exact indexing, dithered nearest-colour mapping and the median cut over 3 and 12 Mpixel
// pictures, per pixel, so that their growth with the picture's size shows.
#include <benchmark/benchmark.h>

#include "controls/image/bench/bench_pictures.h"
#include "controls/image/indexed_bitmap.h"

namespace
{

// Times three routes from a 32-bit bitmap to fewer colours. Each benchmark builds its source
// picture before the timed loop and frees the result of every pass inside it, so the release is
// timed too. The benchmark argument, 0 or 1, picks a row of this table. Finish reports the rate
// and releases the source, so nothing may use the bitmap afterwards.
const uint32_t kSides[][2] = {{2000, 1500}, {4000, 3000}};

void Finish(benchmark::State &state, RyBitmap *bitmap)
{
    // The cast makes the whole product 64-bit: at 12,000,000 pixels a pass, 358 passes already
    // exceed 32 bits.
    state.SetItemsProcessed(int64_t(state.iterations()) * bitmap->width * bitmap->height);
    RyBitmapDestroy(bitmap);
}

void BM_QuantizeExact(benchmark::State &state)
{
    RyBitmap *bitmap =
        MakePicture(PictureKind::Colors256, kSides[state.range(0)][0], kSides[state.range(0)][1]);
    for (auto _ : state)
    {
        RyIndexedBitmap *indexed;
        if (!RyIndexedBitmapCreateExact(bitmap, indexed)) state.SkipWithError("exact failed");
        RyIndexedBitmapDestroy(indexed);
    }
    Finish(state, bitmap);
}

void BM_QuantizeDitheredNearest(benchmark::State &state)
{
    RyBitmap *bitmap =
        MakePicture(PictureKind::Photo, kSides[state.range(0)][0], kSides[state.range(0)][1]);
    RyColor *palette = nullptr;
    uint32_t count = 0;
    // Fetched once before the loop, so that only the mapping is timed; every pass reads the same
    // palette.
    if (!RyPaletteGetWeb(palette, count)) state.SkipWithError("no palette");
    for (auto _ : state)
    {
        RyIndexedBitmap *indexed;
        if (!RyIndexedBitmapCreateWithPalette(bitmap, palette, count, true, false, indexed))
            state.SkipWithError("mapping failed");
        RyIndexedBitmapDestroy(indexed);
    }
    RyPaletteDestroy(palette);
    Finish(state, bitmap);
}

void BM_QuantizeMedianCut(benchmark::State &state)
{
    RyBitmap *bitmap =
        MakePicture(PictureKind::Photo, kSides[state.range(0)][0], kSides[state.range(0)][1]);
    for (auto _ : state)
    {
        // Here the palette is the result, so its allocation and release belong to the measured
        // work.
        RyColor *palette = nullptr;
        if (!RyBitmapBuildOptimalPalette(bitmap, 256, palette)) state.SkipWithError("cut failed");
        RyPaletteDestroy(palette);
    }
    Finish(state, bitmap);
}

// If the cost grows linearly, argument 1 takes four times as long as argument 0 and the pixel rate
// stays level.
BENCHMARK(BM_QuantizeExact)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantizeDitheredNearest)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuantizeMedianCut)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

// The pixel code needs no foundation start-up, so benchmark's own main serves.
BENCHMARK_MAIN();
