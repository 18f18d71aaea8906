// Scaling a photo-like picture between 1000² and 4000² with each kernel, per output pixel,
// with pixman's bilinear scaling of the same pixels beside the bilinear kernel.
#include <pixman.h>

#include <benchmark/benchmark.h>

#include "controls/image/bench/bench_pictures.h"
#include "controls/image/bitmap_scale.h"

namespace
{

// Times square-to-square scaling, with the library's own kernels here and with pixman in the
// second benchmark. Both take the arguments kernel, source side and target side, and build the
// source once. Each pass makes and frees its own target, so allocation counts on both sides. The
// rate counts target pixels: 4000 to 1000 is 1,000,000 a pass, although the source holds
// 16,000,000.
void BM_Scale(benchmark::State &state)
{
    uint32_t from = uint32_t(state.range(1)), to = uint32_t(state.range(2));
    RyBitmap *source = MakePicture(PictureKind::Photo, from, from);
    for (auto _ : state)
    {
        RyBitmap *scaled;
        if (!RyBitmapScale(source, to, to, uint8_t(state.range(0)), scaled))
            state.SkipWithError("scale failed");
        RyBitmapDestroy(scaled);
    }
    static const char *const kKernels[] = {"nearest", "bilinear", "spline"};
    state.SetLabel(kKernels[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations()) * to * to);
    RyBitmapDestroy(source);
}

// Does not read the kernel argument, which exists so that its rows line up with those of BM_Scale.
void BM_PixmanBilinear(benchmark::State &state)
{
    int from = int(state.range(1)), to = int(state.range(2));
    RyBitmap *source = MakePicture(PictureKind::Photo, uint32_t(from), uint32_t(from));
    // The image uses the bitmap's pixels in place, with rows of exactly from × 4 bytes, so the
    // bitmap has to outlive it.
    pixman_image_t *image = pixman_image_create_bits(
        PIXMAN_a8r8g8b8, from, from, reinterpret_cast<uint32_t *>(source->pixels), from * 4);
    pixman_transform_t transform;
    // A pixman transform maps target positions to source positions, so the factor is from / to:
    // enlarging 1000 to 4000 gives 0.25, reducing 4000 to 1000 gives 4.
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(double(from) / to),
                                pixman_double_to_fixed(double(from) / to));
    pixman_image_set_transform(image, &transform);
    pixman_image_set_filter(image, PIXMAN_FILTER_BILINEAR, nullptr, 0);
    for (auto _ : state)
    {
        // With null bits pixman allocates the pixels itself and frees them with the last
        // reference.
        pixman_image_t *target = pixman_image_create_bits(PIXMAN_a8r8g8b8, to, to, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, image, nullptr, target, 0, 0, 0, 0, 0, 0, to, to);
        pixman_image_unref(target);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * to * to);
    // The image goes before the bitmap whose pixels it points at.
    pixman_image_unref(image);
    RyBitmapDestroy(source);
}

void Sizes(benchmark::internal::Benchmark *b)
{
    for (int kernel = 0; kernel < 3; kernel++)
    {
        b->Args({kernel, 1000, 4000});
        b->Args({kernel, 4000, 1000});
        b->Args({kernel, 1000, 2000});
    }
    b->Unit(benchmark::kMillisecond);
}

// The leading 1 is the bilinear kernel's number in BM_Scale; the size pairs are the same as in
// Sizes.
void PixmanSizes(benchmark::internal::Benchmark *b)
{
    b->Args({1, 1000, 4000});
    b->Args({1, 4000, 1000});
    b->Args({1, 1000, 2000});
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Scale)->Apply(Sizes);
BENCHMARK(BM_PixmanBilinear)->Apply(PixmanSizes);

} // namespace

// The pixel code needs no foundation start-up, so benchmark's own main serves.
BENCHMARK_MAIN();
