// A card of n controls carried through a pickle (written as the clipboard's one-format block and
// read back into a stack) against the same card as the only card of a stack written by the
// stack-file writer and read back by its reader, in the same run: the pickle should cost no
// more than 1.2 times the file, and ten times the controls about ten times the time.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "foundation/collections/data.h"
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
#include "stack/pickle/object_pickle.h"
#include "testing/bench_main.h"

namespace
{

using PlainControl = RyStackBenchControl;

// A stack whose one card holds the controls.
RyStack *Generate(uint32_t controls)
{
    RyStack *stack = new RyStack;
    RyOwned<RyName> name;
    RyBenchRequire(RyNameCreateWithNativeChars("Generated", 9, name.out()));
    stack->SetName(name);
    RyCard *card = new RyCard;
    card->SetId(stack->NextObjectId());
    stack->AddCard(card);
    for (uint32_t i = 0; i < controls; i++)
    {
        RyControl *control = new PlainControl;
        control->SetId(stack->NextObjectId());
        control->SetRect({int16_t(i % 400), int16_t(i / 400 * 24), 100, 20});
        card->AttachControl(control, nullptr);
    }
    return stack;
}

void Destroy(RyObject *object)
{
    delete object;
    RyDeletionPoolDrainCurrent();
}

void BM_PickleCard(benchmark::State &state)
{
    RyStack *stack = Generate(uint32_t(state.range(0)));
    RyStack destination;
    size_t bytes = 0;
    for (auto _ : state)
    {
        RyObjectPickleContext *context = RyObjectPickleBegin(false);
        RyBenchRequire(context != nullptr);
        RyObjectPickleWrite(context, stack->GetCurrentCard(), 0);
        RyOwned<RyData> pickle;
        RyBenchRequire(RyObjectPickleFinish(context, pickle.out()));
        bytes = RyDataGetLength(pickle);
        RyObject **objects = nullptr;
        uint32_t count = 0;
        RyBenchRequire(RyObjectPickleRead(pickle, &destination, objects, count) && count == 1);
        state.PauseTiming();
        RyObjectPickleDiscard(objects[0]);
        delete[] objects;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = double(bytes);
    Destroy(stack);
}

void BM_StackFileCard(benchmark::State &state)
{
    RyStack *stack = Generate(uint32_t(state.range(0)));
    size_t bytes = 0;
    for (auto _ : state)
    {
        RyIOHandle *handle = nullptr;
        RyBenchRequire(RyIOHandleCreateMemory(handle));
        RyBenchRequire(RyDispatcher->WriteStackStream(stack, handle, 8100) == kRyIOStatusNormal);
        void *written = nullptr;
        RyBenchRequire(RyIOHandleCloseTakingBuffer(handle, written, bytes) == kRyIOStatusNormal);
        RyBenchRequire(RyIOHandleCreateWithData(written, bytes, handle));
        RyStack *loaded = nullptr;
        const char *message = nullptr;
        RyBenchRequire(RyDispatcher->ReadStackStream(nullptr, handle, nullptr, loaded, message) ==
                       kRyIOStatusNormal);
        RyIOHandleClose(handle);
        RyBenchRequire(loaded != nullptr);
        state.PauseTiming();
        std::free(written);
        Destroy(loaded);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.counters["bytes"] = double(bytes);
    Destroy(stack);
}

// Interleaved, so that the machine's load falls on both alike.
void Sizes(benchmark::internal::Benchmark *bench)
{
    bench->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_StackFileCard)->Apply(Sizes);
BENCHMARK(BM_PickleCard)->Apply(Sizes);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStackBenchStartFiles, RyStackBenchStopFiles);
}
