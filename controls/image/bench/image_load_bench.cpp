// A stack file of 1,000 PNG images of about 60 KB each read from memory, beside the same bytes
// copied through the foundation's streams into blocks of the images' sizes (what any reader
// that keeps the bytes must do): the read decodes nothing, so the frame cache stays empty until
// a draw, and a draw decodes only the image it shows.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "controls/image/bench/bench_pictures.h"
#include "controls/image/image.h"
#include "controls/image/image_rep.h"
#include "controls/image/image_rep_cache.h"
#include "controls/register_kinds.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/io/handle.h"
#include "objects/io/stack_file_format.h"
#include "script/diagnostic_list.h"
#include "stack/card/card.h"
#include "stack/core/stack.h"
#include "stack/drawing/graphics_context.h"

namespace
{

constexpr int kImages = 1000;
// A photo-like picture of this size is about 60 KB as PNG.
constexpr uint32_t kSide = 205;

// An empty file marks a failed build, which the benchmarks test for. As the images share one PNG,
// a single png_size is enough to divide the file for the copy.
struct StackBytes
{
    std::string file;
    size_t png_size = 0;
};

// The stack file, made once: one card holding the images, each with the same PNG bytes.
const StackBytes &Bytes()
{
    // The lambda runs on the first call only, and later calls return the same bytes. The
    // benchmarks call Bytes before their loops, so the building is not timed. Each early return
    // leaves file empty.
    static StackBytes made = []
    {
        StackBytes bytes;
        RyBitmap *picture = MakePicture(PictureKind::Photo, kSide, kSide);
        RyImage encoder;
        RyOwned<RyData> png;
        if (picture == nullptr || !encoder.SetBitmap(picture, true) ||
            !encoder.CopyImageData(png.out()))
            return bytes;
        RyBitmapDestroy(picture);
        bytes.png_size = RyDataGetLength(png);
        auto *stack = new RyStack;
        stack->SetId(1000);
        auto *card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        for (int i = 0; i < kImages; i++)
        {
            auto *image = new RyImage;
            image->SetId(stack->NextObjectId());
            (void)card->AddControlOnTop(image);
            // The image goes on the card and also into the stack's list of controls.
            stack->AppendControl(image);
            if (!image->SetRepFromEncodedData(RyDataGetBytePtr(png), uint32_t(bytes.png_size)))
                return bytes;
            // A grid of 40 columns with steps of 10, in which the images overlap: image 85 has
            // column 5 and row 2 and so lies at (50, 20).
            image->SetRect({int16_t(i % 40 * 10), int16_t(i / 40 * 10), kSide, kSide});
        }
        RyIOHandle *handle = nullptr;
        void *written = nullptr;
        size_t size = 0;
        // The steps are chained, so the bytes are taken only from a complete write. The buffer
        // then belongs to this code and is freed below; if an earlier step fails, written is still
        // null and the free does nothing.
        if (RyIOHandleCreateMemory(handle) &&
            RyDispatcher->WriteStackStream(stack, handle, kRyStackFileCurrent) ==
                kRyIOStatusNormal &&
            RyIOHandleCloseTakingBuffer(handle, written, size) == kRyIOStatusNormal)
            bytes.file.assign(static_cast<const char *>(written), size);
        std::free(written);
        RyDispatcher->DestroyStack(stack);
        return bytes;
    }();
    return made;
}

// The caller owns the stack and gives it back through RyDispatcher->DestroyStack. Both a handle
// that cannot be made and a failed read give nullptr.
RyStack *ReadStack(const std::string &file)
{
    RyIOHandle *handle = nullptr;
    if (!RyIOHandleCreateWithData(file.data(), file.size(), handle)) return nullptr;
    RyStack *stack = nullptr;
    const char *message = nullptr;
    RyIOStatus status = RyDispatcher->ReadStackStream(nullptr, handle, nullptr, stack, message);
    RyIOHandleClose(handle);
    return status == kRyIOStatusNormal ? stack : nullptr;
}

void BM_LoadStack(benchmark::State &state)
{
    const StackBytes &bytes = Bytes();
    if (bytes.file.empty())
    {
        state.SkipWithError("no stack file");
        return;
    }
    RyImageRepCacheInitialize();
    for (auto _ : state)
    {
        RyStack *stack = ReadStack(bytes.file);
        // The checks and the destruction of the stack stay off the clock, which leaves the read
        // alone.
        state.PauseTiming();
        if (stack == nullptr)
        {
            state.SkipWithError("the stack did not read");
            break;
        }
        // Zero usage shows that the read decoded nothing. The test relies on the cache being empty
        // before the read.
        if (RyImageRepCacheGetUsage() != 0)
        {
            state.SkipWithError("the read decoded pictures");
            break;
        }
        RyDispatcher->DestroyStack(stack);
        state.ResumeTiming();
    }
    state.counters["png_bytes"] = double(bytes.png_size);
    // Counts the whole stack file, as BM_CopyThroughStreams does, so the two byte rates can be
    // compared directly.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.file.size()));
}

// The baseline's work: the file's bytes read through a stream over memory, each image's share
// into a block of its own kept until the end, as the images keep their bytes.
bool CopyThroughStreams(const StackBytes &bytes, std::vector<void *> &r_blocks)
{
    // What the file holds besides the PNG bytes. With images of 60,000 bytes in a file of
    // 60,300,000, the rest is 300,000, read as one last block.
    size_t rest = bytes.file.size() - size_t{kImages} * bytes.png_size;
    RyIOHandle *handle = nullptr;
    if (!RyIOHandleCreateWithData(bytes.file.data(), bytes.file.size(), handle)) return false;
    bool read = true;
    // Goes one past the images for the rest, so r_blocks must have kImages + 1 slots.
    for (int i = 0; i <= kImages; i++)
    {
        size_t size = i < kImages ? bytes.png_size : rest;
        r_blocks[size_t(i)] = std::malloc(size);
        // After a first failure the && skips further reads, but the loop still fills every slot
        // with a block or null, which FreeBlocks can take.
        read = read && r_blocks[size_t(i)] != nullptr &&
               RyIOHandleRead(r_blocks[size_t(i)], size, handle) == kRyIOStatusNormal;
    }
    RyIOHandleClose(handle);
    benchmark::DoNotOptimize(r_blocks.data());
    return read;
}

void FreeBlocks(std::vector<void *> &blocks)
{
    for (void *&block : blocks)
    {
        std::free(block);
        // Cleared so that the vector can be used for the next round and freeing it twice does no
        // harm.
        block = nullptr;
    }
}

void BM_CopyThroughStreams(benchmark::State &state)
{
    const StackBytes &bytes = Bytes();
    if (bytes.file.empty())
    {
        state.SkipWithError("no stack file");
        return;
    }
    std::vector<void *> blocks(kImages + 1);
    for (auto _ : state)
    {
        bool read = CopyThroughStreams(bytes, blocks);
        // Freeing the blocks is left out of the time, just as BM_LoadStack leaves out destroying
        // the stack.
        state.PauseTiming();
        FreeBlocks(blocks);
        if (!read) state.SkipWithError("the copy failed");
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.file.size()));
}

