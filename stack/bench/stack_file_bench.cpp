// Saving and loading generated stacks in memory: n cards of m controls each (the controls
// owned by the stack, each card referencing its own), written through the file writer and
// read back through the file reader. Ten times the objects should take about ten times the
// time, so the objects per second stay within 30% from the small stacks to the large ones.
// The baseline is the same bytes copied through the foundation's memory streams in the same
// run, which is what a save or a load costs at the least; the ratio of the two is the work
// the records add.
//
// A load reads the caller's bytes in place: it holds the objects it makes and its one stream
// buffer, never a second copy of the file. The allocator is watched during each load and the
// largest single block asked for is reported beside the file's size.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/io/stream.h"
#include "objects/appearance/logical_font_table.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/io/handle.h"
#include "objects/io/primitives.h"
#include "objects/object/deletion_pool.h"
#include "script/diagnostic_list.h"
#include "stack/bench/bench_engine.h"
#include "stack/card/card.h"
#include "stack/control/control.h"
#include "stack/control/kinds.h"
#include "stack/core/stack.h"
#include "testing/bench_main.h"

// The largest block asked of the allocator while a load is watched. The program's own
// allocator entry points pass every request to the C library's and note its size.
namespace
{
bool s_watching = false;
size_t s_largest = 0;

void Note(size_t size)
{
    if (s_watching && size > s_largest) s_largest = size;
}
} // namespace

extern "C"
{
    void *__libc_malloc(size_t size);
    void *__libc_calloc(size_t count, size_t size);
    void *__libc_realloc(void *block, size_t size);
    void *__libc_memalign(size_t alignment, size_t size);
    void __libc_free(void *block);

    void *malloc(size_t size) noexcept
    {
        Note(size);
        return __libc_malloc(size);
    }
    void *calloc(size_t count, size_t size) noexcept
    {
        Note(count * size);
        return __libc_calloc(count, size);
    }
    void *realloc(void *block, size_t size) noexcept
    {
        Note(size);
        return __libc_realloc(block, size);
    }
    void *memalign(size_t alignment, size_t size) noexcept
    {
        Note(size);
        return __libc_memalign(alignment, size);
    }
    void *aligned_alloc(size_t alignment, size_t size) noexcept
    {
        Note(size);
        return __libc_memalign(alignment, size);
    }
    int posix_memalign(void **r_block, size_t alignment, size_t size) noexcept
    {
        Note(size);
        *r_block = __libc_memalign(alignment, size);
        return *r_block != nullptr ? 0 : 12;
    }
    void free(void *block) noexcept
    {
        __libc_free(block);
    }
}

