// The paint operations on a 4000 × 3000 picture, each beside its baseline in the same run: the
// bucket fill's region (flat, noise, comb) beside a plain scanline stack fill written here;
// turns by 30° beside pixman compositing through the same transform and filter; quarter turns
// and flips beside plain transposing and reversing copies.
#include <pixman.h>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "controls/image/bench/bench_pictures.h"
#include "controls/image/bitmap_edit.h"

namespace
{

// Times each paint operation and its baseline as separate benchmark rows that report pixels per
// second. The pictures are built before the timed loop and destroyed after it, so only the
// operation itself is measured. Both fills take their picture from one generator and start at
// pixel (0, 0), so they cover the same region; they clear their mask inside the loop and count the
// filled pixels once it ends. The turns and flips work on a photo picture, make and release their
// result within each pass, and count the 12,000,000 source pixels whatever the size of the result.
constexpr uint32_t kWidth = 4000, kHeight = 3000;

// The values are also the benchmark arguments and the indexes into kFillNames, so a new kind needs
// a name at the same position and a wider DenseRange on both fill rows.
enum FillKind
{
    kFlat,
    kNoise,
    kComb,
};

// Builds a picture of two values, 0xFF000000 inside the region and 0xFFFFFFFF outside, and returns
// nullptr if the bitmap can't be created. The caller destroys it. The fixed seed gives every call
// the same noise, which keeps the two fill rows comparable.
RyBitmap *FillPicture(int kind)
{
    RyBitmap *bitmap = nullptr;
    if (!RyBitmapCreate(kWidth, kHeight, bitmap)) return nullptr;
    std::mt19937 random(68);
    for (uint32_t y = 0; y < kHeight; y++)
    {
        uint32_t *row = RyBitmapRow(bitmap, y);
        for (uint32_t x = 0; x < kWidth; x++)
        {
            bool on = true;
            // Above the percolation threshold: one region spans the picture.
            if (kind == kNoise) on = (x == 0 && y == 0) || random() % 100 < 65;
            // Even columns form teeth one pixel wide, joined only by the full bottom row: 2999 ×
            // 2000 + 4000 = 6,002,000 pixels in one region. A fill from the corner has to go down
            // one tooth and come up all the others.
            if (kind == kComb) on = y == kHeight - 1 || x % 2 == 0;
            row[x] = on ? 0xFF000000 : 0xFFFFFFFF;
        }
    }
    return bitmap;
}

const char *const kFillNames[] = {"flat", "noise", "comb"};

void BM_FloodFillMask(benchmark::State &state)
{
    RyBitmap *bitmap = FillPicture(int(state.range(0)));
    std::vector<uint8_t> mask(size_t{kWidth} * kHeight);
    size_t filled = 0;
    for (auto _ : state)
    {
        std::memset(mask.data(), 0, mask.size());
        RyRectangle bounds = RyBitmapFloodFillMask(bitmap, 0xFF000000, mask.data(), 0, 0);
        benchmark::DoNotOptimize(bounds);
    }
    // The mask still holds the last pass, and every pass fills the same region, so one count
    // outside the timed loop stands for them all.
    for (uint8_t byte : mask)
        filled += byte == 255;
    state.SetLabel(kFillNames[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations() * filled));
    RyBitmapDestroy(bitmap);
}

// The baseline: the textbook scanline fill, one seed pushed per run of each neighbouring row.
void ScanlineStackFill(const RyBitmap *bitmap, uint32_t value, uint8_t *mask, int sx, int sy)
{
    int w = int(bitmap->width), h = int(bitmap->height);
    std::vector<std::pair<int, int>> stack{{sx, sy}};
    while (!stack.empty())
    {
        auto [x, y] = stack.back();
        stack.pop_back();
        const uint32_t *row = RyBitmapRow(bitmap, uint32_t(y));
        uint8_t *m = mask + size_t(y) * w;
        // A seed may have been covered by another run since it was pushed. Skipping it here means
        // that each seed that goes on marks at least one new pixel, so the loop ends.
        if (m[x] != 0) continue;
        int l = x, r = x;
        // The seed's own value is not tested: pushed seeds were found open before, and the caller
        // must start on a pixel of the value, as (0, 0) is in every picture here.
        while (l > 0 && row[l - 1] == value && m[l - 1] == 0)
            l--;
        while (r + 1 < w && row[r + 1] == value && m[r + 1] == 0)
            r++;
        std::memset(m + l, 255, size_t(r - l + 1));
        // The step of 2 visits only the rows above and below. Looking no further than l to r keeps
        // the fill from crossing diagonals.
        for (int ny = y - 1; ny <= y + 1; ny += 2)
        {
            if (ny < 0 || ny >= h) continue;
            const uint32_t *next = RyBitmapRow(bitmap, uint32_t(ny));
            const uint8_t *nm = mask + size_t(ny) * w;
            bool run = false;
            for (int i = l; i <= r; i++)
            {
                bool open = next[i] == value && nm[i] == 0;
                // Only the first open pixel of a run is pushed, as the widening above finds the
                // rest. In the comb, the bottom row's run 0 to 3999 pushes 1999 seeds into row
                // 2998, at x = 2, 4, up to 3998; x = 0 is already filled.
                if (open && !run) stack.push_back({i, ny});
                run = open;
            }
        }
    }
}

void BM_ScanlineStackFill(benchmark::State &state)
{
    RyBitmap *bitmap = FillPicture(int(state.range(0)));
    std::vector<uint8_t> mask(size_t{kWidth} * kHeight);
    size_t filled = 0;
    for (auto _ : state)
    {
        // Needed in each pass: with the last pass's 255 still at the start pixel, the fill would
        // return at once.
        std::memset(mask.data(), 0, mask.size());
        ScanlineStackFill(bitmap, 0xFF000000, mask.data(), 0, 0);
        benchmark::DoNotOptimize(mask.data());
    }
    for (uint8_t byte : mask)
        filled += byte == 255;
    state.SetLabel(kFillNames[state.range(0)]);
    state.SetItemsProcessed(int64_t(state.iterations() * filled));
    RyBitmapDestroy(bitmap);
}

void BM_Rotate30(benchmark::State &state)
{
    RyBitmap *source = MakePicture(PictureKind::Photo, kWidth, kHeight);
    bool smooth = state.range(0) != 0;
    for (auto _ : state)
    {
        RyBitmap *rotated = nullptr;
        if (!(smooth ? RyBitmapRotateBilinear(source, 30, 0, rotated)
                     : RyBitmapRotateNearest(source, 30, 0, rotated)))
            state.SkipWithError("rotation failed");
        RyBitmapDestroy(rotated);
    }
    state.SetLabel(smooth ? "bilinear" : "nearest");
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    RyBitmapDestroy(source);
}

void BM_PixmanRotate30(benchmark::State &state)
{
    RyBitmap *source = MakePicture(PictureKind::Photo, kWidth, kHeight);
    bool smooth = state.range(0) != 0;
    double theta = 30 * M_PI / 180, c = std::cos(theta), s = std::sin(theta);
    // The box that holds the whole turned picture: 3464.1 + 1500 gives a width of 4965, and 2000 +
    // 2598.1 a height of 4599.
    int rw = int(std::ceil(kWidth * c + kHeight * s)),
        rh = int(std::ceil(kWidth * s + kHeight * c));
    // The pixman image borrows the bitmap's pixels, with rows kWidth * 4 bytes apart, so the
    // bitmap must outlive it.
    pixman_image_t *image =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, int(kWidth), int(kHeight),
                                 reinterpret_cast<uint32_t *>(source->pixels), int(kWidth * 4));
    // The result's pixel to the source's, about both centres, as the engine's walk.
    pixman_transform_t transform;
    // Chosen so that the result's centre lands on the source's: tx is about 999.84 and ty about
    // -1732.68, which takes (2482.5, 2299.5) to (2000, 1500).
    double tx = kWidth / 2.0 - (c * rw / 2 - s * rh / 2);
    double ty = kHeight / 2.0 - (s * rw / 2 + c * rh / 2);
    pixman_transform_init_identity(&transform);
    transform.matrix[0][0] = pixman_double_to_fixed(c);
    transform.matrix[0][1] = pixman_double_to_fixed(-s);
    transform.matrix[0][2] = pixman_double_to_fixed(tx);
    transform.matrix[1][0] = pixman_double_to_fixed(s);
    transform.matrix[1][1] = pixman_double_to_fixed(c);
    transform.matrix[1][2] = pixman_double_to_fixed(ty);
    pixman_image_set_transform(image, &transform);
    pixman_image_set_filter(image, smooth ? PIXMAN_FILTER_BILINEAR : PIXMAN_FILTER_NEAREST, nullptr,
                            0);
    for (auto _ : state)
    {
        // With no bits given, pixman allocates the target itself, so this row also pays for a new
        // result in each pass.
        pixman_image_t *target = pixman_image_create_bits(PIXMAN_a8r8g8b8, rw, rh, nullptr, 0);
        pixman_image_composite32(PIXMAN_OP_SRC, image, nullptr, target, 0, 0, 0, 0, 0, 0, rw, rh);
        pixman_image_unref(target);
    }
    state.SetLabel(smooth ? "bilinear" : "nearest");
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    pixman_image_unref(image);
    RyBitmapDestroy(source);
}