// The read and the copy in turns, each timed alone, so that both see the same machine: the
// medians of each and of their ratio.
void BM_LoadBesideCopy(benchmark::State &state)
{
    const StackBytes &bytes = Bytes();
    if (bytes.file.empty())
    {
        state.SkipWithError("no stack file");
        return;
    }
    RyImageRepCacheInitialize();
    std::vector<void *> blocks(kImages + 1);
    using Clock = std::chrono::steady_clock;
    std::vector<double> load, copy, ratio;
    for (auto _ : state)
    {
        double times[2];
        for (int k = 0; k < 2; k++)
        {
            // The order changes from round to round, so neither side always runs on what the other
            // left in the caches. With 0 rounds done the load goes first; with 1 done, k = 0 gives
            // false and the copy goes first.
            bool ours = (k == 0) == (load.size() % 2 == 0);
            Clock::time_point start = Clock::now();
            RyStack *stack = nullptr;
            bool done = ours ? (stack = ReadStack(bytes.file)) != nullptr
                             : CopyThroughStreams(bytes, blocks);
            // Slot 0 is the load and slot 1 the copy, whichever ran first. The clock is read
            // before the cleanup, which the benchmark's own time does include, so the counters are
            // the figures to compare.
            times[ours ? 0 : 1] =
                std::chrono::duration<double, std::milli>(Clock::now() - start).count();
            if (!done || RyImageRepCacheGetUsage() != 0)
            {
                state.SkipWithError("the read or the copy failed, or the read decoded");
                return;
            }
            if (ours)
                RyDispatcher->DestroyStack(stack);
            else
                FreeBlocks(blocks);
        }
        load.push_back(times[0]);
        copy.push_back(times[1]);
        ratio.push_back(times[0] / times[1]);
    }
    // Takes a copy, so sorting leaves the caller's order alone. No values give 0, an odd count the
    // middle one, an even count the mean of the middle two: 1, 2, 4, 9 gives 3.
    auto median = [](std::vector<double> values)
    {
        std::sort(values.begin(), values.end());
        size_t n = values.size();
        return n == 0 ? 0.0 : n % 2 != 0 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    };
    state.counters["load_ms"] = median(load);
    state.counters["copy_ms"] = median(copy);
    // The median of the per-round ratios, not the ratio of the medians, so a slow spell that hits
    // both halves of a round largely cancels out.
    state.counters["ratio"] = median(ratio);
}

