// The script host against bare Duktape on the same library build: a script of 1,000,000
// additions through Run beside the same text evaluated on a bare heap, and a call of a
// two-argument function through Call beside duk_pcall. The bare heap is made as the host makes
// its own: an allocator that counts what the heap holds behind a size header, and the execution
// check on (asking a deadline), so that what differs is the host's own work: the protected
// calls, the result's conversion to text and its copy.
#include <benchmark/benchmark.h>
#include <duktape.h>

#include <chrono>
#include <cstdlib>
#include <cstring>

#include "foundation/strings/string_encoding.h"
#include "foundation/strings/strings.h"
#include "foundation/values/value.h"
#include "platform/linux/script_environment_duktape.h"
#include "testing/bench_main.h"

namespace
{

// The script leaves its sum, 1,000,000, in the global "result", which the bare benchmark reads
// back by name.
constexpr const char kAdditions[] =
    "var s = 0; for (var i = 0; i < 1000000; i++) { s = s + 1; } result = s;";
constexpr const char kFunction[] = "function f(x, y) { return y + x; }";

// The bare heap's allocator and check, made like the host's.
constexpr size_t kHeader = alignof(std::max_align_t);

// Deriving from the hooks lets the deadline check cast the pointer it is given back to this
// struct, while the allocator functions receive the same object as their user data.
struct Bare : RyDuktapeHeapHooks
{
    // The sum of the sizes asked for, without the headers. Allocate, Reallocate and Free must all
    // keep it exact, as the limit is checked against it.
    size_t used = 0;
    std::chrono::steady_clock::time_point deadline;
};

// Puts the size in front of the block and returns the address behind it. With a 16-byte header, a
// request for 100 bytes takes 116 from malloc and adds 100 to the count. The header is as long as
// the strictest alignment, so the returned address stays aligned.
void *Allocate(void *udata, duk_size_t size)
{
    auto &bare = *static_cast<Bare *>(udata);
    // Comparing with what is left, rather than adding size to used, cannot overflow, because used
    // does not pass the limit.
    if (size == 0 || size > kRyScriptHeapLimit - bare.used) return nullptr;
    auto *block = static_cast<unsigned char *>(std::malloc(kHeader + size));
    if (block == nullptr) return nullptr;
    std::memcpy(block, &size, sizeof size);
    bare.used += size;
    return block + kHeader;
}

// Steps back over the header to find the real block and its size, which the heap does not pass in.
void Free(void *udata, void *pointer)
{
    if (pointer == nullptr) return;
    unsigned char *block = static_cast<unsigned char *>(pointer) - kHeader;
    size_t size = 0;
    std::memcpy(&size, block, sizeof size);
    static_cast<Bare *>(udata)->used -= size;
    std::free(block);
}

// Follows realloc's conventions: a null pointer allocates and a zero size frees.
void *Reallocate(void *udata, void *pointer, duk_size_t size)
{
    if (pointer == nullptr) return Allocate(udata, size);
    if (size == 0)
    {
        Free(udata, pointer);
        return nullptr;
    }
    auto &bare = *static_cast<Bare *>(udata);
    unsigned char *block = static_cast<unsigned char *>(pointer) - kHeader;
    size_t old = 0;
    std::memcpy(&old, block, sizeof old);
    // Growth alone is tested against the limit. The first comparison also guards the unsigned
    // subtraction, which would wrap for a shrinking block.
    if (size > old && size - old > kRyScriptHeapLimit - bare.used) return nullptr;
    auto *moved = static_cast<unsigned char *>(std::realloc(block, kHeader + size));
    // On failure the old block is still valid, and neither its header nor the count has been
    // touched.
    if (moved == nullptr) return nullptr;
    // The moved block still carries the old size. With 1,000 bytes in use, growing a block from
    // 100 to 150 writes 150 here and leaves 1,050 in use.
    std::memcpy(moved, &size, sizeof size);
    bare.used = bare.used - old + size;
    return moved + kHeader;
}

int PastDeadline(RyDuktapeHeapHooks *hooks)
{
    return std::chrono::steady_clock::now() >= static_cast<Bare *>(hooks)->deadline ? 1 : 0;
}

// The hook and the deadline are set before the heap exists, since the heap gets their address at
// creation. The struct must outlive the heap. An hour is far beyond a run, so the check costs its
// clock reading without stopping the script.
duk_context *BareHeap(Bare &bare)
{
    bare.timed_out = PastDeadline;
    bare.deadline = std::chrono::steady_clock::now() + std::chrono::hours(1);
    duk_context *context = duk_create_heap(Allocate, Reallocate, Free, &bare, nullptr);
    RyBenchRequire(context != nullptr);
    return context;
}

// The caller owns the environment and ends it with Release.
RyScriptEnvironment *Environment()
{
    RyStringRef language = nullptr;
    RyBenchRequire(RyStringCreateWithNativeChars("JavaScript", 10, language));
    RyScriptEnvironment *environment = RyDuktapeScriptEnvironmentCreate(language);
    RyValueRelease(language);
    RyBenchRequire(environment != nullptr);
    return environment;
}

void BM_RunAdditions(benchmark::State &state)
{
    RyScriptEnvironment *environment = Environment();
    RyStringRef script = nullptr;
    RyBenchRequire(
        RyStringCreateWithNativeChars(kAdditions, uint32_t(sizeof kAdditions - 1), script));
    for (auto _ : state)
    {
        RyStringRef result = nullptr;
        RyBenchRequire(environment->Run(script, result));
        benchmark::DoNotOptimize(result);
        RyValueRelease(result);
    }
    RyValueRelease(script);
    environment->Release();
}
BENCHMARK(BM_RunAdditions)->Unit(benchmark::kMillisecond);

void BM_RunAdditionsBare(benchmark::State &state)
{
    Bare bare;
    duk_context *context = BareHeap(bare);
    for (auto _ : state)
    {
        // Zero means success. The evaluation leaves one value on the stack either way, so it is
        // popped before the result is fetched; without the pops the stack would grow with each
        // pass.
        RyBenchRequire(duk_peval_lstring(context, kAdditions, sizeof kAdditions - 1) == 0);
        duk_pop(context);
        duk_get_global_string(context, "result");
        // The host hands back text, so the bare side converts the number to text too.
        benchmark::DoNotOptimize(duk_safe_to_string(context, -1));
        duk_pop(context);
    }
    duk_destroy_heap(context);
}
BENCHMARK(BM_RunAdditionsBare)->Unit(benchmark::kMillisecond);

void BM_CallTwoArguments(benchmark::State &state)
{
    RyScriptEnvironment *environment = Environment();
    RyStringRef script = nullptr;
    RyBenchRequire(
        RyStringCreateWithNativeChars(kFunction, uint32_t(sizeof kFunction - 1), script));
    RyStringRef ignored = nullptr;
    // Run once, outside the timing, to define f in the environment; the calls below find it by
    // name.
    RyBenchRequire(environment->Run(script, ignored));
    RyValueRelease(ignored);
    RyValueRelease(script);
    const char *arguments[] = {"a", "b"};
    for (auto _ : state)
    {
        char *answer = environment->Call("f", arguments, 2);
        RyBenchRequire(answer != nullptr);
        benchmark::DoNotOptimize(answer);
        // The answer is a malloc'ed copy that belongs to the caller.
        std::free(answer);
    }
    environment->Release();
}
BENCHMARK(BM_CallTwoArguments)->Unit(benchmark::kMicrosecond);

void BM_CallTwoArgumentsBare(benchmark::State &state)
{
    Bare bare;
    duk_context *context = BareHeap(bare);
    RyBenchRequire(duk_peval_lstring(context, kFunction, sizeof kFunction - 1) == 0);
    duk_pop(context);
    for (auto _ : state)
    {
        // The function goes on the stack first and its arguments after it, in order. The call
        // replaces all three with one value: f("a", "b") returns y + x, so "ba".
        duk_get_global_string(context, "f");
        duk_push_string(context, "a");
        duk_push_string(context, "b");
        RyBenchRequire(duk_pcall(context, 2) == DUK_EXEC_SUCCESS);
        duk_size_t length = 0;
        const char *text = duk_safe_to_lstring(context, -1, &length);
        // Room for the closing zero, which the copy takes along: three bytes for "ba". The copy
        // must come before the pop, as the text belongs to the value on the stack.
        char *answer = static_cast<char *>(std::malloc(length + 1));
        RyBenchRequire(answer != nullptr);
        std::memcpy(answer, text, length + 1);
        duk_pop(context);
        benchmark::DoNotOptimize(answer);
        std::free(answer);
    }
    duk_destroy_heap(context);
}
BENCHMARK(BM_CallTwoArgumentsBare)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv);
}
