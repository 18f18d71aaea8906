// The image's imagedata and alphadata read from a picture at two sizes, per pixel, beside a
// memcpy of the same number of bytes: reading must stay linear in the pixels and near a copy.
#include <cstring>
#include <vector>

#include <benchmark/benchmark.h>

#include "controls/image/bench/bench_pictures.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"

namespace
{

// An image of the picture's pixels at their own size.
RyImage *MakeImage(uint32_t width, uint32_t height)
{
    RyImageRepCacheInitialize();
    RyBitmap *picture = MakePicture(PictureKind::Photo, width, height);
    RyDataRef data = nullptr;
    RyImageRep *rep = nullptr;
    bool made = picture != nullptr &&
                RyDataCreateWithBytes(picture->pixels, width * height * 4, data) &&
                RyImageRepCreateWithPixels(data, width, height, 0, false, rep);
    RyBitmapDestroy(picture);
    if (data != nullptr) RyValueRelease(data);
    if (!made) return nullptr;
    auto *image = new RyImage;
    image->SetRep(rep);
    rep->Release();
    image->SetRect({0, 0, uint16_t(width), uint16_t(height)});
    return image;
}

void BM_ImageData(benchmark::State &state)
{
    uint32_t width = uint32_t(state.range(0)), height = width * 3 / 4;
    RyImage *image = MakeImage(width, height);
    bool alpha = state.range(1) != 0;
    for (auto _ : state)
    {
        RyDataRef data = nullptr;
        bool read = alpha ? image->GetAlphaOrMaskData(true, data) : image->GetImageData(data);
        if (!read) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(data);
        RyValueRelease(data);
    }
    state.SetLabel(alpha ? "alphadata" : "imagedata");
    state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
    delete image;
}

// The baseline: the same bytes copied into a new block, as the data the getter hands out.
void BM_Memcpy(benchmark::State &state)
{
    uint32_t width = uint32_t(state.range(0)), height = width * 3 / 4;
    size_t bytes = size_t{width} * height * (state.range(1) != 0 ? 1 : 4);
    std::vector<uint8_t> source(bytes, 7);
    for (auto _ : state)
    {
        auto *copy = static_cast<uint8_t *>(std::malloc(bytes));
        std::memcpy(copy, source.data(), bytes);
        benchmark::DoNotOptimize(copy);
        std::free(copy);
    }
    state.SetLabel(state.range(1) != 0 ? "alphadata bytes" : "imagedata bytes");
    state.SetItemsProcessed(int64_t(state.iterations()) * width * height);
}

void Sizes(benchmark::internal::Benchmark *b)
{
    for (int alpha = 0; alpha < 2; alpha++)
    {
        b->Args({1000, alpha});
        b->Args({4000, alpha});
    }
    b->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ImageData)->Apply(Sizes);
BENCHMARK(BM_Memcpy)->Apply(Sizes);

} // namespace

BENCHMARK_MAIN();