// One image of the loaded stack drawn: only its frames are decoded.
void BM_DrawOneOfTheLoaded(benchmark::State &state)
{
    const StackBytes &bytes = Bytes();
    RyImageRepCacheInitialize();
    std::vector<uint32_t> pixels(size_t{kSide} * kSide, 0);
    RyGraphicsContext context(kSide, kSide, true, pixels.data(), kSide * 4);
    uint64_t decoded = 0;
    for (auto _ : state)
    {
        // Each iteration reads a new stack, untimed, so that the timed draw always meets an image
        // whose frames are not yet decoded.
        state.PauseTiming();
        RyStack *stack = ReadStack(bytes.file);
        // The list holds controls of any kind, so the cast gives null if the first is not an
        // image, and that ends the run like a failed read.
        auto *image = stack != nullptr ? dynamic_cast<RyImage *>(stack->GetControls()) : nullptr;
        if (image == nullptr)
        {
            state.SkipWithError("no image read");
            break;
        }
        // Moves the image from its place in the grid to the origin, where it fills the kSide
        // square of the context exactly.
        image->SetRect({0, 0, kSide, kSide});
        state.ResumeTiming();
        image->Draw(context, {0, 0, kSide, kSide}, true, false);
        state.PauseTiming();
        // Read while the stack and its image still exist. The counter reports the value of the
        // last iteration.
        decoded = RyImageRepCacheGetUsage();
        RyDispatcher->DestroyStack(stack);
        state.ResumeTiming();
    }
    // One picture's frame: its pixels and a little bookkeeping.
    state.counters["decoded_bytes"] = double(decoded);
}

} // namespace

// Benchmarks run in the order they are registered, so the one that draws, and so fills the frame
// cache, comes after those that require it to be empty.
BENCHMARK(BM_LoadStack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CopyThroughStreams)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadBesideCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawOneOfTheLoaded)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    if (!RyFoundationStartup()) return 1;
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    if (!RyEngineGlobalsInitialize() || !RyPredefinedNamesInitialize()) return 1;
    RyEngineSetStackFileByteOrder();
    RyControlsRegisterKinds();
    RyImageRepCacheInitialize();
    // Bytes and ReadStack work through this global, so it must be set before the benchmarks run.
    RyDispatcher = new RyDispatch;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