void BM_QuarterTurn(benchmark::State &state)
{
    RyBitmap *source = MakePicture(PictureKind::Photo, kWidth, kHeight);
    for (auto _ : state)
    {
        RyBitmap *turned = nullptr;
        if (!RyBitmapRotate(source, 90, false, 0, turned)) state.SkipWithError("turn failed");
        RyBitmapDestroy(turned);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    RyBitmapDestroy(source);
}

void BM_TransposingCopy(benchmark::State &state)
{
    RyBitmap *source = MakePicture(PictureKind::Photo, kWidth, kHeight);
    for (auto _ : state)
    {
        std::vector<uint32_t> target(size_t{kWidth} * kHeight);
        for (uint32_t y = 0; y < kHeight; y++)
        {
            const uint32_t *row = RyBitmapRow(source, y);
            // Column x becomes row 3999 - x of a picture 3000 wide, a quarter turn anticlockwise:
            // (3999, 0) goes to index 0 and (0, 0) to 11,997,000. Reading follows the rows while
            // each write lands 3000 pixels before the last.
            for (uint32_t x = 0; x < kWidth; x++)
                target[size_t(kWidth - 1 - x) * kHeight + y] = row[x];
        }
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    RyBitmapDestroy(source);
}

void BM_Mirror(benchmark::State &state)
{
    RyBitmap *source = MakePicture(PictureKind::Photo, kWidth, kHeight);
    for (auto _ : state)
    {
        RyBitmap *flipped = nullptr;
        if (!RyBitmapCopyMirrored(source, flipped)) state.SkipWithError("flip failed");
        RyBitmapDestroy(flipped);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    RyBitmapDestroy(source);
}

void BM_ReversingCopy(benchmark::State &state)
{
    RyBitmap *source = MakePicture(PictureKind::Photo, kWidth, kHeight);
    for (auto _ : state)
    {
        // Allocated and zeroed inside the loop, so the time includes that as well as the copy.
        std::vector<uint32_t> target(size_t{kWidth} * kHeight);
        for (uint32_t y = 0; y < kHeight; y++)
        {
            const uint32_t *row = RyBitmapRow(source, y);
            uint32_t *out = target.data() + size_t{y} * kWidth;
            for (uint32_t x = 0; x < kWidth; x++)
                out[kWidth - 1 - x] = row[x];
        }
        benchmark::DoNotOptimize(target.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kWidth * kHeight);
    RyBitmapDestroy(source);
}

} // namespace

BENCHMARK(BM_FloodFillMask)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanlineStackFill)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
// Argument 0 is the nearest filter and 1 the bilinear one, here and in the pixman row.
BENCHMARK(BM_Rotate30)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PixmanRotate30)->DenseRange(0, 1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuarterTurn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransposingCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mirror)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReversingCopy)->Unit(benchmark::kMillisecond);

// The pixel code needs no foundation start-up, so benchmark's own main serves.
BENCHMARK_MAIN();
