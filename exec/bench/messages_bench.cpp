// Messages and script text at run time, each workload compiled once and run as one handler:
// 10^5 calls of a one-parameter command handler made by "dispatch" and by "send", beside the
// same number of plain handler calls in the same run; and 10^4 "do" of a text built afresh in
// every pass, beside Tcl's eval and Python's exec of the same fresh texts, both embedded.
#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <benchmark/benchmark.h>
#include <tcl.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/values/name.h"
#include "objects/engine/globals.h"
#include "objects/object/object.h"
#include "script/diagnostic_list.h"
#include "statements/statements_install.h"
#include "testing/bench_main.h"

namespace
{

// Times four script handlers and their Tcl and Python counterparts, with the loop kept inside the
// interpreted code so that one benchmark iteration is one entry from C++. The engine rows share
// one function, which builds the parsed program on first use and sends the named handler its loop
// count; the Tcl and Python rows define a function of the same shape and call it. The engine's
// globals must exist before the first engine row and outlive the program, which main arranges.
const char *const kScript = "on nothing p\nend nothing\n"
                            "on calls n\n"
                            "repeat n\nnothing 1\nend repeat\n"
                            "end calls\n"
                            "on dispatches n\n"
                            "repeat n\ndispatch \"nothing\" with 1\nend repeat\n"
                            "end dispatches\n"
                            "on sends n\n"
                            "repeat n\nsend \"nothing 1\" to me\nend repeat\n"
                            "end sends\n"
                            "on texts n\n"
                            "repeat with i = 1 to n\ndo \"put \" & i & \" + 1 into x\"\n"
                            "end repeat\n"
                            "end texts\n";

// The escaped brackets keep Tcl from running expr while the string is put together, but $i is
// still substituted. For i = 3, eval receives set x [expr {3 + 1}] and does the addition itself.
const char *const kTcl = "proc texts n { for {set i 1} {$i <= $n} {incr i} "
                         "{ eval \"set x \\[expr {$i + 1}\\]\" } }\n";

// For i = 3 the text is x = 3 + 1. The range stops before its upper bound, so n + 1 gives n
// passes, as in the other two languages.
const char *const kPython = "def texts(n):\n"
                            "    for i in range(1, n + 1):\n"
                            "        exec('x = ' + str(i) + ' + 1')\n";

struct Program
{
    // Declared before object and so destroyed after it, since object is given a pointer to it.
    RyObject owner;
    RyObject object;
    Program()
    {
        object.SetOwner(&owner);
        RyStringRef text;
        RyBenchRequire(RyStringCreateWithCString(kScript, text));
        object.SetScript(text);
        RyValueRelease(text);
        // Parsed while the program is built, which Engine does before its timed loop.
        RyBenchRequire(object.ParseScript());
    }
};

// Made on first use and destroyed before the engine's globals are finalised.
std::unique_ptr<Program> s_program;

void Engine(benchmark::State &state, const char *handler)
{
    if (s_program == nullptr) s_program = std::make_unique<Program>();
    RyNameRef name;
    RyBenchRequire(RyNameCreateWithNativeChars(handler, uint32_t(strlen(handler)), name));
    RyParameter count;
    RyExecValue value = RyExecValueEmpty();
    // The handler's n is passed as a double, set once and used again by every iteration.
    value.number = double(state.range(0));
    value.type = kRyExecValueTypeDouble;
    count.SetExecValue(value);
    for (auto _ : state)
        if (s_program->object.Message(name, &count) != kRyExecStatusNormal)
            state.SkipWithError("the handler failed");
    // An iteration covers range(0) passes of the script's own loop, so the rate is per pass: 20
    // iterations at 100000 count as 2,000,000 items.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    RyValueRelease(name);
}

void EngineCalls(benchmark::State &state)
{
    Engine(state, "calls");
}

void EngineDispatch(benchmark::State &state)
{
    Engine(state, "dispatches");
}

void EngineSend(benchmark::State &state)
{
    Engine(state, "sends");
}

void EngineDo(benchmark::State &state)
{
    Engine(state, "texts");
}

void TclEval(benchmark::State &state)
{
    Tcl_Interp *interp = Tcl_CreateInterp();
    if (Tcl_Eval(interp, kTcl) != TCL_OK) state.SkipWithError(Tcl_GetStringResult(interp));
    std::string call = "texts " + std::to_string(state.range(0));
    Tcl_Obj *command = Tcl_NewStringObj(call.c_str(), -1);
    // A new Tcl object has a reference count of zero, and evaluating it could free it. This
    // reference keeps it, and any compiled form cached in it, from one iteration to the next.
    Tcl_IncrRefCount(command);
    for (auto _ : state)
        if (Tcl_EvalObjEx(interp, command, 0) != TCL_OK)
            state.SkipWithError(Tcl_GetStringResult(interp));
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Tcl_DecrRefCount(command);
    Tcl_DeleteInterp(interp);
}

void PythonExec(benchmark::State &state)
{
    // A benchmark function may be called several times while the iteration count is settled, so
    // the interpreter is started only when none is running and is left up until main's teardown.
    // The 0 leaves Python's signal handlers uninstalled.
    if (!Py_IsInitialized()) Py_InitializeEx(0);
    PyObject *globals = PyDict_New();
    // The names range, str and exec are found through this entry. The reference from
    // PyEval_GetBuiltins is borrowed and the dictionary takes its own, so there is nothing to
    // release.
    PyDict_SetItemString(globals, "__builtins__", PyEval_GetBuiltins());
    PyObject *ran = PyRun_String(kPython, Py_file_input, globals, globals);
    std::string call = "texts(" + std::to_string(state.range(0)) + ")";
    // Compiled once as an expression, so the loop parses only the texts handed to exec.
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
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Py_XDECREF(code);
    Py_XDECREF(ran);
    Py_DECREF(globals);
}

BENCHMARK(EngineCalls)->Unit(benchmark::kMillisecond)->Arg(100000);
BENCHMARK(EngineDispatch)->Unit(benchmark::kMillisecond)->Arg(100000);
BENCHMARK(EngineSend)->Unit(benchmark::kMillisecond)->Arg(100000);
// The three rows that compile text in every pass share one count, so their times compare directly,
// as do those of the three rows above.
BENCHMARK(EngineDo)->Unit(benchmark::kMillisecond)->Arg(10000);
BENCHMARK(TclEval)->Unit(benchmark::kMillisecond)->Arg(10000);
BENCHMARK(PythonExec)->Unit(benchmark::kMillisecond)->Arg(10000);

} // namespace

int main(int argc, char **argv)
{
    return RyBenchmarkMain(
        argc, argv,
        []
        {
            RyParseErrors = new RyDiagnosticList;
            RyExecErrors = new RyDiagnosticList;
            RyBenchRequire(RyEngineGlobalsInitialize());
            RyStatementsInstall();
        },
        []
        {
            if (Py_IsInitialized()) Py_FinalizeEx();
            s_program.reset();
            RyEngineGlobalsFinalize();
            delete RyParseErrors;
            delete RyExecErrors;
            RyParseErrors = RyExecErrors = nullptr;
        });
}
