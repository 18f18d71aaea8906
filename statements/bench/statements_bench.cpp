// Whole programs of control structures, operators and calls, each compiled once and run as one
// handler, beside the same program in an embedded Tcl (a proc) and an embedded Python (a
// function) measured in the same run: additions, appends to a string, recursive calls, calls
// of an empty command handler, filling and reading an array, and walking the items and the
// words of a text built by appends. The appends and the array run at two sizes, ten times
// apart, to show that they scale linearly.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <memory>
#include <string>

#include "foundation/values/name.h"
#include "objects/object/object.h"
#include "statements/bench/bench_engine.h"
#include "testing/bench_main.h"

namespace
{

// The handlers Engine runs, each taking its count n as the one parameter. Their names are shared
// with kTcl and kPython, because RY_WORKLOAD passes a single string to the three runners, so a
// workload that is renamed or added needs the same name in each text. The handlers build their own
// input: for n = 3, items first appends its way to "abc,abc,abc," and then walks it, so its time
// covers the appends as well as the walk.
const char *const kScript = "on additions n\n"
                            "put 0 into x\n"
                            "repeat n\nput x + 1 into x\nend repeat\n"
                            "end additions\n"
                            "on appends n\n"
                            "put empty into s\n"
                            "repeat n\nput \"x\" after s\nend repeat\n"
                            "end appends\n"
                            "function fib n\n"
                            "if n < 2 then return n\n"
                            "return fib(n - 1) + fib(n - 2)\n"
                            "end fib\n"
                            "on recursion n\nput fib(n) into r\nend recursion\n"
                            "on nothing\nend nothing\n"
                            "on calls n\n"
                            "repeat n\nnothing\nend repeat\n"
                            "end calls\n"
                            "on arrays n\n"
                            "repeat with i = 1 to n\nput i into a[i]\nend repeat\n"
                            "put 0 into t\n"
                            "repeat with i = 1 to n\nput t + a[i] into t\nend repeat\n"
                            "end arrays\n"
                            "on items n\n"
                            "put empty into s\n"
                            "repeat n\nput \"abc,\" after s\nend repeat\n"
                            "put 0 into c\n"
                            "repeat for each item w in s\nadd 1 to c\nend repeat\n"
                            "end items\n"
                            "on words n\n"
                            "put empty into s\n"
                            "repeat n\nput \"abc \" after s\nend repeat\n"
                            "put 0 into c\n"
                            "repeat for each word w in s\nadd 1 to c\nend repeat\n"
                            "end words\n";

// The procs that match the handlers. Expressions stand in braces so that expr receives them
// unsubstituted and Tcl can compile them together with the proc. The array a is local to its proc,
// so a call fills a fresh one. In items, split also returns the empty piece after the last comma,
// so c ends at n + 1, 4 for n = 3; in words, foreach reads s itself as a list, where the trailing
// space adds no element, and c ends at n.
const char *const kTcl = "proc additions n { set x 0; for {set i 0} {$i < $n} {incr i} "
                         "{ set x [expr {$x + 1}] } }\n"
                         "proc appends n { set s {}; for {set i 0} {$i < $n} {incr i} "
                         "{ append s x } }\n"
                         "proc fib n { if {$n < 2} { return $n }; "
                         "return [expr {[fib [expr {$n - 1}]] + [fib [expr {$n - 2}]]}] }\n"
                         "proc recursion n { fib $n }\n"
                         "proc nothing {} {}\n"
                         "proc calls n { for {set i 0} {$i < $n} {incr i} { nothing } }\n"
                         "proc arrays n { for {set i 1} {$i <= $n} {incr i} { set a($i) $i }; "
                         "set t 0; for {set i 1} {$i <= $n} {incr i} "
                         "{ set t [expr {$t + $a($i)}] } }\n"
                         "proc items n { set s {}; for {set i 0} {$i < $n} {incr i} "
                         "{ append s abc, }; set c 0; foreach w [split $s ,] { incr c } }\n"
                         "proc words n { set s {}; for {set i 0} {$i < $n} {incr i} "
                         "{ append s {abc } }; set c 0; foreach w $s { incr c } }\n";

// The functions that match the handlers. A dictionary, not a list, keeps the lookup by key that
// Tcl's arrays have, and range(1, n + 1) covers 1 to n inclusive: n = 4 fills keys 1 to 4 and sums
// them to 10. As in Tcl, split(',') keeps the empty piece after the last comma, while split()
// without an argument cuts at runs of white space and drops it.
const char *const kPython = "def additions(n):\n"
                            "    x = 0\n"
                            "    for _ in range(n):\n"
                            "        x = x + 1\n"
                            "def appends(n):\n"
                            "    s = ''\n"
                            "    for _ in range(n):\n"
                            "        s += 'x'\n"
                            "def fib(n):\n"
                            "    return n if n < 2 else fib(n - 1) + fib(n - 2)\n"
                            "def recursion(n):\n"
                            "    fib(n)\n"
                            "def nothing():\n"
                            "    pass\n"
                            "def calls(n):\n"
                            "    for _ in range(n):\n"
                            "        nothing()\n"
                            "def arrays(n):\n"
                            "    a = {}\n"
                            "    for i in range(1, n + 1):\n"
                            "        a[i] = i\n"
                            "    t = 0\n"
                            "    for i in range(1, n + 1):\n"
                            "        t = t + a[i]\n"
                            "def items(n):\n"
                            "    s = ''\n"
                            "    for _ in range(n):\n"
                            "        s += 'abc,'\n"
                            "    c = 0\n"
                            "    for w in s.split(','):\n"
                            "        c += 1\n"
                            "def words(n):\n"
                            "    s = ''\n"
                            "    for _ in range(n):\n"
                            "        s += 'abc '\n"
                            "    c = 0\n"
                            "    for w in s.split():\n"
                            "        c += 1\n";

// Holds the parsed script, which the engine runs share, so that parsing happens once however many
// workloads and sizes are measured.
struct Program
{
    // Declared ahead of object, which is given its address: members are destroyed in reverse
    // order, so the owner outlives the object.
    RyObject owner;
    RyObject object;
    Program()
    {
        object.SetOwner(&owner);
        RyStringRef text;
        RyBenchRequire(RyStringCreateWithCString(kScript, text));
        object.SetScript(text);
        // Ends only the local reference. ParseScript takes no text and works from what SetScript
        // gave the object.
        RyValueRelease(text);
        RyBenchRequire(object.ParseScript());
    }
};

// Made on first use and destroyed before the engine's globals are finalised, which its
// handlers' names outlive only until then.
std::unique_ptr<Program> s_program;

// Builds the program on demand because a static object would be constructed before main runs, and
// so before the engine is started. Engine calls this ahead of its timed loop, which keeps creation
// and parsing out of the results.
Program &TheProgram()
{
    if (s_program == nullptr) s_program = std::make_unique<Program>();
    return *s_program;
}

// Measures whole messages: one iteration is one complete run of the handler with its n steps. The
// name and the parameter are made once and reused by every send, so their creation is not timed.
void Engine(benchmark::State &state, const char *handler)
{
    Program &program = TheProgram();
    RyNameRef name;
    RyBenchRequire(RyNameCreateWithNativeChars(handler, uint32_t(strlen(handler)), name));
    RyParameter count;
    RyExecValue value = RyExecValueEmpty();
    // The count travels as a number, not as text; Arg(1000000) arrives as 1000000.0, which a
    // double holds exactly.
    value.number = double(state.range(0));
    value.type = kRyExecValueTypeDouble;
    count.SetExecValue(value);
    for (auto _ : state)
        if (program.object.Message(name, &count) != kRyExecStatusNormal)
            state.SkipWithError("the handler failed");
    RyValueRelease(name);
}

// Works in an interpreter of its own, created and deleted here, so no procs or compiled code pass
// from one run to the next.
void Tcl(benchmark::State &state, const char *proc)
{
    Tcl_Interp *interp = Tcl_CreateInterp();
    // This only defines the procs. If it fails, the run is marked before the loop starts and the
    // loop body is not entered.
    if (Tcl_Eval(interp, kTcl) != TCL_OK) state.SkipWithError(Tcl_GetStringResult(interp));
    std::string call = std::string(proc) + " " + std::to_string(state.range(0));
    // The call, for example "additions 1000000", is kept as one object because Tcl stores the
    // bytecode it compiles in the object, and later passes then need not parse the text again.
    Tcl_Obj *command = Tcl_NewStringObj(call.c_str(), -1);
    // A new object starts with a count of zero, and evaluation takes and drops a reference of its
    // own; without this one the object would be freed after the first pass.
    Tcl_IncrRefCount(command);
    for (auto _ : state)
        if (Tcl_EvalObjEx(interp, command, 0) != TCL_OK)
            state.SkipWithError(Tcl_GetStringResult(interp));
    Tcl_DecrRefCount(command);
    Tcl_DeleteInterp(interp);
}

// The first Python run starts the interpreter and leaves it up for later ones; main finalises it.
// The globals dictionary belongs to one run, so the functions are defined anew each time.
void Python(benchmark::State &state, const char *function)
{
    // The 0 keeps Python from installing its signal handlers, so an interrupt from the keyboard
    // keeps its usual effect on the program.
    if (!Py_IsInitialized()) Py_InitializeEx(0);
    PyObject *globals = PyDict_New();
    // The functions find range through this entry of their globals. The builtins come as a
    // borrowed reference and the dictionary takes its own, so there is nothing to release for
    // them.
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    // Runs the def statements, which leaves the functions in globals, where the compiled call
    // looks them up.
    PyObject *ran = PyRun_String(kPython, Py_file_input, globals, globals);
    std::string call = std::string(function) + "(" + std::to_string(state.range(0)) + ")";
    // Compiled once, outside the timed loop. The eval mode makes the code an expression whose
    // value PyEval_EvalCode returns as a new reference, here None.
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
    // The X forms accept null, which is what code and ran hold after a failed setup.
    Py_XDECREF(code);
    Py_XDECREF(ran);
    Py_DECREF(globals);
}

// Defines and registers three benchmarks for a workload. The variable arguments are the tail of
// the registration chain, so ->Arg(25) lands directly behind the Unit call, and a second ->Arg
// adds a second size for all three languages alike.
#define RY_WORKLOAD(NAME, HANDLER, ...)                                                            \
    void Engine##NAME(benchmark::State &state)                                                     \
    {                                                                                              \
        Engine(state, HANDLER);                                                                    \
    }                                                                                              \
    void Tcl##NAME(benchmark::State &state)                                                        \
    {                                                                                              \
        Tcl(state, HANDLER);                                                                       \
    }                                                                                              \
    void Python##NAME(benchmark::State &state)                                                     \
    {                                                                                              \
        Python(state, HANDLER);                                                                    \
    }                                                                                              \
    BENCHMARK(Engine##NAME)->Unit(benchmark::kMillisecond) __VA_ARGS__;                            \
    BENCHMARK(Tcl##NAME)->Unit(benchmark::kMillisecond) __VA_ARGS__;                               \
    BENCHMARK(Python##NAME)->Unit(benchmark::kMillisecond) __VA_ARGS__;

// The argument is n of the handler. For recursion it is the Fibonacci index, not a count: fib(25)
// is 75025 and takes 242785 calls of fib, since fib(n) needs 2 * fib(n + 1) - 1 of them.
RY_WORKLOAD(Additions, "additions", ->Arg(1000000))
RY_WORKLOAD(Appends, "appends", ->Arg(100000)->Arg(1000000))
RY_WORKLOAD(Fib, "recursion", ->Arg(25))
RY_WORKLOAD(EmptyCalls, "calls", ->Arg(1000000))
RY_WORKLOAD(Arrays, "arrays", ->Arg(100000)->Arg(1000000))
RY_WORKLOAD(EachItem, "items", ->Arg(100000))
RY_WORKLOAD(EachWord, "words", ->Arg(100000))

#undef RY_WORKLOAD

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(argc, argv, RyStatementsEngineBenchStart,
                           []
                           {
                               // A command line filter may have left out the Python benchmarks,
                               // and then there is no interpreter to finalise; resetting an empty
                               // s_program likewise does nothing.
                               if (Py_IsInitialized()) Py_FinalizeEx();
                               s_program.reset();
                               RyStatementsEngineBenchStop();
                           });
}
