// Costs of stack files: saving and loading a generated stack of many substacks, each with many
// custom properties (numbers, strings and nested arrays), at 1,000 and 2,000 substacks so that
// the growth can be read off (a stack a tenth of that size loads within the caches, and its
// growth shows the caches filling rather than the work); and tagged values and the object-stream
// form of a nested dictionary, beside a copy of the same bytes and Python's marshal of the same
// dictionary as the baselines of this run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "foundation/values/number.h"
#include "foundation/values/owned.h"
#include "objects/dispatch/dispatch.h"
#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/engine/startup.h"
#include "objects/io/array_streams.h"
#include "objects/io/object_stream.h"
#include "objects/io/primitives.h"
#include "objects/modes/variant_factories.h"
#include "script/diagnostic_list.h"
#include "stack/core/stack.h"
#include "testing/bench_main.h"
#include "testing/temporary_folder.h"

namespace
{

// Hands the caller an array it must release; the callers wrap it in RyOwned. Keys run from 1 while
// i starts at 0, and the kind of value repeats every three entries: a count of 4 gives key 1 the
// number 0, key 2 the string, key 3 a nested array and key 4 the number 1.5. kPythonMarshal builds
// the same pattern, so a change here has to be made there too or the baseline measures something
// else.
RyArrayRef MakeProperties(uint32_t count)
{
    RyArrayRef array = nullptr;
    RyBenchRequire(RyArrayCreateMutable(array));
    for (uint32_t i = 0; i < count; i++)
    {
        RyOwned<RyName> key;
        RyBenchRequire(RyNameCreateWithIndex(int32_t(i + 1), key.out()));
        RyOwned<RyValue> value;
        if (i % 3 == 0)
        {
            RyNumberRef number;
            RyBenchRequire(RyNumberCreateWithReal(i * 0.5, number));
            // The reference that came from the create call passes to value here, so there is no
            // retain. The string branch below retains first, because value releases whatever it
            // holds at the end of the pass.
            value.reset(RyValueOf(number));
        }
        else if (i % 3 == 1)
            value.reset(RyValueRetain(RyValueOf(RySTR("a property value"))));
        else
        {
            RyArrayRef nested = nullptr;
            RyBenchRequire(RyArrayCreateMutable(nested));
            RyOwned<RyName> inner(RyNAME("inner"));
            RyBenchRequire(RyArrayStoreValue(nested, false, inner, RyValueOf(RySTR("x"))));
            value.reset(RyValueOf(nested));
        }
        // Both key and value give up their references when this pass ends, so the array must hold
        // its own.
        RyBenchRequire(RyArrayStoreValue(array, false, key, value));
    }
    return array;
}

// The caller owns the returned stack, and deletes that one alone, not the substacks. The property
// array is built once and handed to every substack's set, so set-up stays cheap, yet the saved
// bytes hold the pairs of each substack: 1000 substacks of 1000 properties make a million pairs.
RyStack *MakeStack(uint32_t substacks, uint32_t properties)
{
    RyOwned<RyArray> props(MakeProperties(properties));
    RyStack *stack = nullptr;
    RyBenchRequire(RyModeCreateStack(stack));
    RyOwned<RyName> name(RyNAME("Generated"));
    stack->SetName(name);
    for (uint32_t i = 0; i < substacks; i++)
    {
        RyStack *sub = nullptr;
        RyBenchRequire(RyModeCreateStack(sub));
        RyOwned<RyName> sub_name;
        RyBenchRequire(RyNameCreateWithIndex(int32_t(i + 1), sub_name.out()));
        sub->SetName(sub_name);
        RyCustomPropertySet *set = nullptr;
        // The empty name makes this the unnamed set of the substack, the one that ordinary custom
        // properties belong to.
        RyBenchRequire(sub->GetCustomPropertySets().Append(kRyEmptyName, set));
        RyBenchRequire(set->SetArray(props));
        stack->AppendSubstack(sub);
    }
    return stack;
}

// What the writer put through a fresh memory handle.
template <typename Writer> std::string BytesWritten(Writer write)
{
    // Runs the writer on a new handle and returns a copy of its output, so callers have no buffer
    // to free. Handle creation, growth of the buffer and this last copy all count in the time of
    // the write benchmarks.
    RyIOHandle *handle = nullptr;
    RyBenchRequire(RyIOHandleCreateMemory(handle));
    RyBenchRequire(write(handle));
    void *bytes = nullptr;
    size_t size = 0;
    // Closing ends the handle and passes its buffer to this function, which is why the buffer is
    // freed below after the copy and the handle is not closed again.
    RyBenchRequire(RyIOHandleCloseTakingBuffer(handle, bytes, size) == kRyIOStatusNormal);
    std::string result(static_cast<const char *>(bytes), size);
    std::free(bytes);
    return result;
}

// Needs RyDispatcher, so it can run only between Before and After.
std::string Save(RyStack *stack)
{
    return BytesWritten(
        [&](RyIOHandle *handle)
        { return RyDispatcher->WriteStackStream(stack, handle, 8100) == kRyIOStatusNormal; });
}

// The stack is built ahead of the loop and stays the same through it, so each pass writes equal
// bytes and the size left by the last pass stands for all of them in the throughput.
void SaveStack(benchmark::State &state)
{
    RyStack *stack = MakeStack(uint32_t(state.range(0)), 1000);
    size_t size = 0;
    for (auto _ : state)
        size = Save(stack).size();
    state.SetBytesProcessed(int64_t(size) * state.iterations());
    delete stack;
}
BENCHMARK(SaveStack)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

void LoadStack(benchmark::State &state)
{
    RyStack *stack = MakeStack(uint32_t(state.range(0)), 1000);
    std::string bytes = Save(stack);
    // From here on only the bytes are needed; dropping the generated stack keeps it from taking up
    // memory beside the stacks that are read.
    delete stack;
    for (auto _ : state)
    {
        RyIOHandle *handle = nullptr;
        RyBenchRequire(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
        RyStack *read = nullptr;
        const char *message = nullptr;
        RyBenchRequire(RyDispatcher->ReadStackStream(nullptr, handle, nullptr, read, message) ==
                       kRyIOStatusNormal);
        RyIOHandleClose(handle);
        // Deleting inside the loop keeps memory level from pass to pass, at the price that the
        // reported time is that of a load and a teardown together.
        delete read;
    }
    state.SetBytesProcessed(int64_t(bytes.size()) * state.iterations());
}
BENCHMARK(LoadStack)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond);

std::string WriteValue(RyValueRef value)
{
    return BytesWritten([&](RyIOHandle *handle)
                        { return RyIOWriteValue(value, handle) == kRyIOStatusNormal; });
}

void TaggedValueWrite(benchmark::State &state)
{
    RyOwned<RyArray> array(MakeProperties(10000));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteValue(RyValueOf(array.get())));
}
BENCHMARK(TaggedValueWrite)->Unit(benchmark::kMillisecond);

