// The VM beside two embedded interpreters, each running the same work in the same run: a
// counted loop of ten million passes, recursive fib(27), and a C function called through a
// foreign binding against Python's ctypes. The loop benchmark also reports the resident memory
// before and after, which must stay flat.
#include <Python.h>
#include <benchmark/benchmark.h>
#include <lua.hpp>

#include <cstdio>
#include <fstream>
#include <string>

#include "foundation/collections/data.h"
#include "foundation/system/system.h"
#include "foundation/values/error.h"
#include "foundation/values/name.h"
#include "foundation/values/number.h"
#include "testing/bench_main.h"
#include "vm/assembler/assembler.h"
#include "vm/script.h"

namespace
{

// Times one workload per benchmark by passing a handler name, Lua source or Python source to the
// runner for that language. The runners work on state that Before sets up once: the VM instance,
// one Lua state and the Python runtime; After takes it down again. The constants here reach the VM
// handlers only. The Lua and Python texts spell the same 10000000, 27 and 1000000 as literals, so
// a changed constant needs the matching text changed too or the timings no longer compare.
constexpr int kLoopPasses = 10000000;
constexpr int kFibArgument = 27;
constexpr int kCalls = 1000000;

// Assembler text that Before turns into a module; BENCHLIBRARY is a placeholder it replaces first.
// Loop tests after counting, so times = 2 makes three RepeatCounted steps: 2 to 1, 1 to 0, then
// the false one that ends it. CallC leaves on false before calling Add, so the foreign function
// runs exactly times times and the total equals times.
const char kModule[] = R"(module bench.vm
use __builtin__
use com.vantrel.arithmetic
import uint = __builtin__ type uint
import bool = __builtin__ type bool
import sint = __builtin__ type sint
import undefined = __builtin__ type undefined
import RepeatCounted = __builtin__ handler RepeatCounted
import Plus = com.vantrel.arithmetic handler IntegerPlusInteger
import Minus = com.vantrel.arithmetic handler IntegerMinusInteger
import Less = com.vantrel.arithmetic handler IntegerIsLessThanInteger
foreign handler Add(in a as sint, in b as sint) returns sint binds "BENCHLIBRARY>BenchAdd"

handler Loop(in times as uint) returns undefined
  local count as uint
  local more as bool
  assign count, times
top:
  invoke RepeatCounted, more, count
  jumpiftrue more, top
  return
end handler

handler Fib(in n as sint) returns sint
  local small as bool
  local a as sint
  local b as sint
  local two as sint
  local one as sint
  assignconst two, 2
  invoke Less, %9, n, two, small
  jumpiffalse small, recurse
  return n
recurse:
  assignconst one, 1
  invoke Minus, %9, n, one, a
  invoke Fib, a, a
  invoke Minus, %9, n, two, b
  invoke Fib, b, b
  invoke Plus, %9, a, b, a
  return a
end handler

handler CallC(in times as uint) returns sint
  local count as uint
  local more as bool
  local total as sint
  local one as sint
  assign count, times
  assignconst total, 0
  assignconst one, 1
top:
  invoke RepeatCounted, more, count
  jumpiffalse more, done
  invoke Add, total, total, one
  jump top
done:
  return total
end handler

export Loop
export Fib
export CallC
)";

RyScriptModuleRef s_module = nullptr;
RyScriptInstanceRef s_instance = nullptr;
lua_State *s_lua = nullptr;

// The second field of statm is the resident size in pages, and the factor 4 assumes 4 KiB pages:
// 2500 pages give 10000. If the file cannot be read the answer is 0.
long ResidentKilobytes()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

// The name is made once, outside the timed loop, while the boxed argument is made and released
// inside it and so counts towards the time.
void CallVm(benchmark::State &state, const char *handler, int argument)
{
    RyNameRef name = nullptr;
    if (!RyNameCreate(RySTR(handler), name)) state.SkipWithError("no name");
    for (auto _ : state)
    {
        RyNumberRef number = nullptr;
        if (!RyNumberCreateWithInteger(argument, number)) break;
        RyValueRef arguments[1] = {RyValueOf(number)};
        RyValueRef result = nullptr;
        if (!RyScriptCallHandlerOfInstance(s_instance, name, arguments, 1, &result))
        {
            // SkipWithError does not leave the loop body, so the pending error is cleared here and
            // control still reaches the releases below.
            RyErrorReset();
            state.SkipWithError("the handler failed");
        }
        // Result and argument are given up on each pass; keeping either would show up as growth in
        // VmLoop's memory counter.
        RyValueRelease(result);
        RyValueRelease(arguments[0]);
    }
    RyValueRelease(name);
}

// The chunk is compiled again on each pass, so its short compile time is part of the measurement.
// The chunks declare only locals, which leaves no globals behind in the shared state.
void RunLua(benchmark::State &state, const char *code)
{
    for (auto _ : state)
        if (luaL_dostring(s_lua, code) != LUA_OK) state.SkipWithError(lua_tostring(s_lua, -1));
}

