// Each combiner over 1,024 × 1,024 pixels beside pixman compositing the same pixels with the
// matching operator, measured in the same run. Source-over and plus are set against pixman's
// SIMD paths, the separable inks against its general ones; the raster-operation inks, which
// pixman has no operator for, stand beside our own source-over.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <random>
#include <vector>

#include "graphics/combiners.h"
#include "testing/bench_main.h"

namespace
{

constexpr uint32_t kSize = 1024;

// Premultiplied pixels of every alpha.
std::vector<uint32_t> Pixels(uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<uint32_t> pixels(size_t{kSize} * kSize);
    for (uint32_t &pixel : pixels)
    {
        uint32_t a = random() & 0xFF, word = a << 24;
        for (int shift = 0; shift < 24; shift += 8)
            word |= (a == 0 ? 0 : random() % (a + 1)) << shift;
        pixel = word;
    }
    return pixels;
}

const std::vector<uint32_t> &Source()
{
    static const std::vector<uint32_t> pixels = Pixels(1);
    return pixels;
}

void Combiner(benchmark::State &state)
{
    std::vector<uint32_t> destination = Pixels(2);
    RyCombiner combiner = RyCombinerTable[state.range(0)];
    for (auto _ : state)
    {
        combiner(destination.data(), kSize * 4, Source().data(), kSize * 4, kSize, kSize, 255);
        benchmark::DoNotOptimize(destination.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
}

void Pixman(benchmark::State &state)
{
    std::vector<uint32_t> destination = Pixels(2);
    std::vector<uint32_t> source = Source();
    pixman_image_t *s =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, source.data(), kSize * 4);
    pixman_image_t *d =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, kSize, kSize, destination.data(), kSize * 4);
    for (auto _ : state)
    {
        pixman_image_composite32(pixman_op_t(state.range(0)), s, nullptr, d, 0, 0, 0, 0, 0, 0,
                                 kSize, kSize);
        benchmark::DoNotOptimize(destination.data());
    }
    pixman_image_unref(s);
    pixman_image_unref(d);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSize * kSize);
}

// Ink and the pixman operator that computes the same blend.
const struct
{
    const char *name;
    int64_t ink, op;
} kPairs[] = {
    {"source-over", 3, PIXMAN_OP_OVER},       {"plus", 38, PIXMAN_OP_ADD},
    {"multiply", 39, PIXMAN_OP_MULTIPLY},     {"screen", 40, PIXMAN_OP_SCREEN},
    {"overlay", 41, PIXMAN_OP_OVERLAY},       {"darken", 42, PIXMAN_OP_DARKEN},
    {"dodge", 44, PIXMAN_OP_COLOR_DODGE},     {"soft-light", 47, PIXMAN_OP_SOFT_LIGHT},
    {"difference", 48, PIXMAN_OP_DIFFERENCE}, {"exclusion", 49, PIXMAN_OP_EXCLUSION},
};
const struct
{
    const char *name;
    int64_t ink;
} kRasterInks[] = {{"srcAnd", 1}, {"srcXor", 6}, {"blend", 18}, {"addMax", 23}};

} // namespace

int main(int argc, char **argv)
{
    for (const auto &pair : kPairs)
    {
        benchmark::RegisterBenchmark((std::string("ours/") + pair.name).c_str(), Combiner)
            ->Arg(pair.ink);
        benchmark::RegisterBenchmark((std::string("pixman/") + pair.name).c_str(), Pixman)
            ->Arg(pair.op);
    }
    for (const auto &ink : kRasterInks)
        benchmark::RegisterBenchmark((std::string("ours/") + ink.name).c_str(), Combiner)
            ->Arg(ink.ink);
    return RyBenchmarkMain(argc, argv);
}