// The bytes are made once before the loop. A pass covers opening a handle on them, reading the
// value and releasing it.
void TaggedValueRead(benchmark::State &state)
{
    RyOwned<RyArray> array(MakeProperties(10000));
    std::string bytes = WriteValue(RyValueOf(array.get()));
    for (auto _ : state)
    {
        RyIOHandle *handle = nullptr;
        RyBenchRequire(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
        RyValueRef value = nullptr;
        RyBenchRequire(RyIOReadValue(value, handle) == kRyIOStatusNormal);
        RyIOHandleClose(handle);
        RyValueRelease(value);
    }
    state.SetBytesProcessed(int64_t(bytes.size()) * state.iterations());
}
BENCHMARK(TaggedValueRead)->Unit(benchmark::kMillisecond);

std::string WriteObjectStream(RyArrayRef array)
{
    return BytesWritten(
        [&](RyIOHandle *handle)
        {
            RyObjectOutputStream stream(handle);
            // The flush has to happen in here, before BytesWritten closes the handle, or output
            // still held by the stream would be missing. It is tried only when the save succeeded.
            return RyUtilArraySaveToObjectStream(array, false, stream) == kRyIOStatusNormal &&
                   stream.Flush() == kRyIOStatusNormal;
        });
}

// The same dictionary in the object-stream form of arrays (nested, values as text).
void ObjectStreamWrite(benchmark::State &state)
{
    RyOwned<RyArray> array(MakeProperties(10000));
    for (auto _ : state)
        benchmark::DoNotOptimize(WriteObjectStream(array));
}
BENCHMARK(ObjectStreamWrite)->Unit(benchmark::kMillisecond);

void ObjectStreamRead(benchmark::State &state)
{
    RyOwned<RyArray> array(MakeProperties(10000));
    std::string bytes = WriteObjectStream(array);
    for (auto _ : state)
    {
        RyIOHandle *handle = nullptr;
        RyBenchRequire(RyIOHandleCreateWithData(bytes.data(), bytes.size(), handle));
        RyOwned<RyArray> read;
        // The loader fills an array that already exists, so an empty mutable one is made for each
        // pass.
        RyBenchRequire(RyArrayCreateMutable(read.out()));
        {
            // The inner braces end the stream's life before the handle it reads from is closed.
            RyObjectInputStream stream(handle, uint32_t(bytes.size()), false);
            RyBenchRequire(RyUtilArrayLoadFromObjectStream(read, stream) == kRyIOStatusNormal);
        }
        RyIOHandleClose(handle);
    }
    state.SetBytesProcessed(int64_t(bytes.size()) * state.iterations());
}
BENCHMARK(ObjectStreamRead)->Unit(benchmark::kMillisecond);

// The baseline: copying the bytes the tagged value takes.
void CopyOfTheSameBytes(benchmark::State &state)
{
    RyOwned<RyArray> array(MakeProperties(10000));
    std::string bytes = WriteValue(RyValueOf(array.get()));
    // The destination has its full size before timing starts, so the loop measures the copy and no
    // allocation.
    std::string copy(bytes.size(), '\0');
    for (auto _ : state)
    {
        std::memcpy(copy.data(), bytes.data(), bytes.size());
        benchmark::DoNotOptimize(copy.data());
    }
    state.SetBytesProcessed(int64_t(bytes.size()) * state.iterations());
}
BENCHMARK(CopyOfTheSameBytes);

// The dictionary MakeProperties builds, written and read by Python's marshal; each run prints
// the seconds of one dump and one load.
const char kPythonMarshal[] =
    "import marshal, timeit\n"
    "d = {}\n"
    "for i in range(10000):\n"
    "    d[str(i + 1)] = i * 0.5 if i % 3 == 0 else ('a property value' if i % 3 == 1 "
    "else {'inner': 'x'})\n"
    "b = marshal.dumps(d)\n"
    "print(min(timeit.repeat(lambda: marshal.dumps(d), number=50, repeat=5)) / 50)\n"
    "print(min(timeit.repeat(lambda: marshal.loads(b), number=50, repeat=5)) / 50)\n";

// Each iteration reports Python's seconds for one dump (which 0) or one load (which 1).
void PythonMarshal(benchmark::State &state)
{
    // The folder must stay in scope for the whole benchmark, since every iteration has the
    // interpreter open the script by its path.
    RyTemporaryFolder folder("ry_stack_file_bench");
    std::string script = folder.PathOf("marshal.py");
    FILE *file = std::fopen(script.c_str(), "w");
    // Closing flushes the text to disk, so its result is checked as well: the interpreter must
    // find the whole script.
    RyBenchRequire(file != nullptr && std::fputs(kPythonMarshal, file) >= 0 &&
                   std::fclose(file) == 0);
    for (auto _ : state)
    {
        FILE *pipe = popen(("python3 " + script).c_str(), "r");
        RyBenchRequire(pipe != nullptr);
        // The script prints the dump time first and the load time second, which fixes the meaning
        // of the two slots. Both are measured in every run, and the one not asked for is dropped.
        double seconds[2] = {-1, -1};
        RyBenchRequire(std::fscanf(pipe, "%lf %lf", &seconds[0], &seconds[1]) == 2);
        RyBenchRequire(pclose(pipe) == 0);
        // The time set here replaces the clock's, so the start of the interpreter does not count.
        // If the script prints 0.004 and 0.003, the run with load 0 reports 4 ms and the one with
        // load 1 reports 3 ms.
        state.SetIterationTime(seconds[state.range(0)]);
    }
}
// The arguments index the two-element array of seconds, so they must stay 0 and 1. The iteration
// count is fixed because the library would otherwise repeat until the small reported times added
// up to its minimum, starting an interpreter each time.
BENCHMARK(PythonMarshal)
    ->ArgName("load")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// Runs ahead of the benchmarks. The dispatcher is created last, when the globals and the
// predefined names are ready.
void Before()
{
    RyParseErrors = new RyDiagnosticList;
    RyExecErrors = new RyDiagnosticList;
    RyBenchRequire(RyEngineGlobalsInitialize());
    RyBenchRequire(RyPredefinedNamesInitialize());
    RyEngineSetStackFileByteOrder();
    RyDispatcher = new RyDispatch;
}

void After()
{
    // Undoes Before from the end: the dispatcher's destructor deletes the stacks it still lists,
    // which has to happen while the names and globals exist.
    delete RyDispatcher;
    RyPredefinedNamesFinalize();
    RyEngineGlobalsFinalize();
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
