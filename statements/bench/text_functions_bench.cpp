// The text functions and the replace command through their nodes, beside the same routines
// called directly and an embedded Python doing the same in a function, all in one run:
// length, offset and md5Digest of a short text a million times, and replace and filter over
// 1 MiB of lines. The script's loop alone (the same repeat putting the text into a variable) is
// measured too, so that what the nodes add over their routines can be read off.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "exec/text/filters.h"
#include "exec/text/strings.h"
#include "foundation/collections/data.h"
#include "foundation/strings/strings.h"
#include "foundation/values/name.h"
#include "objects/object/object.h"
#include "script/parameter.h"
#include "script/variable.h"
#include "statements/bench/bench_engine.h"
#include "testing/bench_main.h"

namespace
{

// With a million calls in an iteration, a result in milliseconds reads directly as nanoseconds per
// call: 25 ms means 25 ns each.
constexpr int kCalls = 1000000;

// The first four handlers repeat one statement n times and differ only in the expression they put
// into r, so subtracting the time of loop leaves the cost of that expression. The last two do not
// use n: they make a single pass over gLines, which MakeLines must have filled. They work on the
// local t, so the global keeps its text and every iteration starts from the same input.
const char *const kScript = "on loop n\n"
                            "repeat n\nput \"abcdefgh\" into r\nend repeat\n"
                            "end loop\n"
                            "on lengths n\n"
                            "repeat n\nput length(\"abcdefgh\") into r\nend repeat\n"
                            "end lengths\n"
                            "on offsets n\n"
                            "repeat n\nput offset(\"g\", \"abcdefgh\") into r\nend repeat\n"
                            "end offsets\n"
                            "on digests n\n"
                            "repeat n\nput md5Digest(\"abcdefgh\") into r\nend repeat\n"
                            "end digests\n"
                            "on replaces n\n"
                            "global gLines\n"
                            "put gLines into t\n"
                            "replace \"key\" with \"value\" in t\n"
                            "end replaces\n"
                            "on filters n\n"
                            "global gLines\n"
                            "put gLines into t\n"
                            "filter t with \"key = 1*\"\n"
                            "end filters\n";

// Counterparts of the first four handlers only; replace and filter have none here. find counts
// from 0, so 1 is added to give the script's position: 'g' is found at 6 and r becomes 7. The
// import runs when the text is executed during setup, not in the timed calls.
const char *const kPython = "import hashlib\n"
                            "def loop(n):\n"
                            "    for _ in range(n):\n"
                            "        r = 'abcdefgh'\n"
                            "def lengths(n):\n"
                            "    for _ in range(n):\n"
                            "        r = len('abcdefgh')\n"
                            "def offsets(n):\n"
                            "    for _ in range(n):\n"
                            "        r = 'abcdefgh'.find('g') + 1\n"
                            "def digests(n):\n"
                            "    for _ in range(n):\n"
                            "        r = hashlib.md5(b'abcdefgh').digest()\n";

// The object whose script holds the handlers, parsed in the constructor so that a script that does
// not parse shows up before anything is timed.
struct Program
{
    // Must stay above object: it is then destroyed last, and the address passed to SetOwner stays
    // valid for the object's whole life.
    RyObject owner;
    RyObject object;
    Program()
    {
        object.SetOwner(&owner);
        RyStringRef text;
        RyBenchRequire(RyStringCreateWithCString(kScript, text));
        object.SetScript(text);
        RyValueRelease(text);
        RyBenchRequire(object.ParseScript());
    }
};

// Empty until the first run of Engine, since the objects need a started engine; main resets it
// before stopping the engine.
std::unique_ptr<Program> s_program;

// About 1 MiB of "key = n" lines, in the global the replace handler reads.
void MakeLines()
{
    std::string lines;
    // The size is tested before a line is added, so the text ends just past the limit: 88308
    // lines, "key = 0" to "key = 88307", in 1048586 bytes. The pattern "key = 1*" fits 11111 of
    // them, the numbers that begin with 1, and a replace of "key" finds one match in each line.
    for (int i = 0; lines.size() < (1u << 20); i++)
        lines += "key = " + std::to_string(i) + "\n";
    RyStringRef text;
    RyBenchRequire(RyStringCreateWithCString(lines.c_str(), text));
    RyNameRef name;
    RyVariable *global = nullptr;
    // The 6 is the length of "gLines" without its terminator and has to change with the name,
    // which the script and the direct benchmarks spell out too.
    RyBenchRequire(RyNameCreateWithNativeChars("gLines", 6, name));
    // Ensuring the global, not just looking it up, lets this run first or again; a later call
    // finds the same variable and sets the text anew.
    RyBenchRequire(RyVariableEnsureGlobal(name, global));
    RyValueRelease(name);
    RyBenchRequire(global->SetValue(RyValueOf(text)));
    RyValueRelease(text);
}

// Prepares the program, the global text, the name and the parameter before the loop, so only the
// sending of messages is timed. The lines are made for every handler, including the ones that do
// not read them.
void Engine(benchmark::State &state, const char *handler)
{
    if (s_program == nullptr) s_program = std::make_unique<Program>();
    MakeLines();
    RyNameRef name;
    RyBenchRequire(RyNameCreateWithNativeChars(handler, uint32_t(strlen(handler)), name));
    RyParameter count;
    RyExecValue value = RyExecValueEmpty();
    // For replaces and filters this is 1 and has no effect on the work done.
    value.number = double(state.range(0));
    value.type = kRyExecValueTypeDouble;
    count.SetExecValue(value);
    for (auto _ : state)
        if (s_program->object.Message(name, &count) != kRyExecStatusNormal)
            state.SkipWithError("the handler failed");
    RyValueRelease(name);
}

// Sets up the functions and a compiled call to one of them, then times only the evaluation of that
// call. The loop over n runs inside the Python function, as the repeat does inside the handler.
void Python(benchmark::State &state, const char *function)
{
    if (!Py_IsInitialized()) Py_InitializeEx(0);
    PyObject *globals = PyDict_New();
    // Both len and the import statement are resolved through the builtins, so the functions'
    // globals need this entry.
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject *ran = PyRun_String(kPython, Py_file_input, globals, globals);
    std::string call = std::string(function) + "(" + std::to_string(state.range(0)) + ")";
    PyObject *code = Py_CompileString(call.c_str(), "<bench>", Py_eval_input);
    if (ran == nullptr || code == nullptr)
    {
        PyErr_Print();
        state.SkipWithError("Python setup failed");
    }
    for (auto _ : state)
    {
        PyObject *result = code != nullptr ? PyEval_EvalCode(code, globals, globals) : nullptr;
        if (result == nullptr) state.SkipWithError("Python failed");
        Py_XDECREF(result);
    }
    Py_XDECREF(code);
    Py_XDECREF(ran);
    Py_DECREF(globals);
}

// Calls the routine from a C++ loop of the same count as the script's repeat, so the time compares
// with EngineLength without the nodes and the parameter passing.
void DirectLength(benchmark::State &state)
{
    RyExecContext context;
    RyStringRef text;
    RyBenchRequire(RyStringCreateWithCString("abcdefgh", text));
    for (auto _ : state)
        for (int64_t i = 0; i < state.range(0); i++)
        {
            uint32_t length;
            RyExecStrings::EvalLength(context, text, length);
            // Makes the compiler treat the result as used; otherwise it could drop work whose
            // outcome nobody reads.
            benchmark::DoNotOptimize(length);
        }
    RyValueRelease(text);
}

void DirectOffset(benchmark::State &state)
{
    RyExecContext context;
    RyStringRef text, needle;
    RyBenchRequire(RyStringCreateWithCString("abcdefgh", text));
    RyBenchRequire(RyStringCreateWithCString("g", needle));
    for (auto _ : state)
        for (int64_t i = 0; i < state.range(0); i++)
        {
            uint32_t offset;
            // The needle goes first and the text second, the same order as in the script's
            // offset("g", "abcdefgh").
            RyExecStrings::EvalOffset(context, needle, text, 0, offset);
            benchmark::DoNotOptimize(offset);
        }
    RyValueRelease(needle);
    RyValueRelease(text);
}

// Hashes the 8 bytes as data, made once before the loop, so that no conversion from a string is
// part of the time.
void DirectDigest(benchmark::State &state)
{
    RyExecContext context;
    RyDataRef data;
    RyBenchRequire(RyDataCreateWithBytes("abcdefgh", 8, data));
    for (auto _ : state)
        for (int64_t i = 0; i < state.range(0); i++)
        {
            RyDataRef digest = nullptr;
            RyExecFilters::EvalMD5Digest(context, data, digest);
            // Released within the loop because every call hands back a digest of its own; a
            // million of them would otherwise pile up in one iteration.
            RyValueRelease(digest);
        }
    RyValueRelease(data);
}

// Times a copy and a replace together, to match the handler, which also puts gLines into t before
// it replaces.
void DirectReplace(benchmark::State &state)
{
    MakeLines();
    RyExecContext context;
    RyStringRef pattern, replacement;
    RyBenchRequire(RyStringCreateWithCString("key", pattern));
    RyBenchRequire(RyStringCreateWithCString("value", replacement));
    // Taken from the global and not released below, unlike the two strings created here. The
    // lookup relies on MakeLines having made the global first.
    RyStringRef lines =
        RyValueAs<RyString>(RyVariableFindGlobalWithCString("gLines")->GetValueRef());
    for (auto _ : state)
    {
        RyStringRef copy;
        // ExecReplace changes the string it is given, so each pass needs a fresh copy; working on
        // lines itself would leave no "key" to find from the second pass on.
        RyBenchRequire(RyStringMutableCopy(lines, copy));
        RyExecStrings::ExecReplace(context, pattern, replacement, copy);
        RyValueRelease(copy);
    }
    RyValueRelease(replacement);
    RyValueRelease(pattern);
}

// Needs no copy of the lines, in contrast to DirectReplace, because the result arrives in a
// separate string.
void DirectFilter(benchmark::State &state)
{
    MakeLines();
    RyExecContext context;
    RyStringRef pattern;
    RyBenchRequire(RyStringCreateWithCString("key = 1*", pattern));
    RyStringRef lines =
        RyValueAs<RyString>(RyVariableFindGlobalWithCString("gLines")->GetValueRef());
    for (auto _ : state)
    {
        // Starts as null so that a call that delivers nothing can be told from one that delivers a
        // string.
        RyStringRef kept = nullptr;
        RyExecFilters::ExecFilterWithWildcard(context, lines, pattern, false, true, kept);
        if (kept == nullptr) state.SkipWithError("the filter failed");
        RyValueRelease(kept);
    }
    RyValueRelease(pattern);
}

void EngineLoop(benchmark::State &state)
{
    Engine(state, "loop");
}
void EngineLength(benchmark::State &state)
{
    Engine(state, "lengths");
}
void EngineOffset(benchmark::State &state)
{
    Engine(state, "offsets");
}
void EngineDigest(benchmark::State &state)
{
    Engine(state, "digests");
}
void EngineReplace(benchmark::State &state)
{
    Engine(state, "replaces");
}
void EngineFilter(benchmark::State &state)
{
    Engine(state, "filters");
}
void PythonLoop(benchmark::State &state)
{
    Python(state, "loop");
}
void PythonLength(benchmark::State &state)
{
    Python(state, "lengths");
}
void PythonOffset(benchmark::State &state)
{
    Python(state, "offsets");
}
void PythonDigest(benchmark::State &state)
{
    Python(state, "digests");
}

// Rows for the same operation stand together. EngineLength less EngineLoop is the cost of the
// length expression, and taking DirectLength off that leaves roughly what the nodes add.
BENCHMARK(EngineLoop)->Unit(benchmark::kMillisecond)->Arg(kCalls);
BENCHMARK(PythonLoop)->Unit(benchmark::kMillisecond)->Arg(kCalls);
BENCHMARK(EngineLength)->Unit(benchmark::kMillisecond)->Arg(kCalls);
BENCHMARK(DirectLength)->Unit(benchmark::kMillisecond)->Arg(kCalls);
BENCHMARK(PythonLength)->Unit(benchmark::kMillisecond)->Arg(kCalls);
BENCHMARK(EngineOffset)->Unit(benchmark::kMillisecond)->Arg(kCalls);
BENCHMARK(DirectOffset)->Unit(benchmark::kMillisecond)->Arg(kCalls);
BENCHMARK(PythonOffset)->Unit(benchmark::kMillisecond)->Arg(kCalls);
BENCHMARK(EngineDigest)->Unit(benchmark::kMillisecond)->Arg(kCalls);
BENCHMARK(DirectDigest)->Unit(benchmark::kMillisecond)->Arg(kCalls);
BENCHMARK(PythonDigest)->Unit(benchmark::kMillisecond)->Arg(kCalls);
// One iteration is one pass over the lines, so the argument is just the 1 that Engine reads; the
// direct versions ignore it.
BENCHMARK(EngineReplace)->Unit(benchmark::kMillisecond)->Arg(1);
BENCHMARK(DirectReplace)->Unit(benchmark::kMillisecond)->Arg(1);
BENCHMARK(EngineFilter)->Unit(benchmark::kMillisecond)->Arg(1);
BENCHMARK(DirectFilter)->Unit(benchmark::kMillisecond)->Arg(1);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStatementsEngineBenchStart,
                           []
                           {
                               // Python is finalised only here because the Python runs share one
                               // interpreter. If none of them ran, it was never started and the
                               // call is skipped.
                               if (Py_IsInitialized()) Py_FinalizeEx();
                               s_program.reset();
                               RyStatementsEngineBenchStop();
                           });
}