void RunPython(benchmark::State &state, const char *code)
{
    // One dictionary serves as both globals and locals, so the text runs as module-level code: fib
    // can find itself by name, and the loop variables are dictionary entries. PyEval_GetBuiltins
    // returns a borrowed reference, hence no release for it.
    PyObject *globals = PyDict_New();
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    for (auto _ : state)
    {
        PyObject *result = PyRun_String(code, Py_file_input, globals, globals);
        if (result == nullptr)
        {
            PyErr_Print();
            state.SkipWithError("python failed");
        }
        // The result is null when the code raised, which Py_XDECREF accepts and Py_DECREF would
        // not.
        Py_XDECREF(result);
    }
    Py_DECREF(globals);
}

void VmLoop(benchmark::State &state)
{
    long before = ResidentKilobytes();
    CallVm(state, "Loop", kLoopPasses);
    state.counters["rss_growth_kb"] = double(ResidentKilobytes() - before);
}
// A fixed count of three passes, used by all the benchmarks here, keeps the library from choosing
// a different number for each language.
BENCHMARK(VmLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void LuaLoop(benchmark::State &state)
{
    RunLua(state, "local n = 10000000 while n > 0 do n = n - 1 end");
}
BENCHMARK(LuaLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void PythonLoop(benchmark::State &state)
{
    RunPython(state, "n = 10000000\nwhile n > 0:\n    n = n - 1\n");
}
BENCHMARK(PythonLoop)->Unit(benchmark::kMillisecond)->Iterations(3);

void VmFib(benchmark::State &state)
{
    CallVm(state, "Fib", kFibArgument);
}
BENCHMARK(VmFib)->Unit(benchmark::kMillisecond)->Iterations(3);

void LuaFib(benchmark::State &state)
{
    RunLua(state, "local function fib(n) if n < 2 then return n end "
                  "return fib(n - 1) + fib(n - 2) end local x = fib(27)");
}
BENCHMARK(LuaFib)->Unit(benchmark::kMillisecond)->Iterations(3);

void PythonFib(benchmark::State &state)
{
    RunPython(state, "def fib(n):\n    if n < 2:\n        return n\n"
                     "    return fib(n - 1) + fib(n - 2)\nx = fib(27)\n");
}
BENCHMARK(PythonFib)->Unit(benchmark::kMillisecond)->Iterations(3);

void VmForeignCall(benchmark::State &state)
{
    CallVm(state, "CallC", kCalls);
}
BENCHMARK(VmForeignCall)->Unit(benchmark::kMillisecond)->Iterations(3);

void PythonCtypesCall(benchmark::State &state)
{
    // The library path is pasted in as a string literal at compile time. Import, loading and
    // prototype setup sit inside the timed text, but are spread over a million calls.
    std::string code = "import ctypes\nlib = ctypes.CDLL('" RY_VM_BENCH_LIBRARY "')\n"
                       "add = lib.BenchAdd\nadd.argtypes = [ctypes.c_int32, ctypes.c_int32]\n"
                       "add.restype = ctypes.c_int32\ntotal = 0\n"
                       "for i in range(1000000):\n    total = add(total, 1)\n";
    RunPython(state, code.c_str());
}
BENCHMARK(PythonCtypesCall)->Unit(benchmark::kMillisecond)->Iterations(3);

void Before()
{
    if (!RySInitialize() || !RyScriptInitialize())
    {
        std::fputs("VM start-up failed\n", stderr);
        return;
    }
    std::string text = kModule;
    // 12 is the length of the placeholder; the ">BenchAdd" after it stays, giving
    // "<path>>BenchAdd".
    text.replace(text.find("BENCHLIBRARY"), 12, RY_VM_BENCH_LIBRARY);
    std::vector<uint8_t> image;
    std::string error;
    RyDataRef data = nullptr;
    // Each step needs what the one before it produced, so the chain stops at the first failure.
    if (!RyAssembleModule(text, "bench.vma", image, error) ||
        !RyDataCreateWithBytes(image.data(), uint32_t(image.size()), data) ||
        !RyScriptCreateModuleFromData(data, s_module) || !RyScriptEnsureModuleIsUsable(s_module) ||
        !RyScriptCreateInstanceOfModule(s_module, s_instance))
        std::fprintf(stderr, "bench module failed: %s\n", error.c_str());
    RyValueRelease(data);
    s_lua = luaL_newstate();
    luaL_openlibs(s_lua);
    Py_Initialize();
}

void After()
{
    Py_Finalize();
    lua_close(s_lua);
    // The instance goes before the module it was made from, and both before the VM that holds them
    // is finalized.
    RyScriptReleaseInstance(s_instance);
    RyScriptReleaseModule(s_module);
    RyScriptFinalize();
    RySFinalize();
}

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, Before, After);
}