namespace
{

using PlainControl = RyStackBenchControl;

RyStack *Generate(uint32_t cards, uint32_t controls_per_card)
{
    RyStack *stack = new RyStack;
    RyOwned<RyName> name;
    RyBenchRequire(RyNameCreateWithNativeChars("Generated", 9, name.out()));
    stack->SetName(name);
    for (uint32_t c = 0; c < cards; c++)
    {
        RyCard *card = new RyCard;
        card->SetId(stack->NextObjectId());
        stack->AddCard(card);
        for (uint32_t i = 0; i < controls_per_card; i++)
        {
            RyControl *control = new PlainControl;
            control->SetId(stack->NextObjectId());
            control->SetRect({int16_t(i % 400), int16_t(i / 400 * 24), 100, 20});
            card->AttachControl(control, nullptr);
        }
    }
    return stack;
}

std::string Save(RyStack *stack)
{
    RyIOHandle *handle = nullptr;
    RyBenchRequire(RyIOHandleCreateMemory(handle));
    RyBenchRequire(RyDispatcher->WriteStackStream(stack, handle, 8100) == kRyIOStatusNormal);
    void *bytes = nullptr;
    size_t size = 0;
    RyBenchRequire(RyIOHandleCloseTakingBuffer(handle, bytes, size) == kRyIOStatusNormal);
    std::string file(static_cast<const char *>(bytes), size);
    std::free(bytes);
    return file;
}

RyStack *Load(const std::string &file)
{
    RyIOHandle *handle = nullptr;
    RyBenchRequire(RyIOHandleCreateWithData(file.data(), file.size(), handle));
    RyStack *stack = nullptr;
    const char *message = nullptr;
    RyBenchRequire(RyDispatcher->ReadStackStream(nullptr, handle, nullptr, stack, message) ==
                   kRyIOStatusNormal);
    RyIOHandleClose(handle);
    RyBenchRequire(stack != nullptr);
    return stack;
}

void Destroy(RyStack *stack)
{
    delete stack;
    RyDeletionPoolDrainCurrent();
}

int64_t ObjectCount(const benchmark::State &state)
{
    return state.range(0) * (1 + state.range(1));
}

void BM_SaveStack(benchmark::State &state)
{
    RyStack *stack = Generate(uint32_t(state.range(0)), uint32_t(state.range(1)));
    size_t bytes = 0;
    for (auto _ : state)
        bytes = Save(stack).size();
    state.SetItemsProcessed(state.iterations() * ObjectCount(state));
    state.counters["file_bytes"] = double(bytes);
    Destroy(stack);
}

// The same stack saved after it was read back: the reader makes each card's references one
// after another and the controls after them, so the objects lie in memory as a stack opened
// from a file has them, where a generated stack has each reference beside its control.
void BM_SaveLoadedStack(benchmark::State &state)
{
    RyStack *generated = Generate(uint32_t(state.range(0)), uint32_t(state.range(1)));
    std::string file = Save(generated);
    Destroy(generated);
    RyStack *stack = Load(file);
    size_t bytes = 0;
    for (auto _ : state)
        bytes = Save(stack).size();
    RyBenchRequire(bytes == file.size());
    state.SetItemsProcessed(state.iterations() * ObjectCount(state));
    Destroy(stack);
}

// The walk a save starts with: every card and, through its references, every control, for the
// fonts the file's table lists.
void BM_BuildFontTable(benchmark::State &state)
{
    RyStack *stack = Generate(uint32_t(state.range(0)), uint32_t(state.range(1)));
    for (auto _ : state)
    {
        RyBenchRequire(RyLogicalFontTableBuild(stack, 0));
        RyLogicalFontTableReset();
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount(state));
    Destroy(stack);
}

void BM_LoadStack(benchmark::State &state)
{
    RyStack *generated = Generate(uint32_t(state.range(0)), uint32_t(state.range(1)));
    std::string file = Save(generated);
    Destroy(generated);
    size_t largest = 0;
    for (auto _ : state)
    {
        s_largest = 0;
        s_watching = true;
        RyStack *stack = Load(file);
        s_watching = false;
        if (s_largest > largest) largest = s_largest;
        state.PauseTiming();
        RyBenchRequire(stack->GetCards() != nullptr);
        Destroy(stack);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount(state));
    state.counters["file_bytes"] = double(file.size());
    state.counters["largest_block"] = double(largest);
}

// The bytes of the saved stack read from a memory stream and written to another in blocks of
// 4 KiB, as a reader and a writer of the file's size do at the least.
void BM_CopyThroughStreams(benchmark::State &state)
{
    RyStack *generated = Generate(uint32_t(state.range(0)), uint32_t(state.range(1)));
    std::string file = Save(generated);
    Destroy(generated);
    char block[4096];
    for (auto _ : state)
    {
        RyStreamRef input = nullptr, output = nullptr;
        RyBenchRequire(RyMemoryInputStreamCreate(file.data(), file.size(), input));
        RyBenchRequire(RyMemoryOutputStreamCreate(output));
        for (size_t done = 0; done < file.size(); done += sizeof block)
        {
            size_t count = std::min(sizeof block, file.size() - done);
            RyBenchRequire(RyStreamRead(input, block, count));
            RyBenchRequire(RyStreamWrite(output, block, count));
        }
        void *bytes = nullptr;
        size_t size = 0;
        RyBenchRequire(RyMemoryOutputStreamFinish(output, bytes, size));
        RyBenchRequire(size == file.size());
        std::free(bytes);
        RyValueRelease(input);
        RyValueRelease(output);
    }
    state.SetItemsProcessed(state.iterations() * ObjectCount(state));
    state.counters["file_bytes"] = double(file.size());
}

// Cards by controls per card: 100 and 1,000 cards of 100, 10 and 100 cards of 1,000.
void Sizes(benchmark::internal::Benchmark *bench)
{
    bench->Args({100, 100})->Args({1000, 100})->Args({10, 1000})->Args({100, 1000});
    bench->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_SaveStack)->Apply(Sizes);
BENCHMARK(BM_SaveLoadedStack)->Apply(Sizes);
BENCHMARK(BM_BuildFontTable)->Apply(Sizes);
BENCHMARK(BM_LoadStack)->Apply(Sizes);
BENCHMARK(BM_CopyThroughStreams)->Apply(Sizes);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStackBenchStartFiles, RyStackBenchStopFiles);
}
