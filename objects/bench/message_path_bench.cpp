// A message sent to a button travels through its card to its stack: handled there by an empty
// handler, or handled by nobody on the same path. Measured against Python calling an empty
// method inherited through three classes, timed by timeit in a child process. The heap
// allocations of each message are counted too: an unhandled message should make none.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "objects/engine/globals.h"
#include "objects/engine/predefined_names.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "testing/bench_main.h"
#include "testing/temporary_folder.h"

// Every allocation of the process goes through these while the benchmarks run; they count
// while asked to and hand the work to the C library's own functions.
extern "C" void *__libc_malloc(size_t size);
extern "C" void *__libc_calloc(size_t count, size_t size);
extern "C" void *__libc_realloc(void *block, size_t size);

namespace
{

std::atomic<bool> s_counting{false};
std::atomic<uint64_t> s_allocations{0};

void Count()
{
    if (s_counting.load(std::memory_order_relaxed))
        s_allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

extern "C" void *malloc(size_t size)
{
    Count();
    return __libc_malloc(size);
}

extern "C" void *calloc(size_t count, size_t size)
{
    Count();
    return __libc_calloc(count, size);
}

extern "C" void *realloc(void *block, size_t size)
{
    Count();
    return __libc_realloc(block, size);
}

namespace
{

template <uint32_t Type> struct Typed : RyObject
{
    uint32_t GetType() const override { return Type; }
};

struct Stack : Typed<41>
{
    RyObject *GetStack() override { return this; }
};

RyStringRef Text(const char *text)
{
    RyStringRef string;
    RyBenchRequire(RyStringCreateWithCString(text, string));
    return string;
}

void SendAlongThePath(benchmark::State &state, const char *message)
{
    Stack stack;
    Typed<46> card;
    Typed<50> button;
    RyObject root;
    stack.SetOwner(&root);
    card.SetOwner(&stack);
    button.SetOwner(&card);
    RyOwned<RyString> script(Text("on handled\nend handled"));
    stack.SetScript(script);
    RyOwned<RyName> name;
    RyBenchRequire(RyNameCreateWithNativeChars(message, uint32_t(strlen(message)), name.out()));
    RyExecStatus expected = message[0] == 'h' ? kRyExecStatusNormal : kRyExecStatusNotHandled;
    RyBenchRequire(button.Message(name, nullptr) == expected);
    s_allocations = 0;
    for (auto _ : state)
    {
        s_counting = true;
        RyExecStatus status = button.Message(name, nullptr);
        s_counting = false;
        benchmark::DoNotOptimize(status);
    }
    state.counters["allocations"] =
        benchmark::Counter(double(s_allocations), benchmark::Counter::kAvgIterations);
}

void BM_MessageHandledByTheStack(benchmark::State &state)
{
    SendAlongThePath(state, "handled");
}
BENCHMARK(BM_MessageHandledByTheStack);

void BM_MessageNobodyHandles(benchmark::State &state)
{
    SendAlongThePath(state, "unhandled");
}
BENCHMARK(BM_MessageNobodyHandles);

const char kPythonTimer[] = "import timeit\n"
                            "class A:\n"
                            "    def m(self): pass\n"
                            "class B(A): pass\n"
                            "class C(B): pass\n"
                            "class D(C): pass\n"
                            "d = D()\n"
                            "n = 2000000\n"
                            "print(min(timeit.repeat('d.m()', globals=globals(), number=n,"
                            " repeat=3)) / n)\n";

// Each iteration reports the seconds of one call as Python measured them.
void BM_PythonInheritedMethodCall(benchmark::State &state)
{
    RyTemporaryFolder folder("ry_message_bench");
    std::string script = folder.PathOf("timer.py");
    FILE *file = std::fopen(script.c_str(), "w");
    RyBenchRequire(file != nullptr && std::fputs(kPythonTimer, file) >= 0 &&
                   std::fclose(file) == 0);
    for (auto _ : state)
    {
        FILE *pipe = popen(("python3 " + script).c_str(), "r");
        RyBenchRequire(pipe != nullptr);
        double seconds = -1;
        RyBenchRequire(std::fscanf(pipe, "%lf", &seconds) == 1);
        RyBenchRequire(pclose(pipe) == 0);
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_PythonInheritedMethodCall)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kNanosecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
            RyBenchRequire(RyEngineGlobalsInitialize() && RyPredefinedNamesInitialize());
        },
        []
        {
            RyPredefinedNamesFinalize();
            RyEngineGlobalsFinalize();
            delete RyParseErrors;
            delete RyExecErrors;
        });
}
